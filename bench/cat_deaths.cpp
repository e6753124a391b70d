// Cost of a whole frame (logic, drawing and composition with the software renderer) while a cat
// dies and comes back in a live co-op forest level, with no murder streak and with the partner's
// streak at 20: the death drawn with its additive streak copies, the capsule falling onto its
// platform, the new cat stepping out. Reported as the mean and the worst frame from each death to
// the landing, against the 4 ms target. The level's vortex is put back where it stood when the
// scene began before each death: the level stays live for over a thousand frames, and the vortex,
// creeping on all the while, would otherwise catch the cat and restart the level.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench_support.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "levels/vortex.hpp"
#include "players/cats.hpp"

int main() {
    bench::Game g(800, 450, "forest1", 2);  // the frame bench's screen
    rt::Engine& e = g.e;
    const rt::Instance* v0 = zw::first_for<zw::vortex>(e);
    const int vortex = v0 ? v0->id() : rt::kNoone;
    const double vortex_x = v0 ? v0->x : 0;

    constexpr int kDeaths = 20;
    auto scene = [&](double streak) {
        bench::Timing t;
        int deaths = 0;
        for (int round = 0; round < kDeaths; ++round) {
            zw::glob().p[0].live = 3;
            if (rt::Instance* v = e.find(vortex)) v->x = vortex_x;
            rt::Instance* body = zw::cat_body(e, 0);
            if (!body) {
                e.run_frame();
                continue;
            }
            zw::set_cat_hp(*body, -1);
            ++deaths;
            for (int f = 0; f < 60 && (f < 2 || !zw::cat_body(e, 0)); ++f) {
                zw::glob().murderstreak = streak;  // the partner goes on killing
                const auto t0 = bench::Clock::now();
                e.run_frame();
                t.add(t0);
            }
            for (int f = 0; f < 30; ++f) e.run_frame();  // the landing's flash fades
        }
        std::printf("%d cat deaths at murder streak %g and their capsules, whole frame: mean %.3f ms, worst %.3f ms "
                    "(target 4 ms)\n",
                    deaths, streak, t.mean(), t.worst);
        return deaths;
    };
    const int calm = scene(0), streaking = scene(20);
    // A round without a cat to kill measures nothing: the scene has gone wrong.
    return calm == kDeaths && streaking == kDeaths ? 0 : 1;
}
