#pragma once
// The mixer on a real SDL audio device. The callback renders straight from the mixer core; the
// game thread never waits for it. If the device goes away mid-game the mixer carries on in
// silence at the game's pace, so sounds still end and the game never waits on a sound forever.
#include <SDL.h>

#include <memory>

#include "runtime/audio/audio_device.hpp"

namespace rt {

class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output; false when there is none (the caller then uses the null device,
    // or keeps this one, which then behaves as the null device).
    bool open();
    void advance(double seconds) override;
    bool audible() const override { return device_ != 0; }
    // Notices the device being unplugged. Hand every SDL event here.
    void handle_sdl_event(const SDL_Event& ev);
    SDL_AudioDeviceID device_id() const { return device_; }

private:
    static void callback(void* self, Uint8* stream, int len);
    void close();

    Mixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool started_ = false;
    double carry_ = 0;
};

// The device a session uses: SDL's default output in a window, the null device headless or when
// no output opens. Never fails.
std::unique_ptr<AudioDevice> open_audio_device(Mixer& mixer, bool headless);

}  // namespace rt
