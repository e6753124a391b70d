/*
 * Scales a drawn image into a resizable SDL window with black bars where the shapes differ. open()
 * fits the window to the desktop and builds its renderer, and Impl owns every SDL handle from the
 * moment it is made. present() copies the pixels into a texture kept between frames, and capture()
 * lays that same texture down again through the shared draw(). Events change only two things here,
 * the full-screen state and a close flag that the caller has to poll.
 */
#include "runtime/platform/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>

namespace rt {

// tex_w and tex_h describe `texture` and count only while it is set; draw() divides by them.
struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int tex_w = 0, tex_h = 0;
    ScaleFilter filter = ScaleFilter::nearest;
    bool started_video = false;

    // Clears the window and lays the texture over it, letterboxed.
    void draw() {
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &ww, &wh);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Returning here still leaves a cleared, black target, and it keeps the division below
        // away from a texture size that was never set.
        if (!texture || ww <= 0 || wh <= 0) return;
        // The smaller ratio lets the whole image fit. A 320 x 180 image in a 1280 x 800 output has
        // ratios 4 and 4.44, so it is drawn 1280 x 720 with bars of 40 above and below.
        double scale = std::min(static_cast<double>(ww) / tex_w, static_cast<double>(wh) / tex_h);
        SDL_Rect dst;
        dst.w = std::max(1, static_cast<int>(tex_w * scale));
        dst.h = std::max(1, static_cast<int>(tex_h * scale));
        dst.x = (ww - dst.w) / 2;
        dst.y = (wh - dst.h) / 2;
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }

    // Teardown runs against the order of creation, since the texture belongs to the renderer and
    // the renderer to the window. Each handle is tested because open() can give up half way. Video
    // is shut down only if open() started it, so other users of SDL keep theirs.
    ~Impl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (started_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Only ever shrinks. Raising w and h to 1 first keeps the divisions valid, and a room of zero or
// less counts as unknown and sets no limit. Asking for 1600 x 900 in a room of 1200 x 800 gives
// ratios 0.75 and 0.89, hence 1200 x 675.
WindowSize fit_window(int w, int h, int room_w, int room_h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (room_w <= 0 || room_h <= 0 || (w <= room_w && h <= room_h)) return {w, h};
    const double scale = std::min(static_cast<double>(room_w) / w, static_cast<double>(room_h) / h);
    return {std::max(1, static_cast<int>(w * scale)), std::max(1, static_cast<int>(h * scale))};
}

namespace {

// The default position leaves the centring to SDL, for when the display's usable area cannot be
// read.
struct Placement {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    WindowSize size;
};

// The size and centred position of a window in the usable area of a display (the desktop less
// its panels), given the size of the frame around it.
Placement place_on_desktop(int display, int w, int h, int top, int left, int bottom, int right) {
    Placement p;
    p.size = {std::max(1, w), std::max(1, h)};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return p;
    p.size = fit_window(w, h, usable.w - left - right, usable.h - top - bottom);
    // The position is that of the content, so the left and top borders are added to keep the frame
    // inside too. With 1040 usable rows from 0, a top border of 30 and a height of 720, y is 30 +
    // 290 / 2 = 175. The max keeps a window larger than its room from starting before the area's
    // edge.
    p.x = usable.x + left + std::max(0, (usable.w - left - right - p.size.w) / 2);
    p.y = usable.y + top + std::max(0, (usable.h - top - bottom - p.size.h) / 2);
    return p;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int w, int h, std::string* error) {
    // Every early return below destroys whatever has been made so far, through Impl's destructor.
    auto impl = std::make_unique<Impl>();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        impl->started_video = true;
    }
    const Placement first = place_on_desktop(0, w, h, 0, 0, 0, 0);
    impl->window = SDL_CreateWindow(title.c_str(), first.x, first.y, first.size.w, first.size.h, SDL_WINDOW_RESIZABLE);
    if (!impl->window) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The frame's size is known only once a window manager has framed the shown window; where
    // the framed window no longer fits, it is fitted again.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(impl->window, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0) {
        // Fits again from the w and h asked for, not from the first result, so rounding does not
        // build up. The display index is negative on failure, and display 0 then stands in.
        const Placement framed = place_on_desktop(std::max(0, SDL_GetWindowDisplayIndex(impl->window)), w, h, top,
                                                  left, bottom, right);
        if (framed.size.w != first.size.w || framed.size.h != first.size.h) {
            SDL_SetWindowSize(impl->window, framed.size.w, framed.size.h);
            SDL_SetWindowPosition(impl->window, framed.x, framed.y);
        }
    }
    // Pacing belongs to the frame loop, not to the display's refresh, so no vsync here.
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
    // Machines without accelerated drawing fall back to SDL's software renderer; only when both
    // fail does open() report an error.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
SdlWindow::~SdlWindow() = default;

void SdlWindow::present(const Image& screen) {
    Impl& m = *impl_;
    if (screen.empty()) return;
    // The texture is kept while the image size stays the same, so an ordinary frame costs one
    // upload and no allocation.
    if (!m.texture || m.tex_w != screen.width || m.tex_h != screen.height) {
        if (m.texture) SDL_DestroyTexture(m.texture);
        // The screen's premultiplied 0xAARRGGBB words are ARGB8888; drawn without blending, the
        // colour shows as if over black, which is what an uncovered pixel of the screen means.
        m.texture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      screen.width, screen.height);
        // With `texture` now null, the next present() tries to create it again.
        if (!m.texture) return;
        m.tex_w = screen.width;
        m.tex_h = screen.height;
        SDL_SetTextureBlendMode(m.texture, SDL_BLENDMODE_NONE);
        // A new texture does not inherit the scale mode of the old one, so the remembered filter
        // is applied again.
        set_filter(m.filter);
    }
    // The pitch is in bytes, at 4 per pixel: a 360 pixel wide image has rows of 1440.
    SDL_UpdateTexture(m.texture, nullptr, screen.pixels.data(), screen.width * 4);
    m.draw();
    SDL_RenderPresent(m.renderer);
}

void SdlWindow::set_fullscreen(bool on) {
    // The flag follows SDL's answer, so a refused switch leaves fullscreen() telling the old
    // state.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void SdlWindow::set_filter(ScaleFilter f) {
    // Stored even before the first present(), which applies it once there is a texture.
    impl_->filter = f;
    if (impl_->texture)
        SDL_SetTextureScaleMode(impl_->texture, f == ScaleFilter::linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

int SdlWindow::display_width() const {
    SDL_DisplayMode mode;
    int d = SDL_GetWindowDisplayIndex(impl_->window);
    // Without a readable display the window's own width stands in, so callers still get a usable
    // number.
    if (d < 0 || SDL_GetDesktopDisplayMode(d, &mode) != 0) return window_width();
    return mode.w;
}

int SdlWindow::display_height() const {
    SDL_DisplayMode mode;
    int d = SDL_GetWindowDisplayIndex(impl_->window);
    if (d < 0 || SDL_GetDesktopDisplayMode(d, &mode) != 0) return window_height();
    return mode.h;
}

int SdlWindow::window_width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return w;
}

int SdlWindow::window_height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return h;
}

void SdlWindow::window_position(int& x, int& y) const { SDL_GetWindowPosition(impl_->window, &x, &y); }

bool SdlWindow::handle_sdl_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Holding the key down sends repeats, which would flip full screen back and forth.
            if (e.key.repeat) return false;
            if (f_key_toggles_ && e.key.keysym.sym == SDLK_f &&
                !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
                toggle_fullscreen();
                return true;
            }
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT)) {
                toggle_fullscreen();
                return true;
            }
            return false;
        case SDL_WINDOWEVENT:
            // Events of other windows are left unclaimed for whoever owns them.
            if (e.window.windowID != SDL_GetWindowID(impl_->window)) return false;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
            return true;
        case SDL_QUIT:
            close_requested_ = true;
            return true;
        default:
            return false;
    }
}

// The picture has the size of the renderer's output, black bars included, not that of the image
// presented. `out` is touched only on success.
bool SdlWindow::capture(Image& out) const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // The back buffer's contents after a present are undefined, so draw the last frame again.
    impl_->draw();
    Image img(w, h);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), w * 4) != 0)
        return false;
    // Forces full alpha, since the window is opaque whatever alpha the renderer reads back.
    for (Pixel& p : img.pixels) p |= 0xFF000000u;
    out = std::move(img);
    return true;
}

}  // namespace rt
