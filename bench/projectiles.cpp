// Frame cost of the first forest level with 2,000 plain bullets in flight inside the view, each
// sweeping its path against 50 zombies every frame, and streaked and drawn by the world draw pass.
// The bullets fly across the upper part of the view and the zombies stand in the lower part, so the
// frames measure the sweeps rather than the blood of hits. Bullets that end (on terrain, out of the
// view) or slow down to falling are made again, so every measured frame holds the full 2,000. The
// logic alone and the whole frame with the software renderer; the target for the whole frame is 4 ms.
// Then the same with the cat holding the lighter: every bullet near its start hits harder and burns.
#include <cstdio>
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

double measure(bool draw, bool lighter, int frames, int* bullets, int* hit) {
    bench::Game game(1280, 720);
    rt::Engine& e = game.e;
    game.enter_live_room("forest1");
    e.fps_real = 60;
    zw::glob().p[0].lighter = lighter ? 1 : 0;
    std::vector<int> enemies;
    for (int i = 0; i < kEnemies; ++i) {
        rt::Instance* z = zw::create_named(e, "zombi", e.view.x + 7 * i, e.view.y + 120 + (i % 5) * 10);
        if (z) enemies.push_back(z->id());
    }
    top_up(e);
    e.draw_enabled = draw;
    bench::Timing t;
    *hit = 0;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = bench::Clock::now();
        e.run_frame();
        t.add(t0);
        for (int id : enemies)
            if (auto* z = e.get<zw::enemyparent>(id)) {
                *hit += z->hurt == 1;
                z->hp = 1000;  // they stay to be swept
            }
        // The cat among the zombies must live on to own the bullets.
        if (auto* cat = dynamic_cast<zw::catbody*>(zw::cat_body(e, 0))) cat->recov = 60;
        top_up(e);
    }
    *bullets = e.count<zw::playerbullet>();
    return t.total / frames;
}

}  // namespace

int main() {
    for (const bool lighter : {false, true}) {
        const char* with = lighter ? "  with the lighter" : "";
        int bullets = 0, hit = 0;
        const double logic = measure(false, lighter, kLogicFrames, &bullets, &hit);
        std::printf("projectiles forest1 %d bullets x %d zombies%s  logic %.3f ms (%.0f frames/s)  zombies hurt %d\n",
                    bullets, kEnemies, with, logic, 1000 / logic, hit);
        const double whole = measure(true, lighter, kDrawnFrames, &bullets, &hit);
        std::printf("projectiles forest1 %d bullets x %d zombies%s  whole frame %.3f ms (target 4 ms)\n", bullets,
                    kEnemies, with, whole);
    }
    return 0;
}
