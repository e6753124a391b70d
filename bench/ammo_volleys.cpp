// Frame cost of the first forest level with 30 guns copying the tyriant (a volley of seven
// bullets every 10 frames each) and 200 flames zig-zagging across the view. Guns and flames
// that end are made again, so every measured frame holds the full load. 30 zombies stand at the
// view's left edge, out of the way, so the frames measure flight and sweeps rather than the blood
// of hits. The logic alone and the whole frame with the software renderer; the target for the
// whole frame is 4 ms.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/flameamo.hpp"
#include "players/gunamo.hpp"

namespace {

constexpr int kGuns = 30, kFlames = 200, kEnemies = 30;
constexpr int kLogicFrames = 300, kDrawnFrames = 100;

void top_up(rt::Engine& e) {
    const char* arm = zw::cat_kinds(0).arm()->name.c_str();
    auto shot = [&](zw::parentamo* s, double speed, double dir, double rng) {
        s->plyr = arm;
        s->rng = rng;
        s->set_direction(dir);
        s->set_speed(speed);
    };
    for (int n = e.count<zw::gunamo>(); n < kGuns; ++n) {
        const double gx = e.view.x + 80 + e.random.random(e.view.w - 160);
        const double gy = e.view.y + 20 + e.random.random(e.view.h / 2);
        const double dir = e.random.random(360);
        shot(e.create<zw::gunamo>(gx, gy), 0.5, dir, 2000);
    }
    for (int n = e.count<zw::flameamo>(); n < kFlames; ++n) {
        const double fx = e.view.x + 40 + e.random.random(e.view.w / 3);
        const double fy = e.view.y + 20 + e.random.random(e.view.h - 40);
        const double dir = -20 + e.random.random(40);
        shot(e.create<zw::flameamo>(fx, fy), 2.3, dir, 480);
    }
}

double measure(bench::HeldScene::Frames what, int frames, int* bullets) {
    bench::HeldScene scene("forest1");
    rt::Engine& e = scene.e;
    zw::glob().p[0].wpn[1] = rt::Value("tyriant");
    scene.zombies(kEnemies, [&](int i) { return std::pair(e.view.x + 4 + (i % 3) * 8, e.view.y + 10 + (i / 3) * 4); });
    top_up(e);
    *bullets = 0;
    const double ms = scene.measure(what, frames, [&](int) {
        *bullets = std::max(*bullets, e.count<zw::gunamobullet>());
        top_up(e);
    });
    scene.print_end();
    return ms;
}

}  // namespace

int main() {
    int bullets = 0;
    using Frames = bench::HeldScene::Frames;
    const double logic = measure(Frames::logic, kLogicFrames, &bullets);
    std::printf("ammo forest1 %d tyriant guns (up to %d bullets) %d flames  logic %.3f ms (%.0f frames/s)\n", kGuns,
                bullets, kFlames, logic, 1000 / logic);
    const double unseen = measure(Frames::no_renderer, kLogicFrames, &bullets);
    std::printf("ammo forest1 %d tyriant guns (up to %d bullets) %d flames  draw events without a renderer %.3f ms "
                "(%.0f frames/s)\n",
                kGuns, bullets, kFlames, unseen, 1000 / unseen);
    const double whole = measure(Frames::whole, kDrawnFrames, &bullets);
    std::printf("ammo forest1 %d tyriant guns (up to %d bullets) %d flames  whole frame %.3f ms (target 4 ms)\n", kGuns,
                bullets, kFlames, whole);
    return 0;
}
