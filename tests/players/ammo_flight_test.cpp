// The wasp's homing, stun and ends; the eyeball's bounces that make it stronger or end it; the
// chainsaw that cuts through everything and hits in every frame of overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ammo_fixture.hpp"
#include "game/globals.hpp"
#include "players/chainsawamo.hpp"
#include "players/eyeballamo.hpp"
#include "players/waspamo.hpp"
#include "view/guicontrol.hpp"

namespace {

using zw_test::AmmoRoom;

// Checks three projectiles by placing each one exactly where a test needs it, then driving it by
// its end step alone, by a direct call to its collision handler, or by whole frames. Any of these
// may destroy the instance, so the tests take its id first and ask the engine about that id
// afterwards. Enemies are judged by the damage and stun left on them. kFloor is the height the
// eyeballs start just above, heading down at 270.
constexpr double kFloor = 200;

TEST(Wasp, ItTurnsStraightToTheEnemyUnlessThatMeansCrossingZeroTheLongWay) {
    // The heading is first brought into 0 to 360, then the plain difference decides: up to and
    // including 180 the wasp turns, beyond that it keeps its heading. From 90 it turns to 270 but
    // not to 271; -10 becomes 350, which is 340 away from 10, so it stays.
    const struct {
        double heading, to, after;
    } kTurns[] = {{350, 10, 350}, {350, 200, 200}, {10, 350, 10}, {10, 180, 180},
                  {90, 271, 90},  {90, 270, 270},  {-10, 10, 350}, {370, 200, 10}};
    for (const auto& t : kTurns) {
        SCOPED_TRACE(t.heading);
        SCOPED_TRACE(t.to);
        EXPECT_DOUBLE_EQ(zw::waspamo::homed(t.heading, t.to), t.after);
    }
}

TEST(Wasp, InFlightItHomesOnTheNearestEnemyKeepingItsSpeed) {
    const struct {
        double enemy_dir;  // where the enemy lies from the wasp
        double after;
    } kCases[] = {{10, 350}, {200, 200}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.enemy_dir);
        AmmoRoom r;
        // The sine is subtracted because y grows downward while headings turn counterclockwise. In
        // the second case the nearer zombie lies at 200 and the farther one at 0, so ending on 200
        // proves which was chosen.
        r.enemy("zombi", 600 + 200 * std::cos(c.enemy_dir * M_PI / 180), 100 - 200 * std::sin(c.enemy_dir * M_PI / 180));
        r.enemy("zombi", 1300, 100);  // farther
        zw::waspamo* w = r.shot<zw::waspamo>(600, 100, 4, 350, 25);
        r.engine->perform(*w, rt::Ev::end_step);
        EXPECT_NEAR(w->direction(), c.after, 1e-6);
        EXPECT_NEAR(w->image_angle, c.after + 180, 1e-6);
        EXPECT_DOUBLE_EQ(w->image_xscale, 1);
        EXPECT_NEAR(w->speed(), 4, 1e-9);
    }
}

TEST(Wasp, AHitStunsFortyFiveFramesAndEndsItAsDoRangeAndSpeedBelowOne) {
    AmmoRoom r;
    zw::enemyparent* z = r.enemy("zombi", 300, 100);
    zw::waspamo* w = r.shot<zw::waspamo>(300, 100, 8, 0, 25);
    const int id = w->id();
    r.engine->perform(*w, rt::Ev::end_step);
    EXPECT_TRUE(r.gone(id));
    EXPECT_EQ(z->dam, 25);
    EXPECT_EQ(z->stunned, 1);
    EXPECT_EQ(z->alarm[zw::enemyparent::kStunAlarm], 45);
    // Too slow: still hits in the frame it goes.
    zw::enemyparent* z2 = r.enemy("zombi", 900, 100);
    zw::waspamo* slow = r.shot<zw::waspamo>(900, 100, 0.5, 0, 30);
    const int sid = slow->id();
    r.engine->perform(*slow, rt::Ev::end_step);
    EXPECT_TRUE(r.gone(sid));
    EXPECT_EQ(z2->dam, 30);
    // No enemy overlaps this one, so its low speed alone must end it; the one before could also
    // have ended by its hit.
    zw::waspamo* slow2 = r.shot<zw::waspamo>(600, 50, 0.5, 0, 30);
    const int s2 = slow2->id();
    r.engine->perform(*slow2, rt::Ev::end_step);
    EXPECT_TRUE(r.gone(s2));
    // Past its range.
    zw::waspamo* far = r.shot<zw::waspamo>(600, 50, 8, 0, 25, 5);
    // Moved 10 from where it was made with a range of 5, it is too far out although its speed of 8
    // would let it live.
    far->x += 10;
    const int fid = far->id();
    r.engine->perform(*far, rt::Ev::end_step);
    EXPECT_TRUE(r.gone(fid));
}

TEST(Eyeball, FastBouncesMakeItHalfAsStrongAgainUpToOneHundredAndItsSizeFollowsUpToTwoAndAHalf) {
    const struct {
        double start;
        double after[3];
    } kCases[] = {{25, {37.5, 56.25, 84.375}}, {50, {75, 100, 100}}, {12.5, {18.75, 28.125, 42.1875}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.start);
        AmmoRoom r;
        zw::glob().grav = 0;
        zw::eyeballamo* e = r.shot<zw::eyeballamo>(400, kFloor - 4, 8, 270, c.start);
        const int id = e->id();
        for (double want : c.after) {
            // The last bounce turned it upward, so speed and heading are set again to make each
            // bounce a fast one straight down.
            e->set_speed(8);
            e->set_direction(270);
            r.hush();
            e->on_collision(*r.engine->first<zw::block>());
            ASSERT_FALSE(r.gone(id));
            EXPECT_DOUBLE_EQ(e->dam, want);
            EXPECT_LT(e->vspeed(), 0) << "reversed along the blocked axis";
            EXPECT_TRUE(r.heard("eyeball"));
            r.engine->perform(*e, rt::Ev::end_step);
            // The size stops growing at 62.5 damage, while the damage itself climbs on to 100:
            // 56.25 gives 2.25, but 84.375 gives 2.5.
            EXPECT_DOUBLE_EQ(e->image_xscale, std::min(2.5, 0.04 * want));
        }
    }
}

TEST(Eyeball, ASlowBounceEndsItAnOrbitingOneNeitherBouncesNorEndsAndItLastsOneHundredTwentyFrames) {
    AmmoRoom r;
    zw::block* floor = r.engine->first<zw::block>();
    zw::eyeballamo* slow = r.shot<zw::eyeballamo>(400, kFloor - 4, 4.9, 270, 25);
    const int sid = slow->id();
    slow->on_collision(*floor);
    EXPECT_TRUE(r.gone(sid));
    zw::eyeballamo* orb = r.shot<zw::eyeballamo>(500, kFloor - 4, 3, 270, 25);
    // At speed 3 it is slower than the one that just ended at 4.9, so only the orbit can be what
    // keeps it alive.
    orb->orbit = 1;
    const double vs = orb->vspeed();
    orb->on_collision(*floor);
    ASSERT_FALSE(r.gone(orb->id()));
    EXPECT_EQ(orb->vspeed(), vs);
    EXPECT_EQ(orb->dam, 25);
    // Without gravity it meets nothing: the camera puts gravity back in every step, so it goes.
    for (zw::guicontrol* cam : r.engine->all<zw::guicontrol>()) r.engine->destroy(*cam);
    zw::glob().grav = 0;
    // Made with a range of 1 and standing still; the limit of 200 leaves room to notice if it
    // outlives 120 frames.
    const int lid = r.shot<zw::eyeballamo>(700, 60, 0, 0, 25, 1)->id();
    EXPECT_EQ(r.life(lid, 200), 120) << "its range is not used";
}

TEST(Eyeball, ItEndsOnItsFirstHitWithoutAStun) {
    AmmoRoom r;
    zw::enemyparent* z = r.enemy("zombi", 300, 100);
    zw::eyeballamo* e = r.shot<zw::eyeballamo>(300, 100, 8, 0, 40);
    const int id = e->id();
    r.engine->perform(*e, rt::Ev::end_step);
    EXPECT_TRUE(r.gone(id));
    EXPECT_EQ(z->dam, 40);
    EXPECT_EQ(z->stunned, 0);
}

TEST(Chainsaw, ItHitsAnOverlappedEnemyInEveryFrameAndStays) {
    AmmoRoom r;
    const int en = r.enemy("zombi", 300, 100)->id();
    zw::chainsawamo* c = r.shot<zw::chainsawamo>(300, 100, 0, 0, 50);
    const int id = c->id();
    int hits = 0;
    for (int n = 0; n < 10; ++n) {
        r.frame();
        // The damage must read exactly 50 after each frame: a missed hit or a sum carried over
        // from earlier frames would not count.
        if (r.enemy_by_id(en)->dam == 50) ++hits;
    }
    EXPECT_EQ(hits, 10);
    EXPECT_FALSE(r.gone(id));
    EXPECT_EQ(r.enemy_by_id(en)->stunned, 0);
}

TEST(Chainsaw, ItSpeedsUpGrowsAndSpinsThroughWallsWithoutGravityAndIsGoneAfterSixtyFrames) {
    AmmoRoom r;
    r.block(500, 80, 1, 4);  // a wall across its path
    zw::chainsawamo* c = r.shot<zw::chainsawamo>(480, 100, 2, 0, 80);
    EXPECT_DOUBLE_EQ(c->image_xscale, 0.08) << "its own damage at creation sets the size";
    c->dam = c->ordam = 80;
    const int id = c->id();
    r.frame();
    // Fetched again by id, since running frames can destroy the instance and leave the old pointer
    // dangling.
    c = r.engine->get<zw::chainsawamo>(id);
    EXPECT_NEAR(c->speed(), 2.1, 1e-9);
    EXPECT_NEAR(c->image_xscale, 0.18, 1e-9);
    EXPECT_EQ(c->image_angle, 30);
    r.frames(20);
    c = r.engine->get<zw::chainsawamo>(id);
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->x, 520) << "through the wall";
    EXPECT_EQ(c->y, 100);
    // The 1 and 20 frames already run plus these 39 make the sixty.
    EXPECT_EQ(r.life(id, 100), 39);
}

}  // namespace
