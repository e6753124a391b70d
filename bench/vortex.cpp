// Cost of the vortex: a whole frame of a live forest level (logic, drawing with the blurred
// picture and its mirrored copy, composition) while the vortex presses at the view's left edge,
// against the 4 ms target; and its begin step alone with 2000 coins inside the view, most of them
// in its catch zone, which it tests and drags one by one.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench_support.hpp"
#include "game/by_name.hpp"
#include "levels/pickups/coin.hpp"
#include "levels/vortex.hpp"
#include "players/cats.hpp"

int main() {
    bench::Game g(800, 450, "forest1", 1);  // the frame bench's screen
    rt::Engine& e = g.e;
    auto* v = static_cast<zw::vortex*>(zw::first_for<zw::vortex>(e));
    if (!v) {
        std::printf("no vortex in forest1\n");
        return 1;
    }

    {
        bench::Timing t;
        for (int f = 0; f < 300; ++f) {
            if (rt::Instance* body = zw::cat_body(e, 0)) {
                zw::set_cat_hp(*body, 2);  // the cat lives on: the chase goes on
                v->x = e.view.x + 1;       // just inside the view: both copies and the void drawn
            }
            zw::glob().p[0].live = 3;
            const auto t0 = bench::Clock::now();
            e.run_frame();
            t.add(t0);
        }
        std::printf("forest1 with the vortex at the view's edge, whole frame: mean %.3f ms, best %.3f ms, worst "
                    "%.3f ms (target 4 ms)\n",
                    t.mean(), t.best, t.worst);
    }

    {
        bench::Timing t;
        for (int round = 0; round < 50; ++round) {
            for (rt::Instance* c : zw::instances_for<zw::coin>(e)) e.destroy(*c);
            v->x = e.view.x;
            for (int i = 0; i < 1999; ++i)
                zw::create_for<zw::coin>(e, e.view.x + 10 + (i * 7) % 340, e.view.y + 20 + (i * 13) % 140);
            const auto t0 = bench::Clock::now();
            v->on_begin_step();
            t.add(t0);
        }
        std::printf("the vortex's begin step over 2000 coins in view: mean %.3f ms, best %.3f ms\n", t.total / t.n,
                    t.best);
    }
    return 0;
}
