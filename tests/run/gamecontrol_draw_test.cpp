// The run controller's draw pass: the backdrop and its streak wobble, its frame-rate gates, and
// what it paints on others' behalf, on a real renderer with the game's sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "draw_fixture.hpp"
#include "run/gamecontrol_draw.hpp"

namespace {

using zw::glob;
using zw_test::Painted;

// The seed is fixed, so the samples are the same on each run. Without a streak, twenty draws must
// agree exactly; with one, the bounds are checked on each sample and the spread over all of them.
TEST(RunControllerDraw, WithoutAStreakTheBackdropSitsStillOverTheViewAndAStreakShakesIt) {
    rt::Random random(3);
    struct Case {
        double w, h, xscale, yscale;
    };
    // 1.08 x 1.056 of the view, twice that in the widened co-op view.
    for (const Case& c : {Case{360, 176, 1.08, 1.056}, Case{720, 352, 2.16, 2.112}}) {
        rt::View v;
        v.x = 100;
        v.y = 40;
        v.w = c.w;
        v.h = c.h;
        for (int i = 0; i < 20; ++i) {
            const zw::Wobble w = zw::backdrop_wobble(random, 0, v);
            EXPECT_NEAR(w.xscale, c.xscale, 1e-12);
            EXPECT_NEAR(w.yscale, c.yscale, 1e-12);
            EXPECT_EQ(w.angle, 0);
            EXPECT_EQ(w.cx, 100 + c.w / 2);
            EXPECT_EQ(w.cy, 40 + c.h / 2);
        }
    }
    // A streak of 20: up to 20 px off the centre on each axis, up to 10 degrees each way.
    rt::View v;
    // Lowest and highest start the wrong way round, so the first sample replaces both.
    double lo_x = 1e9, hi_x = -1e9, lo_a = 1e9, hi_a = -1e9;
    for (int i = 0; i < 2000; ++i) {
        const zw::Wobble w = zw::backdrop_wobble(random, 20, v);
        ASSERT_LE(std::fabs(w.cx - 180), 20);
        ASSERT_LE(std::fabs(w.cy - 88), 20);
        ASSERT_LE(std::fabs(w.angle), 10);
        lo_x = std::min(lo_x, w.cx - 180);
        hi_x = std::max(hi_x, w.cx - 180);
        lo_a = std::min(lo_a, w.angle);
        hi_a = std::max(hi_a, w.angle);
    }
    // Staying within bounds would also hold for a wobble that hardly moves. Reaching past 18 of 20
    // px and 9 of 10 degrees on both sides shows that it uses its range.
    EXPECT_LT(lo_x, -18);
    EXPECT_GT(hi_x, 18);
    EXPECT_LT(lo_a, -9);
    EXPECT_GT(hi_a, 9);
}

TEST(RunControllerDraw, BelowTwentyThreeFramesASecondTheBackdropFreezesOnItsLastPicture) {
    Painted p;
    // The fixture's shop has no backdrop; this world gives the pass one to paint.
    glob().world = "howtozwomp";
    p.run(1);
    // Read after a frame has run, since the surface is made by the draw pass.
    const int bg = p.gc()->bgsurf;
    ASSERT_TRUE(p.r.surface_exists(bg));
    // Mark the surface: a repaint would paint the tutorial's star field over the mark.
    p.r.surface_set_target(bg);
    p.r.clear(0xFF00FF);
    p.r.surface_reset_target();
    p.engine->fps_real = 20;
    p.run(1);
    EXPECT_EQ(rt::unpremultiply(p.r.surface_image(bg)->at(180, 88)) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(p.at(180, 88), 0xFF00FFu) << "the frozen picture is still laid under the world";
    // The limit itself counts as fast enough: at exactly 23 the surface is repainted and the mark
    // disappears.
    p.engine->fps_real = 23;
    p.run(1);
    EXPECT_NE(rt::unpremultiply(p.r.surface_image(bg)->at(180, 88)) & 0xFFFFFF, 0xFF00FFu);
}

TEST(RunControllerDraw, ALostBackdropSurfaceIsMadeAgain) {
    Painted p;
    glob().world = "howtozwomp";
    p.run(1);
    // The controller still holds the old id in bgsurf, so the pass has to check that the surface
    // exists before it uses it.
    p.r.lose_all_surfaces();
    p.run(1);
    EXPECT_TRUE(p.r.surface_exists(p.gc()->bgsurf));
    // At least nine tenths of the 63360 pixels, more than 57024, must be lit. A surface made again
    // but left blank would pass the check above and fail here.
    EXPECT_GT(p.lit_count(), 360 * 176 * 9 / 10) << "the tutorial's star field again";
}

TEST(RunControllerDraw, NothingIsDrawnBeforeTheLevelIsLive) {
    Painted p;
    // The fixture's shop is live at once, so it is put back to not live by hand. The coin and the
    // backdrop world give the pass something it would otherwise draw.
    p.gc()->finished2 = 0;
    p.make("coin", 100, 50);
    glob().world = "howtozwomp";
    p.run(1);
    EXPECT_EQ(p.lit_count(), 0);
}

TEST(RunControllerDraw, TheFadeCoverIsBlackUntilDepleteAndGoneTenFramesAfter) {
    Painted p;
    glob().world = "howtozwomp";
    auto* cover = static_cast<zw_test::t_cover*>(p.make("fadeout", 8, 8));
    p.run(30);
    EXPECT_EQ(p.lit_count(), 0) << "fully opaque until the entry box lands";
    cover->deplete = 1;
    // Opacity falls by 0.1 a frame, so nine frames leave 0.1 and the tenth removes the cover.
    p.run(9);
    // An assertion, because the next line reads the cover through its pointer.
    ASSERT_EQ(p.count("fadeout"), 1);
    EXPECT_NEAR(cover->image_alpha, 0.1, 1e-9);
    p.run(1);
    EXPECT_EQ(p.count("fadeout"), 0);
    p.run(1);
    EXPECT_GT(p.lit_count(), 360 * 176 * 9 / 10);
}

TEST(RunControllerDraw, CoinsPlatformPostsAndAimLinesArePaintedForTheirKinds) {
    Painted p;  // a shop: live at once, no backdrop
    p.make("coin", 300, 20);
    p.make("jumpthrupf", 100, 100);
    rt::Instance* arm = p.make("voltpugarm", 40, 60);
    // Points the arm right, so the aim line runs along y = 60 from x = 40 + 14 = 54: pixel 50 is
    // dark and 60 is lit.
    arm->image_angle = 0;
    p.engine->fps_real = 5;  // the coin pass leaves coins alone at 10 or less
    p.run(1);
    EXPECT_TRUE(p.lit(300, 20)) << "coin";
    EXPECT_TRUE(p.lit(104, 104)) << "platform top";
    EXPECT_TRUE(p.lit(104, 140)) << "post under it";
    EXPECT_FALSE(p.lit(104, 90)) << "nothing above the platform";
    EXPECT_FALSE(p.lit(50, 60)) << "the aim line starts 14 px out";
    EXPECT_TRUE(p.lit(60, 60));
    EXPECT_TRUE(p.lit(350, 60));
    // The mask drops the middle byte, green, so 0 means neither red nor blue.
    EXPECT_EQ(p.at(200, 60) & 0xFF00FF, 0u) << "player 1's line is green";
    EXPECT_FALSE(p.lit(20, 60)) << "no backward line without the helping hand";

    glob().p[0].helpinghand = 1;
    p.run(1);
    EXPECT_TRUE(p.lit(20, 60));
    glob().p[0].aimassist = 0;
    p.run(1);
    EXPECT_FALSE(p.lit(200, 60));
}

TEST(RunControllerDraw, FastBloodLeavesAStreakOnlyAboveFortyFramesASecond) {
    struct Case {
        double fps, speed;
        bool streak;
    };
    // The second and third rows each miss one condition: exactly 40 frames a second is too slow
    // for the streak, and so is a speed of 4 at 60 frames.
    for (const Case& c : {Case{60, 6, true}, Case{40, 6, false}, Case{60, 4, false}}) {
        SCOPED_TRACE(c.fps);
        Painted p;
        p.engine->fps_real = c.fps;
        rt::Instance* b = p.make("bloodpart", 100, 80);
        b->motion_set(0, c.speed);
        b->alarm[0] = -1;
        p.gc()->alarm[zw::gamecontrol::kParticles] = -1;  // no slowing down or shrinking
        p.run(1);
        // After the frame's motion it stands at 100 + speed; its streak runs back to 100.
        EXPECT_EQ(p.lit(101, 81), c.streak);
        // The particle itself shows in all three cases, so a dark pixel behind it means no streak
        // rather than no blood.
        EXPECT_TRUE(p.lit(static_cast<int>(b->x), static_cast<int>(b->y)));
    }
}

TEST(RunControllerDraw, SmokeTurnsFromFieryRedToDarkGreyAndShrinksAway) {
    Painted p;
    auto* s = static_cast<zw::smokeparticle*>(p.make("smokeparticle", 100, 100));
    // Smoke drifts against the gravity; without the pull it stays in place while its colour and
    // size change.
    s->gravity = 0;
    p.run(1);
    EXPECT_EQ(s->colr, 215);
    EXPECT_EQ(s->colg, 36);
    EXPECT_EQ(s->colb, 27);
    p.run(40);
    if (s->alive()) {
        EXPECT_EQ(s->colr, 71);
        EXPECT_EQ(s->colg, 68);
        EXPECT_EQ(s->colb, 63);
    }
    p.run(200);
    EXPECT_EQ(p.count("smokeparticle"), 0);
}

TEST(RunControllerDraw, AGlowAndItsSparksGoWithTheirShotWhileOthersStay) {
    Painted p;
    rt::Instance* hit = p.make("shot", 50, 50);
    rt::Instance* flying = p.make("shot", 200, 50);
    auto* gone = static_cast<zw::chargeparticle*>(p.make("chargeparticle", 50, 50));
    gone->ob = hit->id();
    auto* kept = static_cast<zw::chargeparticle*>(p.make("chargeparticle", 0, 0));
    // The links are ids and form a chain: a spark names its glow in ob, and a glow names its shot.
    // This glow starts at (0, 0), so standing at x = 200 later proves that it was moved.
    kept->ob = flying->id();
    kept->charge = 3;
    auto* orphan = static_cast<zw::minichargeparticle*>(p.make("minichargeparticle", 50, 50));
    orphan->ob = gone->id();
    orphan->charge = 1;
    // Taken while all four exist; after a removal the pointers may no longer be used, but an id
    // can still be asked for.
    const int hit_id = hit->id(), gone_id = gone->id(), kept_id = kept->id(), orphan_id = orphan->id();
    p.run(1);
    ASSERT_TRUE(p.engine->exists(kept_id));
    EXPECT_EQ(p.engine->find(kept_id)->x, 200) << "the glow sits on its shot";
    EXPECT_NEAR(p.engine->find(kept_id)->image_angle, 90, 1e-9);

    p.engine->find(hit_id)->destroy();
    // The two removals have different gates: at 30 a glow still goes with its shot, but its spark
    // waits until the rate is above 30.
    p.engine->fps_real = 30;  // sparks stand still at 30: neither drawn nor removed
    p.run(1);
    EXPECT_FALSE(p.engine->exists(gone_id));
    EXPECT_TRUE(p.engine->exists(kept_id));
    EXPECT_TRUE(p.engine->exists(orphan_id));
    p.engine->fps_real = 31;
    p.run(1);
    EXPECT_FALSE(p.engine->exists(orphan_id));
    // The surviving glow may have made sparks meanwhile, so the test looks at whose they are, not
    // at how many there are.
    for (rt::Instance* s : p.engine->instances_of(p.reg.find("minichargeparticle")))
        EXPECT_EQ(static_cast<zw::minichargeparticle*>(s)->ob, kept_id);
}

TEST(RunControllerDraw, BoxDebrisFallsOneANewBoxAFrameUpToSixtyFour) {
    Painted p;
    glob().world = "box";
    // Six frames more than the cap, at one box a frame, so the count must have stopped by itself.
    p.run(70);
    EXPECT_EQ(p.count("boxbg"), 64);

    Painted q;
    // Building the second fixture reset the globals, so the world has to be set again.
    glob().world = "box";
    q.engine->fps_real = 30;  // no new boxes at 30
    q.run(5);
    EXPECT_EQ(q.count("boxbg"), 0);
    q.engine->fps_real = 60;
    q.run(1);
    ASSERT_EQ(q.count("boxbg"), 1);
    rt::Instance* b = q.engine->first(q.reg.find("boxbg"));
    // A known size makes the fall predictable: 0.6 x 0.5 x 15 = 4.5 px in a frame.
    b->image_xscale = b->image_yscale = 0.5;
    const double y = b->y;
    q.engine->fps_real = 22;  // nor do they move
    q.run(1);
    EXPECT_EQ(b->y, y);
    // Between the two limits: fast enough for boxes to move, too slow for new ones.
    q.engine->fps_real = 25;
    q.run(1);
    EXPECT_NEAR(b->y, y + 0.6 * 0.5 * 15, 1e-9) << "small boxes fall slowly";
    const double on_screen = b->x - q.engine->view.x;
    // The view moves 40 px to the right and the box must follow by the same amount, though its x
    // is a room position.
    q.engine->view.x += 40;
    q.run(1);
    EXPECT_NEAR(b->x - q.engine->view.x, on_screen, 1e-9) << "a box keeps its place on screen";
}

}  // namespace
