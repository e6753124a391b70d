// Frame cost of the first forest level with 2,000 plain bullets in flight inside the view, each
// sweeping its path against 50 zombies every frame, and streaked and drawn by the world draw pass.
// The bullets fly across the upper part of the view and the zombies stand in the lower part, so the
// frames measure the sweeps rather than the blood of hits. Bullets that end (on terrain, out of the
// view) or slow down to falling are made again, so every measured frame holds the full 2,000. The
// logic alone and the whole frame with the software renderer; the target for the whole frame is 4 ms.
// Then the same with the cat holding the lighter: every bullet near its start hits harder and burns.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catarm.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/playerbullet.hpp"

namespace {

constexpr int kBullets = 2000;
constexpr int kEnemies = 50;
constexpr int kLogicFrames = 300, kDrawnFrames = 100;

// Tops the bullets up to kBullets, each set up as a plain shot flying along a random heading.
void top_up(rt::Engine& e) {
    for (zw::playerbullet* b : e.all<zw::playerbullet>())
        if (b->speed() < 7) e.destroy(*b);
    const rt::Kind* arm = zw::cat_kinds(0).arm();
    for (int n = e.count<zw::playerbullet>(); n < kBullets; ++n) {
        auto* b = e.create<zw::playerbullet>(e.view.x + e.random.random(e.view.w), e.view.y + 10 + e.random.random(50));
        b->pl = arm;
        b->spd = 10 + e.random.random(6);
        b->rng = 2000;
        e.perform(*b, rt::Ev::alarm, zw::playerbullet::kSetUp);
        if (!b->alive()) continue;
        b->set_direction((e.random.random(2) < 1 ? 0 : 180) - 10 + e.random.random(20));
        b->alarm[zw::playerbullet::kSetUp] = -1;
    }
}

double measure(bench::HeldScene::Frames what, bool lighter, int frames, int* bullets, int* hit) {
    // The zombies stay to be swept; the cat among them must live on to own the bullets.
    bench::HeldScene scene("forest1");
    rt::Engine& e = scene.e;
    zw::glob().p[0].lighter = lighter ? 1 : 0;
    scene.zombies(kEnemies, [&](int i) { return std::pair(e.view.x + 7 * i, e.view.y + 120 + (i % 5) * 10); });
    top_up(e);
    *hit = 0;
    const double ms = scene.measure(what, frames, [&](int) {
        for (int id : scene.enemies)
            if (auto* z = e.get<zw::enemyparent>(id)) *hit += z->hurt == 1;
        top_up(e);
    });
    *bullets = e.count<zw::playerbullet>();
    return ms;
}


}  // namespace

int main(int argc, char** argv) {
    using Frames = bench::HeldScene::Frames;
    for (const bool lighter : {false, true}) {
        const char* with = lighter ? "  with the lighter" : "";
        int bullets = 0, hit = 0;
        if (bench::wanted(argc, argv, "logic")) {
            const double logic = measure(Frames::logic, lighter, kLogicFrames, &bullets, &hit);
            std::printf("projectiles forest1 %d bullets x %d zombies%s  logic %.3f ms (%.0f frames/s)  zombies hurt %d\n",
                        bullets, kEnemies, with, logic, 1000 / logic, hit);
        }
        if (bench::wanted(argc, argv, "unseen")) {
            const double unseen = measure(Frames::no_renderer, lighter, kLogicFrames, &bullets, &hit);
            std::printf("projectiles forest1 %d bullets x %d zombies%s  draw events without a renderer %.3f ms "
                        "(%.0f frames/s)  zombies hurt %d\n",
                        bullets, kEnemies, with, unseen, 1000 / unseen, hit);
        }
        if (bench::wanted(argc, argv, "whole")) {
            const double whole = measure(Frames::whole, lighter, kDrawnFrames, &bullets, &hit);
            std::printf("projectiles forest1 %d bullets x %d zombies%s  whole frame %.3f ms (target 4 ms)\n", bullets,
                        kEnemies, with, whole);
        }
    }
    return 0;
}
