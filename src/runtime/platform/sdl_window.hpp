#pragma once
// The SDL window that shows the screen image. It pumps no events of its own: the program's one
// event loop hands every SDL event to handle_sdl_event(), which takes the window's and the
// full-screen keys' part. Nothing here exposes SDL types beyond that one forward declaration.
#include <memory>
#include <string>

#include "runtime/gfx/presenter.hpp"

union SDL_Event;

namespace rt {

struct WindowSize {
    int w = 0, h = 0;
};
// The window size asked for, made smaller, its shape kept, where it does not fit the room there is
// (a desktop's usable area less the window's frame); never below 1 x 1.
WindowSize fit_window(int w, int h, int room_w, int room_h);

class SdlWindow : public Presenter {
public:
    // Opens a resizable window of w x h, fitted into the desktop's usable area and centred on it;
    // nullptr (and the reason in `error`) when there is no video device. Starts SDL's video
    // subsystem if nobody has.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int w, int h, std::string* error = nullptr);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void present(const Image& screen) override;
    bool fullscreen() const override { return fullscreen_; }
    void set_fullscreen(bool on) override;
    void set_filter(ScaleFilter f) override;
    int display_width() const override;
    int display_height() const override;

    // Alt+Enter toggles full screen, and F too when set_f_key_toggles(true); window events are
    // noted. True when the event was one of these (the caller may still pass keys on to the
    // game's keyboard).
    bool handle_sdl_event(const SDL_Event& e);
    // The game serves F itself, on its menus and pause screen only, through toggle_fullscreen();
    // a window that also took F would toggle twice there. So F is the window's only when asked.
    void set_f_key_toggles(bool on) { f_key_toggles_ = on; }
    bool close_requested() const { return close_requested_; }
    // What the window shows now, read back from the renderer (tests, bug reports).
    bool capture(Image& out) const;
    int window_width() const;
    int window_height() const;
    void window_position(int& x, int& y) const;

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool fullscreen_ = false;
    bool close_requested_ = false;
    bool f_key_toggles_ = false;
};

}  // namespace rt
