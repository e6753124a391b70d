// The liquid pass (cats held in sewage, bubbles behind whatever moves there) and the room particle
// pass (bubbles, specks, spray, blood and sparks moved, shrunk and cleared).
#include "run/gamecontrol_particles.hpp"

#include <gtest/gtest.h>

#include "stand_ins.hpp"

namespace {

class Liquids : public zw_test::StandIns {
protected:
    // The previous position (96, 97) differs from the current (100, 100), so a bubble's place
    // shows which of the two the pass used.
    zw_test::t_thing* cat_in_pool(const char* pool = "sewage", const char* kind = "voltpug") {
        make(pool, 0, 60, "pool");
        zw_test::t_thing* cat = thing(kind, 100, 100, "cat");
        cat->xprevious = 96;
        cat->yprevious = 97;
        return cat;
    }
    void liquids(const char* room = "sewers1", const char* world = "sewers") {
        zw::liquid_pass(*engine, room, world);
    }
    void particles(const char* room = "sewers1", const char* world = "sewers") {
        zw::particle_pass(*engine, room, world);
    }
};

TEST_F(Liquids, ACatInSewageFallsAtThreeAndSwimsUpAtFive) {
    struct Case {
        const char* kind;
        // Speeds inside the limits pass through: 2 stays 2, while 8 is cut to 3 and -7 to -5. The
        // cigar keeps its 8 in the same pool, so the limits depend on the kind and not just on the
        // place.
        double vspeed, after;
    } cases[] = {{"voltpug", 8, 3}, {"voltpug", -7, -5}, {"roadkillcat", 2, 2}, {"cigar", 8, 8}};
    for (const Case& c : cases) {
        zw_test::t_thing* cat = cat_in_pool("sewage", c.kind);
        cat->set_vspeed(c.vspeed);
        liquids();
        EXPECT_EQ(cat->vspeed(), c.after) << c.kind << " at " << c.vspeed;
        for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
    }
    zw_test::t_thing* dry = thing("voltpug", 100, 10, "cat");
    dry->set_vspeed(8);
    liquids();
    EXPECT_EQ(dry->vspeed(), 8);
}

TEST_F(Liquids, AWalkingCatLeavesABubbleBehindEveryFrameAtThirtyFramesASecondAndNoneBelow) {
    struct Case {
        double walkspd, fps;
        // The rows stand on both sides of each limit: a walk of 3 in either direction leaves a
        // bubble and 2 does not, and 30 fps is enough where 29 is not.
        int bubbles;
    } cases[] = {{0, 60, 0}, {3, 30, 1}, {-3, 60, 1}, {2, 60, 0}, {3, 29, 0}};
    for (const Case& c : cases) {
        zw_test::t_thing* cat = cat_in_pool();
        cat->walkspd = c.walkspd;
        engine->fps_real = c.fps;
        liquids();
        EXPECT_EQ(count("bubble"), c.bubbles) << "walking at " << c.walkspd << ", " << c.fps << " fps";
        for (rt::Instance* b : engine->instances_of(reg.find("bubble"))) {
            EXPECT_EQ(b->x, 96);
            EXPECT_EQ(b->y, 97);
        }
        for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
    }
}

TEST_F(Liquids, SomethingMovingFastLeavesOneBubbleUnlessItIsInOneAlready) {
    zw_test::t_thing* cat = cat_in_pool();
    cat->set_vspeed(2);
    liquids();
    EXPECT_EQ(count("bubble"), 1);
    make("bubble", 100, 100, "small");
    liquids();
    // The two are the first call's bubble and the one placed by hand on the cat; a bubble from the
    // second call would make three.
    EXPECT_EQ(count("bubble"), 2) << "it swims inside a bubble: no new one";
}

TEST_F(Liquids, BoxWaterActsInTheBoxRoomAndMakesWaterBubbles) {
    zw_test::t_thing* cat = cat_in_pool("water");
    cat->walkspd = 3;
    cat->set_vspeed(8);
    liquids("box", "box");
    EXPECT_EQ(cat->vspeed(), 3);
    EXPECT_EQ(count("waterbubble"), 2) << "one for its speed, one for its walk";
    liquids("forest1", "jungle");
    // Counting bubble takes in waterbubble too, so these are the two from the box pass, and the
    // forest pass added none.
    EXPECT_EQ(count("bubble"), 2) << "no liquid rules in other zones";
}

TEST_F(Liquids, BelowTwentyFiveFramesASecondEveryBloodDropAndBubbleIsGoneAtOnce) {
    for (int i = 0; i < 20; ++i) {
        make("bloodpart", 10 + i, 10, "small");
        make("sparkpart", 10 + i, 20, "small");
        make("bubble", 10 + i, 30, "small");
        make("waterbubble", 10 + i, 40, "small");
    }
    engine->fps_real = 24;
    particles();
    // The water bubbles are covered by the bubble entry, whose count includes them.
    for (const char* k : {"bloodpart", "sparkpart", "bubble"}) EXPECT_EQ(count(k), 0) << k;
}

TEST_F(Liquids, BloodOnABlockSlidesOnUntilItHasShrunkAwayWhileInTheAirItLosesItsSpeed) {
    make("block", 0, 101, "block");
    rt::Instance* resting = make("bloodpart", 5, 100, "small");
    rt::Instance* flying = make("bloodpart", 100, 20, "small");
    resting->set_hspeed(3);
    flying->set_hspeed(1.5);
    particles("forest1", "jungle");
    EXPECT_EQ(resting->gravity, 0);
    EXPECT_EQ(resting->hspeed(), 3);
    EXPECT_EQ(flying->gravity, 1);
    // Each pass in the air takes 1 off the sideways speed: 1.5 becomes 0.5, and the next pass
    // stops at 0 instead of reaching -0.5.
    EXPECT_EQ(flying->hspeed(), 0.5);
    particles("forest1", "jungle");
    EXPECT_EQ(flying->hspeed(), 0) << "it stops, it does not turn round";
    EXPECT_EQ(resting->image_angle, 10);
    // The shrink per pass is not fixed, so two passes are held between bounds: more than 0.02 and
    // less than 0.22 lost in all. At the slowest rate, 0.01 a pass, a full-size drop needs 100
    // passes, which is the limit checked below.
    EXPECT_LT(resting->image_xscale, 1 - 0.02);
    EXPECT_GT(resting->image_xscale, 1 - 0.22);

    int frames = 0;
    // The cap of 200 ends the loop even if the drop never goes, so the test fails instead of
    // hanging.
    while (resting->alive() && frames < 200) {
        particles("forest1", "jungle");
        ++frames;
    }
    EXPECT_FALSE(resting->alive());
    EXPECT_LE(frames, 100);
}

TEST_F(Liquids, BubblesTurnAndShrinkToNothingAndSpecksLeaveOutsideTheLiquid) {
    make("sewage", 0, 60, "pool");
    make("block", 150, 60, "block");
    rt::Instance* b = make("bubble", 100, 100, "small");
    // The starting size varies from 0.65 up to 0.9, so the shrink is measured from the size this
    // bubble got.
    const double start = b->image_xscale;
    EXPECT_GE(start, 0.65);
    EXPECT_LT(start, 0.9);
    rt::Instance* in = make("waterfloatparticle", 100, 100, "small");
    rt::Instance* out = make("waterfloatparticle", 100, 10, "small");
    rt::Instance* buried = make("waterfloatparticle", 152, 62, "small");
    rt::Instance* spray = make("baseparticle", 100, 10, "small");
    rt::Instance* drowned = make("foamparticle", 100, 100, "small");
    spray->set_vspeed(9);
    particles();
    EXPECT_EQ(b->image_angle, 20);
    EXPECT_NEAR(b->image_xscale, start - 0.05, 1e-12);
    EXPECT_TRUE(in->alive());
    EXPECT_EQ(in->gravity, 0.5);
    EXPECT_FALSE(out->alive());
    EXPECT_FALSE(buried->alive());
    EXPECT_EQ(spray->vspeed(), 6);
    EXPECT_EQ(spray->gravity, 1);
    EXPECT_FALSE(drowned->alive());
    // At 0.05 a pass even a bubble of 0.9 is used up after 18 passes; the rest check that the
    // scale stays at 0 and does not go negative.
    for (int i = 0; i < 30; ++i) particles();
    EXPECT_EQ(b->image_xscale, 0);
    EXPECT_TRUE(b->alive()) << "a shrunk bubble stays until it leaves the view";
}

TEST_F(Liquids, FoamIsNotMadeBelowThirtyFramesASecond) {
    engine->fps_real = 29;
    EXPECT_FALSE(make("foamparticle", 10, 10)->alive());
    engine->fps_real = 30;
    EXPECT_TRUE(make("foamparticle", 10, 10)->alive());
}

}  // namespace
