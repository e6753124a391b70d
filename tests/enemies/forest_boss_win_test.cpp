// The forest boss fight played to its end by a scripted player: it watches the saw cannon tell the
// code, shoots the digits round to it and presses the done button, shoots the pilot while the safe
// stands open, and once the goal is there drops the cat into it; the sewers follow.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/forest/bosscannon1.hpp"
#include "enemies/forest/forestbosssafe.hpp"
#include "enemies/forest/forestdigit.hpp"
#include "enemies/forest/forestdonebutton.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "enemies/forest/kronklesaw.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "../levels/level_fixture.hpp"
#include "game_fixture.hpp"
#include "players/catbody.hpp"
#include "players/enemyshot.hpp"
#include "players/parentamo.hpp"
#include "run/goal.hpp"
#include "runtime/app/options.hpp"

namespace {

// What the scripted player knows and does, frame by frame. It holds ids only.
struct Player {
    explicit Player(rt::Engine& engine) : e(engine) {}

    // Reads the telling: each new saw counts for the place marked as being told; when every mark
    // is back to untold after a telling, the code is known.
    void watch() {
        const auto* cannon = zw::first_typed<zw::bosscannon1>(e);
        if (!cannon) return;
        int telling = 0;
        bool marked = false;
        for (int p = 1; p <= 3; ++p) {
            if (cannon->mark(p) == zw::bosscannon1::kTelling) telling = p;
            marked = marked || cannon->mark(p) != zw::bosscannon1::kUntold;
        }
        for (rt::Instance* s : zw::instances_for<zw::kronklesaw>(e))
            if (seen.insert(s->id()).second && telling != 0) ++counts[telling - 1];
        if (marked) {
            listening = true;
        } else if (listening) {
            listening = false;
            code.clear();
            for (int n : counts) code += static_cast<char>('0' + n);
            counts[0] = counts[1] = counts[2] = 0;
            if (code.find('0') != std::string::npos) code.clear();  // cut short: not a whole code
        }
    }

    // A shot whose last step ended on the target.
    void shoot_at(const rt::Instance& target) {
        auto* s = dynamic_cast<zw::parentamo*>(e.create<zw::parentamo>(target.x, target.y));
        s->sprite_index = zw::sprite_id(e, "playerbullet");
        s->plyr = "voltpugarm";
        s->dam = s->ordam = 25;
    }

    // Dials the known code, one shot a frame, then presses the button; while the safe is open it
    // hits the pilot every other frame, as a submachine gun would.
    void act(long frame) {
        auto* safe = zw::first_typed<zw::forestbosssafe>(e);
        if (!safe) return;
        if (safe->open == 1) {
            code.clear();
            auto* pilot = zw::first_typed<zw::forestkronkle>(e);
            if (pilot && pilot->sprite_index >= 0 && frame % 2 == 0) {
                shoot_at(*pilot);
                auto* s = dynamic_cast<zw::parentamo*>(e.first(zw::kind_for<zw::parentamo>(e)));
                // Landed here, before the frame, instead of in the frame's end step as a flying
                // shot's: its hit alarm gets one frame more, so that the pilot's draw still takes it.
                zw::enemyshot(*s, pilot, -1);
                pilot->alarm[zw::enemyparent::kHitAlarm] += 1;
                e.destroy(*s);
                ++hits;
            }
            return;
        }
        if (code.size() != 3) return;
        const auto digits = zw::forest_digits(e);
        if (digits.size() != 3) return;
        for (std::size_t p = 0; p < 3; ++p) {
            if (digits[p]->digit != code[p] - '0') {
                shoot_at(*digits[p]);
                return;
            }
        }
        if (rt::Instance* b = zw::first_for<zw::forestdonebutton>(e)) shoot_at(*b);
        ++presses;
    }

    rt::Engine& e;
    std::set<int> seen;
    int counts[3] = {0, 0, 0};
    bool listening = false;
    std::string code;
    int hits = 0, presses = 0;
};

TEST(ForestBossHeadless, AScriptedPlayerReadsTheCodeBeatsThePilotAndGoesOnToTheSewers) {
    zw_test::Game g;
    rt::Engine& e = *g.engine;
    e.sprites = &zw_test::stage_sprites();  // the masks that shots meet; nothing is drawn
    rt::Options opt;
    opt.headless = true;
    opt.start_room = "forestboss";
    const rt::GameSetup setup = zw::game_setup();
    e.globals.reset_all();
    setup.before_start_room(e, opt);
    g.start("forestboss");
    Player player(e);
    long goal_at = -1, sewers_at = -1;
    for (int f = 0; f < 9000 && sewers_at < 0; ++f) {
        // The player does not dodge: the cat is kept from harm, so that the fight alone is tried.
        if (auto* cat = dynamic_cast<zw::catbody*>(e.first(zw::kind_for<zw::voltpug>(e)))) cat->recov = 2;
        zw::glob().p[0].live = 3;
        player.watch();
        player.act(e.frame());
        if (goal_at < 0) {
            if (rt::Instance* gl = zw::first_for<zw::goal>(e)) {
                goal_at = e.frame();
                if (auto* cat = e.first(zw::kind_for<zw::voltpug>(e))) {
                    cat->x = gl->x + 16;
                    cat->y = gl->y - 40;
                    cat->set_hspeed(0);
                    cat->set_vspeed(0);
                }
            }
        }
        e.run_frame();
        if (e.room_name() == "sewers1") sewers_at = e.frame();
    }
    std::vector<std::string> said;
    for (const auto& t : g.trace)
        if (t.value("event", "") == "boss") said.push_back(t.value("what", ""));
    auto has = [&](const char* what) { return std::find(said.begin(), said.end(), what) != said.end(); };
    for (const char* what : {"fight start", "code drawn", "safe opened", "safe locked", "pilot at 0", "goal"})
        EXPECT_TRUE(has(what)) << what;
    EXPECT_GT(player.presses, 0);
    // 6000 hp at 25 a hit, less what the big explosions at the pressed button took.
    EXPECT_GE(player.hits, 200);
    EXPECT_LE(player.hits, 240);
    ::testing::Test::RecordProperty("goal_frame", static_cast<int>(goal_at));
    ::testing::Test::RecordProperty("sewers_frame", static_cast<int>(sewers_at));
    EXPECT_GT(goal_at, 0) << "the goal came";
    EXPECT_GT(sewers_at, goal_at) << "and the sewers followed";
    EXPECT_EQ(zw::glob().defeatforestboss, 1);
}

}  // namespace
