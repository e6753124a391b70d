#pragma once
// The registry of sounds: names from the asset table, samples made or loaded when their group is
// loaded (or when first played). A WAV file named after a sound in the art folder replaces the
// made-up one; a missing or broken file falls back to it quietly.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/audio/sample_buffer.hpp"
#include "runtime/audio/synth.hpp"

namespace rt {

struct SoundAsset {
    std::string name;
    double length = 1;  // seconds of the placeholder
    SoundCharacter character = SoundCharacter::blip;
    int group = 0;
};

class SoundBank {
public:
    struct Options {
        std::string art_dir;       // where <name>.wav (or sounds/<name>.wav) may replace a sound
        bool make_samples = true;  // false: lengths only, for runs that nobody hears
        int rate = 22050;          // of the placeholders
    };

    SoundBank() = default;
    explicit SoundBank(Options options) : options_(std::move(options)) {}

    // Adds the sounds of an asset table. On a missing or damaged table: false, a message in
    // `error`, and the bank keeps what it had; a bad entry is skipped and named in `error`.
    bool load_table(const std::string& path, std::string* error = nullptr);
    bool parse_table(std::string_view json, std::string* error = nullptr);
    // A sound of the same name is replaced. Returns its id.
    int add(SoundAsset asset);

    int find(std::string_view name) const;  // -1 when unknown
    int count() const { return static_cast<int>(assets_.size()); }
    const SoundAsset* asset(int id) const;

    // Makes or loads every sound of the group that is not loaded yet.
    void load_group(int group);
    bool group_loaded(int group) const;
    // The sound's samples, loading the sound alone if its group has not been loaded; nullptr for
    // an unknown id. The buffer stays put for the bank's lifetime.
    const SampleBuffer* buffer(int id);
    bool from_file(int id) const;  // replaced by a file of the art folder

private:
    struct Entry {
        std::unique_ptr<SampleBuffer> buffer;
        bool from_file = false;
    };
    void load(int id);

    Options options_;
    std::vector<SoundAsset> assets_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<SampleBuffer>> retired_;
    std::unordered_map<std::string, int> by_name_;
    std::vector<int> loaded_groups_;
};

bool parse_sound_character(std::string_view text, SoundCharacter& out);

}  // namespace rt
