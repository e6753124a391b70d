// Cost of the enemy behaviour pass (the camera's step) in a live forest level holding 300 awake
// forest enemies of every kind, spread over the view, and 40 strips of forest fire beneath them:
// every fire strip looks for an enemy and a cat to burn, every enemy runs its block and its death
// test. Reported per pass and per whole headless logic frame (nothing drawn).
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench_support.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "view/guicontrol.hpp"

int main() {
    bench::Game g(800, 450, "forest1");
    rt::Engine& e = g.e;
    e.draw_enabled = false;
    zw::guicontrol* cam = e.first<zw::guicontrol>();
    if (!cam) return 1;

    const char* kinds[] = {"slime", "gunsquid", "zombi", "squidonfire", "toaster", "toast", "machinegunwithlegs"};
    const rt::View v = e.view;
    for (int k = 0; k < 300; ++k) {
        const double x = v.x + 8 + (k % 30) * 11, y = v.y + 10 + (k / 30) * 11;
        if (auto* en = dynamic_cast<zw::enemyparent*>(zw::create_named(e, kinds[k % 7], x, y))) en->hp = 1e9;
    }
    for (int f = 0; f < 40; ++f) zw::create_named(e, "forestfire", v.x + f * 9, v.y + v.h + 40);

    bench::Timing pass, frame;
    for (int i = 0; i < 300; ++i) {
        auto t0 = bench::Clock::now();
        e.perform(*cam, rt::Ev::step);
        pass.add(t0);
        t0 = bench::Clock::now();
        e.run_frame();
        frame.add(t0);
    }
    std::printf("enemy behaviour pass, 300 awake forest enemies and 40 fire strips: mean %.3f ms, best %.3f ms; "
                "whole logic frame with it: mean %.3f ms (target 0.5 ms, 2,000 frames/s)\n",
                pass.total / pass.n, pass.best, frame.total / frame.n);
    return 0;
}
