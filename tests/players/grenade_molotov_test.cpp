// The grenade and its blast, the molotov bottle and the fire patch: bursting, bouncing, fuses,
// damage that follows the bottle, settling, burning, smoke and the shrink that ends a patch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ammo_fixture.hpp"
#include "game/globals.hpp"
#include "players/grenadeamo.hpp"
#include "players/grenadeexplosion.hpp"
#include "players/molotovamo.hpp"
#include "players/molotovfire.hpp"
#include "run/cosmetic.hpp"

namespace {

using zw_test::AmmoRoom;

// The floor's top is at y 200.
constexpr double kFloor = 200;

// A patch deals a fifth of its bottle's damage: 25 gives 5 and 12.5 gives 2.5. The bottle also
// hands on its owner and its range of 300.
TEST(Molotov, TheBottleBurstsOnTerrainIntoOnePatchWhoseDamageFollowsTheBottles) {
    const struct {
        double bottle, patch;
    } kCases[] = {{25, 5}, {50, 10}, {12.5, 2.5}, {100, 20}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bottle);
        AmmoRoom r;
        // The bottle starts 10 px above the floor and moves 12 px straight down, so its first move
        // already takes it into the terrain; the check below leaves one more frame.
        zw::molotovamo* b = r.shot<zw::molotovamo>(400, 190, 12, 270, c.bottle, 300, 1);
        const int id = b->id();
        r.hush();
        int frames = 0;
        while (!r.gone(id) && frames < 10) {
            r.frame();
            ++frames;
        }
        ASSERT_TRUE(r.gone(id));
        EXPECT_LE(frames, 2);
        const auto patches = r.engine->all<zw::molotovfire>();
        ASSERT_EQ(patches.size(), 1u);
        EXPECT_EQ(patches[0]->dam, c.patch);
        EXPECT_EQ(patches[0]->plyr, "roadkillcatarm") << "the bottle's owner";
        EXPECT_EQ(patches[0]->rng, 300);
        EXPECT_TRUE(r.heard("molotovshatter"));
        EXPECT_TRUE(r.heard("fireignite"));
    }
}

// The inner bottle starts at y 208, 8 px below the floor's top. Both bottles run the same single
// frame, so the one patch found afterwards must come from the inner one.
TEST(Molotov, ABottleMadeInsideTerrainBurstsInItsFirstFrameAndOneInTheAirFliesOn) {
    AmmoRoom r;
    const int inside = r.shot<zw::molotovamo>(400, 208, 10, 0, 25)->id();
    const int air = r.shot<zw::molotovamo>(400, 100, 10, 0, 25)->id();
    r.frame();
    EXPECT_TRUE(r.gone(inside));
    EXPECT_FALSE(r.gone(air));
    EXPECT_EQ(r.engine->all<zw::molotovfire>().size(), 1u);
    auto* b = r.engine->get<zw::molotovamo>(air);
    EXPECT_EQ(b->image_angle, 25) << "it spins 25 degrees a frame";
    EXPECT_EQ(b->image_xscale, 1);
}

// The first patch is checked before any frame runs, so the default owner, damage and range, and
// the drop from y 190 to 200, are all in place once it has been created.
TEST(Molotov, APatchMadeWithNothingSetCountsAsPlayerOnesAndSettlesOnTheFloor) {
    AmmoRoom r;
    auto* f = r.engine->create<zw::molotovfire>(400, kFloor - 10);
    EXPECT_EQ(f->dam, 5);
    EXPECT_EQ(f->plyr, zw::cat_kinds(0).arm()->name);
    EXPECT_EQ(zw::plyr_player(f->plyr, true), 0) << "player 1's items count for its hits";
    EXPECT_EQ(f->rng, 64);
    EXPECT_EQ(f->shrink, 0);
    EXPECT_EQ(f->y, kFloor) << "moved down until it touches";
    // In the air it falls, then rests: 1 px down the screen, whichever way gravity pulls.
    for (double gravdir : {270.0, 90.0}) {
        SCOPED_TRACE(gravdir);
        zw::glob().gravdir = gravdir;
        auto* high = r.engine->create<zw::molotovfire>(600, 100);
        const int id = high->id();
        r.frames(40);
        high = r.engine->get<zw::molotovfire>(id);
        ASSERT_NE(high, nullptr);
        EXPECT_NEAR(high->y, kFloor, 1);
        EXPECT_EQ(high->vspeed(), 0);
        EXPECT_EQ(high->gravity, 0);
        // Removed so that the patch for the other gravity direction starts at the same spot with
        // nothing left there.
        high->destroy();
    }
}

TEST(Molotov, APatchBurnsNinetyFramesThenShrinksForExactlyTheLengthItsSizeGives) {
    const struct {
        int holders;
        int shrink_frames;
    } kCases[] = {{0, 20}, {1, 25}, {2, 32}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.holders);
        AmmoRoom r;
        zw::glob().p[0].binoculars = c.holders >= 1 ? 1 : 0;
        zw::glob().p[1].binoculars = c.holders >= 2 ? 1 : 0;
        auto* f = r.engine->create<zw::molotovfire>(400, kFloor);
        EXPECT_DOUBLE_EQ(f->image_xscale, std::pow(1.25, c.holders));
        const int id = f->id();
        int burning = 0, shrinking = 0;
        // Frames are sorted by the state they leave behind. The 90th frame ends with shrink set
        // and so counts as shrinking, which is why 89 burning frames are expected; the frame that
        // removes the patch has no state left to read and is counted separately.
        for (int n = 0; n < 200 && !r.gone(id); ++n) {
            r.frame();
            if (r.gone(id)) {
                ++shrinking;  // its last step took it to 0
                break;
            }
            (r.engine->get<zw::molotovfire>(id)->shrink == 1 ? shrinking : burning)++;
        }
        EXPECT_EQ(burning, 89) << "the burn alarm starts the shrink in its 90th frame";
        EXPECT_EQ(shrinking, c.shrink_frames);
    }
}

TEST(Molotov, APatchHitsAnEnemyInEveryFrameOfOverlapAndStays) {
    AmmoRoom r;
    const int en = r.enemy("zombi", 400, kFloor - 12)->id();
    auto* f = r.engine->create<zw::molotovfire>(400, kFloor);
    // Differs from the default 5, which shows that the patch hits with the value it holds now. The
    // enemy's dam reads 7 after each frame rather than 14 or 21, so it holds one frame's hit and
    // not a running total.
    f->dam = 7;
    const int id = f->id();
    int hits = 0;
    for (int n = 0; n < 10; ++n) {
        r.frame();
        if (r.enemy_by_id(en)->dam == 7) ++hits;
    }
    EXPECT_EQ(hits, 10);
    EXPECT_FALSE(r.gone(id));
    EXPECT_EQ(r.enemy_by_id(en)->stunned, 0) << "no stun";
}

// How many puffs come varies from frame to frame, so the test bounds the most made in one frame
// and asks only that some appear within 30 frames. Just below the limit, at 29, there must be
// none.
TEST(Molotov, APatchSmokesOnlyAtThirtyFramesASecondOrMore) {
    for (double fps : {30.0, 29.0}) {
        SCOPED_TRACE(fps);
        AmmoRoom r;
        r.engine->fps_real = fps;
        r.engine->create<zw::molotovfire>(400, kFloor);
        int most = 0, total = 0;
        for (int n = 0; n < 30; ++n) {
            const int before = static_cast<int>(r.engine->all<zw::smokeparticle>().size());
            r.frame();
            const auto puffs = r.engine->all<zw::smokeparticle>();
            const int made = static_cast<int>(puffs.size()) - before;
            most = std::max(most, made);
            // Old puffs can vanish in the same frame, which may make the difference negative;
            // without the clamp that would cancel puffs counted earlier.
            total += std::max(made, 0);
            for (const zw::smokeparticle* s : puffs) {
                // A puff that is still at its starting point was made in this frame. Older ones
                // have drifted, so the spawn box of 8 px to either side and 18 to 24 px above the
                // floor no longer applies to them.
                if (s->xstart != s->x || s->ystart != s->y) continue;  // only this frame's
                EXPECT_GE(s->x, 392);
                EXPECT_LE(s->x, 408);
                EXPECT_GE(s->y, kFloor - 24);
                EXPECT_LE(s->y, kFloor - 18);
            }
        }
        if (fps >= 30) {
            EXPECT_LE(most, 3);
            EXPECT_GT(total, 0);
        } else {
            EXPECT_EQ(total, 0);
        }
    }
}

TEST(Grenade, ItBouncesOffTheFloorAndExplodesWhereItIsWhenItsFuseEnds) {
    AmmoRoom r;
    zw::grenadeamo* g = r.shot<zw::grenadeamo>(400, kFloor - 8, 4, 270, 10);
    const int id = g->id();
    bool rose = false;
    int frames = 0;
    double x = 0, y = 0;
    while (!r.gone(id) && frames < 30) {
        g = r.engine->get<zw::grenadeamo>(id);
        // Saved before the frame, because once the grenade has gone off it can no longer be asked
        // for its position. The 8 px tolerance further down covers its last move.
        x = g->x;
        y = g->y;
        r.frame();
        ++frames;
        // Negative vspeed is upward. The flag is kept once set, since gravity can turn the grenade
        // down again before the fuse ends.
        if (auto* now = r.engine->get<zw::grenadeamo>(id)) rose |= now->vspeed() < 0;
    }
    EXPECT_TRUE(rose) << "a plain bounce sends it back up";
    EXPECT_EQ(frames, 15);
    const auto booms = r.engine->all<zw::grenadeexplosion>();
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_NEAR(booms[0]->x, x, 8);
    EXPECT_NEAR(booms[0]->y, y, 8);
}

// Performing the step event alone applies the slowing once, without a move: 4 becomes about 3.64.
// The orbiting grenade falls at a nonzero speed, so a bounce would show as a change in vspeed.
TEST(Grenade, BeyondItsRangeItSlowsByAFactorOfOnePointOneAndAnOrbitingOneDoesNotBounce) {
    AmmoRoom r;
    zw::grenadeamo* g = r.shot<zw::grenadeamo>(400, 100, 4, 0, 10, 2);
    g->x = 410;  // already past its 2 px
    r.engine->perform(*g, rt::Ev::step);
    EXPECT_DOUBLE_EQ(g->speed(), 4 / 1.1);
    EXPECT_EQ(g->image_angle, 25);
    zw::grenadeamo* o = r.shot<zw::grenadeamo>(400, kFloor - 2, 4, 270, 10);
    o->orbit = 1;
    const double vs = o->vspeed();
    o->on_collision(*r.engine->first<zw::block>());
    EXPECT_EQ(o->vspeed(), vs);
}

// Five frames are well short of the 15-frame fuse, so it is leaving the view that removes the
// grenade, not its timer.
TEST(Grenade, OneThatLeavesTheViewIsGoneWithoutABlast) {
    AmmoRoom r;
    const int id = r.shot<zw::grenadeamo>(1430, 100, 30, 0, 10)->id();
    r.frames(5);
    EXPECT_TRUE(r.gone(id));
    EXPECT_TRUE(r.engine->all<zw::grenadeexplosion>().empty());
}

// Frames 1 to 12 age the grenade with the enemy far away, 13 and 14 overlap it without harm, and
// the blast of frame 15 takes hp from 55 to 45, then frame 16 to 35. Both damage values must give
// the same numbers.
TEST(Grenade, ItsBlastTakesTenHpAFrameWhateverTheGrenadesDamage) {
    for (double dam : {10.0, 100.0}) {
        SCOPED_TRACE(dam);
        AmmoRoom r;
        zw::enemyparent* z = r.enemy("zombi", 900, 60);
        const int en = z->id();
        zw::grenadeamo* g = r.shot<zw::grenadeamo>(400, 100, 0, 0, dam);
        const int id = g->id();
        r.frames(12);
        g = r.engine->get<zw::grenadeamo>(id);
        ASSERT_NE(g, nullptr);
        // The enemy steps in where the grenade is about to go off.
        z->x = g->x + g->hspeed();
        z->y = g->y + g->vspeed();
        // The position was written by hand, so the collision space has to be brought up to date
        // before the next frames look for overlaps.
        r.engine->space().refresh(*z);
        r.frames(2);
        EXPECT_EQ(r.enemy_by_id(en)->hp, 55) << "the grenade itself never hits";
        r.frame();
        ASSERT_EQ(r.engine->all<zw::grenadeexplosion>().size(), 1u);
        EXPECT_EQ(r.enemy_by_id(en)->hp, 45) << "from the frame it goes off";
        r.frame();
        EXPECT_EQ(r.enemy_by_id(en)->hp, 35);
    }
}

}  // namespace
