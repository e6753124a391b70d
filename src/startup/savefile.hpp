#pragma once
// The save file: 181 keys in ten sections, each holding a global. On disk it lives as its
// scrambled twin; the plain file exists only from the load at start-up until the next save, or
// until the game ends.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Engine;
}

namespace zw {

inline constexpr const char* kSaveFile = "savedata.ini";
inline constexpr const char* kSaveTwin = "savedata.ini.xor";

// Score texts are kept as they stand, but no longer than this: a real entry is about 30
// characters, and a huge one would be carried into every later save.
inline constexpr std::size_t kMaxScoreText = 64;

struct SaveKey {
    const char* section;
    std::string key;
    std::string global;
    bool text = false;
    // What a loaded real becomes: the value itself when the game can use it, a nearby one of its
    // range (continuous settings just outside it are clamped), or nothing, and the key then
    // keeps the global's default.
    std::optional<double> (*fit)(double) = nullptr;
};

// The keys in the order the save writes them (`settings` in two stretches, `hats` between).
const std::vector<SaveKey>& save_keys();

// Loads the save into the globals, which must hold their defaults. First the temporaries of
// killed writes are cleared away. A twin that reads as a save is unscrambled into the plain file
// and every key is read, a missing or unusable one keeping its default; without a usable twin a
// plain file that reads as a save is loaded instead. A file that exists but cannot be read, or
// holds lines the reader had to skip, is first moved aside to "<name>.damaged-N" and told on
// standard error; the twin is then written afresh from what loaded. A damaged file that cannot be
// moved aside stops every save for the run, so that it is never overwritten. Without a file
// system nothing happens.
void load_game(rt::Engine& engine);

// The save operation: every key from its global written over the twin's own text (so keys the
// game does not know stay), scrambled into the twin through an atomic replace (a failed write
// keeps the old twin whole), then the plain file is deleted. A twin damaged since the load is
// moved aside first, as at the load. False when the twin was not written; the first failure of
// the run is told on standard error.
bool save_game(rt::Engine& engine);

// The name a damaged file is kept under: "<name>.damaged-N", N from 1.
std::string kept_aside_name(std::string_view name, int n);

// A name the game can show and save: three capitals.
bool usable_name(const std::string& name);

}  // namespace zw
