// Cost of the camera's ground cache in the first forest level, drawn by the software renderer:
// a repaint of every block into the cache (asked for every second frame during play) followed by
// the copy of the part under the view, and that copy alone, which every frame makes. Prints the
// time per pass.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "levels/terrain/block.hpp"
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
#include "view/guicontrol.hpp"

namespace {

using bench::Clock;
using bench::Timing;

}  // namespace

int main() {
    bench::Game game(1280, 720);
    rt::Engine& e = game.e;
    e.random.seed_with(1);
    e.start(e.rooms().find("forest1"));
    for (int i = 0; i < 400; ++i) {
        e.run_frame();
        const auto* gc = e.first<zw::gamecontrol>();
        if (gc && gc->finished2 == 1) break;
    }
    zw::guicontrol* cam = e.first<zw::guicontrol>();
    if (!cam) {
        std::printf("ground cache: no camera in forest1\n");
        return 1;
    }
    Timing repaint, copy;
    for (int i = 0; i < 200; ++i) {
        cam->redrawground = 1;
        auto t0 = Clock::now();
        cam->ground_cache_pass();
        repaint.add(t0);
        t0 = Clock::now();
        cam->ground_cache_pass();
        copy.add(t0);
    }
    std::printf("ground cache, forest1 (%d blocks): repaint with its copy best %.3f ms, mean %.3f ms; copy alone best %.3f ms, mean %.3f ms\n",
                e.count<zw::block>(), repaint.best, repaint.total / repaint.n, copy.best, copy.total / copy.n);
    return 0;
}
