#pragma once
// The save file: 181 keys in ten sections, each holding a global. On disk it lives as its
// scrambled twin; the plain file exists only from the load at start-up until the next save, or
// until the game ends.
#include <string>
#include <vector>

namespace rt {
class Engine;
}

namespace zw {

inline constexpr const char* kSaveFile = "savedata.ini";
inline constexpr const char* kSaveTwin = "savedata.ini.xor";

struct SaveKey {
    const char* section;
    std::string key;
    std::string global;
    bool text = false;
    // Whether a loaded value is one the game can use; anything else takes the global's default.
    bool (*usable)(double) = nullptr;
};

// The keys in the order the save writes them (`settings` in two stretches, `hats` between).
const std::vector<SaveKey>& save_keys();

// Loads the save into the globals, which must hold their defaults: without a twin a fresh file is
// written from them; otherwise the twin is unscrambled into the plain file and every key is read,
// a missing or unusable one keeping its default. Without a file system nothing happens.
void load_game(rt::Engine& engine);

// The save operation: every key from its global into the plain text, which goes scrambled into the
// twin through an atomic replace (a failed write keeps the old twin whole), then the plain file is
// deleted. False when the twin could not be written.
bool save_game(rt::Engine& engine);

// A name the game can show and save: three capitals.
bool usable_name(const std::string& name);

}  // namespace zw
