// Cost of a whole frame (logic, drawing and composition with the software renderer) in the forest
// boss room: the late fight, with the pilot below a third of its health, so that both side cannons
// fire electric shots, bursts and bottle pairs beside the saws, with the flying tank in the view;
// and the pilot's 90-frame death, whose shower of boss explosions bursts coins until the room holds
// as many as it keeps (2,000), drawn with their copies. Reported as the mean and the worst frame,
// against the 4 ms target.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench_support.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "levels/pickups/coin.hpp"

namespace {

// The room live and the fight on, the pilot set to `hp`; null when the fight did not start.
zw::forestkronkle* to_the_fight(bench::Game& g, double hp) {
    rt::Engine& e = g.e;
    g.enter_live_room("forestboss");
    zw::glob().p[0].live = 99;  // the cat may die and come back; the run must not end
    // The lead tank's intro runs 540 frames from the go-live.
    for (int f = 0; f < 500 && !zw::first_typed<zw::forestkronkle>(e); ++f) e.run_frame();
    auto* pilot = zw::first_typed<zw::forestkronkle>(e);
    if (pilot) pilot->hp = hp;
    return pilot;
}

void late_fight() {
    bench::Game g(800, 450);  // the frame bench's screen
    rt::Engine& e = g.e;
    if (!to_the_fight(g, 2000)) {
        std::printf("forest boss: the fight did not start\n");
        return;
    }
    bench::Timing fight;
    int shots = 0, bottles = 0, bullets = 0, patches = 0;
    for (int f = 0; f < 900; ++f) {
        const auto t0 = bench::Clock::now();
        e.run_frame();
        fight.add(t0);
        shots = std::max(shots, e.count(e.kinds().find("potelec")));
        bottles = std::max(bottles, e.count(e.kinds().find("enemymolotov")));
        bullets = std::max(bullets, e.count(e.kinds().find("enemybullet")));
        patches = std::max(patches, e.count(e.kinds().find("enemymolotovfire")));
    }
    std::printf("forest boss, late fight with both side cannons (%d flying tank), whole frame: mean %.3f ms, "
                "worst %.3f ms (target 4 ms); at most %d electric shots, %d bottles, %d bullets, %d patches at once\n",
                e.count(e.kinds().find("bosstank3")), fight.mean(), fight.worst, shots, bottles, bullets,
                patches);
}

// `capped`: the room already holds as many coins as it keeps, lying in the view, so every coin
// of the shower vanishes at once and the 2,000 are drawn in every frame.
void death_shower(bool capped) {
    bench::Game g(800, 450);
    rt::Engine& e = g.e;
    zw::forestkronkle* pilot = to_the_fight(g, 0);
    if (!pilot) {
        std::printf("forest boss: the fight did not start\n");
        return;
    }
    if (capped) {
        const rt::View v = e.view;
        for (int i = 0; i < zw::kCoinLimit; ++i) zw::create_for<zw::coin>(e, v.x + 8 + (i * 7) % 340, v.y + 150);
    }
    bench::Timing shower;
    int coins = 0, booms = 0;
    for (int f = 0; f < 92; ++f) {
        const auto t0 = bench::Clock::now();
        e.run_frame();
        shower.add(t0);
        coins = std::max(coins, e.count(e.kinds().find("coin")));
        booms = std::max(booms, e.count(e.kinds().find("bossexplode")));
    }
    std::printf("forest boss, the pilot's death shower%s, whole frame: mean %.3f ms, worst %.3f ms (target 4 ms); "
                "up to %d coins and %d boss explosions at once\n",
                capped ? " with the coins at their cap" : "", shower.mean(), shower.worst, coins, booms);
}

}  // namespace

int main() {
    late_fight();
    death_shower(false);
    death_shower(true);
    return 0;
}
