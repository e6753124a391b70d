/*
 * Looks up instance fields and globals by name, and turns them into JSON or a Value, or sets them
 * from text. Built-ins come from a table of getters and setters plus a few special names; a kind's
 * own fields arrive as typed slots that the kind passes to a FieldSink. Where both have a name,
 * the kind's field wins, in dumping, reading and setting alike. Text meant for kind fields and
 * globals ends in set_slot, which picks the conversion by the slot's type. Setters report through
 * a string: empty means done, anything else is the reason for refusal.
 */
#include "runtime/core/fields.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace rt {

namespace {

// The built-ins that are one real each. speed, direction, hspeed and vspeed go through their
// setters, so that the two views of the motion stay one motion.
struct RealBuiltin {
    const char* name;
    double (*get)(const Instance&);
    void (*set)(Instance&, double);
};

// The stringized token is the dump name and also the member, so the two cannot drift apart. The
// lambdas capture nothing, which is what lets them convert to the plain function pointers of
// RealBuiltin.
#define RT_PLAIN(field) \
    RealBuiltin { #field, [](const Instance& i) { return static_cast<double>(i.field); }, \
                  [](Instance& i, double v) { i.field = v; } }
// Flags travel as numbers: true reads as 1, and any nonzero number sets true.
#define RT_FLAG(field) \
    RealBuiltin { #field, [](const Instance& i) { return i.field ? 1.0 : 0.0; }, \
                  [](Instance& i, double v) { i.field = v != 0; } }
// Needs a getter called by the field's name and a setter with the same name after set_.
#define RT_MOTION(field) \
    RealBuiltin { #field, [](const Instance& i) { return i.field(); }, [](Instance& i, double v) { i.set_##field(v); } }

// A row added here is at once dumped, read, settable and, unless it is x or y, listed by
// builtin_field_names, in this order.
const RealBuiltin kReals[] = {
    RT_PLAIN(x),           RT_PLAIN(y),           RT_MOTION(speed),        RT_MOTION(direction),
    RT_MOTION(hspeed),     RT_MOTION(vspeed),     RT_PLAIN(gravity),       RT_PLAIN(gravity_direction),
    RT_PLAIN(friction),    RT_PLAIN(image_index), RT_PLAIN(image_speed),   RT_PLAIN(image_angle),
    RT_PLAIN(image_xscale), RT_PLAIN(image_yscale), RT_PLAIN(image_alpha), RT_FLAG(visible),
    RT_PLAIN(depth),       RT_FLAG(persistent),
};
#undef RT_PLAIN
#undef RT_FLAG
#undef RT_MOTION

constexpr std::string_view kSprite = "sprite_index";
constexpr std::string_view kAlarm = "alarm";
constexpr std::string_view kParked = "parked";  // shown, never set: parking is the game's to do

// Matches the whole name, case included. The pointer leads into the static table; null means the
// name is not one of the table's.
const RealBuiltin* real_builtin(std::string_view name) {
    for (const auto& b : kReals)
        if (name == b.name) return &b;
    return nullptr;
}

// An instance that is not a Placeholder has no body to ask for, so it counts as not parked.
bool parked(const Instance& inst) {
    const auto* p = dynamic_cast<const Placeholder*>(&inst);
    return p && p->body();
}

// A negative index gives the empty text. An index the catalog cannot resolve, or any index without
// a catalog, gives its digits, so 7 becomes "7".
std::string sprite_name(const Instance& inst, const SpriteCatalog* sprites) {
    if (inst.sprite_index < 0) return "";
    const SpriteInfo* s = sprites ? sprites->info(inst.sprite_index) : nullptr;
    return s ? s->name : std::to_string(inst.sprite_index);
}

nlohmann::json slot_json(const FieldSlot& slot) {
    return std::visit(
        [](auto* p) -> nlohmann::json {
            using T = std::decay_t<decltype(*p)>;
            // A bool becomes a number, since read_field accepts numbers and strings only and would
            // return nothing for a JSON boolean.
            if constexpr (std::is_same_v<T, bool>) return *p ? 1.0 : 0.0;
            else if constexpr (std::is_same_v<T, Array<Value>>) {
                auto a = nlohmann::json::array();
                for (const auto& x : p->items()) a.push_back(x.is_real() ? nlohmann::json(x.real()) : nlohmann::json(x.text()));
                return a;
            } else if constexpr (std::is_same_v<T, Array<double>>) return p->items();
            else if constexpr (std::is_same_v<T, int>) return static_cast<double>(*p);
            else return *p;
        },
        slot);
}

class JsonFields final : public FieldSink {
public:
    explicit JsonFields(nlohmann::json& j) : j_(j) {}
    // Assigning by key replaces an earlier value, which is how a child's field overrides its
    // parent's, and a kind's field a built-in.
    void field(const char* name, const FieldSlot& slot) override { j_[name] = slot_json(slot); }

private:
    nlohmann::json& j_;
};

// Finds a kind's field by name; a child shows its parent's fields first, so the last one found
// is the one the dump shows.
// The value is taken at once: a field worked out for the dump (an id of a reference, say) lives
// only while the kind's fields() runs, so its slot must not be read after.
class FieldFinder final : public FieldSink {
public:
    explicit FieldFinder(std::string_view want) : want_(want) {}
    void field(const char* name, const FieldSlot& slot) override {
        if (want_ != name) return;
        // No early stop: a later field of the same name must overwrite this one, slot and value
        // together.
        found = slot;
        value = slot_json(slot);
    }
    std::optional<FieldSlot> found;
    nlohmann::json value;

private:
    // Only a view, so the caller's name must outlive the finder.
    std::string_view want_;
};

// The slot may point at something that lived only during fields(), so a caller must pass it
// through inside() before reading or writing through it.
std::optional<FieldSlot> kind_field(const Instance& inst, std::string_view name) {
    FieldFinder finder(name);
    inst.fields(finder);
    return finder.found;
}

// The field's value as the dump shows it, nothing when the kind has no such field.
std::optional<nlohmann::json> kind_field_value(const Instance& inst, std::string_view name) {
    FieldFinder finder(name);
    inst.fields(finder);
    if (!finder.found) return std::nullopt;
    return finder.value;
}

// Whether the slot lies inside the instance's own object: only then is it the field itself.
bool inside(const Instance& inst, std::size_t size, const FieldSlot& slot) {
    if (size == 0) return true;  // a kind registered without its size: nothing to tell by
    // The cast to void gives the start of the most derived object, which is what the kind's size
    // is measured from, whichever base the reference names.
    const auto begin = reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(&inst));
    return std::visit(
        [&](auto* p) {
            const auto at = reinterpret_cast<std::uintptr_t>(p);
            // The whole value must fit, not just its first byte. With begin 1000 and size 200, an
            // 8-byte double at 1192 ends at 1200 and is inside; one at 1196 is not.
            return at >= begin && at + sizeof(*p) <= begin + size;
        },
        slot);
}

std::string in_quotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// An empty result promises that out holds a number; callers dereference it only after that check.
std::string need_number(const FieldText& f, std::optional<double>& out) {
    out = parse_number(f.value);
    return out ? "" : f.name + " is a number, not " + in_quotes(f.value);
}

// The index must be present, as it is dereferenced here unchecked.
std::string index_error(const FieldText& f, int size) {
    return f.name + " has " + std::to_string(size) + " elements, no element " + std::to_string(*f.index);
}

template <class T>
std::string set_array(Array<T>& a, const FieldText& f, FieldCheck check) {
    if (!f.index) return f.name + " is an array: name an element, " + f.name + "[I]=VALUE";
    const int i = *f.index;
    // Elements start at 1, so 0 and below are refused in either mode. With three elements, index 4
    // is refused under bounds and let through under no_bounds, where a probe's array may still be
    // short.
    if (i < 1 || (check == FieldCheck::bounds && i > a.size())) return index_error(f, a.size());
    if constexpr (std::is_same_v<T, double>) {
        std::optional<double> v;
        if (auto e = need_number(f, v); !e.empty()) return e;
        a[i] = *v;
    } else {
        // Elements are typed by use: a text element takes the text as it stands, any other a
        // number when the text is one.
        const bool text = i <= a.size() && a.get(i).is_text();
        // So "12" stays text in a text element but becomes the number 12 in a real one, while
        // "abc" turns a real element into text. An element past the end counts as not text.
        const auto v = parse_number(f.value);
        a[i] = text || !v ? Value(f.value) : Value(*v);
    }
    return "";
}

std::string set_slot(const FieldSlot& slot, const FieldText& f, FieldCheck check) {
    // The slot was handed out as const for reading; the instance itself is not const.
    return std::visit(
        [&](auto* cp) -> std::string {
            using T = std::decay_t<decltype(*cp)>;
            T* p = const_cast<T*>(cp);
            if constexpr (std::is_same_v<T, Array<Value>> || std::is_same_v<T, Array<double>>) {
                return set_array(*p, f, check);
            } else {
                // An index on a single value is refused rather than ignored, so a mistyped element
                // name does not overwrite the whole field.
                if (f.index) return f.name + " is not an array";
                if constexpr (std::is_same_v<T, std::string>) {
                    *p = f.value;
                } else {
                    std::optional<double> v;
                    if (auto e = need_number(f, v); !e.empty()) return e;
                    // Any nonzero number sets a bool to true; an int drops the fraction, so "2.9"
                    // stores 2.
                    if constexpr (std::is_same_v<T, bool>) *p = *v != 0;
                    else if constexpr (std::is_same_v<T, int>) *p = static_cast<int>(*v);
                    else *p = *v;
                }
                return "";
            }
        },
        slot);
}

// Reached only when the kind has no field of this name.
std::string set_builtin(Instance& inst, const FieldText& f, const SpriteCatalog* sprites) {
    if (const RealBuiltin* b = real_builtin(f.name)) {
        if (f.index) return f.name + " is not an array";
        std::optional<double> v;
        if (auto e = need_number(f, v); !e.empty()) return e;
        b->set(inst, *v);
        return "";
    }
    if (f.name == kSprite) {
        if (f.index) return f.name + " is not an array";
        // The empty text means no sprite, matching what sprite_name shows for a negative index.
        if (f.value.empty()) { inst.sprite_index = -1; return ""; }
        // Without a catalog nothing is found, so only the empty value above can be set.
        const int s = sprites ? sprites->find(f.value) : -1;
        if (s < 0) return "no sprite named " + in_quotes(f.value);
        inst.sprite_index = s;
        return "";
    }
    if (f.name == kAlarm) {
        // The index is required and checked before the array is touched; unlike the game's arrays,
        // 0 is the first alarm here.
        if (!f.index || *f.index < 0 || *f.index >= kAlarmCount)
            return "alarms are numbered 0 to " + std::to_string(kAlarmCount - 1) + ": alarm[N]=FRAMES";
        std::optional<double> v;
        if (auto e = need_number(f, v); !e.empty()) return e;
        inst.alarm[*f.index] = *v;
        return "";
    }
    if (f.name == kParked) return "parked is shown, not set";
    return "no field " + in_quotes(f.name);
}

// `size` is the bytes of the instance's object, by its kind.
std::string set_in(Instance& inst, std::size_t size, const FieldText& f, const SpriteCatalog* sprites,
                   FieldCheck check) {
    if (auto slot = kind_field(inst, f.name)) {
        // A value computed for the dump sits outside the object; writing there would not change
        // the instance, so it is refused before set_slot follows the pointer.
        if (!inside(inst, size, *slot)) return f.name + " is worked out for the dump and cannot be set";
        return set_slot(*slot, f, check);
    }
    return set_builtin(inst, f, sprites);
}

}  // namespace

const std::vector<std::string_view>& builtin_field_names() {
    // Built on the first call and kept for the program's life. The views point at string literals,
    // so they stay valid too.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const auto& b : kReals)
            if (std::string_view(b.name) != "x" && std::string_view(b.name) != "y") n.emplace_back(b.name);
        n.push_back(kSprite);
        n.push_back(kParked);
        n.push_back(kAlarm);
        return n;
    }();
    return names;
}

void dump_fields(const Instance& inst, const SpriteCatalog* sprites, nlohmann::json& out) {
    for (const auto& b : kReals) out[b.name] = b.get(inst);
    out[std::string(kSprite)] = sprite_name(inst, sprites);
    out[std::string(kParked)] = parked(inst) ? 1.0 : 0.0;
    auto& alarms = out[std::string(kAlarm)] = nlohmann::json::array();
    for (double a : inst.alarm) alarms.push_back(a);
    // Must run after the built-ins above, so that the kind's fields overwrite those of the same
    // name.
    JsonFields sink(out);
    inst.fields(sink);
}

std::optional<Value> read_field(const Instance& inst, std::string_view name, const SpriteCatalog* sprites) {
    if (auto value = kind_field_value(inst, name)) {
        const nlohmann::json& j = *value;
        if (j.is_number()) return Value(j.get<double>());
        if (j.is_string()) return Value(j.get<std::string>());
        // An array field of the kind ends the search here; a built-in of the same name is not
        // tried in its place.
        return std::nullopt;
    }
    if (const RealBuiltin* b = real_builtin(name)) return Value(b->get(inst));
    if (name == kSprite) return Value(sprite_name(inst, sprites));
    if (name == kParked) return Value(parked(inst) ? 1.0 : 0.0);
    return std::nullopt;
}

std::string set_field(Instance& inst, const FieldText& f, const SpriteCatalog* sprites, FieldCheck check) {
    // An instance without a kind passes size 0, which inside() takes as unknown.
    return set_in(inst, inst.kind() ? inst.kind()->size : 0, f, sprites, check);
}

std::string check_field(const Kind& kind, const FieldText& f, const SpriteCatalog* sprites) {
    // The probe lives only for this call, so whatever the setter changes goes away with it.
    std::unique_ptr<Instance> probe = kind.make();
    return set_in(*probe, kind.size, f, sprites, FieldCheck::no_bounds);
}

std::string set_global(Globals& globals, const FieldText& f, FieldCheck check) {
    // Globals need no inside() test: their slots are the registered variables themselves.
    const std::optional<FieldSlot> slot = globals.slot(f.name);
    if (!slot) return "no global " + in_quotes(f.name);
    return set_slot(*slot, f, check);
}

std::string check_global(const Globals& globals, const FieldText& f, FieldCheck check) {
    const std::optional<FieldSlot> slot = globals.slot(f.name);
    if (!slot) return "no global " + in_quotes(f.name);
    return std::visit(
        [&](auto* p) {
            // The copy has the global's own type and contents, so type and index errors come out
            // as set_global would give them, while the write lands on the copy.
            auto copy = *p;
            return set_slot(FieldSlot(&copy), f, check);
        },
        *slot);
}

std::optional<double> parse_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // strtod needs a terminated string, which a view does not promise.
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The parse must use up the whole text, so "12abc" is refused. The finite test refuses "inf",
    // "nan" and overflow such as "1e999".
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    // strtod also reads hex and leading blanks; a command line means decimal.
    if (s.find_first_of("xXpP \t") != std::string::npos) return std::nullopt;
    return v;
}

}  // namespace rt
