/*
 * Puts a cat on a long floor, hurts it and counts frames to check health, recovery, shield,
 * regeneration, knock-back and contact with enemies. Hits come either from a direct hurtplayer
 * call between two frames, whose effect on the cat can be read at once, or from an enemy placed on
 * the cat, which needs a frame to act. A landed hit opens 60 frames in which further hits do
 * nothing, so tests that want several to land run 61 frames between them. Player 2's cat is driven
 * by hand at the end, since its keys need writing separately.
 */
#include <cmath>
#include <vector>

#include "cat_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "players/hurtplayer.hpp"

namespace {

using zw_test::CatRoom;

// A cat standing on a long floor, and something at `from_x` that hurts it.
struct Hurt {
    CatRoom r;
    zw::voltpug* cat;
    rt::Instance* from;
    explicit Hurt(double from_x = 400) {
        r.block(0, 200, 80, 1);
        cat = r.cat(300, 193);
        from = zw::create_named(*r.engine, "goal", from_x, 100);
        r.frame();
    }
    void hurt() { zw::hurtplayer(*from, "voltpug"); }
};

// A cat dies only below 0, so the 2 it starts with last three hits: 1, 0, -1. The second hit also
// restarts the 120-frame wait for regeneration; otherwise the third, 122 frames after the first,
// would find a little more than 0.
TEST(CatHealth, ThreeHitsSixtyFramesApartKillTheCat) {
    Hurt h;
    const int id = h.cat->id();
    std::vector<double> hp{h.cat->hp};
    for (int i = 0; i < 3; ++i) {
        h.hurt();
        hp.push_back(h.cat->hp);
        EXPECT_EQ(h.cat->recov, 60);
        if (i < 2) h.r.frames(61);
    }
    EXPECT_EQ(hp, (std::vector<double>{2, 1, 0, -1}));
    h.r.frame();
    EXPECT_EQ(h.r.count("voltpug"), 0) << "below 0 at the end step, the body turns into its death kind";
    ASSERT_EQ(h.r.count("voltpugdie"), 1);
    EXPECT_EQ(h.r.engine->first(h.r.engine->kinds().find("voltpugdie"))->id(), id) << "the same instance";
}

// The times count from the first hit, so the loop runs only the difference: 1, 29 and 29 frames,
// then 1 more to reach 60. That the last hit lands shows that the ignored ones did not restart the
// recovery.
TEST(CatHealth, HitsDuringTheSixtyRecoveryFramesDoNothing) {
    Hurt h;
    h.hurt();
    int since = 0;
    for (int at : {1, 30, 59}) {
        h.r.frames(at - since);
        since = at;
        h.hurt();
        EXPECT_EQ(h.cat->hp, 1) << "a hit " << at << " frames after the first";
    }
    h.r.frames(1);  // 60 frames after the first hit
    h.hurt();
    EXPECT_EQ(h.cat->hp, 0);
}

// Six frames of full stick bring the cat to walking speed first. A walking cat is thrown the way
// it walks, even towards the hurter; a standing one is thrown away from it. The anchor cancels
// both speeds, yet the cat still lets go of its surface.
TEST(CatHealth, KnockBackFollowsTheWalkOrTheSideOfTheHurter) {
    struct Case {
        const char* what;
        double stick;
        double from_x;  // the cat is at x about 300
        bool anchor;
        double hspeed, vspeed;
    };
    const Case cases[] = {
        {"standing, hurt from the right", 0, 400, false, -12, -8},
        {"standing, hurt from the left", 0, 200, false, 12, -8},
        {"walking right, hurt from the right", 1, 400, false, 12, -8},
        {"walking left, hurt from the left", -1, 200, false, -12, -8},
        {"standing with anchor", 0, 400, true, 0, 0},
    };
    for (const Case& c : cases) {
        Hurt h(c.from_x);
        zw::glob().p[0].anchor = c.anchor ? 1 : 0;
        h.r.stick = c.stick;
        h.r.frames(6);
        h.hurt();
        EXPECT_EQ(h.cat->hspeed(), c.hspeed) << c.what;
        EXPECT_EQ(h.cat->vspeed(), c.vspeed) << c.what;
        EXPECT_EQ(h.cat->wwok, 0) << c.what << ": lets go of the surface";
        h.r.frame();
        if (!c.anchor) {
            EXPECT_LT(h.cat->y, 193) << c.what << ": thrown up";
        }
    }
}

TEST(CatHealth, ShieldAbsorbsHitsWhileAboveOne) {
    Hurt h;
    zw::glob().p[0].shield = 1;
    h.cat->shield = 2;
    struct Step { double hp, shield; };
    // The first hit takes 2 to 1; 61 frames add 0.1525, and 1.1525 is above 1, so the second is
    // absorbed too and leaves 0.1525. At 0.305 the third gets through, yet still takes 1 from the
    // shield, giving -0.695.
    const Step expect[] = {{2, 1.0}, {2, 1.0 - 1 + 61 * 0.0025}, {1, 1.0 - 2 + 122 * 0.0025}};
    for (int i = 0; i < 3; ++i) {
        h.hurt();
        EXPECT_EQ(h.cat->hp, expect[i].hp) << "hit " << i + 1;
        EXPECT_NEAR(h.cat->shield, expect[i].shield, 1e-9) << "hit " << i + 1;
        h.r.frames(61);
    }
    EXPECT_NEAR(h.cat->shield, 60 * 0.0025, 1e-9) << "held at 0, then charging again";
}

// At 0.0025 a frame the 2 needs 800 frames: 799 give 1.9975, and one frame past 800 shows that it
// stops at exactly 2.
TEST(CatHealth, ShieldChargesFullInEightHundredFrames) {
    Hurt h;
    zw::glob().p[0].shield = 1;
    h.r.frames(799);
    EXPECT_LT(h.cat->shield, 2);
    h.r.frames(2);
    EXPECT_EQ(h.cat->shield, 2);
}

TEST(CatHealth, RegenerationStartsOneHundredTwentyFramesAfterAHit) {
    struct Case { const char* what; bool helmet; int frames_to_whole; };
    const Case cases[] = {{"plain", false, 100}, {"with helmet", true, 4}};
    for (const Case& c : cases) {
        Hurt h;
        zw::glob().p[0].helmet = c.helmet ? 1 : 0;
        h.hurt();
        int started = -1, whole = -1;
        for (int f = 1; f <= 400 && whole < 0; ++f) {
            h.r.frame();
            if (started < 0 && h.cat->hp > 1) started = f;
            if (h.cat->hp >= 2) whole = f;
        }
        EXPECT_EQ(started, 120) << c.what;
        // Both end frames count: plain healing from frame 120 to 219 is 219 - 120 + 1 = 100 frames
        // of 0.01.
        EXPECT_EQ(whole - started + 1, c.frames_to_whole) << c.what;
        EXPECT_EQ(h.cat->regen, 0) << c.what;
    }
}

// Frames 120 to 130 heal 11 times 0.01, so the hit finds 1.11 and leaves 0.11, and the next frame
// must read 0.12.
TEST(CatHealth, HitDuringRegenerationDoesNotPauseIt) {
    Hurt h;
    h.hurt();
    h.r.frames(130);  // regenerating since frame 120
    const double before = h.cat->hp;
    ASSERT_GT(before, 1);
    h.hurt();
    h.r.frame();
    EXPECT_NEAR(h.cat->hp, before - 1 + 0.01, 1e-9) << "it goes on at once";
}

TEST(CatHealth, FireShieldBlocksEveryHit) {
    Hurt h;
    zw::create_named(*h.r.engine, "fireshield", h.cat->x, h.cat->y);
    h.hurt();
    EXPECT_EQ(h.cat->hp, 2);
    EXPECT_EQ(h.cat->recov, 0);
}

TEST(CatHealth, HurtplayerWithoutThatBodyOrWithAnotherNameDoesNothing) {
    Hurt h;
    zw::hurtplayer(*h.from, "roadkillcat");
    zw::hurtplayer(*h.from, "zombi");
    zw::hurtplayer(*h.from, "");
    EXPECT_EQ(h.cat->hp, 2);
}

TEST(CatHealth, AHitDropsACigarThatRestsOnTheFloorAndGoesAfter360Frames) {
    Hurt h;
    h.hurt();
    ASSERT_EQ(h.r.count("cigar"), 1);
    rt::Instance* c = h.r.engine->first(h.r.engine->kinds().find("cigar"));
    EXPECT_LT(c->vspeed(), 0);
    EXPECT_LT(c->hspeed(), 0) << "half the cat's knock-back";
    h.r.frames(200);
    ASSERT_EQ(h.r.count("cigar"), 1);
    EXPECT_EQ(c->vspeed(), 0);
    EXPECT_EQ(c->hspeed(), 0);
    EXPECT_LT(c->y, 200) << "on the floor, not in it";
    h.r.frames(160);
    EXPECT_EQ(h.r.count("cigar"), 0);
}

TEST(CatContact, TouchingEnemiesHurtsUnlessTheyAreExempt) {
    struct Case { const char* what; const char* kind; bool stunned; bool hurts; };
    const Case cases[] = {
        {"a zombi", "zombi", false, true},
        {"a stunned zombi", "zombi", true, false},
        {"a red barrel", "redbarrel", false, false},
    };
    for (const Case& c : cases) {
        Hurt h;
        rt::Instance* en = zw::create_named(*h.r.engine, c.kind, h.cat->x + 2, h.cat->y);
        ASSERT_TRUE(en) << c.what;
        // The cast holds only for kinds derived from enemyparent, so a new row must name one. The
        // alarm of 1000 keeps the zombi stunned past the 60 frames of the case.
        auto* ep = static_cast<zw::enemyparent*>(en);
        ep->stunned = c.stunned ? 1 : 0;
        ep->alarm[zw::enemyparent::kStunAlarm] = c.stunned ? 1000 : -1;
        h.r.frame();
        EXPECT_EQ(h.cat->hp, c.hurts ? 1 : 2) << c.what;
        h.r.frames(59);
        EXPECT_EQ(h.cat->hp, c.hurts ? 1 : 2) << c.what << ": one hit per recovery";
    }
}

TEST(CatContact, CounterRemembersTheEnemyUntilRecoveryEndsForPlayerOne) {
    Hurt h;
    zw::glob().p[0].counter = 1;
    rt::Instance* en = zw::create_named(*h.r.engine, "zombi", h.cat->x + 2, h.cat->y);
    h.r.frame();
    EXPECT_EQ(h.cat->counterwho, en->id());
    // The enemy goes so that no new contact can set the target again once the recovery is over.
    en->destroy();
    h.r.frames(61);
    EXPECT_TRUE(h.cat->counterwho.none());
}

}  // namespace

namespace {

TEST(CatPlayerTwo, RoadkillcatWalksOnItsOwnPadAndKeepsItsCounterTargetWhileTheEnemyLives) {
    zw_test::CatRoom r;
    zw::glob().p[1].cont = 1;
    zw::glob().p[1].counter = 1;
    r.block(0, 200, 80, 1);
    auto* cat = r.engine->create<zw::roadkillcat>(300, 193);
    r.stick = 1;  // player 1's stick moves nothing here
    r.frames(5);
    EXPECT_EQ(cat->walkspd, 0);
    r.stick = 0;
    zw::glob().p[1].gpxl = -1;
    // Player 2's run and jump keys must be written before each engine frame, hence the loop. Six
    // frames at 0.5 each take the speed to -3.
    for (int i = 0; i < 6; ++i) {
        r.apply_pad();
        zw::glob().p[1].runkey = zw::kKeyOff;
        zw::glob().p[1].jumpkey = zw::kKeyOff;
        r.engine->run_frame();
    }
    EXPECT_EQ(cat->walkspd, -3);
    EXPECT_EQ(r.count("roadkillcatarm"), 1);

    zw::glob().p[1].gpxl = 0;
    rt::Instance* en = zw::create_named(*r.engine, "zombi", cat->x + 2, cat->y);
    r.engine->run_frame();
    EXPECT_EQ(cat->hp, 1);
    EXPECT_EQ(cat->counterwho, en->id());
    en->x = 900;  // out of reach, still alive
    for (int i = 0; i < 70; ++i) r.engine->run_frame();
    EXPECT_EQ(cat->recov, 0);
    EXPECT_EQ(cat->counterwho, en->id()) << "kept after the recovery";
    en->destroy();
    r.engine->run_frame();
    EXPECT_TRUE(cat->counterwho.none()) << "forgotten once the enemy is gone";
}

}  // namespace
