/*
 * Drives the mixer with simulated time and checks what a game would read back or hear: when sounds
 * end, which voice gives way, and how pausing, pitch, gain and distance act. Tests of state use
 * sounds that have a length but no samples and count frames on the null device. Tests of level
 * play a constant-valued WAV and pick single samples out of the captured output. Time moves only
 * when a test advances a device, renders the core or advances the game clock itself, so results
 * depend on frame counts and not on how fast the machine runs.
 */
#include "runtime/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/audio/audio_device.hpp"
#include "runtime/audio/falloff.hpp"
#include "runtime/audio/sound_bank.hpp"

namespace {

namespace fs = std::filesystem;

// A bank of length-only sounds, as a headless run uses.
struct Headless {
    // The order of these three members matters: the mixer is built on the bank and the device on
    // the mixer, and members are built in the order they are declared.
    rt::SoundBank bank{rt::SoundBank::Options{"", false, 22050}};
    rt::Mixer mixer{bank};
    rt::NullAudioDevice device{mixer};

    int sound(const std::string& name, double seconds) {
        return bank.add({name, seconds, rt::SoundCharacter::blip, 0});
    }
    // Lets n / speed seconds pass in n equal steps, so frames(45) at the default speed is 1.5 s.
    void frames(int n, double speed = 30) {
        for (int i = 0; i < n; ++i) device.advance(1.0 / speed);
    }
};

// Writes a mono 16-bit WAV holding one constant value, so levels are easy to read back.
void write_constant_wav(const fs::path& path, int rate, int frames, std::int16_t value) {
    std::ofstream out(path, std::ios::binary);
    // Values are written as they lie in memory, which matches the little-endian layout of WAV on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t bytes = static_cast<std::uint32_t>(frames) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the fmt chunk and 8
    // of the data header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: one channel of two bytes, so twice the rate, and 2.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(value));
}

// A scratch folder that lives as long as the object. The process id in its name keeps test
// processes running side by side apart, but two of these alive in one process would share a
// folder, and the first to go would delete it for both.
struct ArtDir {
    fs::path dir = fs::temp_directory_path() / ("zwomp_art_" + std::to_string(::getpid()));
    ArtDir() { fs::create_directories(dir); }
    ~ArtDir() { fs::remove_all(dir); }
};

TEST(SoundEnds, IsPlayingStopsAfterTheSoundsLengthInFramesOnTheNullDevice) {
    struct Case {
        double seconds, pitch, speed;
        int last_frame_playing;  // advances after which it still plays
    };
    // The sound must be over once frames / speed reaches seconds / pitch. 0.1 s at 30 frames a
    // second ends exactly on frame 3, so 2 is the last frame that plays; 0.11 s outlasts frame 3
    // and ends on frame 4. 43.783 s is 1313.49 frames, so it still plays after 1313.
    const Case cases[] = {
        {1.0, 1, 30, 29},     {0.1, 1, 30, 2},   {0.11, 1, 30, 3},  {1.0, 2, 30, 14},
        {1.0, 0.5, 30, 59},   {1.0, 1, 15, 14},  {43.783, 1, 30, 1313},
    };
    for (const auto& c : cases) {
        Headless h;
        auto id = h.sound("s", c.seconds);
        auto handle = h.mixer.play(id, 50, false);
        // Pitch is set before any time passes, so it holds for the whole length: at pitch 2 a
        // second lasts 15 frames, at 0.5 it lasts 60.
        h.mixer.set_pitch(handle, c.pitch);
        EXPECT_TRUE(h.mixer.is_playing(handle)) << "plays as soon as it is started";
        h.frames(c.last_frame_playing, c.speed);
        EXPECT_TRUE(h.mixer.is_playing(handle)) << c.seconds << " s at pitch " << c.pitch;
        EXPECT_TRUE(h.mixer.is_sound_playing(id));
        h.frames(1, c.speed);
        EXPECT_FALSE(h.mixer.is_playing(handle)) << c.seconds << " s at pitch " << c.pitch;
        EXPECT_FALSE(h.mixer.is_sound_playing(id));
    }
}

// 45 frames are 1.5 s of a 1 s loop, so the position must read 0.5 and not 1.5.
TEST(SoundEnds, ALoopNeverEndsAndItsTrackPositionWraps) {
    Headless h;
    auto handle = h.mixer.play(h.sound("loop", 1.0), 99, true);
    h.frames(45);
    EXPECT_TRUE(h.mixer.is_playing(handle));
    EXPECT_NEAR(h.mixer.track_position(handle), 0.5, 1e-3);
}

// 300 frames give 10 s, the 100 paused frames add nothing, and 30 more after resuming give 11 s. A
// stopped handle reads 0 again, not the place where it stopped.
TEST(TrackPosition, CountsSecondsAndHoldsWhilePaused) {
    Headless h;
    auto id = h.sound("guybossvulnerable", 43.783);
    auto handle = h.mixer.play(id, 99, false);
    EXPECT_EQ(h.mixer.track_position(handle), 0.0);
    h.frames(300);
    EXPECT_NEAR(h.mixer.track_position(handle), 10.0, 1e-3);
    h.mixer.pause_all();
    h.frames(100);
    EXPECT_TRUE(h.mixer.is_playing(handle)) << "a paused sound still counts as playing";
    EXPECT_TRUE(h.mixer.is_paused(handle));
    EXPECT_FALSE(h.mixer.is_sound_audible(id)) << "but it is not heard";
    EXPECT_NEAR(h.mixer.track_position(handle), 10.0, 1e-3);
    h.mixer.resume_all();
    EXPECT_TRUE(h.mixer.is_sound_audible(id));
    h.frames(30);
    EXPECT_NEAR(h.mixer.track_position(handle), 11.0, 1e-3);
    h.mixer.stop(handle);
    EXPECT_FALSE(h.mixer.is_playing(handle));
    EXPECT_EQ(h.mixer.track_position(handle), 0.0);
}

// A sound card renders the core on its own clock; with the game clock asked for, what the game
// reads of its sounds follows the frames alone, as on the null device.
TEST(GameClock, SoundsEndOnTheFramesWhateverTheCardsPace) {
    struct Case {
        const char* card;
        int card_frames_per_game_frame;  // output frames the card renders while one game frame passes
    };
    // At 30 game frames a second, 1470 output frames each make 44100 a second, the card's proper
    // pace. The other rows render nothing, about a fifth of that, or more than thirteen times as
    // much.
    const Case cases[] = {{"stalled", 0}, {"slow", 300}, {"on time", 1470}, {"racing", 20000}};
    for (const auto& c : cases) {
        rt::SoundBank bank{rt::SoundBank::Options{"", false, 22050}};
        rt::Mixer card{bank};
        // Chosen before anything plays, so both sounds run on the game clock from their start.
        card.keep_game_clock();
        Headless ref;
        const int id = bank.add({"s", 1.0, rt::SoundCharacter::blip, 0});
        const int ref_id = ref.sound("s", 1.0);
        const auto h = card.play(id, 50, false);
        // The loop gives a position to compare even after the one-shot has ended; by frame 40 it
        // has wrapped once and stands at a third of a second.
        const auto loop = card.play(id, 50, true);
        const auto rh = ref.mixer.play(ref_id, 50, false);
        const auto rloop = ref.mixer.play(ref_id, 50, true);
        // Two floats for each stereo output frame, sized for the largest
        // card_frames_per_game_frame in the table.
        std::vector<float> out(2 * 20000);
        // The one-shot lasts 30 frames, so 40 turns cover its playing, the frame it ends on and
        // some time after.
        for (int f = 1; f <= 40; ++f) {
            card.flush();
            card.core().render(out.data(), c.card_frames_per_game_frame);  // the card's callback
            card.advance_game_clock(1.0 / 30);
            ref.frames(1);
            // Compared after both sides have moved by the same frame, so an end that comes even
            // one frame early or late on the card shows up here. ASSERT stops at the first
            // difference, since later frames would only repeat it.
            ASSERT_EQ(card.is_playing(h), ref.mixer.is_playing(rh)) << c.card << ", frame " << f;
            ASSERT_EQ(card.playing_count(), ref.mixer.playing_count()) << c.card << ", frame " << f;
            ASSERT_DOUBLE_EQ(card.track_position(loop), ref.mixer.track_position(rloop)) << c.card << ", frame " << f;
        }
        EXPECT_FALSE(card.is_playing(h)) << c.card;
        EXPECT_TRUE(card.is_playing(loop)) << c.card;
    }
}

TEST(VoiceStealing, TheLowestPriorityGivesWayWhenAll120VoicesPlay) {
    struct Case {
        const char* name;
        int low_voice_priority;  // voice 7's priority; the others play at 50
        int new_priority;
        int expect_stolen;  // index of the voice whose sound stops, -1: the new sound is refused
    };
    // Read each row as voice 7's priority against the newcomer's. With 10 and 30 voice 7 goes
    // although voice 0 is older, because priority counts before age; with 50 and 50 nobody is
    // lower, so age decides and voice 0 goes. A newcomer below the lowest playing priority gets no
    // voice.
    const Case cases[] = {
        {"a lower priority is refused", 50, 40, -1},
        {"an equal priority takes the oldest voice", 50, 50, 0},
        {"a higher priority takes the oldest voice", 50, 99, 0},
        {"the lowest priority goes first", 10, 30, 7},
        {"not even the lowest gives way to a lower one", 10, 5, -1},
    };
    for (const auto& c : cases) {
        Headless h;
        auto id = h.sound("long", 60);
        std::vector<rt::SoundHandle> handles;
        for (int i = 0; i < rt::kVoices; ++i)
            handles.push_back(h.mixer.play(id, i == 7 ? c.low_voice_priority : 50, false));
        h.frames(1);
        ASSERT_EQ(h.mixer.playing_count(), rt::kVoices);
        // Play answers 0 when the sound is refused, and a handle that plays when it took a voice.
        auto extra = h.mixer.play(id, c.new_priority, false);
        h.frames(1);
        // Whether refused or let in, the newcomer leaves the count at the limit: a steal swaps one
        // sound for another.
        EXPECT_EQ(h.mixer.playing_count(), rt::kVoices) << c.name;
        if (c.expect_stolen < 0) {
            EXPECT_EQ(extra, 0) << c.name;
            for (auto hd : handles) EXPECT_TRUE(h.mixer.is_playing(hd)) << c.name;
        } else {
            EXPECT_TRUE(h.mixer.is_playing(extra)) << c.name;
            // Checks both sides of a steal: the expected voice has stopped and the others have
            // not.
            for (int i = 0; i < rt::kVoices; ++i)
                EXPECT_EQ(h.mixer.is_playing(handles[static_cast<std::size_t>(i)]), i != c.expect_stolen)
                    << c.name << ", voice " << i;
        }
    }
}

TEST(VoiceStealing, AnEndedSoundFreesItsVoiceWithoutStealing) {
    Headless h;
    auto long_id = h.sound("long", 60), short_id = h.sound("short", 0.05);
    std::vector<rt::SoundHandle> handles;
    for (int i = 0; i < rt::kVoices - 1; ++i) handles.push_back(h.mixer.play(long_id, 1, false));
    h.mixer.play(short_id, 1, false);
    h.frames(3);
    auto extra = h.mixer.play(long_id, 0, false);
    EXPECT_TRUE(h.mixer.is_playing(extra));
    for (auto hd : handles) EXPECT_TRUE(h.mixer.is_playing(hd));
}

TEST(StopAndPause, ByHandleByAssetAndAll) {
    Headless h;
    auto a = h.sound("a", 10), b = h.sound("b", 10);
    auto a1 = h.mixer.play(a, 50, false), a2 = h.mixer.play(a, 50, true), b1 = h.mixer.play(b, 50, false);
    h.frames(1);
    // Stopping by asset reaches every playing instance of it, looped or not, and leaves other
    // assets alone.
    h.mixer.stop_sound(a);
    EXPECT_FALSE(h.mixer.is_playing(a1));
    EXPECT_FALSE(h.mixer.is_playing(a2));
    EXPECT_TRUE(h.mixer.is_playing(b1));
    h.mixer.pause(b1);
    h.frames(10);
    // One frame had passed before the pause, so the position stays at 1/30 s through ten paused
    // frames; the frame after resuming makes it 2/30.
    EXPECT_NEAR(h.mixer.track_position(b1), 1.0 / 30, 1e-3);
    h.mixer.resume(b1);
    h.frames(1);
    EXPECT_NEAR(h.mixer.track_position(b1), 2.0 / 30, 1e-3);
    h.mixer.stop_all();
    EXPECT_FALSE(h.mixer.is_playing(b1));
    EXPECT_EQ(h.mixer.playing_count(), 0);
    EXPECT_EQ(h.mixer.play(-1, 50, false), 0) << "an unknown sound plays nothing";
    h.mixer.stop(12345);  // unknown handles are harmless
}

TEST(Commands, AFloodOfCommandsBetweenTwoFramesIsKeptInOrder) {
    Headless h;
    auto id = h.sound("s", 10);
    auto a = h.mixer.play(id, 50, false);
    // The flood cycles through pitches 0.5, 1.5 and 2.5 and ends on 1.5. The 2 given afterwards
    // therefore shows whether the last command survives.
    for (int i = 0; i < 20000; ++i) h.mixer.set_pitch(a, 0.5 + (i % 3));  // far more than the ring holds
    h.mixer.set_pitch(a, 2);
    // Started and stopped behind the backlog: if the two commands changed places or the stop were
    // dropped, b would still be playing at the end.
    auto b = h.mixer.play(id, 50, false);
    h.mixer.stop(b);
    h.frames(1);  // takes what fits
    h.frames(1);
    h.frames(1);
    h.frames(30);
    // 33 frames at pitch 2 make 2.2 s. The tolerance of 0.5 allows for early frames played at
    // backlog pitches, yet still catches a lost last command: 33 frames at 1.5 make only 1.65 s.
    EXPECT_NEAR(h.mixer.track_position(a), 2.0 * 30 / 30 + 3 * (2.0 / 30), 0.5)
        << "the last pitch given wins once the backlog is through";
    EXPECT_FALSE(h.mixer.is_playing(b));
    EXPECT_TRUE(h.mixer.is_playing(a));
}

// Plays a constant-level sound and returns the left channel of everything heard.
struct Listening {
    // Declared first because the bank's initialiser reads art.dir, and so also removed last, after
    // the bank and the mixer are gone.
    ArtDir art;
    rt::SoundBank bank;
    rt::Mixer mixer{bank};
    rt::NullAudioDevice device{mixer};
    std::vector<float> heard;
    int id;

    explicit Listening(double seconds = 2) : bank(rt::SoundBank::Options{art.dir.string(), true, 22050}) {
        // 16384 is half of 16-bit full scale (32768), so the sound is heard at 0.5 when no gain
        // applies. The tests' expected levels start from that number.
        write_constant_wav(art.dir / "flat.wav", rt::kMixRate, static_cast<int>(seconds * rt::kMixRate), 16384);
        id = bank.add({"flat", 1, rt::SoundCharacter::noise, 0});
        device.capture_into(&heard);
    }
    // The capture interleaves left and right, so the left sample of frame n is at 2n. The time
    // must lie within what has been advanced so far, as the index is not checked.
    float left_at(double seconds) const {
        return heard[2 * static_cast<std::size_t>(seconds * rt::kMixRate)];
    }
};

TEST(GainFade, FallsLinearlyOverTheGivenMilliseconds) {
    Listening l;
    auto h = l.mixer.play(l.id, 50, false);
    ASSERT_TRUE(l.bank.from_file(l.id)) << "the art folder's WAV replaces the placeholder";
    // With 400 ms from 1 to 0 the level is 0.5 * (1 - t / 0.4): at 0.1 s that is 0.375, at 0.3 s
    // 0.125. The points at 0.41 and 0.9 s check that it then stays at 0.
    l.mixer.set_gain(h, 0.0, 400);
    for (int i = 0; i < 30; ++i) l.device.advance(1.0 / 30);
    struct Point {
        double at, level;
    };
    for (auto p : {Point{0.0, 0.5}, {0.1, 0.375}, {0.2, 0.25}, {0.3, 0.125}, {0.41, 0}, {0.9, 0}})
        EXPECT_NEAR(l.left_at(p.at), p.level, 0.002) << "at " << p.at << " s";
    EXPECT_TRUE(l.mixer.is_playing(h)) << "a fade to 0 does not stop the sound";
}

TEST(GainFade, ZeroMillisecondsIsAtOnceAndMasterGainScalesEverything) {
    Listening l;
    auto h = l.mixer.play(l.id, 50, false);
    l.mixer.set_gain(h, 0.5, 0);
    l.mixer.set_master_gain(0.5);
    l.device.advance(0.1);
    // File level, sound gain and master gain multiply: 0.5 * 0.5 * 0.5 = 0.125. It must hold from
    // the very first sample, as both gains were set before the device advanced.
    EXPECT_NEAR(l.left_at(0.0), 0.125, 0.002);
    EXPECT_NEAR(l.left_at(0.09), 0.125, 0.002);
}

TEST(Falloff, FullUpToTheReferenceAndSilentFromTheMaximum) {
    struct Case {
        double d, ref, max, gain;
    };
    // Between the two distances the expected gain is ref / d times (max - d) / (max - ref): for
    // 100 with 50 to 200 that is 1/2 * 2/3 = 1/3, for 100 with 75 to 125 it is 3/4 * 1/2 = 0.375.
    // A reference of 0 leaves only the linear part, 0.9 at 10 of 100. Where both distances are
    // equal, the gain drops from 1 to 0 at that point.
    const Case cases[] = {
        {0, 50, 200, 1},   {50, 50, 200, 1},    {100, 50, 200, 1.0 / 3}, {200, 50, 200, 0},
        {500, 50, 200, 0}, {100, 75, 125, 0.375}, {125, 75, 125, 0},       {10, 0, 100, 0.9},
        {60, 50, 50, 0},   {40, 50, 50, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rt::falloff_gain(c.d, c.ref, c.max), c.gain, 1e-9)
            << "distance " << c.d << " with " << c.ref << " to " << c.max;
    // Walks outwards in half-unit steps to a little past the maximum: the gain may never rise with
    // distance or go below 0.
    for (auto [ref, max] : {std::pair{50.0, 200.0}, {75.0, 125.0}, {250.0, 720.0}}) {
        double last = 1;
        for (double d = 0; d <= max + 10; d += 0.5) {
            double g = rt::falloff_gain(d, ref, max);
            EXPECT_LE(g, last) << "rises at " << d;
            EXPECT_GE(g, 0);
            last = g;
        }
    }
}

TEST(Falloff, PositionalSoundsFollowTheListenerAndTheirEmitter) {
    Listening l;
    l.mixer.set_listener(1000, 1000);
    l.mixer.play_at(l.id, 1000, 1300, 50, 200, 50, false);  // 300 px away: silent
    l.device.advance(0.05);
    EXPECT_EQ(l.left_at(0.01), 0.0f);
    // Moves the listener onto the sound, which goes on playing: from the next advance it must be
    // heard at its full 0.5.
    l.mixer.set_listener(1000, 1300);
    l.device.advance(0.05);
    EXPECT_NEAR(l.left_at(0.06), 0.5, 0.002);

    auto e = l.mixer.emitter_create();
    l.mixer.emitter_position(e, 1000, 1400);  // 100 px from the listener
    auto h = l.mixer.play_on(e, l.id, 50, true);
    // Stops the sound placed earlier as well as the emitter's, since both use the same asset. What
    // is heard at 0.11 s then comes from the one started next alone.
    l.mixer.stop_sound(l.id);
    EXPECT_FALSE(l.mixer.is_playing(h));
    h = l.mixer.play_on(e, l.id, 50, true);
    l.device.advance(0.05);
    float side = l.left_at(0.11);
    EXPECT_GT(side, 0.0f);
    // At 100 px the expected falloff is 1/3, so the left channel may not exceed a third of 0.5,
    // with a small margin.
    EXPECT_LT(side, 0.5f * (1.0f / 3 + 0.01f));
    l.mixer.emitter_free(e);
    EXPECT_FALSE(l.mixer.is_playing(h)) << "freeing an emitter ends its sounds";
    EXPECT_EQ(l.mixer.play_on(e, l.id, 50, true), 0);
}

}  // namespace
