/*
 * Reads and writes RuntimeSettings as the network, console and window sections of one INI file.
 * Loading starts from a default-built struct and passes each field in as its own fallback, so the
 * defaults stand in one place, the struct itself. Section and key names must be the same in the
 * load and the save, or a setting would be written and not read back.
 */
#include "runtime/io/runtime_settings.hpp"

#include <cmath>

#include "runtime/io/ini.hpp"

namespace rt {

namespace {

int read_side(const IniData& ini, const char* key, int fallback) {
    double v = ini.read_real("window", key, fallback);
    // The range test is negated as a whole so that a NaN, which fails both comparisons, takes the
    // fallback too; 800.5 is in range but fails the floor test.
    if (!(v >= kMinWindowSide && v <= kMaxWindowSide) || v != std::floor(v)) return fallback;
    return static_cast<int>(v);
}

bool known_scaling(const std::string& s) { return s == "fit" || s == "integer" || s == "stretch"; }

}  // namespace

RuntimeSettings load_runtime_settings(const FileSystem& fs) {
    RuntimeSettings s;
    auto text = fs.read(kRuntimeSettingsFile);
    if (!text) return s;
    IniData ini = IniData::parse(*text);
    s.probe_url = ini.read_text("network", "probe_url", s.probe_url);
    s.score_server = ini.read_text("network", "score_server", s.score_server);
    s.console_emulation = ini.read_real("console", "emulate", s.console_emulation ? 1 : 0) != 0;
    s.console_user = ini.read_text("console", "user", s.console_user);
    s.window_width = read_side(ini, "width", s.window_width);
    s.window_height = read_side(ini, "height", s.window_height);
    std::string scaling = ini.read_text("window", "scaling", s.scaling);
    // An unknown word such as "zoom" is dropped and the default "fit" stays.
    if (known_scaling(scaling)) s.scaling = scaling;
    return s;
}

bool save_runtime_settings(FileSystem& fs, const RuntimeSettings& s) {
    IniFile ini = IniFile::open(fs, kRuntimeSettingsFile);
    ini.write_text("network", "probe_url", s.probe_url);
    ini.write_text("network", "score_server", s.score_server);
    ini.write_real("console", "emulate", s.console_emulation ? 1 : 0);
    ini.write_text("console", "user", s.console_user);
    ini.write_real("window", "width", s.window_width);
    ini.write_real("window", "height", s.window_height);
    ini.write_text("window", "scaling", s.scaling);
    return ini.close();
}

}  // namespace rt
