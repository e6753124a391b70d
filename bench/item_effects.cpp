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
    bench::HeldScene scene("forest1", 2);
    rt::Engine& e = scene.e;
    for (auto& p : zw::glob().p) p.poptart = 1;
    // The second cat beside the first, however the entry went.
    if (const rt::Instance* first = zw::cat_body(e, 0); first && !zw::cat_body(e, 1))
        e.create<zw::roadkillcat>(first->x + 30, first->y);
    scene.zombies(kEnemies, [&](int i) { return std::pair(e.view.x + 4 + (i % 3) * 8, e.view.y + 10 + (i / 3) * 4); });
    top_up(e);
    *segments = 0;
    const double ms = scene.measure(
        draw, frames, [&](int i) { lay(e, i); },
        [&](int) {
            *segments = std::max(*segments, e.count<zw::poptartrainbow>());
            top_up(e);
        });
    const int cats = (zw::cat_body(e, 0) ? 1 : 0) + (zw::cat_body(e, 1) ? 1 : 0);
    scene.print_end(", " + std::to_string(cats) + " cats");
    return ms;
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
