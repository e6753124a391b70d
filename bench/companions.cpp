// Frame cost of the first forest level with the strikes of the companion items at once: five fork
// bolts joining pairs of zombies, two kitten satellites beaming (their shots kept going), and ten
// orbital rockets, launched at the farthest zombie and made again as the view loses them. The
// zombies are kept alive and the cats unhurt, so every measured frame holds the full load. Every hit
// bleeds while the measured rate is 40 or more, so the scene is measured at 60 (with the blood of
// some ten hits a frame) and at 39 (the game's own cut: no blood, numbers or trails). The logic alone
// and the whole frame with the software renderer; the target for the whole frame is 4 ms.
#include <cstdio>
#include <vector>

#include "bench_support.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/forkbolt.hpp"
#include "players/kittensatellite.hpp"
#include "players/orbitalmrl.hpp"

namespace {

constexpr int kBolts = 5, kSatellites = 2, kRockets = 10, kEnemies = 12;
constexpr int kLogicFrames = 300, kDrawnFrames = 100;

void top_up(rt::Engine& e, const std::vector<int>& enemies) {
    std::vector<int> alive;
    for (int id : enemies)
        if (e.get<zw::enemyparent>(id)) alive.push_back(id);
    if (alive.size() < 2) return;
    for (int n = e.count<zw::forkbolt>(); n < kBolts; ++n) {
        const std::size_t k = static_cast<std::size_t>(n) % (alive.size() - 1);
        const rt::Instance* a = e.find(alive[k]);
        auto* b = dynamic_cast<zw::forkbolt*>(zw::create_for<zw::forkbolt>(e, a->x, a->y));
        if (!b || !b->alive()) continue;
        b->en = alive[k];
        b->en2 = alive[k + 1];
    }
    for (int p = 0; p < 2; ++p) {
        const rt::Instance* cat = zw::cat_body(e, p);
        if (!cat) continue;
        for (int n = e.count<zw::orbitalmrl>(); n < kRockets; ++n) {
            auto* m = dynamic_cast<zw::orbitalmrl*>(zw::create_for<zw::orbitalmrl>(e, cat->x, cat->y));
            if (m && m->alive()) m->plyr = zw::cat_kinds(p).name;
        }
    }
    for (zw::kittensatellite* s : e.all<zw::kittensatellite>())
        if (s->shooting != 1) e.perform(*s, rt::Ev::alarm, zw::kittensatellite::kShot);
    for (zw::orbitalmrl* m : e.all<zw::orbitalmrl>())
        if (m->launched != 1) e.perform(*m, rt::Ev::alarm, zw::orbitalmrl::kLaunch);
}

double measure(bool draw, int frames, double fps) {
    bench::HeldScene scene("forest1", 2);
    rt::Engine& e = scene.e;
    e.fps_real = fps;
    if (const rt::Instance* first = zw::cat_body(e, 0); first && !zw::cat_body(e, 1))
        e.create<zw::roadkillcat>(first->x + 30, first->y);
    for (int p = 0; p < kSatellites; ++p)
        if (const rt::Instance* cat = zw::cat_body(e, p))
            if (auto* s = dynamic_cast<zw::kittensatellite*>(zw::create_for<zw::kittensatellite>(e, cat->x, cat->y)))
                s->plyr = zw::cat_kinds(p).name;
    scene.zombies(kEnemies, [&](int i) { return std::pair(e.view.x + 40 + i * 24, e.view.y + e.view.h / 2 - 30); });
    top_up(e, scene.enemies);
    const double ms = scene.measure(draw, frames, [&](int) {
        for (zw::kittensatellite* s : e.all<zw::kittensatellite>()) s->recov = 60;
        top_up(e, scene.enemies);
    });
    scene.print_end(", " + std::to_string(e.count<zw::forkbolt>()) + " bolts " +
                    std::to_string(e.count<zw::kittensatellite>()) + " satellites " +
                    std::to_string(e.count<zw::orbitalmrl>()) + " rockets");
    return ms;
}

}  // namespace

int main() {
    for (const double fps : {60.0, 39.0}) {
        const double logic = measure(false, kLogicFrames, fps);
        std::printf("companions forest1 F %.0f %d bolts %d satellites beaming %d rockets  logic %.3f ms (%.0f frames/s)\n",
                    fps, kBolts, kSatellites, kRockets, logic, 1000 / logic);
        const double whole = measure(true, kDrawnFrames, fps);
        std::printf("companions forest1 F %.0f %d bolts %d satellites beaming %d rockets  whole frame %.3f ms (target 4 ms)\n",
                    fps, kBolts, kSatellites, kRockets, whole);
    }
    return 0;
}
