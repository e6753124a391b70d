/*
 * Checks how sounds get their samples: reading WAV bytes, loading the table of sounds, choosing
 * between a file in the art folder and a generated placeholder, and making groups. WAV tests build
 * their files in memory, byte by byte, so a single header field can be made wrong at a time. Bank
 * tests then go through the usual path of adding or loading rows, looking an id up by name, and
 * asking for its buffer. Damaged input must cost only the sound it belongs to.
 */
#include "runtime/audio/sound_bank.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "runtime/audio/wav.hpp"

namespace {

namespace fs = std::filesystem;

// Builds a WAV around raw sample bytes. The length written in the data chunk is a separate
// argument from the samples, so a test can make a file that claims more than it holds.
std::vector<std::uint8_t> wav_bytes(int format, int channels, int rate, int bits,
                                    const std::vector<std::uint8_t>& samples, std::uint32_t data_len) {
    std::vector<std::uint8_t> b;
    auto put = [&](const void* p, std::size_t n) {
        auto c = static_cast<const std::uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    };
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    u32(36 + data_len);
    put("WAVE", 4);
    put("LIST", 4);  // a chunk the reader must step over
    // An odd length of 3 followed by four bytes: RIFF pads chunks to an even size, so a reader
    // that skips only 3 bytes would miss the start of "fmt ".
    u32(3);
    put("abc\0", 4);
    put("fmt ", 4);
    u32(16);
    u16(static_cast<std::uint16_t>(format));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    put("data", 4);
    u32(data_len);
    put(samples.data(), samples.size());
    return b;
}

TEST(WavFiles, CommonSampleFormatsReadToTheSameLevels) {
    float half = 0.5f;
    std::vector<std::uint8_t> f32(8);
    std::memcpy(f32.data(), &half, 4);
    std::memcpy(f32.data() + 4, &half, 4);
    struct Case {
        const char* name;
        int format, channels, bits;
        std::vector<std::uint8_t> samples;
        int frames, kept_channels;
        std::int16_t first;
    };
    // The inputs all stand for half of full scale, except the mix. 8-bit samples are unsigned
    // around 128, so 192 gives 64 * 256 = 16384; the 24-bit value 0x400000 keeps its top 16 bits,
    // 0x4000. Two channels are kept, while four are averaged: (16384 + 16384 + 0 + 0) / 4 = 8192.
    const Case cases[] = {
        {"8-bit mono", 1, 1, 8, {192, 64}, 2, 1, 16384},
        {"16-bit stereo", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0}, 1, 2, 16384},
        {"24-bit mono", 1, 1, 24, {0, 0, 0x40}, 1, 1, 16384},
        {"32-bit float mono", 3, 1, 32, f32, 2, 1, 16384},
        {"four channels mix to one", 1, 4, 16, {0, 0x40, 0, 0x40, 0, 0, 0, 0}, 1, 1, 8192},
    };
    for (const auto& c : cases) {
        auto bytes = wav_bytes(c.format, c.channels, 22050, c.bits, c.samples,
                               static_cast<std::uint32_t>(c.samples.size()));
        rt::SampleBuffer b;
        std::string error;
        ASSERT_TRUE(rt::read_wav(bytes, b, &error)) << c.name << ": " << error;
        EXPECT_EQ(b.frames, static_cast<std::size_t>(c.frames)) << c.name;
        EXPECT_EQ(b.channels, c.kept_channels) << c.name;
        // The tolerance of 2 leaves room for rounding, such as a float scaled by 32767 instead of
        // 32768.
        EXPECT_NEAR(b.data[0], c.first, 2) << c.name;
        EXPECT_EQ(b.rate, 22050);
    }
}

TEST(WavFiles, DamagedFilesAreRefusedOrKeepWhatTheyHold) {
    std::vector<std::uint8_t> s16 = {0, 0x40, 0, 0x40};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool ok;
    };
    auto cut = wav_bytes(1, 1, 22050, 16, s16, 4000);  // claims more data than there is
    auto mp3ish = wav_bytes(85, 1, 22050, 16, s16, 4);
    auto no_rate = wav_bytes(1, 1, 0, 16, s16, 4);
    auto odd_bits = wav_bytes(1, 1, 22050, 12, s16, 4);
    auto empty = wav_bytes(1, 1, 22050, 16, {}, 0);
    auto header_only = wav_bytes(1, 1, 22050, 16, s16, 4);
    // Cuts inside the length field of the fmt chunk: 12 bytes of RIFF header and 12 of the LIST
    // chunk put "fmt " at byte 24 and its length at 28 to 31.
    header_only.resize(30);
    const Case cases[] = {
        {"empty", {}, false},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, false},
        {"cut short", cut, true},
        {"compressed", mp3ish, false},
        {"rate 0", no_rate, false},
        {"12-bit", odd_bits, false},
        {"no samples", empty, false},
        {"header cut off", header_only, false},
    };
    for (const auto& c : cases) {
        rt::SampleBuffer b;
        EXPECT_EQ(rt::read_wav(c.bytes, b), c.ok) << c.name;
        if (c.ok) {
            // Only the cut-short file gets here: it claims 4000 bytes but holds 4, which are two
            // 16-bit mono frames.
            EXPECT_EQ(b.frames, 2u) << c.name;
        }
    }
}

// Makes the folder on construction and removes it with its contents at the end, even when an
// assertion leaves the test early.
struct TempDir {
    fs::path dir = fs::temp_directory_path() / ("zwomp_bank_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(dir); }
    ~TempDir() { fs::remove_all(dir); }
};

TEST(SoundTable, TheShippedTableLoadsWithEverySoundAndItsStatedLength) {
    rt::SoundBank bank(rt::SoundBank::Options{"", false, 22050});
    std::string error;
    ASSERT_TRUE(bank.load_table(std::string(ZWOMP_DATA_DIR) + "/sounds.json", &error)) << error;
    EXPECT_TRUE(error.empty()) << error;

    // Reads the same file again without the bank, to have an independent count of its rows.
    std::ifstream in(std::string(ZWOMP_DATA_DIR) + "/sounds.json");
    auto doc = nlohmann::json::parse(in);
    // A row that was refused or that shared its id with another would leave the bank with fewer
    // sounds than the file has rows.
    EXPECT_EQ(bank.count(), static_cast<int>(doc["sounds"].size())) << "every name appears once";

    for (const char* name : {"bgforest", "bgshop", "guybossbgintro", "menuconfirm", "amoslc", "wpnslc",
                             "vortex", "enemyhurt", "achievementget", "bgletsgovoltpug", "qmbgm"})
        EXPECT_GE(bank.find(name), 0) << name;
    auto v = bank.find("guybossvulnerable");
    ASSERT_GE(v, 0);
    EXPECT_GE(bank.buffer(v)->seconds(), 43.783) << "the last screen-glitch window must lie inside it";
    for (int id = 0; id < bank.count(); ++id) {
        const auto* a = bank.asset(id);
        // Holds both ways: a name starting with "qm" must be in group 1, and no other name may be.
        // The search is tied to position 0, so "qm" further inside a name does not count.
        EXPECT_EQ(a->group == 1, a->name.rfind("qm", 0) == 0) << a->name << ": the mini-game group";
    }
}

TEST(SoundTable, ADamagedTableOrEntryNeverLosesTheSoundsAlreadyKnown) {
    rt::SoundBank bank(rt::SoundBank::Options{"", false, 22050});
    ASSERT_TRUE(bank.parse_table(R"({"sounds": [{"name": "a", "length": 1, "character": "blip"}]})"));
    std::string error;
    EXPECT_FALSE(bank.parse_table("{\"sounds\": [", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(bank.load_table("/nonexistent/sounds.json"));
    // Cleared so that the next check sees only what this call reports, not the text of the earlier
    // parse failure.
    error.clear();
    // A table with bad rows still succeeds: b has a negative length, c an unknown character, and
    // "e" is not an object. Only d is added to the a from before, hence a count of 2, and the
    // message names what was wrong.
    EXPECT_TRUE(bank.parse_table(R"({"sounds": [
        {"name": "b", "length": -1, "character": "blip"},
        {"name": "c", "length": 1, "character": "trumpet"},
        {"name": "d", "length": 0.5, "character": "sweep", "group": 2},
        "e"]})", &error));
    EXPECT_NE(error.find("trumpet"), std::string::npos) << error;
    EXPECT_EQ(bank.count(), 2);
    EXPECT_GE(bank.find("a"), 0);
    EXPECT_EQ(bank.find("b"), -1);
    EXPECT_EQ(bank.asset(bank.find("d"))->group, 2);
    EXPECT_EQ(bank.buffer(99), nullptr);
}

TEST(SoundFiles, AWavInTheArtFolderReplacesTheSoundAndABrokenOneFallsBack) {
    TempDir art;
    // 11025 frames of two bytes at 11025 Hz make exactly 1 s, far from the 0.12 s given in the
    // row, so the buffer's length tells which of the two was used.
    auto good = wav_bytes(1, 1, 11025, 16, std::vector<std::uint8_t>(11025 * 2, 0), 11025 * 2);
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // bank is made.
    std::ofstream(art.dir / "coinget.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    fs::create_directories(art.dir / "sounds");
    std::ofstream(art.dir / "sounds" / "jump.wav") << "RIFF garbage";
    fs::create_directories(art.dir / "pistol.wav");  // a folder where a file is expected

    rt::SoundBank bank(rt::SoundBank::Options{art.dir.string(), true, 22050});
    int coin = bank.add({"coinget", 0.12, rt::SoundCharacter::blip, 0});
    int jump = bank.add({"jump", 0.2, rt::SoundCharacter::sweep, 0});
    int pistol = bank.add({"pistol", 0.2, rt::SoundCharacter::noise, 0});
    EXPECT_NEAR(bank.buffer(coin)->seconds(), 1.0, 1e-9);
    EXPECT_TRUE(bank.from_file(coin));
    for (int id : {jump, pistol}) {
        EXPECT_FALSE(bank.from_file(id));
        // A fallback has the length from the row, to within the rounding to whole samples: one
        // sample at 22050 Hz is about 0.000045 s.
        EXPECT_NEAR(bank.buffer(id)->seconds(), bank.asset(id)->length, 1e-4);
        EXPECT_TRUE(bank.buffer(id)->audible());
    }
}

TEST(SoundGroups, AGroupIsMadeWhenLoadedOrWhenOneOfItsSoundsFirstPlays) {
    rt::SoundBank bank;
    int a = bank.add({"qmstart", 1, rt::SoundCharacter::blip, 1});
    int b = bank.add({"qmhurt", 0.3, rt::SoundCharacter::noise, 1});
    EXPECT_FALSE(bank.group_loaded(1));
    bank.load_group(1);
    EXPECT_TRUE(bank.group_loaded(1));
    // Added after its group was loaded, so that load could not have made it; it must still be
    // audible when its buffer is asked for.
    int c = bank.add({"qmwind", 2, rt::SoundCharacter::loop, 1});
    for (int id : {a, b, c}) EXPECT_TRUE(bank.buffer(id)->audible());
}

TEST(Placeholders, TheSameNameAlwaysSoundsTheSameAndEachCharacterIsHeard) {
    rt::SoundBank one, two;
    for (auto ch : {rt::SoundCharacter::blip, rt::SoundCharacter::noise, rt::SoundCharacter::sweep,
                    rt::SoundCharacter::loop, rt::SoundCharacter::music}) {
        // The same name goes into two separate banks, which must agree sample for sample; z
        // differs from x in nothing but its name and must still sound different.
        int x = one.add({"x", 3, ch, 0}), y = two.add({"x", 3, ch, 0}), z = two.add({"z", 3, ch, 0});
        const auto& bx = *one.buffer(x);
        EXPECT_EQ(bx.data, two.buffer(y)->data);
        EXPECT_NE(bx.data, two.buffer(z)->data);
        EXPECT_EQ(bx.frames, 3u * 22050);
        int peak = 0;
        // Samples are widened to int first, since the magnitude of -32768 does not fit in 16 bits.
        for (auto s : bx.data) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << static_cast<int>(ch);
        EXPECT_LT(peak, 32000) << "leaves headroom for the mix";
    }
}

}  // namespace
