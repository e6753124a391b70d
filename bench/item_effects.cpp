// Frame cost of the first forest level with two cats trailing rainbows and 300 blood drops in the
// air. Each cat lays a segment of its band in every frame (the most a running cat can lay), linked
// to the one before, so about 34 segments a cat stand at once; the drops are thrown across the view
// and made again as they end. 30 zombies stand at the view's left edge, out of the drops' way (a drop
// needs an enemy to come from), so the frames measure the drops' flight and sweeps rather than the
// blood of hits. The logic alone and the whole frame with the software renderer; the target for the
// whole frame is 4 ms.
#include <cstdio>
#include <vector>

#include "bench_support.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/bloodamo.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/poptartrainbow.hpp"
#include "runtime/collision/space.hpp"

namespace {

constexpr int kDrops = 300, kEnemies = 30;
constexpr int kLogicFrames = 300, kDrawnFrames = 100;

void top_up(rt::Engine& e) {
    const rt::Kind* arm = zw::cat_kinds(0).arm();
    for (int n = e.count<zw::bloodamo>(); n < kDrops; ++n) {
        const double x = e.view.x + 60 + e.random.random(e.view.w - 80);
        const double y = e.view.y + 10 + e.random.random(e.view.h / 2);
        auto* d = dynamic_cast<zw::bloodamo*>(zw::create_for<zw::bloodamo>(e, x, y));
        if (!d || !d->alive()) continue;
        d->plyr = arm->name;
        d->dam = 12.5;
        d->set_direction(e.random.random(360));
        d->set_speed(2 + e.random.random(6));
        d->image_xscale = 0.5 + e.random.random(0.5);
    }
}

// A segment at each cat, as the body lays them, a few pixels on from the last.
void lay(rt::Engine& e, int frame) {
    rt::Kind* rk = zw::kind_for<zw::poptartrainbow>(e);
    for (int p = 0; p < 2; ++p) {
        const rt::Instance* cat = zw::cat_body(e, p);
        if (!cat) continue;
        const double x = cat->x - 120 + 4 * (frame % 60), y = cat->y;
        const zw::Ref<> before = zw::Ref<>::to(e.space().nearest(x, y, rk));
        auto* s = dynamic_cast<zw::poptartrainbow*>(e.create(rk, x, y));
        if (!s || !s->alive()) continue;
        s->handed = before;
        s->plyr = zw::cat_kinds(p).arm()->name;
    }
}

double measure(bool draw, int frames, int* segments) {
    bench::Game game(1280, 720);
    rt::Engine& e = game.e;
    game.enter_live_room("forest1", 2);
    e.fps_real = 60;
    for (auto& p : zw::glob().p) p.poptart = 1;
    // The second cat beside the first, however the entry went.
    if (const rt::Instance* first = zw::cat_body(e, 0); first && !zw::cat_body(e, 1))
        e.create<zw::roadkillcat>(first->x + 30, first->y);
    std::vector<int> enemies;
    for (int i = 0; i < kEnemies; ++i) {
        rt::Instance* z = zw::create_named(e, "zombi", e.view.x + 4 + (i % 3) * 8, e.view.y + 10 + (i / 3) * 4);
        if (z) enemies.push_back(z->id());
    }
    top_up(e);
    e.draw_enabled = draw;
    bench::Timing t;
    *segments = 0;
    for (int i = 0; i < frames; ++i) {
        lay(e, i);
        const auto t0 = bench::Clock::now();
        e.run_frame();
        t.add(t0);
        *segments = std::max(*segments, e.count<zw::poptartrainbow>());
        for (int id : enemies)
            if (auto* z = e.get<zw::enemyparent>(id)) z->hp = 1000;
        for (int p = 0; p < 2; ++p)
            if (auto* c = dynamic_cast<zw::catbody*>(zw::cat_body(e, p))) c->recov = 60;
        top_up(e);
    }
    std::printf("  view %gx%g, %d instances at the end, %d cats\n", e.view.w * 1.0, e.view.h * 1.0,
                e.instance_count(), (zw::cat_body(e, 0) ? 1 : 0) + (zw::cat_body(e, 1) ? 1 : 0));
    return t.total / frames;
}

}  // namespace

int main() {
    int segments = 0;
    const double logic = measure(false, kLogicFrames, &segments);
    std::printf("items forest1 two rainbows (%d segments) and %d blood drops  logic %.3f ms (%.0f frames/s)\n",
                segments, kDrops, logic, 1000 / logic);
    const double whole = measure(true, kDrawnFrames, &segments);
    std::printf("items forest1 two rainbows (%d segments) and %d blood drops  whole frame %.3f ms (target 4 ms)\n",
                segments, kDrops, whole);
    return 0;
}
