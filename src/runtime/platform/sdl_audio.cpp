#include "runtime/platform/sdl_audio.hpp"

namespace rt {

SdlAudioDevice::~SdlAudioDevice() {
    close();
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open() {
    if (device_) return true;
    if (!started_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        started_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: short enough for a shot to sound with its frame
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, the mixer always sees
    // floats, stereo, at its own rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    // The card's clock is not the game's: what the game asks about its sounds follows the frames.
    mixer_.keep_game_clock();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int len) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    dev->mixer_.core().render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioDevice::advance(double seconds) {
    if (device_ == 0)
        advance_silently(mixer_, seconds, carry_, nullptr);
    else
        mixer_.flush();
    mixer_.advance_game_clock(seconds);
}

void SdlAudioDevice::handle_sdl_event(const SDL_Event& ev) {
    if (ev.type == SDL_AUDIODEVICEREMOVED && ev.adevice.iscapture == 0 && ev.adevice.which == device_)
        close();
}

std::unique_ptr<AudioDevice> open_audio_device(Mixer& mixer, bool headless) {
    if (!headless) {
        auto dev = std::make_unique<SdlAudioDevice>(mixer);
        if (dev->open()) return dev;
    }
    return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace rt
