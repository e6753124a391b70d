// The enemy behaviour pass in the camera's step: which world groups run in which rooms and in what
// order, nothing before the level is live, the forest fire's burns, and the shared rules that the
// zones' kinds step with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/enemy_pass.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/enemyparent.hpp"
#include "game/globals.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/terrain/block.hpp"
#include "pass_room_fixture.hpp"
#include "runtime/core/mathx.hpp"

namespace {

using zw_test::PassRoom;
using Kills = std::vector<std::string>;

// All four kinds stand dead in every room, so the exact comparison covers both directions: a group
// that should run must kill its enemy, and a group that should not run must leave its own alone.
// In forest1 only the zombi is killed, while the turtle, cannon and flesh stay at -1 hp.
TEST(EnemyPass, EachRoomRunsItsWorldGroupsInTheirOrder) {
    struct Case {
        const char* room;
        Kills killed;  // one dead enemy of each group stands in the room, made in reverse order
    };
    const Case cases[] = {
        {"forest1", {"zombi"}},
        {"forest2", {"zombi"}},
        {"forestboss", {"zombi"}},
        {"box", {"zombi", "turtle", "cannon"}},
        {"test", {"zombi"}},
        {"howtozwomp", {"zombi"}},
        {"sewers1", {"turtle"}},
        {"hell2", {"cannon"}},
        {"city1", {"flesh"}},
        {"cityboss", {"flesh"}},
        {"finalboss", {"flesh"}},
        {"forest1shop", {}},
        {"boxshop", {}},
    };
    for (const Case& c : cases) {
        PassRoom r(c.room);
        // Making them in the reverse of the groups' order means the box's expected zombi, turtle,
        // cannon can only come from the pass, not from the order of making.
        for (const char* k : {"flesh", "cannon", "turtle", "zombi"}) r.enemy(k, 200, 100, -1);
        r.run();
        EXPECT_EQ(r.killed(), c.killed) << c.room;
    }
}

// The box runs three groups, so one room can show the order across groups, within a group and
// among instances of one kind.
TEST(EnemyPass, KindsRunInTheirGroupsOrderAndEachInstanceOnceInInstanceOrder) {
    PassRoom r("box");
    // Made out of order: the table's order decides, and within a kind the order of making.
    zw::enemyparent* late = r.enemy("machinegunwithlegs", 300, 100, -1);
    r.enemy("rudolph", 200, 100, -1);
    r.enemy("slime", 210, 100, -1);
    // Made after the first machinegunwithlegs but standing further left, so an order by position
    // would give a different result from the order of making.
    zw::enemyparent* early = r.enemy("machinegunwithlegs", 220, 100, -1);
    r.enemy("frog", 230, 100, -1);
    r.enemy("toaster", 240, 100, -1);
    r.run();
    EXPECT_EQ(r.killed(), (Kills{"slime", "toaster", "machinegunwithlegs", "machinegunwithlegs", "frog", "rudolph"}));
    // The size must hold before kills[2] and kills[3] are read below.
    ASSERT_EQ(r.kills.size(), 6u);
    // Each took its 3 px step first, as its death test stands after its behaviour.
    EXPECT_EQ(r.kills[2]["x"].get<double>(), 303) << "instance order";
    // 220 + 3 = 223, just as the first made went from 300 to 303. A death test that ran before the
    // behaviour would record 220 and 300.
    EXPECT_EQ(r.kills[3]["x"].get<double>(), 223);
    (void)late;
    (void)early;
    // Three more frames would add records if a dead enemy were ever handled again.
    r.run(3);
    EXPECT_EQ(r.kills.size(), 6u) << "each dies once";
}

// Each row is looked up by the kind's registered name and compared exactly, so a change to a
// listed kind's coins, scale or death test has to be made here as well.
TEST(EnemyPass, TheTableGivesEveryKindItsPayAndWhereItsDeathTestStands) {
    struct Row {
        const char* kind;
        zw::Death death;
        double coins, scale;
    };
    // Spot checks across the four groups: first and last tests, fractional scales, no test.
    const Row rows[] = {{"slime", zw::Death::last, 75, 0.7},      {"squidonfire", zw::Death::last, 200, 2.4},
                        {"tear", zw::Death::none, 0, 0},          {"frog", zw::Death::first, 185, 0.6},
                        {"astrogator", zw::Death::first, 0, 1},   {"squidrocket", zw::Death::last, 99, 2},
                        {"ship", zw::Death::first, 225, 1.45},    {"hectorbody", zw::Death::none, 0, 0},
                        {"husk", zw::Death::first, 10, 1.4},      {"walrider", zw::Death::last, 10, 1},
                        {"insect", zw::Death::none, 0, 0}};
    PassRoom r("box");
    for (const Row& row : rows) {
        const zw::PassKind* found = nullptr;
        // A null lookup is skipped before its name is read. The loop does not stop at a match, so
        // with two rows for one kind the later one would be compared.
        for (const zw::PassKind& k : zw::pass_kinds())
            if (const rt::Kind* kind = k.kind(r.e()); kind && kind->name == row.kind) found = &k;
        ASSERT_NE(found, nullptr) << row.kind;
        EXPECT_EQ(found->death, row.death) << row.kind;
        EXPECT_EQ(found->coins, row.coins) << row.kind;
        EXPECT_EQ(found->scale, row.scale) << row.kind;
    }
    // Adding or removing a row of the table changes this count, even when the kind is not among
    // the spot checks.
    EXPECT_EQ(zw::pass_kinds().size(), 35u);
}

// Shows the edge of the death test: an enemy at exactly 0 hp dies, and one at 0.5 lives on through
// two frames.
TEST(EnemyPass, AStandInDiesOfItsDeathTestAloneAndPaysItsCoins) {
    PassRoom r("forest1");
    r.cat(0, 600, 100);
    zw::enemyparent* z = r.enemy("zombi", 200, 100, 0);
    // The id is taken before the pass runs, because the pointer must not be used once the instance
    // is destroyed.
    const int id = z->id();
    r.run();
    EXPECT_FALSE(r.e().exists(id));
    ASSERT_EQ(r.kills.size(), 1u);
    EXPECT_EQ(r.kills[0]["coins"].get<long>(), 100);
    // A living one is left alone.
    zw::enemyparent* alive = r.enemy("zombi", 500, 100, 0.5);
    r.run(2);
    EXPECT_TRUE(r.e().exists(alive->id()));
}

// Sets up everything a live pass would change: a fire on the cat, one on an enemy, one above the
// room that would descend, and an enemy already at 0 hp. Three frames must leave all of it as it
// was, then a single live frame does the work.
TEST(EnemyPass, NothingHappensBeforeTheLevelGoesLive) {
    PassRoom r("forest1", false);
    zw::catbody* cat = r.cat(0, 200, 100);
    r.make("forestfire", 200, 100);
    r.make("forestfire", 400, 100);
    rt::Instance* high = r.make("forestfire", 600, -20);
    zw::enemyparent* dead = r.enemy("zombi", 300, 100, 0);
    zw::enemyparent* burning = r.enemy("slime", 400, 100, 10);
    r.run(3);
    EXPECT_TRUE(r.kills.empty());
    EXPECT_TRUE(r.e().exists(dead->id()));
    EXPECT_EQ(burning->hp, 10);
    EXPECT_EQ(high->y, -20) << "the fire does not move either";
    EXPECT_EQ(cat->hp, 2);
    // This alone makes the level live. The next frame burns the slime from its 10 hp and finds the
    // zombi at 0, and both deaths are recorded in that frame.
    r.gc->finished2 = 1;
    r.run();
    EXPECT_EQ(r.killed(), (Kills{"slime", "zombi"}));
}

// The first frame kills one zombi and the slime, making 2. The two zombis left go one a frame,
// making 3 and then 4, and the fourth frame finds nobody left to burn.
TEST(ForestFire, BurnsOneEnemyPerStripEachFrameAndTheyDieInTheSameFrame) {
    PassRoom r("forest1");
    r.cat(0, 900, 100);
    // Three in one strip die on three frames; a second strip burns its own one at once.
    r.make("forestfire", 200, 150);
    // 200 px away from the first, so the two strips share no enemy and each one's limit of one
    // burn a frame shows separately.
    r.make("forestfire", 400, 150);
    // Tough enough that the death explosions beside them do not kill them first.
    for (int i = 0; i < 3; ++i) r.enemy("zombi", 200, 150, 1000);
    r.enemy("slime", 400, 150, 1000);
    // Compared with the value after the deaths, so the test does not depend on what the streak was
    // when the room was set up.
    const double streak = zw::glob().murderstreak;
    std::vector<std::size_t> per_frame;
    for (int f = 0; f < 4; ++f) {
        r.run();
        // The running total is stored, not the deaths of this frame, so a frame without a death
        // repeats the number before it.
        per_frame.push_back(r.kills.size());
    }
    EXPECT_EQ(per_frame, (std::vector<std::size_t>{2, 3, 4, 4}));
    for (const auto& k : r.kills) {
        EXPECT_EQ(k["bio"].get<int>(), 0) << "no bio from a death in the fire";
        EXPECT_EQ(k["counted"].get<double>(), 0) << "nor a streak";
        EXPECT_GT(k["coins"].get<long>(), 0) << "but its coins";
    }
    EXPECT_EQ(zw::glob().murderstreak, streak);
    EXPECT_EQ(zw::glob().biozombi, 0);
}

// A cat with recov at 0 drops from 2 hp to -1 in one burn, while any recov left, even 1, keeps it
// at 2. Both players' cats are tried on both sides of that edge.
TEST(ForestFire, BurnsACatOnlyOnceItHasStoppedRecovering) {
    struct Case {
        int player;
        double recov;
        double hp;
    };
    for (const Case c : {Case{0, 0, -1}, Case{0, 12, 2}, Case{1, 0, -1}, Case{1, 1, 2}}) {
        PassRoom r("forest1");
        zw::glob().players = 2;
        r.make("forestfire", 200, 150);
        zw::catbody* cat = r.cat(c.player, 200, 150);
        cat->recov = c.recov;
        zw::EnemyPass pass{r.e(), true, true, false};
        // The fire's step is called directly, so exactly one burn is measured and recov is still
        // the value set above, with no frame in between to count it down.
        zw::forestfire::pass_step(pass, *r.e().first<zw::forestfire>());
        EXPECT_EQ(cat->hp, c.hp) << c.player << " at recov " << c.recov;
    }
}

// One fire starts above the room and one inside it, which separates the descent from the flicker
// and the scale that both of them have.
TEST(ForestFire, FlickersDescendsIntoTheRoomAndKeepsItsRecordedScale) {
    PassRoom r("forest1");
    // make hands back a plain instance; the cast holds because the kind named is the one cast to,
    // and it gives access to the recorded ys.
    auto* top = static_cast<zw::forestfire*>(r.make("forestfire", 200, -3));
    auto* floor = static_cast<zw::forestfire*>(r.make("forestfire", 300, 184));
    top->image_yscale = -1;  // laid burning down; it records that one frame later
    floor->image_yscale = 0.5;
    // One frame is needed before the scale is changed again, since the fire records its laid scale
    // in that frame. Changed earlier, the new scale would be the one recorded.
    r.run(1);
    EXPECT_EQ(top->ys, -1);
    top->image_yscale = 1;  // turned by something else since its creator laid it
    // Five frames in all: the first three take y from -3 to 0 and the last two show that it stops
    // there. The recorded -1 is also written back over the 1 set above.
    r.run(4);
    EXPECT_EQ(top->y, 0) << "down 1 px a frame while above the room, then still";
    EXPECT_EQ(top->image_yscale, -1);
    EXPECT_EQ(floor->image_yscale, 0.5) << "a fire keeps the scale it was laid with";
    EXPECT_EQ(floor->y, 184);
    // The alpha changes from frame to frame, so only its range is checked: 0.7 may occur, 0.9 may
    // not.
    for (int f = 0; f < 20; ++f) {
        r.run();
        EXPECT_GE(floor->image_alpha, 0.7);
        EXPECT_LT(floor->image_alpha, 0.9);
    }
}

// ---------------------------------------------------------------- shared rules

TEST(EnemyRules, TheOrbitHeadingTurnsInwardByDistanceAndKeepsItsCourseOnThePoint) {
    // dx and dy place the point relative to the mover, current is the mover's heading before the
    // call, and extra is added to the divisor of the inward turn.
    struct Case {
        double dx, dy, extra, current, heading;
    };
    // The inward turn is 360 / (distance squared * 3.1415 + extra). At 20 px that is 360 / 1256.6,
    // about 0.2865 degrees, so a point to the right gives a heading of about 89.71. At 1 px it is
    // about 114.6, which gives -24.6.
    const double in20 = 360 / (400 * 3.1415);  // just under 0.3 degrees
    const Case cases[] = {
        {20, 0, 0, 45, 0 + 90 - in20},          // point to the right: run upward (clockwise on screen)
        {0, 20, 0, 45, 270 + 90 - in20},        // point below
        {20, 0, 1, 45, 90 - 360 / (400 * 3.1415 + 1)},  // the shrimp's divisor
        {1, 0, 0, 45, 90 - 360 / 3.1415},       // within about 1 px the turn passes 90 degrees
        {0, 0, 0, 45, 45},                      // on the point: the mover keeps its heading
        {0, 0, 1, 45, 90 - 360},                // the shrimp's divisor never reaches 0
    };
    for (const Case& c : cases) {
        // The headings are compared as they come, without wrapping into 0 to 360: a point below
        // gives about 359.71, and the mover on the point with extra 1 gives -270.
        const double h = zw::orbit_heading(100, 100, 100 + c.dx, 100 + c.dy, c.current, c.extra);
        EXPECT_NEAR(h, c.heading, 1e-9) << c.dx << "," << c.dy << " extra " << c.extra;
        // With no distance and no extra the divisor would be 0, so that case must return the
        // current heading instead of dividing.
        EXPECT_TRUE(std::isfinite(h));
    }
    EXPECT_LT(in20, 0.3);
}

// The rule takes less than 0.45 off the speed and then sets the gravity from the speed that is
// left, so the expected gravity is a range. From 5 the speed ends between 4.55 and 5, which puts
// the gravity between 0.1 and 0.145.
TEST(EnemyRules, ASlowShotSinksHarderTheSlowerItFlies) {
    PassRoom r("forest1");
    zw::glob().grav = 0.6;
    zw::glob().gravdir = 250;
    struct Case {
        double speed;
        // A shot at 6.3 may end on either side of the limit of 6: above it the gravity stays 0,
        // and at the lowest, 5.85, it becomes 0.6 - 0.585 = 0.015. The range covers both outcomes.
        double gravity_lo, gravity_hi;  // after one frame of the rule
    };
    // Fast: slowed, gravity untouched (0 from creation). At 6 (10 x grav) or slower: grav - speed/10.
    for (const Case c : {Case{9, 0, 0}, Case{6.3, 0, 0.6 - 5.85 / 10}, Case{5, 0.6 - 0.5, 0.6 - 4.55 / 10},
                         Case{0.3, 0.6 - 0.03, 0.6 - 0.03}, Case{0, 0.6, 0.6}}) {
        rt::Instance* shot = r.make("tear", 100, 100);
        shot->set_speed(c.speed);
        // Differs from the 250 set as gravdir, so the check below proves that the rule wrote the
        // direction.
        shot->gravity_direction = 270;
        zw::slowing_shot(*shot);
        EXPECT_GE(shot->gravity, c.gravity_lo - 1e-9) << c.speed;
        EXPECT_LE(shot->gravity, c.gravity_hi + 1e-9) << c.speed;
        EXPECT_EQ(shot->gravity_direction, 250);
        if (c.speed >= 0.45) {
            EXPECT_LT(shot->speed(), c.speed);
            EXPECT_GT(shot->speed(), c.speed - 0.45);
        } else {
            EXPECT_EQ(shot->speed(), c.speed) << "below 0.45 it keeps its speed";
        }
    }
    rt::Instance* burger = r.make("tear", 100, 100);
    burger->gravity_direction = 90;
    // The second argument turns off only the taking of gravdir; without it this shot's 90 would
    // become 250.
    zw::slowing_shot(*burger, false);
    EXPECT_EQ(burger->gravity_direction, 90) << "a shot that keeps its creation's direction";
}

// The enemy stands at x 200, so cats at 150 and 250 are equally far. The Tie value names the cat
// that wins then, and it must make no difference when one cat is nearer or alone.
TEST(EnemyRules, TheNearerCatWithEachKindsTieRuleAndPlayerTwoAlone) {
    struct Case {
        double x1, x2;  // -1: that body is absent
        zw::Tie tie;
        int chosen;  // 0, 1, or -1 for none
    };
    const Case cases[] = {
        {150, 300, zw::Tie::roadkillcat, 0}, {150, 300, zw::Tie::voltpug, 0}, {300, 150, zw::Tie::voltpug, 1},
        {150, 250, zw::Tie::roadkillcat, 1},  // both 50 px away
        {150, 250, zw::Tie::voltpug, 0},     {-1, 900, zw::Tie::voltpug, 1},  {-1, 900, zw::Tie::roadkillcat, 1},
        {900, -1, zw::Tie::roadkillcat, 0},  {-1, -1, zw::Tie::roadkillcat, -1},
    };
    for (const Case& c : cases) {
        PassRoom r("forest1");
        zw::glob().players = 2;
        zw::enemyparent* en = r.enemy("zombi", 200, 100);
        rt::Instance* b1 = c.x1 < 0 ? nullptr : r.cat(0, c.x1, 100);
        rt::Instance* b2 = c.x2 < 0 ? nullptr : r.cat(1, c.x2, 100);
        // Stays null when no cat is expected, so the same comparison also covers the room without
        // cats.
        const rt::Instance* want = c.chosen == 0 ? b1 : c.chosen == 1 ? b2 : nullptr;
        EXPECT_EQ(zw::nearer_cat(*en, c.tie), want) << c.x1 << " " << c.x2;
        // enemy_get_player has to agree with the form in which the roadkillcat wins a tie, so it
        // is checked on just those rows.
        if (c.tie == zw::Tie::roadkillcat) {
            EXPECT_EQ(zw::enemy_get_player(*en), want) << c.x1 << " " << c.x2;
        }
    }
}

// The four cases are free fall with and without taking gravdir, standing on the block, and
// floating in the pool. In the pool the gravity is 0.6 * 1.3 = 0.78 and each speed is held within
// 4 either way, so 7 becomes 4 and -9 becomes -4.
TEST(EnemyRules, AWalkerFallsFloatsInLiquidStandsOnGroundAndFreezesWhenStunned) {
    PassRoom r("forest1");
    zw::glob().grav = 0.6;
    zw::glob().gravdir = 180;
    zw::place_block(r.e(), 96, 112);
    rt::Instance* pool = r.make("sewage", 400, 80);
    pool->image_xscale = 4;
    pool->image_yscale = 4;
    // The scale was written directly, so the collision space has to be told before tests can meet
    // the stretched pool.
    r.e().space().refresh(*pool);
    struct Case {
        double x, y;
        bool take_gravdir;
        double gravity, speed_cap;  // speed_cap 0: speeds untouched
    };
    zw::enemyparent* probe = r.enemy("zombi", 0, 0);
    // Measured from a real zombi, so the standing case keeps its lowest row one pixel above the
    // block's y of 112 even if the sprite changes.
    const double half = r.e().bbox(*probe).bottom - probe->y;  // origin to the mask's lowest row
    for (const Case c : {Case{300, 50, true, 0.6, 0}, Case{300, 50, false, 0.6, 0},
                         Case{104, 112 - half - 1, true, 0, 0}, Case{410, 90, true, 0.6 * 1.3, 4}}) {
        zw::enemyparent* en = r.enemy("zombi", c.x, c.y);
        // A starting direction other than gravdir's 180 shows whether the rule took the direction
        // or left it.
        en->gravity_direction = 270;
        en->set_hspeed(7);
        en->set_vspeed(-9);
        zw::fall_rule(*en, c.take_gravdir);
        EXPECT_NEAR(en->gravity, c.gravity, 1e-9) << c.x << "," << c.y;
        EXPECT_EQ(en->gravity_direction, c.take_gravdir ? 180 : 270);
        EXPECT_EQ(en->hspeed(), c.speed_cap ? 4 : 7);
        EXPECT_EQ(en->vspeed(), c.speed_cap ? -4 : -9);
    }
    zw::enemyparent* stunned = r.enemy("zombi", 300, 50);
    stunned->gravity = 0.6;
    stunned->set_speed(3);
    stunned->image_speed = 1;
    // Only gravity is switched off here, so speed and image_speed still go to 0. The plain call
    // further down then clears the gravity too.
    zw::stun_freeze(*stunned, {.gravity = false});
    EXPECT_EQ(stunned->gravity, 0.6) << "a kind may keep one of the three";
    EXPECT_EQ(stunned->speed(), 0);
    EXPECT_EQ(stunned->image_speed, 0);
    zw::stun_freeze(*stunned);
    EXPECT_EQ(stunned->gravity, 0);
}

// Each way of hitting is tried with both cats on the same spot: Hits::first must stop after player
// 1, and Hits::each must reach both.
TEST(EnemyRules, ShotsAndAttachmentsHurtPlayerOneFirstOrEachCat) {
    struct Case {
        zw::Hits who;
        bool hurt1, hurt2;
    };
    for (const Case c : {Case{zw::Hits::first, true, false}, Case{zw::Hits::each, true, true}}) {
        // Both cats under the path of a shot, and both under one point.
        for (int test = 0; test < 3; ++test) {
            // A fresh room for every try, because the recov left by one hit would be mistaken for
            // a hit by the next.
            PassRoom r("forest1");
            zw::glob().players = 2;
            zw::catbody* one = r.cat(0, 200, 100);
            zw::catbody* two = r.cat(1, 200, 100);
            rt::Instance* shot = r.make("tear", 200, 100);
            if (test == 0) zw::hurt_at_point(*shot, 200, 98, c.who);
            if (test == 1) zw::hurt_on_line(*shot, 150, 98, 250, 98, c.who);
            if (test == 2) zw::hurt_on_overlap(*shot, c.who);
            // recov starts at 0 and is raised by a hit, so it tells which cat was hurt.
            EXPECT_EQ(one->recov > 0, c.hurt1) << test;
            EXPECT_EQ(two->recov > 0, c.hurt2) << test;
            EXPECT_TRUE(shot->alive()) << "not used up by the hit";
        }
    }
    // The swept hit: player 2 alone on the path; a path that misses hurts nobody.
    PassRoom r("forest1");
    zw::glob().players = 2;
    zw::catbody* one = r.cat(0, 200, 40);
    zw::catbody* two = r.cat(1, 200, 100);
    rt::Instance* shot = r.make("tear", 230, 98);
    // The sweep runs from the previous to the present position, here from x 170 to 230 at y 98. It
    // crosses the second cat at x 200, though the shot itself already stands past it, and misses
    // the first cat at y 40.
    shot->xprevious = 170;
    shot->yprevious = 98;
    EXPECT_EQ(zw::swept_hit(*shot), 1);
    EXPECT_EQ(one->recov, 0);
    EXPECT_GT(two->recov, 0);
    // Both ends move to y 300, so the whole path lies far below both cats.
    shot->yprevious = shot->y = 300;
    EXPECT_EQ(zw::swept_hit(*shot), 0);
}

}  // namespace
