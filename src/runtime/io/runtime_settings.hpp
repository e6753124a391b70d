#pragma once
// The runtime's own settings, kept apart from the game's save data: the save file's keys are
// fixed, and an option of this build must never change its form. They live in a small INI file
// of the save folder, and each can be overridden on the command line.
#include <string>

#include "runtime/io/file_system.hpp"

namespace rt {

inline constexpr const char* kRuntimeSettingsFile = "zwomp.ini";

struct RuntimeSettings {
    // A public page that answers 200 when the network is reachable.
    std::string probe_url = "https://example.com/";
    // The score server's base address (scheme, host and any path prefix, no final "/"); "" means
    // there is none, and no score request should be sent.
    std::string score_server;
    // Behave as on the console, signed in as console_user.
    bool console_emulation = false;
    std::string console_user = "player";
    int window_width = 1440;
    int window_height = 704;
    // How the picture fills the window: "fit" (largest size that keeps the shape, bars around),
    // "integer" (whole multiples only, for crisp pixels) or "stretch" (fills it, shape lost).
    std::string scaling = "fit";

    bool operator==(const RuntimeSettings&) const = default;
};

inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

// Missing file, missing keys and values out of range take the defaults above.
RuntimeSettings load_runtime_settings(const FileSystem& fs);
// Writes every setting (atomically); false when the write failed, the old file then unchanged.
bool save_runtime_settings(FileSystem& fs, const RuntimeSettings& settings);

}  // namespace rt
