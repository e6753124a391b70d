#include "startup/savefile.hpp"

#include <cmath>

#include "game/globals.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/ini.hpp"
#include "startup/scramble.hpp"

namespace zw {

namespace {

bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }
bool flag(double v) { return v == 0 || v == 1; }
bool hat(double v) { return whole(v) && v >= 0 && v <= 30; }
bool colour_mode(double v) { return whole(v) && v >= 1 && v <= 5; }
bool layout_choice(double v) { return whole(v) && v >= 0 && v <= 2; }
// The calibration menus keep these within their bounds, and the audio menus the volumes.
bool shift_x(double v) { return v >= -180 && v <= 180; }
bool shift_y(double v) { return v >= -88 && v <= 88; }
bool scale_offset(double v) { return v >= -0.3 && v <= 0.3; }
bool volume(double v) { return v >= 0 && v <= 1; }
// Bindings hold button codes only: the face buttons, shoulders, triggers, start, stick presses
// and the direction pad; -1 is unbound.
bool button_code(double v) {
    return v == -1 || (whole(v) && ((v >= 32769 && v <= 32776) || (v >= 32778 && v <= 32784)));
}

std::vector<SaveKey> make_keys() {
    std::vector<SaveKey> k;
    auto real = [&k](const char* section, std::string key, bool (*usable)(double), std::string global = "") {
        if (global.empty()) global = key;
        k.push_back({section, std::move(key), std::move(global), false, usable});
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

}  // namespace

const std::vector<SaveKey>& save_keys() {
    static const std::vector<SaveKey> keys = make_keys();
    return keys;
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
    const std::string key = game_key();
    if (!fs.exists(kSaveTwin)) {
        // First run, or the save data was deleted: the defaults become the save file.
        rt::IniData ini;
        write_all(globals, ini);
        const std::string text = ini.to_text();
        fs.write(kSaveFile, text);
        fs.write(kSaveTwin, xor_bytes(text, key));
        return;
    }
    // A twin that cannot be read loads as all defaults and is replaced by the next save, like one
    // written under another identifier, which unscrambles into text the INI reader refuses.
    const std::string text = xor_bytes(fs.read(kSaveTwin).value_or(std::string()), key);
    fs.write(kSaveFile, text);
    const rt::IniData ini = rt::IniData::parse(text);
    for (const SaveKey& k : save_keys()) {
        const rt::Value def = globals.get(k.global);
        if (k.text) {
            const std::string v = ini.read_text(k.section, k.key, def.text());
            // Only the names are shown letter by letter; score texts are taken as they stand.
            const bool is_name = k.global == "p1name" || k.global == "p2name";
            globals.set(k.global, !is_name || usable_name(v) ? rt::Value(v) : def);
        } else {
            const double v = ini.read_real(k.section, k.key, def.real());
            globals.set(k.global, k.usable(v) ? rt::Value(v) : def);
        }
    }
    // Scrambling the plain file again would give back the twin's own bytes, so the twin stays.
}

bool save_game(rt::Engine& engine) {
    if (!engine.files) return false;
    rt::FileSystem& fs = *engine.files;
    // Keys of the plain file that the game does not know stay in it, as an INI writer keeps them.
    rt::IniData ini = rt::IniData::parse(fs.read(kSaveFile).value_or(std::string()));
    write_all(engine.globals, ini);
    // The text goes straight into the twin: writing the plain file only to scramble and delete it
    // would open a window in which a failed write turns a stale plain file into the only save.
    const bool ok = fs.write(kSaveTwin, xor_bytes(ini.to_text(), game_key()));
    fs.remove(kSaveFile);
    return ok;
}

}  // namespace zw
