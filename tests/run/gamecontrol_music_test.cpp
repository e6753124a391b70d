// The room's music on the null audio device: which track starts where and when, its volume, its
// pitch with the murder streak, the vortex fade and the final boss room's crossfade.
#include "run/gamecontrol_music.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "runtime/app/runner.hpp"
#include "runtime/audio/audio_device.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "stand_ins.hpp"

namespace {

namespace fs = std::filesystem;
using zw::glob;

// A mono 16-bit WAV holding one level throughout, so that what is heard reads back as the gain.
void write_level_wav(const fs::path& path, double seconds, std::int16_t level) {
    // The length is cut to whole samples, and both size fields below are worked out from this one
    // number so that they agree with the data written.
    const auto frames = static_cast<std::uint32_t>(seconds * rt::kMixRate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size in a RIFF header leaves out the first 8 bytes: 36 bytes of header remain, plus 2
    // bytes for each mono sample.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    // The two ones are different fields, first the format number for plain PCM and then the
    // channel count.
    u16(1);
    u16(1);
    u32(rt::kMixRate);
    // Bytes per second: one channel of 2-byte samples. The 2 that follows is the size of one
    // sample frame in bytes, and the 16 its bits.
    u32(rt::kMixRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(level));
}

// Tracks at known levels: the forest track and the final boss's first track at 0.5, its second
// at 0.25; every other sound of the game's table as a silent placeholder.
struct ArtDir {
    // The process id keeps test processes that run at the same time from deleting each other's
    // tracks.
    fs::path dir = fs::temp_directory_path() / ("zwomp_music_" + std::to_string(::getpid()));
    ArtDir() {
        fs::create_directories(dir);
        write_level_wav(dir / "bgforest.wav", 3, 16384);
        write_level_wav(dir / "guybossbg.wav", 3, 16384);
        write_level_wav(dir / "guybossbgclear.wav", 3, 8192);
    }
    ~ArtDir() { fs::remove_all(dir); }
};

// A stage with a real mixer on a null device, so a test moves the clock itself. One call of step
// stands for one frame, and the handles and the mix state that a frame changes live in the
// fixture, to be carried into the next.
class Music : public zw_test::StandIns {
public:
    // With listen on, the bank is pointed at the written tracks so that level can be measured.
    // Otherwise the tests judge only by handles, names and positions.
    explicit Music(bool listen = false)
        : bank(rt::SoundBank::Options{listen ? art.dir.string() : "", listen, 22050}), mixer(bank), device(mixer) {
        std::string error;
        EXPECT_TRUE(bank.load_table(rt::data_dir() + "/sounds.json", &error)) << error;
        engine->audio = &mixer;
        // Done in the body, when heard has been constructed; it is declared after the device.
        device.capture_into(&heard);
    }
    void step(const char* room, const char* world = "jungle", bool live = true) {
        // The music is decided first and then sounded for a thirtieth of a second, so a change
        // made before step is already in the samples it adds. Thirty steps make one second.
        zw::music_step(*engine, bg, bgm2, mix, room, world, live);
        device.advance(1.0 / 30);
    }
    std::string track(int handle) const {
        // A handle that no longer belongs to a sound gives a negative number, which is reported as
        // an empty name and must not reach the bank.
        const int s = mixer.sound_of(handle);
        return s < 0 ? "" : bank.asset(s)->name;
    }
    // The left channel of the last sample heard.
    double level() const { return heard.empty() ? 0 : heard[heard.size() - 2]; }
    // Lets one test run many cases on one fixture. The device is advanced after the stop so that
    // the mixer works through it, and the handles and the mix are reset so that no track or fade
    // carries over.
    void clear() {
        for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
        mixer.stop_all();
        device.advance(1.0 / 30);
        bg = bgm2 = 0;
        mix = zw::MusicMix{};
    }

    // The order of these members matters: the directory and its files must exist before the bank
    // is built from their path, and the bank before the mixer and the mixer before the device that
    // use them.
    ArtDir art;
    rt::SoundBank bank;
    rt::Mixer mixer;
    rt::NullAudioDevice device;
    std::vector<float> heard;
    int bg = 0, bgm2 = 0;
    zw::MusicMix mix;
};

class Heard : public Music {
public:
    Heard() : Music(true) {}
};

TEST_F(Music, EachRoomStartsItsTrackOnlyOnceItsConditionsHold) {
    struct Case {
        const char* room;
        const char* world;
        std::function<void(Music&)> setup;
        bool live;
        const char* want;  // "" for silence
    };
    // The tracks outside the shops need a cat in play, so nearly every case starts from this one.
    auto cat = [](Music& m) { m.make("voltpug", 50, 50); };
    // Both the helper and the list are captured by copy, because the returned function is called
    // long after the argument is gone.
    auto with = [cat](std::vector<const char*> kinds) {
        return [cat, kinds](Music& m) {
            cat(m);
            for (const char* k : kinds) m.make(k, 0, 0);
        };
    };
    const Case cases[] = {
        {"forest1", "jungle", cat, true, "bgforest"},
        {"forest2", "jungle", [](Music& m) { m.make("roadkillcat", 5, 5); }, true, "bgforest"},
        {"forest1", "jungle", [](Music&) {}, true, ""},          // no cat in play
        {"forest1", "jungle", with({"fadeout"}), true, ""},      // the cover is still up
        {"forest1", "jungle", cat, false, ""},                   // not live yet
        {"sewers1", "sewers", cat, true, "bgsewers"},
        {"hell2", "hell", cat, true, "bghell"},
        {"city1", "city", cat, true, "bgfinallevel"},
        {"howtozwomp", "howtozwomp", cat, true, "howtozwompbg"},
        {"box", "box", cat, true, "boxbg"},
        {"forest1shop", "shop", [](Music&) {}, true, "bgshop"},  // shops need no cat
        {"forestboss", "jungle", with({"forestkronkle", "bossintro"}), true, ""},
        {"forestboss", "jungle", with({"forestkronkle"}), true, "bgforestboss"},
        {"forestboss", "jungle", cat, true, ""},
        {"sewersboss", "sewers", with({"cowboss"}), true, "bgsewersboss"},
        {"sewersboss", "sewers", with({"cowboss", "bossintro"}), true, ""},
        {"hellboss", "hell", with({"neckmanhead"}), true, "bghellboss"},
        {"hellboss", "hell", with({"neckmanhead", "bossintro"}), true, ""},
        {"hellboss", "hell",
         [cat](Music& m) {
             // The dead boss is still in the room, so this shows that its presence alone does not
             // start the track.
             cat(m);
             m.thing("neckmanhead", 0, 0)->die = 1;
         },
         true, ""},
        {"cityboss", "city", with({"flappybird"}), true, "bgfinalboss"},
        {"cityboss", "city",
         [cat](Music& m) {
             cat(m);
             m.thing("flappybird", 0, 0)->dying = 1;
         },
         true, ""},
        {"cityboss", "city", cat, true, ""},
        {"finalboss", "city", cat, true, "guybossbg"},
        {"finalboss", "city",
         [cat](Music& m) {
             cat(m);
             // The intro is started straight on the mixer, without a handle kept in bg, so the
             // wait must depend on the sound that is playing.
             m.mixer.play(m.bank.find("guybossbgintro"), 99, false);
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " wanting \"" + c.want + "\"");
        c.setup(*this);
        step(c.room, c.world, c.live);
        EXPECT_EQ(track(bg), c.want);
        // The second handle is used only for the final boss, where both tracks start together;
        // elsewhere it must stay empty.
        EXPECT_EQ(track(bgm2), std::string(c.want) == "guybossbg" ? "guybossbgclear" : "");
        clear();
    }
}

TEST_F(Music, ATrackPlaysOnceAndStartsAgainWhenSomethingElseStoppedIt) {
    make("voltpug", 50, 50);
    step("forest1");
    const int first = bg;
    step("forest1");
    EXPECT_EQ(bg, first);
    // The count guards against a second copy of the track layered over the first, which the
    // unchanged handle alone would not reveal.
    EXPECT_EQ(mixer.playing_count(), 1);
    mixer.stop(bg);
    step("forest1");
    EXPECT_NE(bg, first);
    EXPECT_EQ(track(bg), "bgforest");

    // A boss's death stops its track and leaves the room silent.
    clear();
    make("voltpug", 50, 50);
    zw_test::t_thing* head = thing("neckmanhead", 0, 0);
    step("hellboss", "hell");
    EXPECT_EQ(track(bg), "bghellboss");
    // Both parts are needed: with the track stopped but the boss alive, the next step would start
    // it again, as it did for the forest track above.
    head->die = 1;
    mixer.stop(bg);
    step("hellboss", "hell");
    EXPECT_EQ(track(bg), "");
}

TEST_F(Music, AStreakAboveTwoRaisesThePitchByAOneTwentiethPerKill) {
    // The pitch is 1 plus a twentieth of the streak, counted from zero: 3 gives 1.15 and 40 gives
    // 3. A streak of 2 still gives 1, so the pitch jumps at 3.
    struct Case {
        double streak, pitch;
    } cases[] = {{0, 1}, {2, 1}, {3, 1.15}, {10, 1.5}, {40, 3}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(zw::streak_pitch(c.streak), c.pitch) << c.streak;

    // Heard on the null device: a second of music at a streak of 10 plays 1.5 s of the track.
    for (const Case& c : {Case{10, 1.5}, Case{2, 1}}) {
        make("voltpug", 50, 50);
        glob().murderstreak = c.streak;
        for (int i = 0; i < 30; ++i) step("forest1");
        EXPECT_NEAR(mixer.track_position(bg), c.pitch, 0.01) << "streak " << c.streak;
        clear();
    }
}

TEST_F(Heard, TheTrackPlaysAtTheMusicVolumeAndAVolumeChangeTakesEffectNextFrame) {
    make("voltpug", 50, 50);
    glob().musicvol = 0.5;
    step("forest1");
    step("forest1");
    // The file's level of 0.5 times the volume of 0.5.
    EXPECT_NEAR(level(), 0.25, 0.002);
    glob().musicvol = 1;
    step("forest1");
    EXPECT_NEAR(level(), 0.5, 0.002);

    // With both cats gone the track keeps its last gain.
    for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
    glob().musicvol = 0.2;
    step("forest1");
    // If the volume of 0.2 were still followed, 0.1 would be heard here.
    EXPECT_NEAR(level(), 0.5, 0.002);
}

TEST_F(Heard, TheMusicFadesAsTheVortexDrawsNearAndComesBackWhenItIsGone) {
    make("voltpug", 50, 50);
    // Half the fade's reach behind the controller, along the chase: 0.3 + 0.7 x 0.5 of the volume.
    rt::Instance* v = make("vortex", 8 - 180, 8);
    const double half = 0.3 + 0.7 * 0.5;
    glob().musicvol = 0.8;
    step("forest1");
    zw::vortex_fade(*engine, bg, bgm2, mix, 8, 8);
    for (int i = 0; i < 15; ++i) step("forest1");
    // The fade glides over 30 frames from 1 to 0.65. After 15 of them the factor is 0.825, which
    // gives 0.5 x 0.8 x 0.825 = 0.33; at the end it is 0.26.
    EXPECT_NEAR(level(), 0.5 * 0.8 * (1 + half) / 2, 0.003) << "half way through the glide";
    for (int i = 0; i < 15; ++i) step("forest1");
    EXPECT_NEAR(level(), 0.5 * 0.8 * half, 0.003);
    for (int i = 0; i < 30; ++i) step("forest1");
    EXPECT_NEAR(level(), 0.5 * 0.8 * half, 0.003) << "the begin steps keep the fade";

    engine->destroy(*v);
    // The vortex being gone changes nothing by itself; the fade has to be called again to take 1
    // as its new goal.
    zw::vortex_fade(*engine, bg, bgm2, mix, 8, 8);
    for (int i = 0; i < 30; ++i) step("forest1");
    EXPECT_NEAR(level(), 0.5 * 0.8, 0.003);
}

TEST_F(Heard, WithNoCatInPlayTheVortexFadeGlidesInTheMixer) {
    make("voltpug", 50, 50);
    step("forest1");
    for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
    // At 90 px the vortex is at a quarter of the 360 px reach, so the volume should settle at 0.3
    // + 0.7 x 0.25 = 0.475 of its full value.
    make("vortex", 8 - 90, 8);
    step("forest1");  // nobody steers now
    zw::vortex_fade(*engine, bg, bgm2, mix, 8, 8);
    for (int i = 0; i < 31; ++i) step("forest1");
    EXPECT_NEAR(level(), 0.5 * (0.3 + 0.7 * 0.25), 0.003);
}

TEST_F(Heard, TheFinalBossTracksCrossfadeWithTheMindsHealthAndKeepInStep) {
    make("voltpug", 50, 50);
    zw_test::t_thing* mind = thing("guymind", 0, 0);
    mind->hpstart = 100;
    mind->hp = 100;
    step("finalboss", "city");
    step("finalboss", "city");
    EXPECT_NEAR(level(), 0.5, 0.002) << "at full health only the first track is heard";
    mind->hp = 25;
    step("finalboss", "city");
    // The first track is weighted by the share of health left and the second by the rest: at 25 of
    // 100 that is 0.125 + 0.1875 = 0.3125.
    EXPECT_NEAR(level(), 0.5 * 0.25 + 0.25 * 0.75, 0.002);
    mind->hp = 0;
    step("finalboss", "city");
    EXPECT_NEAR(level(), 0.25, 0.002);

    glob().murderstreak = 10;
    for (int i = 0; i < 10; ++i) step("finalboss", "city");
    // Both tracks must take the streak's pitch of 1.5. If only one did, they would be about 0.17 s
    // apart after these ten frames.
    EXPECT_NEAR(mixer.track_position(bg), mixer.track_position(bgm2), 1e-6);
}

}  // namespace
