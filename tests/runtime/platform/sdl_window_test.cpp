/*
 * Checks the SDL window against a real X display: drawing, scaling, full-screen keys and the size
 * and place of a new window. VirtualDisplay uses the display already set or starts an Xvfb, and
 * the window tests are skipped if neither works or no window opens. The first test draws with a
 * Renderer, presents its screen and reads the pixels back. The rule that shrinks a window to its
 * room is also checked alone, without a display.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/sdl_window.hpp"

namespace rt {
namespace {

// A private X server for the test when none is given; stopped by its own process id.
class VirtualDisplay {
public:
    // A display that is already set is used but not owned: pid_ stays -1, so the destructor leaves
    // it running.
    bool start() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
        if (access("/usr/bin/Xvfb", X_OK) != 0) return false;
        // The process id spreads the starting number over 90 to 139, so that tests running side by
        // side rarely try the same one; process 1234 starts at 124.
        for (int n = 90 + getpid() % 50; n < 200; ++n) {
            char lock[64], name[16], sock[64];
            std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
            std::snprintf(name, sizeof name, ":%d", n);
            std::snprintf(sock, sizeof sock, "/tmp/.X11-unix/X%d", n);
            if (std::filesystem::exists(lock)) continue;
            pid_t pid = fork();
            if (pid < 0) return false;
            if (pid == 0) {
                freopen("/dev/null", "w", stderr);
                freopen("/dev/null", "w", stdout);
                execl("/usr/bin/Xvfb", "Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                // Reached only if execl fails. _exit ends the child at once, so it does not go on
                // to run the tests or the parent's exit handlers.
                _exit(127);
            }
            // Waits up to 100 times 50 ms, about five seconds, for the server's socket to appear.
            for (int i = 0; i < 100; ++i) {
                if (std::filesystem::exists(sock)) {
                    pid_ = pid;
                    setenv("DISPLAY", name, 1);
                    return true;
                }
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up: try another number
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (kill(pid, SIGTERM) == 0) waitpid(pid, nullptr, 0);
        }
        return false;
    }
    // DISPLAY is removed along with the server, or the next start() would take the dead display
    // for a working one.
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            unsetenv("DISPLAY");
        }
    }

private:
    pid_t pid_ = -1;
};

TEST(SdlWindow, OpensAndShowsTheScreenImageScaledIntoTheWindow) {
    // Declared before the window, so it is destroyed after it and the server outlives its client.
    VirtualDisplay display;
    if (!display.start()) GTEST_SKIP() << "no display and no Xvfb";
    setenv("SDL_VIDEODRIVER", "x11", 0);
    std::string error;
    auto win = SdlWindow::open("zwomp test", 400, 225, &error);
    if (!win) GTEST_SKIP() << "no video device: " << error;

    SpriteBank bank;
    Renderer r(bank, 800, 450);
    r.clear(rgb(20, 20, 60), 1);
    r.set_colour(rgb(255, 200, 0));
    // At half scale in a 400x225 window this covers about x 100 to 299 and y 50 to 174. The centre
    // at (200, 112) falls inside it, and the point at x = 2 on the left edge shows the background.
    r.draw_rectangle(200, 100, 599, 349, false);
    for (int i = 0; i < 3; ++i) {
        win->present(r.screen());
        SDL_Event e;
        while (SDL_PollEvent(&e)) win->handle_sdl_event(e);
    }
    Image shot;
    ASSERT_TRUE(win->capture(shot));
    ASSERT_FALSE(shot.empty());
    // Not blank: the background and the scaled rectangle both show, in the right places.
    Pixel centre = shot.at(shot.width / 2, shot.height / 2);
    EXPECT_GT((centre >> 16) & 255, 200u);
    EXPECT_GT((centre >> 8) & 255, 150u);
    Pixel corner = shot.at(2, shot.height / 2);
    EXPECT_LT((corner >> 16) & 255, 60u);
    EXPECT_GT(win->display_width(), 0);
    EXPECT_GT(win->display_height(), 0);
    win->set_filter(ScaleFilter::linear);
    win->present(r.screen());

    // F is the game's unless the window is told to take it; then F toggles full screen, a
    // repeat of the key does nothing, and Alt+Enter toggles back.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_f;
    bool before = win->fullscreen();
    EXPECT_FALSE(win->handle_sdl_event(key));
    EXPECT_EQ(win->fullscreen(), before);
    win->set_f_key_toggles(true);
    EXPECT_TRUE(win->handle_sdl_event(key));
    bool after = win->fullscreen();
    key.key.repeat = 1;
    EXPECT_FALSE(win->handle_sdl_event(key));
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_RETURN;
    key.key.keysym.mod = KMOD_LALT;
    EXPECT_TRUE(win->handle_sdl_event(key));
    // The key counts as handled even where full screen could not be entered, so the way back is
    // compared only if F really changed the state.
    if (after != before) {
        EXPECT_EQ(win->fullscreen(), before);
    }
    key.key.keysym.mod = 0;
    EXPECT_FALSE(win->handle_sdl_event(key));  // plain Enter is the game's
}

TEST(WindowFit, AWindowLargerThanTheDesktopShrinksWithItsShapeKept) {
    struct Case {
        int w, h, room_w, room_h;
        WindowSize fit;
    };
    // The tighter side sets the scale and fractions are cut off: a width of 1280 gives 704 * 1280
    // / 1440 = 625.8, so 625, and a height of 500 gives 1440 * 500 / 704 = 1022.7, so 1022. No
    // side goes below 1.
    const Case cases[] = {
        {1440, 704, 1920, 1080, {1440, 704}},  // fits: as asked
        {1440, 704, 1280, 720, {1280, 625}},   // the screen a player met: narrower than the window
        {1440, 704, 1280, 680, {1280, 625}},   // a panel takes height, still width decides
        {1440, 704, 1400, 500, {1022, 500}},   // height decides
        {1440, 704, 1440, 704, {1440, 704}},
        {1440, 704, 0, 0, {1440, 704}},        // the desktop's size unknown: as asked
        {0, -5, 800, 600, {1, 1}},
        {1440, 704, 1, 1, {1, 1}},
    };
    for (const Case& c : cases) {
        const WindowSize f = fit_window(c.w, c.h, c.room_w, c.room_h);
        EXPECT_EQ(f.w, c.fit.w) << c.w << "x" << c.h << " in " << c.room_w << "x" << c.room_h;
        EXPECT_EQ(f.h, c.fit.h) << c.w << "x" << c.h << " in " << c.room_w << "x" << c.room_h;
    }
}

TEST(SdlWindow, TheDefaultWindowFitsTheDesktopAndStartsOnIt) {
    VirtualDisplay display;
    if (!display.start()) GTEST_SKIP() << "no display and no Xvfb";
    setenv("SDL_VIDEODRIVER", "x11", 0);
    std::string error;
    auto win = SdlWindow::open("zwomp test", 4000, 1956, &error);
    if (!win) GTEST_SKIP() << "no video device: " << error;
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_LE(win->window_width(), usable.w);
    EXPECT_LE(win->window_height(), usable.h);
    int x = 0, y = 0;
    win->window_position(x, y);
    EXPECT_GE(x, usable.x);
    EXPECT_GE(y, usable.y);
    EXPECT_LE(x + win->window_width(), usable.x + usable.w);
    // The tolerance covers whole-pixel sizes: at a width of 1024 the height 500.7 becomes 500, a
    // ratio of 2.048 against 2.045.
    EXPECT_NEAR(static_cast<double>(win->window_width()) / win->window_height(), 4000.0 / 1956, 0.01);
}

}  // namespace
}  // namespace rt
