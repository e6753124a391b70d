#pragma once
// Where the composed screen image goes at the end of a frame: a window, or nowhere (headless).
#include <cstdint>

#include "runtime/gfx/image.hpp"

namespace rt {

enum class ScaleFilter { nearest, linear };

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the screen image, scaled to the window with its proportions kept.
    virtual void present(const Image& screen) = 0;
    virtual bool fullscreen() const = 0;
    virtual void set_fullscreen(bool on) = 0;
    void toggle_fullscreen() { set_fullscreen(!fullscreen()); }
    virtual void set_filter(ScaleFilter f) = 0;
    // The size of the display the window is on (the game's "display size").
    virtual int display_width() const = 0;
    virtual int display_height() const = 0;
};

// Headless: counts frames, keeps nothing; the display is the screen image's size.
class NullPresenter : public Presenter {
public:
    NullPresenter(int w = 800, int h = 450) : w_(w), h_(h) {}
    void present(const Image&) override { ++frames_; }
    bool fullscreen() const override { return fullscreen_; }
    void set_fullscreen(bool on) override { fullscreen_ = on; }
    void set_filter(ScaleFilter f) override { filter_ = f; }
    int display_width() const override { return w_; }
    int display_height() const override { return h_; }
    std::int64_t frames() const { return frames_; }
    ScaleFilter filter() const { return filter_; }

private:
    int w_, h_;
    bool fullscreen_ = false;
    ScaleFilter filter_ = ScaleFilter::nearest;
    std::int64_t frames_ = 0;
};

}  // namespace rt
