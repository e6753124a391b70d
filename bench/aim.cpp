// Frame cost of lock-on in the first forest level: the cat holds the lock-on key among 60 zombies
// in view and presses switch target every 10 frames, at a murder streak of 30 (the readout large,
// turned and copied in colour), against the same room with the key untouched. Each frame the arm
// ranks every target and the cursor draws its readout. The logic alone and the whole frame.
#include <cstdio>

#include "bench_support.hpp"
#include "enemies/forest/zombi.hpp"
#include "game/globals.hpp"
#include "players/aimcursor.hpp"
#include "players/catbody.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/input_script.hpp"

#include <string>

namespace {

double measure(bool lock, bool draw, int frames, int* cursors) {
    bench::Game game(1280, 720);
    rt::Engine& e = game.e;
    rt::Input input(2);
    e.input = &input;
    e.frame_start_hooks.push_back([&](long f) { input.begin_frame(f); });
    // The default layout: lock-on 32773 held from the first measured frame, switch target 32772
    // tapped every 10 frames.
    std::string script = "1 pad0 connect\n";
    if (lock) {
        script += "401 pad0 32773 down\n";
        for (int f = 405; f < 401 + frames; f += 10)
            script += std::to_string(f) + " pad0 32772 down\n" + std::to_string(f + 1) + " pad0 32772 up\n";
    }
    input.post(rt::parse_input_script(script).events);
    game.enter_live_room("forest1");
    if (const zw::voltpug* cat = e.first<zw::voltpug>()) {
        for (int i = 0; i < 60; ++i) e.create<zw::zombi>(cat->x - 150 + 5 * i, cat->y - 20 - (i % 4) * 10);
    }
    e.draw_enabled = draw;
    bench::Timing t;
    *cursors = 0;
    for (int i = 0; i < frames; ++i) {
        zw::glob().murderstreak = 30;
        const auto t0 = bench::Clock::now();
        e.run_frame();
        t.add(t0);
        *cursors += zw::aim_cursor(e, 0) ? 1 : 0;
    }
    e.input = nullptr;
    return t.total / frames;
}

}  // namespace

int main() {
    for (bool lock : {false, true}) {
        int cursors = 0;
        const double logic = measure(lock, false, 1000, &cursors);
        const double whole = measure(lock, true, 300, &cursors);
        std::printf("aim forest1 60 zombies %-8s logic %.3f ms (%.0f frames/s)   whole frame %.3f ms   frames with a cursor %d\n",
                    lock ? "lock-on" : "idle", logic, 1000 / logic, whole, cursors);
    }
    return 0;
}
