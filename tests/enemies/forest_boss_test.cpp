/*
 * Runs the forest boss from the lead tank's arrival to the goal left by its defeat, checking
 * positions, alarms and flags at exact frames. The tank lands during its intro, and when that ends
 * at frame 540 the safe and its hidden pilot appear and the rolling begins. From then on the
 * safe's state decides whether the pilot can be hurt, and the pilot's hp sets the saw pace and the
 * end of the fight. Tests needing the whole course start from the tank and must first run past the
 * intro, while those about the safe create it alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/forest/bosstank1.hpp"
#include "enemies/forest/forestbosssafe.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "enemy_fixture.hpp"
#include "game/globals.hpp"
#include "run/goal.hpp"
#include "runtime/collision/space.hpp"
#include "startup/savecontroller.hpp"

namespace {

using zw_test::EnemyRoom;

// The forest boss room with a cat, the lead tank made as the go-live makes it (nearer the room's
// start, which is narrower here).
struct ForestBoss {
    explicit ForestBoss(int players = 1) : room("forestboss", players, 3, 3) {
        room.cat(100, 300);
        tank_id = room.e().create<zw::bosstank1>(600, 16)->id();
    }
    zw::bosstank1* tank() { return dynamic_cast<zw::bosstank1*>(room.e().find(tank_id)); }
    zw::forestbosssafe* safe() { return static_cast<zw::forestbosssafe*>(room.e().first<zw::forestbosssafe>()); }
    zw::forestkronkle* pilot() { return static_cast<zw::forestkronkle*>(room.e().first<zw::forestkronkle>()); }
    EnemyRoom room;
    int tank_id = 0;
};

TEST(ForestBoss, TheTankLandsThenTheFightStartsWithTheSafeAndItsHiddenPilot) {
    ForestBoss b;
    EXPECT_EQ(b.room.count("bossintro"), 1);
    // Stays -1 if the tank never reaches y 102, which is how the check after the loop tells a
    // missed landing from a late one.
    int landed = -1;
    for (int f = 1; f <= 539; ++f) {
        b.room.frames(1);
        if (landed < 0 && b.tank()->y >= 102) landed = f;
    }
    EXPECT_GT(landed, 0);
    EXPECT_EQ(b.tank()->y, 102) << "it stops on the ground";
    EXPECT_EQ(b.tank()->intro, 1);
    EXPECT_EQ(b.safe(), nullptr) << "nothing of the fight before its start";
    EXPECT_EQ(b.tank()->x, 600) << "no rolling during the arrival";
    // This is frame 540, the one in which the intro ends, the safe and pilot are made and the tank
    // takes its first half-pixel step.
    b.room.frames(1);
    ASSERT_NE(b.tank(), nullptr);
    EXPECT_EQ(b.tank()->intro, 0);
    ASSERT_NE(b.safe(), nullptr);
    ASSERT_NE(b.pilot(), nullptr);
    EXPECT_EQ(b.safe()->open, 0);
    EXPECT_EQ(b.safe()->code, "123");
    EXPECT_EQ(b.pilot()->hp, 6000);
    EXPECT_FALSE(b.pilot()->visible);
    EXPECT_LT(b.pilot()->sprite_index, 0) << "hidden: nothing can touch, hit or lock onto it";
    // Rolling: the safe rides at (x + 90, y - 13), the pilot in it at (safe x - 6, safe y).
    EXPECT_DOUBLE_EQ(b.tank()->x, 599.5) << "it rolls from the fight's first frame";
    b.room.frames(10);
    EXPECT_DOUBLE_EQ(b.tank()->x, 594.5);
    // After ten more frames at 0.5 px the tank is at 594.5. The safe was placed from its position
    // before that last step, 595 + 90 = 685, and the pilot sits at 685 - 6 = 679.
    EXPECT_DOUBLE_EQ(b.safe()->x, b.tank()->x + 90 + 0.5);  // placed before the tank's own move
    EXPECT_DOUBLE_EQ(b.safe()->y, 102 - 13);
    EXPECT_DOUBLE_EQ(b.pilot()->x, b.safe()->x - 6);
}

TEST(ForestBoss, CodesAreDrawnAt600ThenEvery1080Frames) {
    ForestBoss b;
    b.room.frames(599);
    ASSERT_NE(b.tank(), nullptr);
    // An alarm of 1 is due in the next frame, so the first draw falls on frame 600 of the room,
    // counted from the tank's creation and not from the start of the fight.
    EXPECT_EQ(b.tank()->alarm[zw::bosstank1::kCode], 1);
    b.room.frames(1);
    EXPECT_EQ(b.tank()->alarm[zw::bosstank1::kCode], 1080);
    const std::string& code = b.safe()->code;
    ASSERT_EQ(code.size(), 3u);
    for (char c : code) EXPECT_TRUE(c >= '1' && c <= '3') << code;
    // Over many codes, every digit in every place.
    bool seen[3][3] = {};
    // Drawing directly avoids waiting 1080 frames for each code. If the three digits are equally
    // likely, the chance that 60 draws miss a given one in a given place is (2/3)^60, far below
    // one in a billion.
    for (int i = 0; i < 60; ++i) {
        b.safe()->draw_code();
        for (int p = 0; p < 3; ++p) seen[p][b.safe()->code[static_cast<std::size_t>(p)] - '1'] = true;
    }
    for (auto& place : seen)
        for (bool s : place) EXPECT_TRUE(s);
}

// Each limit belongs to the faster pace: 4001 still gives 30 and 30, but 4000 gives 17 and 15, and
// 2000 gives 12 and 5.
TEST(ForestBoss, TheSawPaceFollowsThePilotsHealth) {
    const struct {
        double hp, alar, first;
    } kCases[] = {{6000, 30, 30}, {4001, 30, 30}, {4000, 17, 15}, {2001, 17, 15}, {2000, 12, 5}, {1, 12, 5}};
    for (const auto& c : kCases) {
        const zw::SawTiming t = zw::saw_timing(c.hp);
        EXPECT_EQ(t.alar, c.alar) << c.hp;
        EXPECT_EQ(t.first, c.first) << c.hp;
    }
}

// With two players a hit of 10 costs the pilot 5, so 6000 becomes 5995. Behind a closed safe the
// same hit costs nothing, even though hurt and dam are set by hand and no collision is needed.
TEST(ForestBoss, ACoopShotOfTenTakesFiveWithTheSafeOpenAndNothingClosed) {
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        EnemyRoom room("forestboss", 2, 3, 3);
        room.cat(100, 300);
        auto* safe = room.e().create<zw::forestbosssafe>(300, 100);
        auto* pilot = static_cast<zw::forestkronkle*>(room.e().first<zw::forestkronkle>());
        ASSERT_NE(pilot, nullptr);
        if (open) safe->open_up(281, 111);
        EXPECT_EQ(pilot->visible, open);
        EXPECT_EQ(pilot->sprite_index >= 0, open);
        pilot->hurt = 1;
        pilot->dam = 10;
        pilot->on_draw();  // the hit is taken in its own draw
        EXPECT_DOUBLE_EQ(pilot->hp, open ? 5995 : 6000);
    }
}

TEST(ForestBoss, TheSafeLocksAgain360FramesAfterOpeningAndHidesThePilot) {
    EnemyRoom room("forestboss");
    room.cat(100, 300);
    const int id = room.e().create<zw::forestbosssafe>(300, 100)->id();
    // Looks the safe up by id on each use, so no pointer is carried across the frames that run in
    // between.
    auto safe = [&] { return room.e().get<zw::forestbosssafe>(id); };
    safe()->open_up(281, 111);
    EXPECT_EQ(safe()->open, 1);
    EXPECT_EQ(safe()->image_index, 1);
    room.frames(359);
    EXPECT_EQ(safe()->open, 1);
    room.frames(1);
    EXPECT_EQ(safe()->open, 0);
    EXPECT_EQ(safe()->image_index, 0);
    const auto* pilot = static_cast<zw::forestkronkle*>(room.e().first<zw::forestkronkle>());
    EXPECT_FALSE(pilot->visible);
    EXPECT_LT(pilot->sprite_index, 0);
}

TEST(ForestBoss, TheLeadTankHurtsFromAboveAndTheLeftOnly) {
    for (const zw_test::HurtSide& c : zw_test::kHurtSides) {
        SCOPED_TRACE(c.side);
        ForestBoss b;
        // The intro has to be over before contact is tested; frame 540 is the first with intro at
        // 0.
        b.room.frames(540);  // the fight is on
        zw::bosstank1* tank = b.tank();
        ASSERT_EQ(tank->intro, 0);
        rt::Engine& e = b.room.e();
        zw::voltpug* cat = e.first<zw::voltpug>();
        cat->recov = 0;
        // Solidity is forced on because a hit is expected to switch it off. Starting from a known
        // true makes the last check show what this one step did.
        tank->solid = true;
        // The tank's own step takes it half a pixel left: one more to its right.
        zw_test::put_beside(e, *cat, *tank, c.side, 2, 1);
        tank->on_step();
        EXPECT_EQ(cat->recov != 0, c.hurts);
        EXPECT_EQ(!tank->solid, c.hurts) << "not solid for a spell after a hit";
    }
}

TEST(ForestBoss, AtZeroTheMachineSpinsAwayInAShowerAndLeavesTheGoal) {
    zw::GameGlobals& g = zw::glob();
    for (int defeat = 1; defeat <= 2; ++defeat) {
        SCOPED_TRACE(defeat);
        ForestBoss b;
        // The flag decides whether this counts as a first defeat. Both passes must end with it at
        // 1, but just the first may queue the unlock and play its sound.
        g.defeatforestboss = defeat == 1 ? 0 : 1;  // the second time, the save has it already
        auto* sc = b.room.e().first<zw::savecontroller>();
        b.room.frames(541);
        // Clears whatever was queued, shown or playing during the 541 frames before, so that the
        // checks after the kill see its effects alone.
        sc->hatunlock.fill(0);
        sc->hatshown = 0;
        sc->hatshowing = false;
        b.room.play.run.mixer.stop_all();
        zw::forestkronkle* pilot = b.pilot();
        ASSERT_NE(pilot, nullptr);
        const int pilot_id = pilot->id();
        pilot->hp = 0;
        b.room.frames(1);
        pilot = b.room.e().get<zw::forestkronkle>(pilot_id);
        ASSERT_NE(pilot, nullptr);
        EXPECT_EQ(pilot->killed, 1);
        EXPECT_EQ(g.defeatforestboss, 1);
        // Queued for its pop-up, or already taken from the queue to be shown.
        const bool queued = sc->hatunlock[2] == 1 || sc->hatshown == 2;
        EXPECT_EQ(queued, defeat == 1) << "queued only the first time";
        EXPECT_EQ(b.room.play.run.playing("achievementget"), defeat == 1);
        EXPECT_EQ(b.safe(), nullptr);
        EXPECT_GE(b.room.count("bossexplode"), 3);
        ASSERT_NE(b.tank(), nullptr);
        EXPECT_NEAR(b.tank()->image_xscale, 0.95, 1e-9);
        // The position is saved now because the pilot will be gone when the goal appears, and the
        // goal is placed relative to it.
        const double px = pilot->x, py = pilot->y;
        b.room.frames(20);
        EXPECT_EQ(b.tank(), nullptr) << "shrunk away after 20 frames";
        EXPECT_EQ(b.room.count("goal"), 0);
        b.room.frames(69);
        EXPECT_NE(b.room.e().find(pilot_id), nullptr);
        EXPECT_EQ(b.room.count("goal"), 0);
        // The kill frame is followed by 20 + 69 = 89 frames without a goal. In the 90th the pilot
        // disappears and a single goal takes its place, 40 px to the left and 18 px up.
        b.room.frames(1);
        EXPECT_EQ(b.room.e().find(pilot_id), nullptr);
        const auto goals = zw::instances_named(b.room.e(), "goal");
        ASSERT_EQ(goals.size(), 1u);
        EXPECT_EQ(goals[0]->xstart, px - 40);
        EXPECT_EQ(goals[0]->ystart, py - 18);
        EXPECT_TRUE(b.room.play.run.playing("defeatboss"));
    }
}

}  // namespace
