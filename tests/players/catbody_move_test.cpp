/*
 * Drives a cat through walking, corners, jumps, falls, swimming and landing, and pins the speeds
 * and positions it reaches. A test places its blocks and the cat, sets the stick and keys, which
 * stay as set until changed, and reads the cat after a counted number of frames. A jump takes two
 * frames to show: the first records the kind of jump, the second gives the speed. Tests that
 * compare a whole series of jump speeds set gravity to 0, so that only the cat's own step changes
 * them. With run held the cat doesn't cling to walls or ceilings.
 */
#include <cmath>
#include <vector>

#include "cat_fixture.hpp"
#include "startup/savecontroller.hpp"

namespace {

using zw_test::CatRoom;

// A cat standing on a long floor at (x, 199): the floor's top is y 200.
zw::voltpug* cat_on_floor(CatRoom& r, double x = 60) {
    // Block sizes count in units of 16 px, so 80 by 1 reaches from x 0 to 1280. The 193 puts the
    // cat 7 px above the floor's top, where it stands.
    r.block(0, 200, 80, 1);
    return r.cat(x, 193);
}

TEST(CatWalking, StickAndRunGiveTheirWalkSpeedsAndSettle) {
    struct Case {
        const char* what;
        double stick;
        bool run;
        bool cocaine;
        double settle;
    };
    // Speed changes in steps of 0.5, and a light stick aims at 0.6 * 3 = 1.8. To the right it
    // climbs to 2.0, is over the mark and drops to 1.5; to the left it stays at -2.0, so the two
    // sides are not mirror images.
    const Case cases[] = {
        {"full stick right", 1.0, false, false, 3.0},
        {"full stick left", -1.0, false, false, -3.0},
        {"light stick right overshoots 1.8 and settles at 1.5", 0.6, false, false, 1.5},
        {"light stick left settles at -2.0", -0.6, false, false, -2.0},
        {"stick at 0.7 right walks at 3", 0.7, false, false, 3.0},
        {"run held", 1.0, true, false, 4.0},
        {"run held to the left", -1.0, true, false, -4.0},
        {"run with cocaine", 1.0, true, true, 8.0},
    };
    for (const Case& c : cases) {
        CatRoom r;
        zw::glob().p[0].cocaine = c.cocaine ? 1 : 0;
        auto* cat = cat_on_floor(r, 700);
        r.stick = c.stick;
        r.run.down = c.run;
        r.frames(30);
        EXPECT_DOUBLE_EQ(cat->walkspd, c.settle) << c.what;
        // A second reading one frame later catches a speed that swings between two values and met
        // the expected one by luck.
        r.frame();
        EXPECT_DOUBLE_EQ(cat->walkspd, c.settle) << c.what << " (one frame later)";
        EXPECT_EQ(cat->angle, 0) << c.what;
        EXPECT_EQ(cat->y, 193) << c.what << ": stays on the floor";
    }
}

TEST(CatWalking, FullStickReachesThreeOnTheSixthFrame) {
    CatRoom r;
    auto* cat = cat_on_floor(r);
    r.stick = 1;
    std::vector<double> speeds;
    for (int i = 0; i < 7; ++i) {
        r.frame();
        speeds.push_back(cat->walkspd);
    }
    EXPECT_EQ(speeds, (std::vector<double>{0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.0}));
    EXPECT_GT(cat->x, 60 + 10) << "it moved along the floor";
    r.stick = 0;
    r.frames(10);
    EXPECT_EQ(cat->walkspd, 0) << "the stick at rest stops the cat";
}

TEST(CatWalking, NoPadMeansNoWalking) {
    CatRoom r;
    zw::glob().p[0].cont = -1;
    auto* cat = cat_on_floor(r);
    r.stick = 1;
    r.frames(10);
    EXPECT_EQ(cat->walkspd, 0);
    EXPECT_EQ(cat->x, 60);
}

// A single block at (200, 200); the cat starts on its top.
struct SingleBlock {
    CatRoom r;
    zw::voltpug* cat;
    SingleBlock() {
        r.block(200, 200);
        cat = r.cat(204, 193);
    }
    // Distance from the cat's box to the block's centre, in whole px of each axis.
    bool near_block() const { return std::fabs(cat->x - 208) <= 16 && std::fabs(cat->y - 208) <= 16; }
};

// The loop stops at the first frame on another side, so the exact landing place can be read: x 220
// is the block's right edge 216 plus 4. Wrapping also sets walkspd to 0, and the cat speeds up
// anew.
TEST(CatCorners, WalkingRightOffTheTopWrapsOntoTheRightFace) {
    SingleBlock s;
    s.r.stick = 1;
    for (int i = 0; i < 20 && s.cat->angle == 0; ++i) s.r.frame();
    ASSERT_EQ(s.cat->angle, 90);
    EXPECT_EQ(s.cat->x, 220) << "4 px right of the face";
    EXPECT_EQ(s.cat->y, 200) << "level with the block's top";
    EXPECT_EQ(s.cat->ys, -1) << "the wall is on the cat's left";
    EXPECT_EQ(s.cat->walkspd, 0);
    s.r.frames(3);
    EXPECT_GT(s.cat->y, 200) << "and it goes on down the face";
}

// Each frame is matched against the four sides, and a side is noted only when it differs from the
// last one noted, so a long stay on one side counts once. On a clockwise trip each index is the
// one before plus 1, modulo 4, so 3 is followed by 0; eight entries make two rounds.
TEST(CatCorners, StickHeldRightCirclesTheBlockClockwise) {
    SingleBlock s;
    s.r.stick = 1;
    // The orientations in the order a clockwise trip meets them: top, right face, underside, left face.
    struct Side { double angle, ys; };
    const Side order[] = {{0, 1}, {90, -1}, {0, -1}, {90, 1}};
    std::vector<int> seen;
    for (int i = 0; i < 400; ++i) {
        s.r.frame();
        ASSERT_TRUE(s.near_block()) << "frame " << i << " at " << s.cat->x << "," << s.cat->y;
        for (int k = 0; k < 4; ++k)
            if (s.cat->angle == order[k].angle && s.cat->ys == order[k].ys && (seen.empty() || seen.back() != k))
                seen.push_back(k);
    }
    ASSERT_GE(seen.size(), 8u) << "two rounds at least";
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4) << "step " << i;
}

TEST(CatCorners, StickHeldLeftCirclesTheBlockAnticlockwise) {
    SingleBlock s;
    s.r.stick = -1;
    // Numbered for a trip to the left: top, left face, underside, right face. Only with this order
    // does the same plus-one check hold.
    const double sides[4][2] = {{0, 1}, {90, 1}, {0, -1}, {90, -1}};
    std::vector<int> seen;
    for (int i = 0; i < 400; ++i) {
        s.r.frame();
        ASSERT_TRUE(s.near_block()) << "frame " << i;
        for (int k = 0; k < 4; ++k)
            if (s.cat->angle == sides[k][0] && s.cat->ys == sides[k][1] && (seen.empty() || seen.back() != k))
                seen.push_back(k);
    }
    ASSERT_GE(seen.size(), 8u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4) << "step " << i;
}

TEST(CatCorners, WithRunHeldTheCatFallsOffTheEdge) {
    SingleBlock s;
    s.r.stick = 1;
    s.r.run.down = true;
    s.r.frames(40);
    EXPECT_EQ(s.cat->angle, 0);
    EXPECT_GT(s.cat->y, 240) << "it fell past the block";
}

TEST(CatCorners, WalkingIntoAWallTurnsTheCatUpIt) {
    CatRoom r;
    r.block(0, 200, 20, 1);
    r.block(160, 104, 1, 6);  // a wall standing on the floor, x 160 to 175
    auto* cat = r.cat(100, 193);
    r.stick = 1;
    r.frames(35);  // 20 frames to the wall, then up its face, which is 96 px high
    EXPECT_EQ(cat->angle, 90);
    EXPECT_EQ(cat->ys, 1) << "the wall is on the cat's right";
    EXPECT_LT(cat->y, 180) << "it climbs";
    EXPECT_LE(cat->x + 7, 159) << "beside the wall, not in it";
}

TEST(CatCorners, CatClingingToACeilingWithTheStickAtRestMovesInTheStickDirection) {
    CatRoom r;
    r.block(0, 100, 80, 1);  // ceiling underside at y 116
    auto* cat = r.cat(300, 122);
    cat->angle = 0;
    cat->ys = -1;
    r.frames(3);
    ASSERT_EQ(cat->ys, -1) << "it clings";
    EXPECT_EQ(cat->mm, -1);
    r.stick = 1;
    r.frames(20);
    EXPECT_GT(cat->x, 320);
    EXPECT_EQ(cat->ys, -1);
}

// Records vspeed (and hspeed) after each frame, with gravity 0 so the speeds are those the step sets.
struct JumpRun {
    std::vector<double> v, h;
};

// Runs one unrecorded frame for the press, then notes the speeds of the frames that follow. The
// button goes up before recorded frame release_after, counted from 0, so 2 leaves two frames held;
// -1 matches no frame and means held throughout. Rounding to one decimal lets sums of 0.3 steps
// compare equal to the written numbers.
JumpRun hold_jump(CatRoom& r, zw::voltpug* cat, int frames, int release_after = -1) {
    JumpRun out;
    r.jump.down = true;
    r.frame();  // the press records the jump kind
    for (int i = 0; i < frames; ++i) {
        if (i == release_after) r.jump.down = false;
        r.frame();
        out.v.push_back(std::round(cat->vspeed() * 10) / 10);
        out.h.push_back(std::round(cat->hspeed() * 10) / 10);
    }
    return out;
}

// The rise starts at -4 and adds -0.3 a frame: six frames reach -4 - 5 * 0.3 = -5.5, ten with the
// anchor reach -6.7. The values after that repeat because gravity is 0, which shows that the push
// has ended.
TEST(CatJumps, FloorJumpRisesOverSixFramesTenWithAnchor) {
    struct Case {
        const char* what;
        bool anchor;
        int release_after;
        std::vector<double> v;
    };
    const std::vector<Case> cases = {
        {"held", false, -1, {-4, -4.3, -4.6, -4.9, -5.2, -5.5, -5.5, -5.5}},
        {"with anchor", true, -1, {-4, -4.3, -4.6, -4.9, -5.2, -5.5, -5.8, -6.1, -6.4, -6.7, -6.7}},
        {"released after two frames", false, 2, {-4, -4.3, -4.3, -4.3}},
    };
    for (const Case& c : cases) {
        CatRoom r;
        zw::glob().grav = 0;
        zw::glob().p[0].anchor = c.anchor ? 1 : 0;
        auto* cat = cat_on_floor(r);
        r.frame();
        const JumpRun j = hold_jump(r, cat, static_cast<int>(c.v.size()), c.release_after);
        EXPECT_EQ(j.v, c.v) << c.what;
        EXPECT_EQ(cat->jump, 0) << c.what << ": the rise is over";
    }
}

// The cat must be clinging before the press, because the surface picks the kind of jump. Walls
// push sideways and up at equal speed, a ceiling only down.
TEST(CatJumps, WallAndCeilingJumpsPushAwayFromTheirSurface) {
    struct Case {
        const char* what;
        double bx, by, bxs, bys;  // the surface block
        double cx, cy, angle, ys;  // the cat clinging to it
        double jump;
        std::vector<double> v, h;
    };
    const std::vector<Case> cases = {
        {"off a wall on the right", 300, 100, 1, 8, 292, 160, 90, 1, 3, {-4, -4.3, -4.6}, {-4, -4.3, -4.6}},
        {"off a wall on the left", 300, 100, 1, 8, 320, 160, 90, -1, 4, {-4, -4.3, -4.6}, {4, 4.3, 4.6}},
        {"off a ceiling", 200, 100, 10, 1, 260, 122, 0, -1, 2, {4, 4.3, 4.6}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CatRoom r;
        zw::glob().grav = 0;
        r.block(c.bx, c.by, c.bxs, c.bys);
        auto* cat = r.cat(c.cx, c.cy);
        cat->angle = c.angle;
        cat->ys = c.ys;
        r.frames(2);
        ASSERT_EQ(cat->angle, c.angle) << c.what << ": clings";
        r.jump.down = true;
        r.frame();
        EXPECT_EQ(cat->jump, c.jump) << c.what;
        std::vector<double> v, h;
        for (int i = 0; i < 3; ++i) {
            r.frame();
            v.push_back(std::round(cat->vspeed() * 10) / 10);
            h.push_back(std::round(cat->hspeed() * 10) / 10);
        }
        EXPECT_EQ(v, c.v) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
    }
}

TEST(CatJumps, RunningCatMakesNoWallJump) {
    CatRoom r;
    zw::glob().grav = 0;
    r.block(300, 100, 1, 8);
    auto* cat = r.cat(292, 160);
    // The cat is put on the wall by hand, yet with run held it is off again within two frames, so
    // the later press finds no surface to jump from.
    cat->angle = 90;
    r.run.down = true;
    r.frames(2);
    EXPECT_EQ(cat->angle, 0) << "a running cat never clings";
    r.jump.down = true;
    r.frames(3);
    EXPECT_EQ(cat->jump, 0);
}

TEST(CatJumps, FirehatGivesOneDoubleJumpInTheAir) {
    CatRoom r;
    zw::glob().p[0].firehat = 1;
    auto* cat = r.cat(300, 100);  // in the air, falling
    r.frames(5);
    ASSERT_GT(cat->vspeed(), 0);
    r.jump.down = true;
    r.frame();
    EXPECT_EQ(cat->jump, 5);
    r.frame();
    EXPECT_LT(cat->vspeed(), 0) << "it rises";
    EXPECT_EQ(cat->djump, 0) << "spent";
    EXPECT_EQ(r.count("fireshield"), 1);
    // The button goes up for two frames so that the next one counts as a new press; a button
    // merely held would prove nothing.
    r.jump.down = false;
    r.frames(2);
    r.jump.down = true;
    r.frame();
    EXPECT_EQ(cat->jump, 0) << "a third press does nothing";
}

TEST(CatFalling, FallSpeedIsCappedAtTenOrOneWithPotAndJumpHeld) {
    struct Case { const char* what; bool pot; bool jump; double cap; };
    const Case cases[] = {
        {"plain", false, false, 10.6},  // the cap is set in the step; this frame's gravity comes after it
        {"pot and jump held", true, true, 1.6},
        {"pot without jump", true, false, 10.6},
    };
    for (const Case& c : cases) {
        // The room is 4000 high because 60 frames at up to 10.6 cover as much as 636 px, and the
        // cat must still be falling at the end.
        CatRoom r(1440, 4000);
        zw::glob().p[0].pot = c.pot ? 1 : 0;
        auto* cat = r.cat(300, 100);
        r.jump.down = c.jump;
        r.frames(60);
        EXPECT_NEAR(cat->vspeed(), c.cap, 1e-9) << c.what;
    }
}

TEST(CatSwimming, EachJumpPressInSewageLowersVspeedByThree) {
    CatRoom r;
    // Two rows of five, at y 80 and 96 and x 280 to 344, laid around the cat so that it is still
    // in the sewage when jump is pressed.
    for (int i = 0; i < 10; ++i) zw::create_named(*r.engine, "sewage", 280 + 16 * (i % 5), 80 + 16 * (i / 5));
    auto* cat = r.cat(300, 100);
    r.frames(3);
    const double before = cat->vspeed();
    r.jump.down = true;
    r.frame();
    EXPECT_NEAR(cat->vspeed(), before - 3 + zw::glob().grav / 3, 1e-9);
    EXPECT_EQ(cat->jump, 0) << "no jump kind starts";
}

TEST(CatLanding, AFallingCatLandsOnTheFloorAndStops) {
    CatRoom r;
    r.block(0, 200, 80, 1);
    auto* cat = r.cat(300, 100);
    r.frames(40);
    // At rest on the floor's top (y 200), wherever in its last pixel the fall left it.
    EXPECT_NEAR(cat->y, 193, 1);
    EXPECT_TRUE(r.engine->space().place_free(*cat, cat->x, cat->y));
    EXPECT_FALSE(r.engine->space().place_free(*cat, cat->x, cat->y + 1));
    EXPECT_EQ(cat->vspeed(), 0);
    EXPECT_EQ(cat->gravity, 0);
}

TEST(CatLanding, CatStandingOnASolidPlatformDoesNotCling) {
    CatRoom r;
    zw::create_named(*r.engine, "jumpthrupf", 280, 200);
    auto* cat = r.cat(290, 150);
    r.frames(40);
    EXPECT_LT(cat->y, 200) << "the platform held it";
    EXPECT_EQ(cat->wwok, 0) << "standing on a solid platform, it walks plainly";
}

TEST(CatGoal, DonePlayerFreezesTheBody) {
    CatRoom r;
    auto* cat = r.cat(300, 100);
    r.frames(5);
    ASSERT_EQ(r.count("voltpugarm"), 1);
    zw::glob().p[0].done = 1;
    r.frame();
    // Read one frame after done is set, so the frame that applies the freeze isn't counted.
    const double y = cat->y;
    r.frames(10);
    EXPECT_EQ(cat->active, 0);
    EXPECT_EQ(cat->y, y);
    EXPECT_EQ(r.count("voltpugarm"), 0);
}

}  // namespace

namespace {

// Clinging to the ceiling and then letting go with run held brings the cat to the floor facing
// left while it runs right. The loop allows 220 frames, which leaves room for the drop and the
// run-up besides the 150.
TEST(CatMoonwalk, RunningBackwardsForOneHundredFiftyFramesUnlocksTheMoonwalkHatOnce) {
    zw_test::CatRoom r(2400, 352);
    auto* sc = r.engine->create<zw::savecontroller>(0, 0);
    r.block(0, 100, 150, 1);   // ceiling, underside at y 116
    r.block(0, 200, 150, 1);   // floor, top at y 200
    auto* cat = r.cat(100, 122);
    cat->ys = -1;
    r.frames(3);
    ASSERT_EQ(cat->mm, -1) << "clinging to the ceiling with the stick at rest";
    r.run.down = true;  // let go of the ceiling with run held, then run right
    r.stick = 1;
    int unlocked_at = -1;
    for (int i = 0; i < 220 && unlocked_at < 0; ++i) {
        r.frame();
        if (zw::glob().moonwalkforonemin == 1) unlocked_at = i;
    }
    ASSERT_GE(unlocked_at, 150);
    EXPECT_EQ(cat->xs, -1) << "it faces away from where it runs";
    // Either is right: the pop-up may still wait in the queue or already be on show. Both use the
    // hat's number plus one, 16 + 1 = 17.
    EXPECT_TRUE(sc->hatunlock[17] == 1 || sc->hatshown == 17) << "hat 16's pop-up is queued";
}

TEST(CatJumps, LandingGivesTheDoubleJumpBackForTheNextJump) {
    CatRoom r;
    zw::glob().p[0].firehat = 1;
    cat_on_floor(r);
    r.frames(3);
    // A floor jump, then the air jump once it falls: the air jump is spent.
    const auto jump_then_air_jump = [&r] {
        // Three frames cover the press and the start of the rise; the button is then let go so
        // that the second push counts as a new press. A failed ASSERT leaves only this lambda, and
        // the rest of the test still runs.
        r.jump.down = true;
        r.frames(3);
        r.jump.down = false;
        for (int i = 0; i < 60 && r.body()->vspeed() <= 0; ++i) r.frame();
        ASSERT_GT(r.body()->vspeed(), 0) << "it falls";
        r.jump.down = true;
        r.frame();
        EXPECT_EQ(r.body()->jump, 5) << "the air jump";
        r.frame();
        EXPECT_EQ(r.body()->djump, 0) << "spent";
        r.jump.down = false;
    };
    jump_then_air_jump();
    r.frames(60);
    ASSERT_GT(r.body()->y, 190) << "back on the floor";
    ASSERT_EQ(r.body()->vspeed(), 0);
    EXPECT_EQ(r.body()->djump, 1) << "given back on landing";
    jump_then_air_jump();
}

}  // namespace
