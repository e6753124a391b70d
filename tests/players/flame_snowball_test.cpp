// The flame's widening zig-zag and the late, conditional wall test; the snowball's shatter into
// eight fragments on an enemy and on terrain, and the fragments' own small hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "ammo_fixture.hpp"
#include "game/globals.hpp"
#include "players/flameamo.hpp"
#include "players/snowballamo.hpp"
#include "runtime/core/mathx.hpp"

namespace {

using zw_test::AmmoRoom;

// Runs the zig-zag on its own, with no room or flame, for 90 steps, and compares the turning
// points found in its offsets with the table.
TEST(Flame, ItsSidewaysOffsetTurnsAtTheSawWavesGrowingPoints) {
    const struct {
        int frame;
        double offset;
    } kTurns[] = {{1, 3}, {4, -6}, {10, 9}, {16, -9}, {26, 18}, {39, -21}, {60, 39}, {86, -39}};
    zw::flameamo::ZigZag z;
    // The seeded 0 stands for frame 0, so the index into offsets equals the frame number, and the
    // turn at frame 1 has a value before it to compare with.
    std::vector<double> offsets{0};
    for (int f = 1; f <= 90; ++f) {
        z.advance();
        offsets.push_back(z.offset);
    }
    // The turning points are where the offset stops growing (or shrinking) and goes back.
    std::vector<std::pair<int, double>> found;
    // Stops at 89 because the body reads offsets[f + 1], and the last entry is offsets[90].
    for (int f = 1; f < 90; ++f) {
        const double before = offsets[f] - offsets[f - 1], after = offsets[f + 1] - offsets[f];
        // A held value counts as one turn. Frame 4 reaches -6 and frame 5 is still -6, so frame 4
        // is recorded with a change of 0 after it, while frame 5 is passed over because the change
        // before it is 0.
        if (before != 0 && (after == 0 || (after > 0) != (before > 0))) found.emplace_back(f, offsets[f]);
    }
    ASSERT_EQ(found.size(), std::size(kTurns));
    for (std::size_t n = 0; n < found.size(); ++n) {
        SCOPED_TRACE(kTurns[n].frame);
        EXPECT_EQ(found[n].first, kTurns[n].frame);
        EXPECT_EQ(found[n].second, kTurns[n].offset);
    }
    EXPECT_EQ(offsets[5], -6) << "a turn at the negative side holds it one frame";
}

// The flame is fired at speed 0, so its whole displacement is the sideways offset. Y grows
// downward, so for heading 0 the sideways direction, 90, is (0, -1): an offset of 3 after the
// first frame puts the flame at y 97.
TEST(Flame, InFlightItMovesSidewaysAcrossItsHeadingAndSpins) {
    const struct {
        double heading;
        double side_x, side_y;  // one px toward heading + 90
    } kCases[] = {{0, 0, -1}, {90, -1, 0}, {180, 0, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.heading);
        AmmoRoom r;
        zw::flameamo* f = r.shot<zw::flameamo>(400, 100, 0, c.heading, 25);
        const int id = f->id();
        // A second zig-zag advances in step with the flame and supplies the expected offset. It is
        // compared with the distance from the starting point, so the offset is a position across
        // the path and does not add up from frame to frame.
        zw::flameamo::ZigZag want;
        for (int n = 1; n <= 12; ++n) {
            r.frame();
            want.advance();
            f = r.engine->get<zw::flameamo>(id);
            ASSERT_NE(f, nullptr);
            EXPECT_NEAR(f->x - 400, want.offset * c.side_x, 1e-9) << n;
            EXPECT_NEAR(f->y - 100, want.offset * c.side_y, 1e-9) << n;
            EXPECT_NEAR(f->image_angle, 15.0 * n, 1e-9);
            EXPECT_EQ(f->gravity, 0);
        }
    }
}

// The flame stands still in the air and is handed a block directly, so age, the presence of an
// enemy and orbiting decide the outcome, not where the wall is. The enemy at x 1300 only has to
// exist; it is too far off to be hit.
TEST(Flame, TerrainPutsItOutOnlyOnceItIsFifteenFramesOldAndWhileAnEnemyExists) {
    const struct {
        const char* name;
        int age;
        bool enemy;
        bool orbiting;
        bool out;
    } kCases[] = {{"fourteen frames old", 14, true, false, false},
                  {"fifteen frames old", 15, true, false, true},
                  {"with no enemy in the room", 40, false, false, false},
                  {"orbiting", 40, true, true, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        AmmoRoom r;
        if (c.enemy) r.enemy("zombi", 1300, 60);
        zw::flameamo* f = r.shot<zw::flameamo>(400, 100, 0, 0, 25);
        const int id = f->id();
        r.frames(c.age);
        f = r.engine->get<zw::flameamo>(id);
        ASSERT_NE(f, nullptr);
        // Set after the ageing frames, so that orbiting affects the wall test alone and not the
        // flight before it.
        f->orbit = c.orbiting ? 1 : -1;
        f->on_collision(*r.engine->first<zw::block>());
        EXPECT_EQ(r.gone(id), c.out);
    }
}

// The hit is made by performing the end step by hand, with the flame already on the enemy. The
// range and the lifetime are then measured on two further flames.
TEST(Flame, ItBurnsTheFirstEnemyWithoutAStunAndEndsAtItsRangeAndAfterOneHundredTwentyFrames) {
    AmmoRoom r;
    zw::enemyparent* z = r.enemy("zombi", 300, 100);
    zw::flameamo* f = r.shot<zw::flameamo>(300, 100, 2, 0, 31.25);
    const int id = f->id();
    r.engine->perform(*f, rt::Ev::end_step);
    EXPECT_TRUE(r.gone(id));
    EXPECT_EQ(z->dam, 31.25);
    EXPECT_EQ(z->stunned, 0);
    const int far = r.shot<zw::flameamo>(600, 60, 3, 0, 25, 10)->id();
    EXPECT_LE(r.life(far, 20), 5) << "beyond 10 px";
    // Speed 0 and a range of 1000 keep the range from ending this one, so the lifetime is the
    // limit measured.
    const int idle = r.shot<zw::flameamo>(600, 60, 0, 0, 25, 1000)->id();
    EXPECT_EQ(r.life(idle, 200), zw::flameamo::kLifeFrames);
}

// An enemy hit goes through the end step and a terrain hit through the collision handler. No full
// frame runs in between, so the fragments can still be checked at x 300, where they were made.
TEST(Snowball, ItShattersIntoEightFragmentsOnAnEnemySoundingTwiceAndOnTerrainOnce) {
    const struct {
        const char* name;
        bool enemy;  // else a block
        bool orbiting;
        int sounds;
        double enemy_dam;
    } kCases[] = {{"on an enemy", true, false, 2, 40},
                  {"on a block", false, false, 1, 0},
                  {"on a block while orbiting", false, true, 1, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        AmmoRoom r;
        zw::enemyparent* z = r.enemy("zombi", c.enemy ? 300 : 900, 60);
        zw::snowballamo* s = r.shot<zw::snowballamo>(300, 60, 8, 30, 40, 200);
        s->orbit = c.orbiting ? 1 : -1;
        const int id = s->id();
        r.hush();
        if (c.enemy) r.engine->perform(*s, rt::Ev::end_step);
        else s->on_collision(*r.engine->first<zw::block>());
        EXPECT_TRUE(r.gone(id));
        EXPECT_EQ(r.mixer.playing_count(), c.sounds);
        EXPECT_TRUE(r.heard("snowballhit"));
        EXPECT_EQ(z->dam, c.enemy_dam);
        const std::vector<zw::minisnowballamo*> parts = r.engine->all<zw::minisnowballamo>();
        ASSERT_EQ(parts.size(), 8u);
        std::set<double> headings;
        for (const zw::minisnowballamo* m : parts) {
            // Rounded because the set compares doubles exactly. Eight fragments filling eight
            // different headings leaves no duplicates, and since the snowball flew at 30 degrees,
            // the fan starts at 0 whatever its heading was.
            headings.insert(std::round(m->direction()));
            EXPECT_NEAR(m->speed(), 1.25 * 8, 1e-9);
            EXPECT_EQ(m->dam, 5) << "its own damage";
            EXPECT_EQ(m->plyr, "voltpugarm");
            EXPECT_EQ(m->rng, 200);
            EXPECT_EQ(m->x, 300);
        }
        EXPECT_EQ(headings, (std::set<double>{0, 45, 90, 135, 180, 225, 270, 315}));
    }
}

TEST(Snowball, ItHasNoRangeLimitAndLastsOneHundredTwentyFrames) {
    AmmoRoom r;
    // A range of 1 at half a pixel a frame would be passed in the third frame, yet the snowball is
    // expected to last its full lifetime.
    zw::snowballamo* s = r.shot<zw::snowballamo>(500, 60, 0.5, 0, 25, 1);
    const int id = s->id();
    int frames = 0;
    while (!r.gone(id) && frames < 200) {
        zw::glob().grav = 0;  // it hovers: nothing but its life ends it
        r.frame();
        ++frames;
    }
    EXPECT_EQ(frames, zw::snowballamo::kLifeFrames);
}

TEST(Snowball, AFragmentHitsForFiveEvenTheSnowballsEnemyAndGoesBeyondItsRangeFromTheShatter) {
    AmmoRoom r;
    zw::glob().grav = 0;
    const int en = r.enemy("zombi", 300, 60)->id();
    zw::snowballamo* s = r.shot<zw::snowballamo>(300, 60, 6, 0, 25, 40);
    r.engine->perform(*s, rt::Ev::end_step);
    EXPECT_EQ(r.enemy_by_id(en)->dam, 25);
    r.frame();
    // 40 and not 65: the 25 from the snowball itself is no longer in dam after the next frame,
    // which leaves the eight fragments' 5 each.
    EXPECT_EQ(r.enemy_by_id(en)->dam, 8 * 5) << "each of the eight hits the enemy it stands on";
    EXPECT_TRUE(r.engine->all<zw::minisnowballamo>().empty());
    zw::minisnowballamo* far = r.shot<zw::minisnowballamo>(900, 60, 7.5, 0, 5, 40);
    const int fid = far->id();
    // At a steady 7.5 a frame, 40 px would be passed in the sixth move; slowing pushes the end
    // back to between 7 and 9 frames.
    const int frames = r.life(fid, 30);
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 9) << "about 40 px at 7.5 a frame, slowing";
}

}  // namespace
