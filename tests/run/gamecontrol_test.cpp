/*
 * Drives the run controller through whole frames in small made-up rooms and checks on which frame
 * each step of a level's start happens. Entering a room runs the set-up, which writes the shared
 * run state; frames are then counted from 1. In an ordinary level the first stage ends some frames
 * later and the go-live, with any zone boss, follows 270 frames after it, while some rooms are
 * live from the set-up. The later tests read the controller's alarms between frames, so their
 * numbers depend on exact frame counts.
 */
#include "run/gamecontrol.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/by_name.hpp"
#include "run_fixture.hpp"

namespace {

using zw::gamecontrol;
using zw::glob;

// Shared by the tests that go through many rooms; a room has to be in this list before a case can
// start in it.
std::vector<rt::RoomDef> all_kinds_of_room() {
    return {zw_test::play_room("forest1", 3000), zw_test::play_room("city1", 3000),
            zw_test::play_room("sewers1", 3000), zw_test::play_room("hell2", 1000, 1500),
            zw_test::play_room("forestboss", 5000), zw_test::play_room("sewersboss", 1000, 300),
            zw_test::play_room("hellboss", 1500), zw_test::play_room("cityboss", 2000),
            zw_test::play_room("finalboss", 720, 352), zw_test::play_room("box", 1104, 528),
            zw_test::play_room("howtozwomp", 4000), zw_test::play_room("forest1shop"),
            zw_test::play_room("boxshop"), zw_test::play_room("test")};
}

TEST(RunController, EachRoomStartsItsLevelOnTheRightFramesWithItsOwnCoverJingleAndCount) {
    struct Case {
        const char* room;
        const char* world;
        long first_stage;  // frame in which `finished` turns 1 (0: at set-up)
        long merge;        // frame in which merging starts
        long live;         // frame in which `finished2` turns 1 (0: at set-up)
        bool jingle, cover;
        double levels;  // `levelsurvd` after the set-up, from 0
        double deadzone;
    };
    // Where the level does not start live, the go-live is the first stage plus 270 frames: 16 +
    // 270 = 286, and for the city 61 + 270 = 331. Rooms live from the set-up still begin merging
    // in frame 16. The tutorial runs the full sequence but adds nothing to the level count.
    const Case cases[] = {
        {"forest1", "jungle", 16, 16, 286, true, true, 1, 0},
        {"city1", "city", 61, 61, 331, false, true, 1, 0},
        {"sewers1", "sewers", 16, 16, 286, true, true, 1, 0},
        {"hell2", "hell", 16, 16, 286, true, true, 1, 0},
        {"box", "box", 16, 16, 286, true, true, 1, 0},
        {"howtozwomp", "howtozwomp", 16, 16, 286, true, true, 0, 0},
        {"forestboss", "jungle", 16, 16, 286, true, true, 1, 0},
        {"cityboss", "city", 0, 16, 0, false, false, 0, 0},
        {"finalboss", "city", 0, 16, 0, false, false, 0, 0},
        {"forest1shop", "shop", 0, 16, 0, false, false, 0, 0.5},
        {"boxshop", "shop", 0, 16, 0, false, false, 0, 0.5},
        {"test", "shop", 0, 16, 0, false, false, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        zw_test::Run run(all_kinds_of_room());
        run.start(c.room);
        gamecontrol* gc = run.gc();
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(glob().world, c.world);
        EXPECT_EQ(run.playing("bgletsgovoltpug"), c.jingle);
        EXPECT_EQ(run.playing("guybossbgintro"), std::string(c.room) == "finalboss");
        EXPECT_EQ(run.count("fadeout"), c.cover ? 1 : 0);
        EXPECT_EQ(glob().levelsurvd, c.levels);
        for (int slot = 0; slot < 2; ++slot) EXPECT_EQ(run.input.deadzone(slot), c.deadzone);

        // A flag already set here was set during set-up and is recorded as 0; -1 means not seen
        // yet. A step that never comes stays at -1 and fails its comparison. The 400 frames leave
        // room after the latest go-live, at 331.
        long first_stage = gc->finished == 1 ? 0 : -1, live = gc->finished2 == 1 ? 0 : -1, merge = -1;
        for (long f = 1; f <= 400; ++f) {
            run.run(1);
            if (first_stage < 0 && gc->finished == 1) first_stage = f;
            if (live < 0 && gc->finished2 == 1) live = f;
            if (merge < 0 && gc->boxstep >= 1) merge = f;
        }
        EXPECT_EQ(first_stage, c.first_stage);
        EXPECT_EQ(merge, c.merge);
        EXPECT_EQ(live, c.live);
        EXPECT_EQ(glob().levelsurvd, c.levels) << "counted once, at the set-up";
    }
}

TEST(RunController, SetUpGivesGravityDoneFlagsAndStreakTheirRoomStartValues) {
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        zw_test::Run run({zw_test::play_room("forest2", 3000)});
        // Reset and enter are called separately so that the left-over values can be written in
        // between; the set-up in enter must then replace them.
        run.reset(players);
        auto& g = glob();
        g.grav = 0.2;
        g.gravdir = 90;  // left over from a box room with its own gravity
        g.p[0].done = 1;
        // Each case starts from the opposite of what it expects, 1 to become 0 in co-op and 0 to
        // become 1 alone, so the check cannot pass unless the set-up writes the flag.
        g.p[1].done = players == 2 ? 1 : 0;
        g.murderstreak = 12;
        g.levelsurvd = 3;
        run.enter("forest2");
        EXPECT_EQ(g.grav, 0.6);
        EXPECT_EQ(g.gravdir, 270);
        EXPECT_EQ(g.p[0].done, 0);
        EXPECT_EQ(g.p[1].done, players == 2 ? 0 : 1) << "a missing partner counts as done";
        EXPECT_EQ(g.murderstreak, 0);
        EXPECT_EQ(g.levelsurvd, 4);
    }
}

TEST(RunController, TheGoLiveBringsEachZoneBossAndNothingInTheRoomsLiveAtOnce) {
    struct Placed {
        const char* kind;
        double x, y;
    };
    struct Case {
        const char* room;
        // In the order of boss_kinds below, and for one kind in the order the instances are
        // listed, since the found ones are compared by index. An empty list means the room goes
        // live without a boss.
        std::vector<Placed> bosses;
    };
    // The run controller stands 8 px inside the view's corner; the view is at (0, 0).
    const Case cases[] = {
        {"forestboss", {{"bosstank1", 4600, 16}, {"bossintro", 4600, 16}}},
        {"sewersboss", {{"ufoboss", 910, 220}, {"bossintro", 910, 220}}},
        {"hellboss", {{"neckmanhead", 880, 9}, {"neckmanneck", 880, 70}, {"neckmanneck", 880, 130},
                      {"bossintro", 8, 8}}},
        {"cityboss", {}},
        {"finalboss", {}},
        {"forest1", {}},
    };
    const char* boss_kinds[] = {"bosstank1", "ufoboss", "neckmanhead", "neckmanneck", "bossintro"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        zw_test::Run run(all_kinds_of_room());
        run.start(c.room);
        // Stops one frame short of the go-live in frame 286, so the single frame run next is the
        // one that must bring the bosses.
        run.run(285);
        for (const char* k : boss_kinds) EXPECT_EQ(run.count(k), 0) << k << " before the go-live";
        run.run(1);
        std::vector<Placed> found;
        for (const char* k : boss_kinds)
            // Where each was made: the lead tank starts falling in the frame it is made.
            for (const rt::Instance* i : zw::instances_named(*run.engine, k)) found.push_back({k, i->xstart, i->ystart});
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(found.size(), c.bosses.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_STREQ(found[i].kind, c.bosses[i].kind);
            EXPECT_EQ(found[i].x, c.bosses[i].x) << found[i].kind;
            EXPECT_EQ(found[i].y, c.bosses[i].y) << found[i].kind;
        }
    }
}

TEST(RunController, TheHellBossHeadStartsWithItsFullHealth) {
    zw_test::Run run(all_kinds_of_room());
    run.start("hellboss");
    run.run(286);
    auto heads = zw::instances_named(*run.engine, "neckmanhead");
    ASSERT_EQ(heads.size(), 1u);
    // The fields are looked up by name, so renaming one in the boss breaks this test when it runs,
    // not when it is compiled.
    EXPECT_EQ(zw::peek_field(*heads[0], "hp")->real(), 16000);
    EXPECT_EQ(zw::peek_field(*heads[0], "orhp")->real(), 16000);
    EXPECT_EQ(zw::peek_field(*heads[0], "die")->real(), 0);
}

TEST(RunController, AStateDumpOfTheFirstForestLevelShowsItLiveFromFrame286On) {
    // The room is entered before frame 1, as with --start-room; the first stage ends in frame 16
    // and the go-live comes 270 frames later.
    zw_test::Run run({zw_test::play_room("forest1", 3000)});
    run.start("forest1");
    // Takes a fresh dump at each call. A lambda that returns a value cannot use the ASSERT macros,
    // so a missing controller is reported with ADD_FAILURE and gives -1, which matches neither
    // expected value.
    auto finished2 = [&] {
        const nlohmann::json dump = run.engine->dump_state();
        for (const auto& i : dump["instances"])
            if (i["kind"] == "gamecontrol") return i["finished2"].get<double>();
        ADD_FAILURE() << "no run controller in the dump";
        return -1.0;
    };
    run.run(285);
    EXPECT_EQ(finished2(), 0);
    run.run(1);
    EXPECT_EQ(finished2(), 1);
    run.run(1);
    EXPECT_EQ(finished2(), 1) << "nothing takes the level back";
}

TEST(RunController, FollowsTheViewCornerAndKeepsTheRoomClock) {
    zw_test::Run run({zw_test::play_room("forest1", 3000)});
    run.start("forest1");
    // The view is moved after the room has started, so 508 and 48 can only come from following it
    // during the frames, not from the set-up.
    run.engine->view.x = 500;
    run.engine->view.y = 40;
    run.run(10);
    EXPECT_EQ(run.gc()->x, 508);
    EXPECT_EQ(run.gc()->y, 48);
    EXPECT_EQ(run.gc()->clock(), 10);
}

TEST(RunController, TheStreakTimerRunningOutEndsTheMurderStreak) {
    zw_test::Run run({zw_test::play_room("forest1", 3000)});
    run.start("forest1");
    run.run(1);
    glob().murderstreak = 9;
    // Set between frames, an alarm of 100 runs in the hundredth frame after it: 99 frames leave
    // the streak at 9, and one more clears it.
    run.gc()->alarm[gamecontrol::kStreak] = 100;
    run.run(99);
    EXPECT_EQ(glob().murderstreak, 9);
    run.run(1);
    EXPECT_EQ(glob().murderstreak, 0);
}

TEST(RunController, RecurringAlarmsKeepTheirPeriods) {
    struct Case {
        int alarm;
        double first, period;
    };
    const Case cases[] = {
        {gamecontrol::kWatchdog, 120, 120}, {gamecontrol::kRevive, 60, 60},
        {gamecontrol::kVortexMusic, 30, 30}, {gamecontrol::kParticles, 1, 1},
        {gamecontrol::kCoins, 2, 5},  // no coins: the slow period
    };
    zw_test::Run run({zw_test::play_room("forest1", 3000)});
    run.start("forest1");
    for (const Case& c : cases) EXPECT_EQ(run.gc()->alarm[c.alarm], c.first) << "alarm " << c.alarm;
    for (const Case& c : cases) {
        // Right after it ran in some frame, the alarm reads its period again.
        std::vector<long> ran;
        zw_test::Run r({zw_test::play_room("forest1", 3000)});
        r.start("forest1");
        double last = r.gc()->alarm[c.alarm];
        // 260 frames are enough for the longest period to come round twice, in frames 120 and 240,
        // which the check for two runs below needs.
        for (long f = 1; f <= 260; ++f) {
            r.run(1);
            const double now = r.gc()->alarm[c.alarm];
            // An alarm counts down, so a reading that has not dropped and equals the period means
            // it was just re-armed. Coins read 2, 1, 5, 4, 3, 2, 1, 5, which gives runs in frames
            // 2 and 7. The comparison must allow equal values, because the particle alarm reads 1
            // after every frame.
            if (now >= last && now == c.period) ran.push_back(f);
            last = now;
        }
        ASSERT_GE(ran.size(), 2u) << "alarm " << c.alarm;
        for (std::size_t i = 1; i < ran.size(); ++i)
            EXPECT_EQ(ran[i] - ran[i - 1], c.period) << "alarm " << c.alarm;
    }
}

TEST(RunController, TheParkingPassComesSoonerWhileTheViewIsWidenedAndNeverRepeatsInTheFinalBossRoom) {
    struct Case {
        const char* room;
        double view_w, view_h;
        double rearm;  // -1: not re-armed
    };
    // The second row widens the view by half, 360 to 540 and 176 to 264, which shortens the wait
    // from 10 frames to 3.
    const Case cases[] = {
        {"forest1", 360, 176, 10}, {"forest1", 540, 264, 3}, {"finalboss", 360, 176, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        zw_test::Run run(all_kinds_of_room());
        run.start(c.room);
        run.engine->view.w = c.view_w;
        run.engine->view.h = c.view_h;
        run.run(16);  // the first stage sets the pass 12 frames ahead
        EXPECT_EQ(run.gc()->alarm[gamecontrol::kParking], 12);
        // Each of the 19 merge steps puts it off by a frame; the final boss room merges nothing.
        if (std::string(c.room) != "finalboss") {
            run.run(19);
            EXPECT_EQ(run.gc()->alarm[gamecontrol::kParking], 12);
        }
        // Twelve frames count the alarm out, and the reading is taken right after the frame in
        // which it ran. It therefore shows the full new wait, or -1 if the pass did not set itself
        // again.
        run.run(12);
        EXPECT_EQ(run.gc()->alarm[gamecontrol::kParking], c.rearm);
    }
}

}  // namespace
