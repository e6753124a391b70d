/*
 * Runs the mixer behind a real SDL audio device, using SDL's dummy driver, to check who moves time
 * on. While the device works, its own clock ends sounds and the test has to wait in real time;
 * once it is removed, advancing by game frames takes over.
 */
#include "runtime/platform/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"

namespace {

// SDL's dummy driver consumes sound at the real pace without speakers: the device path runs
// end to end, headless.
class DummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before open, since SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!device_.open()) GTEST_SKIP() << "no audio device: " << SDL_GetError();
    }
    rt::SoundBank bank_;
    rt::Mixer mixer_{bank_};
    rt::SdlAudioDevice device_{mixer_};
};

// Polls in 10 ms steps and returns as soon as the sound ends; false means it was still playing
// after max_ms.
bool wait_until_ended(rt::Mixer& m, rt::SoundHandle h, int max_ms) {
    for (int t = 0; t < max_ms && m.is_playing(h); t += 10) SDL_Delay(10);
    return !m.is_playing(h);
}

TEST_F(DummyDevice, ASoundPlaysToItsEndOnTheDevicesOwnClock) {
    auto h = mixer_.play(bank_.add({"menuconfirm", 0.15, rt::SoundCharacter::blip, 0}), 50, false);
    EXPECT_TRUE(mixer_.is_playing(h));
    device_.advance(10.0);  // the game's frames do not drive a working device
    EXPECT_TRUE(device_.audible());
    EXPECT_TRUE(wait_until_ended(mixer_, h, 5000));
}

TEST_F(DummyDevice, AnUnpluggedDeviceGoesOnInSilenceAtTheGamesPace) {
    auto h = mixer_.play(bank_.add({"guybossvulnerable", 44, rt::SoundCharacter::music, 0}), 99, false);
    SDL_Event ev{};
    ev.type = SDL_AUDIODEVICEREMOVED;
    // The event must carry this device's own id to stand for its removal.
    ev.adevice.which = device_.device_id();
    device_.handle_sdl_event(ev);
    EXPECT_FALSE(device_.audible());
    // 1320 frames of 1/30 s are the sound's full 44 s, passed without waiting.
    for (int f = 0; f < 30 * 44; ++f) device_.advance(1.0 / 30);
    EXPECT_FALSE(mixer_.is_playing(h)) << "the sound ends, so the fight can go on";
}

}  // namespace
