// Cost of a whole frame (logic, drawing and composition with the software renderer) while 60
// death explosions burn over a pack of 60 enemies in the view of a live forest level: each
// explosion takes 10 hp a frame from every enemy it overlaps and shows a damage number, the coins
// of the 60 kills fly, and the streak's coloured copies are drawn. Reported as the mean and the
// worst frame over the explosions' lives, against the 4 ms target; then the same frames without a
// renderer. The cat is kept unhurt where it stands (in time the scene pushes it down out of the
// room), so every measured frame is of the live level, not of the get-ready card a dead cat sends
// the room back to; the figures say how many were.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "bench_support.hpp"
#include "enemies/enemy_die.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/cats.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"

int main(int argc, char** argv) {
    bench::Game g(800, 450, "forest1");  // the frame bench's screen
    rt::Engine& e = g.e;
    const rt::Instance* cat = zw::cat_body(e, 0);
    const double cat_x = cat ? cat->x : 0, cat_y = cat ? cat->y : 0;
    const auto hold_cat = [&] {
        bench::hold_cats(e);
        if (rt::Instance* c = zw::cat_body(e, 0)) {
            c->x = cat_x;
            c->y = cat_y;
            c->set_speed(0);
            e.space().refresh(*c);
        }
    };

    // `chain`: the enemies under the explosions die once their hp has run out (the behaviour pass
    // removes them) and their own explosions chain on; without it they are too tough to die and
    // take every frame's damage (the worst case for the damage numbers).
    // `fresh`: each round starts without the coins of the rounds before (the kills' own coins
    // fly); without it the coins lie on until the room holds as many as it keeps (2,000).
    // `draw`: whole frames; without it the same frames with their draw events but no renderer, as
    // a game without a screen runs them (the numbers and the blood still fade and go).
    // `new_fight`: each round starts the kill streak from 0, as one pack of 60 met in play does;
    // without it the streak climbs by 60 a round into the hundreds, where the streak's screen
    // zooms and turns the world picture furthest (the worst case for the composition).
    const char* rounds_env = std::getenv("DEATHS_ROUNDS");
    const int kRounds = rounds_env ? std::max(1, std::atoi(rounds_env)) : 20;
    // A case runs when its scene and its kind of frame are each named, or none of their kind is.
    const auto named = [&](std::initializer_list<const char*> of_kind, const char* name) {
        bool any = false;
        for (int i = 1; i < argc; ++i)
            for (const char* k : of_kind)
                if (std::strcmp(argv[i], k) == 0) {
                    any = true;
                    if (std::strcmp(k, name) == 0) return true;
                }
        return !any;
    };
    auto scene = [&](bool chain, bool fresh, bool draw, bool new_fight = false) {
        constexpr int kPack = 60, kLife = 12;
        bench::Timing t;
        int numbers = 0, live = 0;
        double streak = 0;
        g.drawn(draw);
        for (int round = 0; round < kRounds; ++round) {
            if (fresh) {
                for (rt::Instance* c : e.instances_of(e.kinds().find("coin"))) e.destroy(*c);
                e.run_frame();
                hold_cat();
            }
            if (new_fight) zw::glob().murderstreak = 0;
            const rt::View v = e.view;
            std::vector<int> living, dying;
            for (int k = 0; k < kPack; ++k) {
                const double x = v.x + 40 + (k % 12) * 24, y = v.y + 30 + (k / 12) * 24;
                rt::Instance* en = zw::create_named(e, "zombi", x, y);
                if (!chain) static_cast<zw::enemyparent*>(en)->hp = 1e9;
                living.push_back(en->id());
                dying.push_back(zw::create_named(e, "zombi", x + 6, y + 4)->id());
            }
            for (int f = 0; f < kLife; ++f) {
                const auto t0 = bench::Clock::now();
                if (f == 0)
                    for (int id : dying)
                        if (auto* en = e.get<zw::enemyparent>(id)) zw::enemy_die(*en, 10, 1);
                e.run_frame();
                t.add(t0);
                hold_cat();
                live += zw::level_live(e) ? 1 : 0;
                numbers = std::max(numbers, e.count(e.kinds().find("damageparticle")));
                streak = std::max(streak, zw::glob().murderstreak);
            }
            for (int id : living)
                if (rt::Instance* en = e.find(id)) e.destroy(*en);
            for (int f = 0; f < 30; ++f) {  // the numbers and coins of the round fly off
                e.run_frame();
                hold_cat();
            }
        }
        g.drawn(true);
        std::printf("60 death explosions over 60 enemies%s%s%s, %s: mean %.3f ms, worst %.3f ms (target 4 ms); "
                    "up to %d damage numbers at once; streak up to %.0f; %d of %d frames live\n",
                    chain ? ", which die and chain" : " that stand", fresh ? "" : ", among 2,000 coins lying",
                    new_fight ? ", each round a new fight" : "", draw ? "whole frame" : "without a renderer",
                    t.mean(), t.worst, numbers, streak, live, t.n);
    };
    const auto run = [&](const char* name, bool draw, bool chain, bool fresh, bool new_fight = false) {
        if (named({"chain", "stand", "coins", "new"}, name) && named({"whole", "bare"}, draw ? "whole" : "bare"))
            scene(chain, fresh, draw, new_fight);
    };
    for (const bool draw : {true, false}) {
        run("chain", draw, true, true);
        run("stand", draw, false, true);
        run("coins", draw, true, false);
        run("new", draw, true, true, true);
    }
    return 0;
}
