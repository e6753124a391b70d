/*
 * Keeps a registry of sounds in which an id is an index shared by the parallel lists of assets and
 * entries, and a map leads from name to id. Table text is parsed row by row, and each good row
 * goes through add, which either takes a new id or replaces the sound under its old one. Samples
 * come later, through the private load, reached when a group is loaded, when a sound joins a group
 * already loaded, or when a buffer is first asked for. There a WAV file from the art folder wins
 * over a synthesised placeholder.
 */
#include "runtime/audio/sound_bank.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/audio/wav.hpp"

namespace rt {

namespace {

// 256 × 2^20 = 268435456 bytes; a larger file is refused before any memory is taken for it.
constexpr std::uintmax_t kMaxSoundFile = 256u << 20;

bool read_file(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSoundFile) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A read that comes up short of the measured size counts as failure, so a half-filled vector
    // is not passed on as a whole file.
    return static_cast<std::uintmax_t>(in.gcount()) == size;
}

}  // namespace

// Matches whole words with case respected, and leaves `out` untouched when the word is unknown.
bool parse_sound_character(std::string_view text, SoundCharacter& out) {
    static const std::pair<std::string_view, SoundCharacter> kNames[] = {
        {"blip", SoundCharacter::blip},       {"noise", SoundCharacter::noise},
        {"sweep", SoundCharacter::sweep},     {"loop", SoundCharacter::loop},
        {"music", SoundCharacter::music},     {"shot", SoundCharacter::shot},
        {"hit", SoundCharacter::hit},         {"pickup", SoundCharacter::pickup},
        {"menu", SoundCharacter::menu},       {"confirm", SoundCharacter::confirm},
        {"deny", SoundCharacter::deny},       {"explosion", SoundCharacter::explosion},
        {"voice", SoundCharacter::voice},     {"jingle", SoundCharacter::jingle},
        {"step", SoundCharacter::step},
    };
    for (const auto& [name, c] : kNames)
        if (name == text) return out = c, true;
    return false;
}

bool SoundBank::load_table(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read sound table " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_table(ss.str(), error);
}

bool SoundBank::parse_table(std::string_view text, std::string* error) {
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // must catch before any key is looked up.
    auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
        if (error) *error = "sound table is not an object with a \"sounds\" list";
        return false;
    }
    // Taken before the rows, because add may synthesise at once when the row's group is already
    // loaded. A rate outside 8000 to 96000 leaves the earlier one in force.
    if (doc.contains("rate") && doc["rate"].is_number_integer()) {
        int rate = doc["rate"].get<int>();
        if (rate >= 8000 && rate <= 96000) options_.rate = rate;
    }
    std::string skipped;
    for (const auto& s : doc["sounds"]) {
        SoundAsset a;
        // A row names its role; older rows give the same words as their "character".
        const char* kind_key = s.is_object() && s.contains("role") ? "role" : "character";
        // The order matters: indexing a const JSON value by a key it lacks is undefined, so each
        // contains test must precede its lookup.
        bool good = s.is_object() && s.contains("name") && s["name"].is_string() &&
                    s.contains("length") && s["length"].is_number() && s.contains(kind_key) &&
                    s[kind_key].is_string();
        if (good) {
            a.name = s["name"].get<std::string>();
            a.length = s["length"].get<double>();
            good = !a.name.empty() && std::isfinite(a.length) && a.length > 0 && a.length < 3600 &&
                   parse_sound_character(s[kind_key].get<std::string>(), a.character);
        }
        // The group is optional and stays 0 when absent, but a group that is present and negative
        // or not an integer spoils the whole row.
        if (good && s.contains("group")) {
            good = s["group"].is_number_integer() && s["group"].get<int>() >= 0;
            if (good) a.group = s["group"].get<int>();
        }
        if (!good) {
            skipped += (skipped.empty() ? "" : ", ") + s.dump();
            continue;
        }
        add(std::move(a));
    }
    // Skipped rows still give true, so a caller who wants to know of them must look at the message
    // as well as the result.
    if (!skipped.empty() && error) *error = "skipped bad sound entries: " + skipped;
    return true;
}

int SoundBank::add(SoundAsset asset) {
    auto it = by_name_.find(asset.name);
    if (it != by_name_.end()) {
        // Voices may still read the old samples: they are retired, not freed.
        auto id = static_cast<std::size_t>(it->second);
        assets_[id] = std::move(asset);
        if (entries_[id].buffer) retired_.push_back(std::move(entries_[id].buffer));
        // Clearing the entry also drops its from_file mark, and the empty buffer lets load do its
        // work again instead of returning early.
        entries_[id] = Entry{};
        if (group_loaded(assets_[id].group)) load(it->second);
        return it->second;
    }
    int id = static_cast<int>(assets_.size());
    // The map copies the name here, before the next line moves the asset away.
    by_name_.emplace(asset.name, id);
    assets_.push_back(std::move(asset));
    entries_.emplace_back();
    if (group_loaded(assets_.back().group)) load(id);
    return id;
}

int SoundBank::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? -1 : it->second;
}

const SoundAsset* SoundBank::asset(int id) const {
    return id >= 0 && id < count() ? &assets_[static_cast<std::size_t>(id)] : nullptr;
}

bool SoundBank::group_loaded(int group) const {
    return std::find(loaded_groups_.begin(), loaded_groups_.end(), group) != loaded_groups_.end();
}

void SoundBank::load_group(int group) {
    // The group is remembered even if no sound belongs to it yet, so sounds added to it later load
    // on arrival.
    if (!group_loaded(group)) loaded_groups_.push_back(group);
    for (int id = 0; id < count(); ++id)
        if (assets_[static_cast<std::size_t>(id)].group == group) load(id);
}

// The pointer survives growth of the entry list, since each entry owns its buffer on the heap and
// only the owner moves.
const SampleBuffer* SoundBank::buffer(int id) {
    if (id < 0 || id >= count()) return nullptr;
    load(id);
    return entries_[static_cast<std::size_t>(id)].buffer.get();
}

bool SoundBank::from_file(int id) const {
    return id >= 0 && id < count() && entries_[static_cast<std::size_t>(id)].from_file;
}

// Does nothing when the buffer exists, so callers may repeat it freely. The id must already be in
// range. An unreadable or undecodable file only moves the search on, first to the sounds subfolder
// and then to the placeholder.
void SoundBank::load(int id) {
    Entry& e = entries_[static_cast<std::size_t>(id)];
    if (e.buffer) return;
    const SoundAsset& a = assets_[static_cast<std::size_t>(id)];
    if (!options_.art_dir.empty()) {
        const std::filesystem::path dir(options_.art_dir);
        for (const auto& path : {dir / (a.name + ".wav"), dir / "sounds" / (a.name + ".wav")}) {
            std::vector<std::uint8_t> bytes;
            SampleBuffer b;
            if (!read_file(path, bytes) || !read_wav(bytes, b)) continue;
            // The file is decoded even when samples are unwanted, because its own length and rate
            // must stand in place of the table's.
            if (!options_.make_samples) b.data.clear();
            e.buffer = std::make_unique<SampleBuffer>(std::move(b));
            e.from_file = true;
            return;
        }
    }
    e.buffer = std::make_unique<SampleBuffer>(
        synthesise(a.name, a.length, a.character, options_.rate, options_.make_samples));
}

}  // namespace rt
