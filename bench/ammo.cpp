// Frame cost of the first forest level with the heaviest ammo scenes at once: 100 fire patches
// burning and smoking on the ground, 40 chainsaws cutting across the view, and a full lazer volley
// (tyriant with the helping hand and bread at charge 4: 14 beams of 144 segments) fired again
// as soon as the last one fades. 30 zombies stand at the view's left edge, out of the saws' and the
// patches' way, so the frames measure the sweeps rather than the blood of hits. Patches and saws
// that end are made again, so every measured frame holds the full load. The logic alone and the whole frame with the
// software renderer; the target for the whole frame is 4 ms. Between them the same frames with
// their draw events run but nothing drawn, as a game without a screen runs: the smoke thins and
// goes in the draw pass, so without the draw events it would pile up as it never does in play.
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
#include "players/chainsawamo.hpp"
#include "players/lazeramo.hpp"
#include "players/molotovfire.hpp"
#include "players/shootfx.hpp"
#include "run/cosmetic.hpp"

namespace {

constexpr int kPatches = 100, kSaws = 40, kEnemies = 30;
constexpr int kLogicFrames = 300, kDrawnFrames = 100;

void top_up(rt::Engine& e, double ground) {
    const rt::Kind* arm = zw::cat_kinds(0).arm();
    for (int n = e.count<zw::molotovfire>(); n < kPatches; ++n)
        e.create<zw::molotovfire>(e.view.x + 60 + e.random.random(e.view.w - 60), ground);
    for (int n = e.count<zw::chainsawamo>(); n < kSaws; ++n) {
        auto* s = e.create<zw::chainsawamo>(e.view.x + 40, e.view.y + 10 + e.random.random(e.view.h / 2));
        s->plyr = arm->name;
        s->set_direction(-10 + e.random.random(20));
        s->set_speed(3);
    }
    if (e.count<zw::lazeramo>() > 0) return;
    zw::catarm* a = zw::cat_arm(e, 0);
    if (!a) return;
    for (double hh : {0.0, 1.0}) {
        auto* m = dynamic_cast<zw::catshootfx*>(e.create(zw::cat_kinds(0).muzzle(), a->x, a->y));
        if (!m) continue;
        m->charge = 4;
        m->hh = hh;
    }
}

double measure(bench::HeldScene::Frames what, int frames, int* segments) {
    bench::HeldScene scene("forest1");
    rt::Engine& e = scene.e;
    zw::PlayerGlobals& p = zw::glob().p[0];
    p.wpn[1] = rt::Value("tyriant");
    p.amo[1] = rt::Value("lazer");
    // Loaded with rounds: the HUD drops a used-up kind from the wheel, and the muzzles made here
    // never use any up.
    p.lazers = 1e6;
    p.helpinghand = 1;
    p.bread = 1;
    const rt::Instance* cat = zw::cat_body(e, 0);
    const double ground = cat ? cat->y + 7 : e.view.y + e.view.h / 2;
    scene.zombies(kEnemies, [&](int i) { return std::pair(e.view.x + 4 + (i % 3) * 8, e.view.y + 10 + (i / 3) * 4); });
    top_up(e, ground);
    *segments = 0;
    const double ms = scene.measure(what, frames, [&](int) {
        *segments = std::max(*segments, e.count<zw::lazeramo>());
        top_up(e, ground);
    });
    scene.print_end(", " + std::to_string(e.count<zw::smokeparticle>()) + " smoke puffs");
    return ms;
}


}  // namespace

int main(int argc, char** argv) {
    using Frames = bench::HeldScene::Frames;
    int segments = 0;
    if (bench::wanted(argc, argv, "logic")) {
        const double logic = measure(Frames::logic, kLogicFrames, &segments);
        std::printf("ammo forest1 %d patches %d chainsaws lazer volley of %d segments  logic %.3f ms (%.0f frames/s)\n",
                    kPatches, kSaws, segments, logic, 1000 / logic);
    }
    if (bench::wanted(argc, argv, "unseen")) {
        const double unseen = measure(Frames::no_renderer, kLogicFrames, &segments);
        std::printf("ammo forest1 %d patches %d chainsaws lazer volley of %d segments  draw events without a renderer "
                    "%.3f ms (%.0f frames/s)\n",
                    kPatches, kSaws, segments, unseen, 1000 / unseen);
    }
    if (bench::wanted(argc, argv, "whole")) {
        const double whole = measure(Frames::whole, kDrawnFrames, &segments);
        std::printf("ammo forest1 %d patches %d chainsaws lazer volley of %d segments  whole frame %.3f ms (target 4 ms)\n",
                    kPatches, kSaws, segments, whole);
    }
    return 0;
}
