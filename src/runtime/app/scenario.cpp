/*
 * Turns --set and --spawn texts into changes to a running game. parse_set() and parse_spawn()
 * split an argument into frame, kind and assignments, checking its form only, and Scenario holds
 * the parsed lists. check() tests them against the engine's kinds and globals; it must pass before
 * the apply calls, which use kind lookups without testing them again. apply_start() handles the
 * sets without a frame, apply_frame() whatever is due at the given frame. Errors before the main
 * loop come back as text, while those met during a frame are kept in failure_ for the caller to
 * poll.
 */
#include "runtime/app/scenario.hpp"

#include <charconv>
#include <nlohmann/json.hpp>

#include "runtime/core/engine.hpp"

namespace rt {

namespace {

constexpr const char* kSetForms = "NAME=VALUE, NAME[I]=VALUE, N:NAME=VALUE or N:KIND.FIELD=VALUE";
constexpr const char* kSpawnForms = "N:KIND:X:Y or N:KIND:X:Y:FIELD=VALUE,...";

bool is_name(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// from_chars takes no leading space or plus sign and reports overflow, and the end test refuses
// trailing text: 12 passes, 12x does not. A minus sign is accepted, so callers check the range
// themselves.
bool whole_number(std::string_view s, long& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string in_quotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// "N" of "N:...": a frame counted from 1.
bool parse_frame(std::string_view s, long& out, std::string& why) {
    if (!whole_number(s, out)) { why = "the frame " + in_quotes(s) + " is not a whole number"; return false; }
    if (out < 1) { why = "frames count from 1, not " + std::string(s); return false; }
    return true;
}

// NAME or NAME[I].
bool parse_target(std::string_view s, FieldText& out, std::string& why) {
    const auto open = s.find('[');
    std::string_view name = s.substr(0, open);
    if (open != std::string_view::npos) {
        if (s.back() != ']') { why = in_quotes(s) + " wants NAME[I]"; return false; }
        long i = 0;
        // For alarm[3], open is 5 and the size 8, so this takes 1 character from position 6. Empty
        // brackets give an empty text, which whole_number() refuses.
        const std::string_view digits = s.substr(open + 1, s.size() - open - 2);
        if (!whole_number(digits, i) || i < 0 || i > 1000000) {
            why = "the index " + in_quotes(digits) + " is not a whole number";
            return false;
        }
        out.index = static_cast<int>(i);
    }
    if (!is_name(name)) { why = in_quotes(name) + " is not a name"; return false; }
    out.name = std::string(name);
    return true;
}

// NAME=VALUE or NAME[I]=VALUE; the value is the rest, and may be empty.
bool parse_assignment(std::string_view s, FieldText& out, std::string& why) {
    // The first = divides the text, so a value may hold more of them: msg=a=b sets msg to a=b.
    const auto eq = s.find('=');
    if (eq == std::string_view::npos) { why = in_quotes(s) + " has no '='"; return false; }
    if (!parse_target(s.substr(0, eq), out, why)) return false;
    out.value = std::string(s.substr(eq + 1));
    return true;
}

// A plain number leaves out.kind empty, which spawn() takes to mean an absolute position. After
// @KIND the offset is written only if a sign follows, so out must come in freshly reset.
bool parse_coord(std::string_view s, SpawnCoord& out, std::string& why) {
    if (s.empty() || s[0] != '@') {
        const auto v = parse_number(s);
        if (!v) { why = "the coordinate " + in_quotes(s) + " is not a number, @KIND or @KIND+D"; return false; }
        out.offset = *v;
        return true;
    }
    // For @door-8 the sign is at 5, so the kind is the 4 characters door and the offset becomes
    // -8.
    const auto sign = s.find_first_of("+-", 1);
    out.kind = std::string(s.substr(1, sign == std::string_view::npos ? std::string_view::npos : sign - 1));
    if (!is_name(out.kind)) { why = in_quotes(s) + " names no kind"; return false; }
    if (sign != std::string_view::npos) {
        const auto d = parse_number(s.substr(sign + 1));
        if (!d) { why = "the offset of " + in_quotes(s) + " is not a number"; return false; }
        out.offset = s[sign] == '-' ? -*d : *d;
    }
    return true;
}

// Cuts at most max_parts - 1 times; the last part keeps any further separators. An empty text
// gives one empty part. The parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep, std::size_t max_parts) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < max_parts) {
        const auto at = s.find(sep);
        if (at == std::string_view::npos) break;
        parts.push_back(s.substr(0, at));
        s.remove_prefix(at + 1);
    }
    parts.push_back(s);
    return parts;
}

std::string arg_error(const char* option, const std::string& arg, const std::string& why) {
    return std::string(option) + " " + in_quotes(arg) + ": " + why;
}

double coordinate(const Instance& at, bool is_x, const SpawnCoord& c) { return (is_x ? at.x : at.y) + c.offset; }

}  // namespace

// Takes 120:player.hp=3 apart from the left: frame 120, kind player, then hp=3 for
// parse_assignment(). Steps after a failure are skipped, so why keeps the first reason; out may
// then be half filled.
bool parse_set(const std::string& arg, SetArg& out, std::string& error) {
    out = SetArg{};
    out.arg = arg;
    std::string why;
    const auto eq = arg.find('=');
    // Colons and dots are looked for only left of the first =, so a value such as 1.5 or a:b stays
    // whole.
    std::string_view lhs = std::string_view(arg).substr(0, eq);
    const auto colon = lhs.find(':');
    bool ok = eq != std::string::npos;
    if (!ok) why = "wants " + std::string(kSetForms);
    if (ok && colon != std::string_view::npos) {
        // parse_frame() refuses anything below 1, which leaves frame 0 free to mean a set without
        // a frame.
        ok = parse_frame(lhs.substr(0, colon), out.frame, why);
        lhs.remove_prefix(colon + 1);
    }
    if (ok) {
        const auto dot = lhs.find('.');
        if (dot != std::string_view::npos) {
            out.kind = std::string(lhs.substr(0, dot));
            lhs.remove_prefix(dot + 1);
            if (!is_name(out.kind)) { ok = false; why = in_quotes(out.kind) + " is not a kind name"; }
            else if (out.frame == 0) { ok = false; why = "fields are set at a frame: N:KIND.FIELD=VALUE"; }
        }
    }
    if (ok) ok = parse_assignment(std::string(lhs) + arg.substr(eq), out.what, why);
    if (!ok) error = arg_error("--set", arg, why);
    return ok;
}

bool parse_spawn(const std::string& arg, SpawnArg& out, std::string& error) {
    out = SpawnArg{};
    out.arg = arg;
    std::string why;
    // With 5 parts at most the field list stays in one piece: 5:slime:10:20:label=a:b keeps a:b as
    // the value.
    const auto parts = split(arg, ':', 5);
    bool ok = parts.size() >= 4;
    if (!ok) why = "wants " + std::string(kSpawnForms);
    if (ok) ok = parse_frame(parts[0], out.frame, why);
    if (ok && !is_name(parts[1])) { ok = false; why = in_quotes(parts[1]) + " is not a kind name"; }
    if (ok) out.kind = std::string(parts[1]);
    if (ok) ok = parse_coord(parts[2], out.x, why) && parse_coord(parts[3], out.y, why);
    if (ok && parts.size() == 5) {
        // Commas divide before = is looked for, so a value here cannot hold one. A trailing colon
        // or comma gives an empty item, which fails for want of an =.
        for (std::string_view item : split(parts[4], ',', std::string_view::npos)) {
            FieldText f;
            if (!(ok = parse_assignment(item, f, why))) break;
            out.fields.push_back(std::move(f));
        }
    }
    if (!ok) error = arg_error("--spawn", arg, why);
    return ok;
}

const char* scenario_help() {
    return "  --set NAME=VALUE      set a global after the start-up defaults, before the first room;\n"
           "                        NAME[I]=VALUE sets element I (from 1) of an array global\n"
           "  --set N:NAME=VALUE    the same at the start of frame N\n"
           "  --set N:KIND.FIELD=VALUE  at the start of frame N set FIELD of every instance of KIND\n"
           "                        (and its children); alarm[A]=FRAMES sets alarm A (0 to 11)\n"
           "  --spawn N:KIND:X:Y[:FIELD=VALUE,...]  at the start of frame N make an instance of KIND\n"
           "                        at (X, Y), then set the fields; X or Y may be @KIND2, @KIND2+D or\n"
           "                        @KIND2-D: that coordinate of the first KIND2, plus or minus D\n"
           "                        (--set and --spawn repeat; values are numbers or texts by the\n"
           "                        field's type; at a frame: globals, then spawns, then fields)\n";
}

Scenario::Scenario(std::vector<SetArg> sets, std::vector<SpawnArg> spawns)
    : sets_(std::move(sets)), spawns_(std::move(spawns)) {}

// Needs the game's kinds and globals registered already. It stops at the first error and leaves
// the engine unchanged.
bool Scenario::check(const Engine& e, std::string& error) const {
    const SpriteCatalog* sprites = e.sprites;
    auto kind_error = [&](const char* option, const std::string& arg, const std::string& kind) {
        if (e.kinds().find(kind)) return false;
        error = arg_error(option, arg, "no kind " + in_quotes(kind));
        return true;
    };
    for (const SetArg& s : sets_) {
        std::string why;
        if (s.kind.empty()) {
            // Only start-up sets are checked with bounds; a later one that set_global() rejects is
            // reported at its frame through fail().
            why = check_global(e.globals, s.what, s.frame == 0 ? FieldCheck::bounds : FieldCheck::no_bounds);
        } else {
            if (kind_error("--set", s.arg, s.kind)) return false;
            why = check_field(*e.kinds().find(s.kind), s.what, sprites);
        }
        if (!why.empty()) { error = arg_error("--set", s.arg, why); return false; }
    }
    for (const SpawnArg& s : spawns_) {
        if (kind_error("--spawn", s.arg, s.kind)) return false;
        for (const SpawnCoord* c : {&s.x, &s.y})
            if (!c->kind.empty() && kind_error("--spawn", s.arg, c->kind)) return false;
        for (const FieldText& f : s.fields)
            if (std::string why = check_field(*e.kinds().find(s.kind), f, sprites); !why.empty()) {
                error = arg_error("--spawn", s.arg, why);
                return false;
            }
    }
    return true;
}

// Must run after any reset of the globals, or the reset would undo these values. A failure stops
// at once, and the sets before it stay applied.
bool Scenario::apply_start(Engine& e, std::string& error) const {
    for (const SetArg& s : sets_) {
        if (s.frame != 0) continue;
        if (std::string why = set_global(e.globals, s.what); !why.empty()) {
            error = arg_error("--set", s.arg, why);
            return false;
        }
    }
    return true;
}

// The order matters: globals come first so that a spawned instance's create event sees them, and
// fields last so that they can reach instances spawned on this frame. A failure does not stop the
// frame's other changes.
void Scenario::apply_frame(Engine& e, long frame) {
    for (const SetArg& s : sets_)
        if (s.frame == frame && s.kind.empty())
            if (std::string why = set_global(e.globals, s.what); !why.empty()) fail("--set", s.arg, why);
    for (const SpawnArg& s : spawns_)
        if (s.frame == frame) spawn(e, s);
    for (const SetArg& s : sets_)
        if (s.frame == frame && !s.kind.empty()) set_fields(e, s);
}

void Scenario::spawn(Engine& e, const SpawnArg& s) {
    double at[2];
    const SpawnCoord* coords[2] = {&s.x, &s.y};
    for (int i = 0; i < 2; ++i) {
        const SpawnCoord& c = *coords[i];
        if (c.kind.empty()) { at[i] = c.offset; continue; }
        const Instance* other = e.first(e.kinds().find(c.kind));
        if (!other) {
            // A missing reference instance is not a failure: the spawn is dropped and traced, and
            // the run goes on.
            e.trace("spawn_missed", {{"arg", s.arg}, {"kind", c.kind}});
            return;
        }
        at[i] = coordinate(*other, i == 0, c);
    }
    // Made as any instance made in a step is: its create event runs at once.
    Instance* inst = e.create(e.kinds().find(s.kind), at[0], at[1]);
    const int id = inst->id();
    for (const FieldText& f : s.fields) {
        if (!inst->alive()) break;  // its create event may have destroyed it
        if (std::string why = set_field(*inst, f, e.sprites); !why.empty()) { fail("--spawn", s.arg, why); break; }
    }
    // Gives the requested position, even if the create event moved the instance, and is traced
    // even when a field failed.
    e.trace("spawn", {{"arg", s.arg}, {"kind", s.kind}, {"id", id}, {"x", at[0]}, {"y", at[1]}});
}

void Scenario::set_fields(Engine& e, const SetArg& s) {
    const std::vector<Instance*> targets = e.instances_of(e.kinds().find(s.kind));
    int count = 0;
    for (Instance* inst : targets) {
        if (!inst->alive()) continue;
        // Instances handled before the failing one keep the new value, and no set line is traced.
        if (std::string why = set_field(*inst, s.what, e.sprites); !why.empty()) { fail("--set", s.arg, why); return; }
        ++count;
    }
    if (count == 0) e.trace("set_missed", {{"arg", s.arg}, {"kind", s.kind}});
    else e.trace("set", {{"arg", s.arg}, {"kind", s.kind}, {"count", count}});
}

void Scenario::fail(const char* option, const std::string& arg, const std::string& why) {
    // Later failures are dropped, so the message names the first one met.
    if (failure_.empty()) failure_ = arg_error(option, arg, why);
}

}  // namespace rt
