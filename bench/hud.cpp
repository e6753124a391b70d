// The composed co-op frame of a live forest level during a streak of 60: the whole frame, and the
// camera's GUI draw alone (the composition with the streak gauge, the extra lives and both panels).
#include <cstdio>

#include "bench_support.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "run/gamecontrol.hpp"
#include "view/guicontrol.hpp"

struct Figures {
    bench::Timing whole, gui;
};

// `streak`: the murder streak held through the measured frames.
Figures measure(double streak) {
    bench::Game g(720, 352, "forest1", 2);
    rt::Engine& e = g.e;
    const auto hold_streak = [&] {
        zw::glob().murderstreak = streak;
        for (auto& p : zw::glob().p) p.live = 3;
        if (auto* gc = e.first<zw::gamecontrol>()) gc->alarm[zw::gamecontrol::kStreak] = 100;
    };
    Figures f;
    for (int i = 0; i < 300; ++i) {
        hold_streak();
        const auto t0 = bench::Clock::now();
        e.run_frame();
        f.whole.add(t0);
    }
    auto* cam = e.first<zw::guicontrol>();
    for (int i = 0; cam && i < 300; ++i) {
        hold_streak();
        if (e.drawing) e.drawing->begin_gui();
        const auto t0 = bench::Clock::now();
        e.perform(*cam, rt::Ev::draw_gui);
        f.gui.add(t0);
        if (e.drawing) e.drawing->end_gui();
    }
    return f;
}

int main() {
    for (const double streak : {0.0, 60.0}) {
        const Figures f = measure(streak);
        std::printf("hud co-op forest1 streak %2.0f: whole frame best %.3f ms mean %.3f ms; composition with the HUD best %.3f ms mean %.3f ms\n",
                    streak, f.whole.best, f.whole.total / f.whole.n, f.gui.best, f.gui.total / std::max(1, f.gui.n));
    }
    return 0;
}
