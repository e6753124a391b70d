// Cost of the run controller's draw pass in each world, drawn by the software renderer at full
// measured speed (every cosmetic layer on), without a streak and at a streak of 20 (radial blur and
// wobble). Prints the time per pass.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "game/by_name.hpp"
#include "run/gamecontrol.hpp"
#include "bench_support.hpp"
#include "runtime/app/options.hpp"
#include "runtime/app/runner.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/drawing_kit.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/runtime_settings.hpp"
#include "runtime/io/scripted_net.hpp"
#include "startup/game.hpp"
#include "game/globals.hpp"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main() {
    bench::Game game(1280, 720);
    rt::Engine& e = game.e;
    rt::DrawingKit& kit = game.kit;
    rt::Renderer& renderer = kit.renderer;
    for (const char* room : {"forest1", "sewers1", "hell1", "city1", "box", "howtozwomp", "cityboss"}) {
        e.globals.reset_all();
        e.random.seed_with(1);
        e.fps_real = 60;
        e.start(e.rooms().find(room));
        e.run_frame();
        zw::gamecontrol* gc = e.first<zw::gamecontrol>();
        if (!gc) {
            std::printf("draw pass: no run controller in %s\n", room);
            continue;
        }
        gc->finished2 = 1;
        for (rt::Instance* f : zw::instances_named(e, "fadeout")) f->destroy();
        for (double ms : {0.0, 20.0}) {
            zw::glob().murderstreak = ms;
            double best = 1e18, total = 0;
            const int n = 60;
            for (int i = 0; i < n; ++i) {
                renderer.begin_frame();
                kit.frames.begin_world(e.view);
                const auto t0 = Clock::now();
                gc->on_draw();
                const double t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                kit.frames.end_world();
                best = std::min(best, t);
                total += t;
            }
            std::printf("draw pass %-10s streak %2.0f: best %.3f ms, mean %.3f ms\n", room, ms, best, total / n);
        }
    }
    return 0;
}
