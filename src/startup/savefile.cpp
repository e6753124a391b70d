#include "startup/savefile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/globals.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/ini.hpp"
#include "startup/scramble.hpp"

namespace zw {

namespace {

using Fit = std::optional<double>;

Fit keep_if(bool usable, double v) { return usable ? Fit(v) : std::nullopt; }
bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }
Fit flag(double v) { return keep_if(v == 0 || v == 1, v); }
Fit hat(double v) { return keep_if(whole(v) && v >= 0 && v <= 30, v); }
Fit colour_mode(double v) { return keep_if(whole(v) && v >= 1 && v <= 5, v); }
Fit layout_choice(double v) { return keep_if(whole(v) && v >= 0 && v <= 2, v); }
// The calibration menus keep the shifts and scales within these bounds, and the audio menus the
// volumes. A value a little outside (within a tenth of the range's width) is what a rounding slip
// of the menus' steps leaves, and is clamped; one further out is no value the game wrote.
template <double kLow, double kHigh>
Fit continuous(double v) {
    constexpr double margin = (kHigh - kLow) / 10;
    if (!(v >= kLow - margin && v <= kHigh + margin)) return std::nullopt;  // NaN fails too
    return std::clamp(v, kLow, kHigh);
}
constexpr auto shift_x = continuous<-180.0, 180.0>;
constexpr auto shift_y = continuous<-88.0, 88.0>;
constexpr auto scale_offset = continuous<-0.3, 0.3>;
constexpr auto volume = continuous<0.0, 1.0>;
// Bindings hold the button codes the runtime knows, 32769 to 32784; -1 is unbound.
Fit button_code(double v) { return keep_if(v == -1 || (whole(v) && v >= 32769 && v <= 32784), v); }

std::vector<SaveKey> make_keys() {
    std::vector<SaveKey> k;
    auto real = [&k](const char* section, std::string key, Fit (*fit)(double), std::string global = "") {
        if (global.empty()) global = key;
        k.push_back({section, std::move(key), std::move(global), false, fit});
    };
    auto text = [&k](const char* section, std::string key, std::string global) {
        k.push_back({section, std::move(key), std::move(global), true, nullptr});
    };
#define ZW_KEY(a) real("achievements", #a, flag);
    ZW_ACHIEVEMENTS(ZW_KEY)
#undef ZW_KEY
    real("settings", "acmode", colour_mode);
    real("hats", "hati", hat);
    real("hats", "hatii", hat);
    real("settings", "screenx", shift_x);
    real("settings", "screeny", shift_y);
    real("settings", "screenxs", scale_offset);
    real("settings", "screenys", scale_offset);
    real("settings", "aimassisti", flag);
    real("settings", "aimassistii", flag);
    real("settings", "postscores", flag);
    real("settings", "firsttime", flag);
    real("settings", "mastervol", volume);
    real("settings", "musicvol", volume);
    text("settings", "p1name", "p1name");
    text("settings", "p2name", "p2name");
    real("controls", "csi", layout_choice);
    real("controls", "csii", layout_choice);
    for (const char* letter : {"a", "b"}) {
#define ZW_KEY(act) real("controls", std::string(letter) + #act, button_code);
        ZW_LAYOUT_ACTIONS(ZW_KEY)
#undef ZW_KEY
    }
    const std::pair<const char*, const char*> tables[] = {
        {"soloscores", "hsc"}, {"coopscores", "h2sc"}, {"eternasoloscores", "ehsc"}, {"eternacoopscores", "eh2sc"}};
    for (const auto& [section, prefix] : tables)
        for (int i = 1; i <= 10; ++i) text(section, std::to_string(i), prefix + std::to_string(i));
#define ZW_KEY(a) real("enemybios", #a, flag, "bio" #a);
    ZW_ENEMY_BIOS(ZW_KEY)
#undef ZW_KEY
#define ZW_KEY(a, key) real("itembios", #key, flag, "bio" #a);
    ZW_ITEM_BIOS(ZW_KEY)
#undef ZW_KEY
    return k;
}

void write_all(const rt::Globals& globals, rt::IniData& ini) {
    for (const SaveKey& k : save_keys()) {
        const rt::Value v = globals.get(k.global);
        if (k.text) ini.write_text(k.section, k.key, v.text());
        else ini.write_real(k.section, k.key, v.real());
    }
}

void read_all(const rt::IniData& ini, rt::Globals& globals) {
    for (const SaveKey& k : save_keys()) {
        const rt::Value def = globals.get(k.global);
        if (k.text) {
            std::string v = ini.read_text(k.section, k.key, def.text());
            // Only the names are shown letter by letter; score texts are taken as they stand.
            const bool is_name = k.global == "p1name" || k.global == "p2name";
            if (is_name && !usable_name(v)) continue;
            if (v.size() > kMaxScoreText) v.resize(kMaxScoreText);
            globals.set(k.global, rt::Value(v));
        } else if (const Fit v = k.fit(ini.read_real(k.section, k.key, def.real()))) {
            globals.set(k.global, rt::Value(*v));
        }
    }
}

// A text is the save when it holds one of the save's sections at least; anything else (random
// bytes, a file scrambled under another identifier) is no save at all, whatever it parses into.
bool reads_as_save(const rt::IniData& ini) {
    for (const SaveKey& k : save_keys())
        if (ini.has_section(k.section)) return true;
    return false;
}

void tell(const std::string& message) { std::fprintf(stderr, "zwomp: %s\n", message.c_str()); }

// A save file as found on disk.
struct Found {
    bool present = false;              // the file exists
    std::optional<rt::IniData> save;   // what it holds, when it reads as a save
    bool unscrambled = false;          // a twin whose bytes were the save's plain text
    // Present, but unreadable, no save, or with lines the reader skipped: it is kept aside before
    // anything replaces it.
    bool damaged() const { return present && (!save || save->skipped_lines() > 0); }
};

// The twin is unscrambled; a twin whose bytes are a save as they stand was unscrambled by hand,
// and is taken as it is.
Found find_save(const rt::FileSystem& fs, const char* name, bool scrambled) {
    Found f;
    f.present = fs.exists(name);
    const std::optional<std::string> bytes = fs.read(name);
    if (!bytes) return f;
    rt::IniData ini = rt::IniData::parse(scrambled ? xor_bytes(*bytes, game_key()) : *bytes);
    if (scrambled && !reads_as_save(ini)) {
        rt::IniData as_it_stands = rt::IniData::parse(*bytes);
        if (reads_as_save(as_it_stands)) {
            ini = std::move(as_it_stands);
            f.unscrambled = true;
        }
    }
    if (reads_as_save(ini)) f.save = std::move(ini);
    return f;
}

// Moves a damaged file to the first free kept-aside name and tells what happened and where the
// file went. When it cannot be moved, every save of the run is stopped rather than overwrite it.
void keep_aside(rt::FileSystem& fs, const char* name, const char* problem, const std::string& outcome) {
    if (fs.writes_stopped()) return;  // said when they were stopped
    constexpr int kMostKept = 1000;
    for (int n = 1; n <= kMostKept; ++n) {
        const std::string to = kept_aside_name(name, n);
        if (fs.exists(to)) continue;
        if (!fs.move(name, to)) break;
        tell(fs.location(name) + " " + problem + "; it was kept as " + fs.location(to) + ", and " + outcome);
        return;
    }
    const std::string why = fs.location(name) + " is damaged and cannot be moved aside (" + fs.last_failure() +
                            "); the game plays on without saving, so that it is not overwritten";
    tell(why);
    fs.stop_writes(why);
}

// A write that tells the first failure of the run; later ones are not repeated.
bool put(rt::FileSystem& fs, const char* name, const std::string& bytes) {
    const bool told = fs.write_failed();
    if (fs.write(name, bytes)) return true;
    if (!told) tell(fs.first_failure() + "; the game plays on without saving");
    return false;
}

}  // namespace

const std::vector<SaveKey>& save_keys() {
    static const std::vector<SaveKey> keys = make_keys();
    return keys;
}

std::string kept_aside_name(std::string_view name, int n) {
    return std::string(name) + ".damaged-" + std::to_string(n);
}

bool usable_name(const std::string& name) {
    if (name.size() != 3) return false;
    for (char c : name)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

void load_game(rt::Engine& engine) {
    if (!engine.files) return;
    rt::FileSystem& fs = *engine.files;
    rt::Globals& globals = engine.globals;
    fs.remove_stale_temporaries();
    Found twin = find_save(fs, kSaveTwin, true);
    // The plain file is the load's own copy and is replaced by it, unless the twin is missing or
    // no save: then it may be the only save there is.
    Found plain;
    if (!twin.save) plain = find_save(fs, kSaveFile, false);
    const std::optional<rt::IniData>& from = twin.save ? twin.save : plain.save;

    constexpr const char* kNoSave = "could not be read as a save";
    if (twin.damaged())
        keep_aside(fs, kSaveTwin, twin.save ? "had damaged lines" : kNoSave,
                   twin.save    ? "the rest loaded"
                   : plain.save ? "the save was taken from " + fs.location(kSaveFile)
                                : "the game starts from the defaults");
    if (plain.damaged()) keep_aside(fs, kSaveFile, kNoSave, "the game starts from the defaults");

    rt::IniData ini = from.value_or(rt::IniData{});
    if (from) read_all(ini, globals);
    if (fs.writes_stopped()) return;  // a damaged file that could not be moved aside stays as it is
    // A twin unscrambled by hand is written again scrambled: the save never stays in plain text.
    if (twin.present && !twin.damaged() && !twin.unscrambled) {
        // The twin read whole: the plain file is its text, and scrambling it again would give
        // back the twin's own bytes, so the twin stays.
        put(fs, kSaveFile, ini.to_text());
        return;
    }
    // First run, a save deleted, or one kept aside: what loaded (else the defaults) is the save.
    write_all(globals, ini);
    const std::string text = ini.to_text();
    if (put(fs, kSaveFile, text)) put(fs, kSaveTwin, xor_bytes(text, game_key()));
}

bool save_game(rt::Engine& engine) {
    if (!engine.files) return false;
    rt::FileSystem& fs = *engine.files;
    if (fs.writes_stopped()) return false;
    // The twin holds the last save whole, keys the game does not know included; the new values go
    // over it.
    Found twin = find_save(fs, kSaveTwin, true);
    if (twin.damaged()) {
        keep_aside(fs, kSaveTwin, "was damaged during play",
                   twin.save ? "its good lines go on in the new save" : "the new save holds the game as it is");
        if (fs.writes_stopped()) return false;
    }
    rt::IniData ini = twin.save.value_or(rt::IniData{});
    write_all(engine.globals, ini);
    // The text goes straight into the twin: writing the plain file only to scramble and delete it
    // would open a window in which a failed write turns a stale plain file into the only save.
    const bool ok = put(fs, kSaveTwin, xor_bytes(ini.to_text(), game_key()));
    fs.remove(kSaveFile);
    return ok;
}

}  // namespace zw
