/*
 * Starts SDL, opens the window, pads and audio device, and feeds them from one event loop. open
 * builds an Impl step by step and hands it to a Desktop only once the window stands; on an early
 * return the Impl's destructor closes whatever was opened. presenter and audio refer to objects
 * the Desktop owns, so they must not be used after it is gone. pump empties SDL's single event
 * queue, so polling elsewhere would take events away from the devices.
 */
#include "runtime/platform/desktop.hpp"

#include <SDL.h>

#include <cstring>

#include "runtime/platform/sdl_audio.hpp"
#include "runtime/platform/sdl_input.hpp"
#include "runtime/platform/sdl_window.hpp"

namespace rt {

struct Desktop::Impl {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<AudioDevice> audio;
    bool closed = false;
    ~Impl() {
        // Devices go before SDL itself.
        audio.reset();
        input.reset();
        window.reset();
        SDL_Quit();
    }
};

Desktop::Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Desktop::~Desktop() = default;

namespace {

// SDL falls back to its windowless drivers when it finds no display; a game run there would play
// on unseen. They count only when asked for by name.
bool windowless_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With "dummy" in use and SDL_VIDEODRIVER unset this answers true; with SDL_VIDEODRIVER=dummy
    // it answers false.
    return !asked || std::strcmp(asked, driver) != 0;
}

std::string why_no_display() {
    if (const char* x = SDL_getenv("DISPLAY"); x && *x) return std::string("cannot reach the X server DISPLAY=") + x;
    if (const char* w = SDL_getenv("WAYLAND_DISPLAY"); w && *w)
        return std::string("cannot reach the Wayland server WAYLAND_DISPLAY=") + w;
    return "no X or Wayland server (DISPLAY and WAYLAND_DISPLAY are not set)";
}

}  // namespace

std::unique_ptr<Desktop> Desktop::open(Input& input, Mixer& mixer, const std::string& user_dir, int w, int h,
                                       const Notice& notice, std::string* error) {
    // Missing pads or sound must not stop the game, so a second try asks for video and events
    // alone. If that fails too, SDL_Quit is called by hand, as no Impl exists yet to do it.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_AUDIO) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (windowless_driver()) {
        if (error) *error = "no display: " + why_no_display();
        return nullptr;
    }
    impl->window = SdlWindow::open("zwomp", w, h, error);
    if (!impl->window) {
        if (error) *error = "cannot open the window: " + *error;
        return nullptr;
    }
    impl->input = std::make_unique<SdlInput>(input, user_dir, notice);
    // A false result is passed over: the game then runs without pads, and the keyboard still works
    // through SDL's events.
    impl->input->init();
    impl->audio = open_audio_device(mixer, false);
    return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

Presenter& Desktop::presenter() { return *impl_->window; }
AudioDevice& Desktop::audio() { return *impl_->audio; }

bool Desktop::pump() {
    // Null when the silent NullAudioDevice is in use, which is then given no SDL events.
    auto* sdl_audio = dynamic_cast<SdlAudioDevice*>(impl_->audio.get());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) impl_->closed = true;
        impl_->window->handle_sdl_event(e);
        impl_->input->handle_sdl_event(e);
        if (sdl_audio) sdl_audio->handle_sdl_event(e);
    }
    if (impl_->window->close_requested()) impl_->closed = true;
    return !impl_->closed;
}

}  // namespace rt
