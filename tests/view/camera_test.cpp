// The camera step: view size, position and locks for scripted cat positions, the boss locks, the
// flip screens, the refresh request, the cats kept in the room, and the shakes.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_fixture.hpp"

namespace {

using cam_test::CameraRoom;
using cam_test::CatCameraRoom;

struct Pos {
    double x, y;
};
constexpr Pos kNone{-1, -1};

struct ViewCase {
    const char* room;
    int width, height;
    Pos vp, rk;                      // kNone: that cat is absent
    double vx, vy, vw, vh;           // the view after one camera step
    bool width_locked, height_locked;
    Pos vp_after, rk_after;          // where the cats stand after the step
};

TEST(Camera, ScriptedCatPositionsGiveTheViewSizePositionAndLocks) {
    const ViewCase cases[] = {
        // forest1: x follows, y is never followed.
        {"forest1", 4000, 352, {1000, 100}, kNone, 820, 0, 360, 176, false, false, {1000, 100}, kNone},
        // 200 apart: the view widens to 560 and the left cat stands 180 from its left edge.
        {"forest1", 4000, 352, {1000, 100}, {1200, 100}, 820, 0, 560, 176, false, false, {1000, 100}, {1200, 100}},
        {"forest1", 4000, 352, {1200, 100}, {1000, 100}, 820, 0, 560, 176, false, false, {1200, 100}, {1000, 100}},
        // Less than 180 apart at different x: the view stays 360 and follows the cat ahead.
        {"forest1", 4000, 352, {1000, 100}, {1100, 100}, 920, 0, 360, 176, false, false, {1000, 100}, {1100, 100}},
        {"forest1", 4000, 352, {1100, 100}, {1000, 100}, 920, 0, 360, 176, false, false, {1100, 100}, {1000, 100}},
        // 600 apart: 720 wide, x no longer follows.
        {"forest1", 4000, 352, {1000, 100}, {1600, 100}, 0, 0, 720, 176, true, false, {1000, 100}, {1600, 100}},
        // 150 apart vertically: the view grows to 326 high; the right-hand rule picks player 1 on a tie.
        {"forest1", 4000, 352, {1000, 100}, {1000, 250}, 820, 0, 360, 326, false, false, {1000, 100}, {1000, 250}},
        // Near the room's end x stops at room width - 360.
        {"forest1", 4000, 352, {3950, 100}, kNone, 3640, 0, 360, 176, false, false, {3950, 100}, kNone},
        // sewers1: one row of 176 at a time; height grows only for cats in different rows.
        {"sewers1", 2000, 704, {500, 200}, {500, 300}, 320, 176, 360, 176, false, false, {500, 200}, {500, 300}},
        {"sewers1", 2000, 704, {500, 150}, {500, 250}, 320, 0, 360, 276, false, false, {500, 150}, {500, 250}},
        {"sewers1", 2000, 704, {500, 400}, kNone, 320, 176, 360, 176, false, false, {500, 400}, kNone},
        // city1 follows y 112 above the cat; a cat in the bottom screen of a 352-high room holds the
        // view at the room's bottom.
        {"city1", 4000, 352, {1000, 250}, kNone, 820, 138, 360, 176, false, false, {1000, 250}, kNone},
        {"city1", 4000, 352, {1000, 340}, kNone, 820, 176, 360, 176, false, false, {1000, 340}, kNone},
        {"sewers1", 2000, 352, {500, 340}, kNone, 320, 176, 360, 176, false, false, {500, 340}, kNone},
        // cityboss: the view is held at the bird, 360 x 176, and the cats are pushed back into it.
        // cityboss: the view is not followed and stays 360 x 176; the cats are pushed back into it.
        {"cityboss", 1440, 176, {300, 100}, kNone, 0, 0, 360, 176, false, false, {300, 100}, kNone},
        {"cityboss", 1440, 176, {100, 100}, {1400, 100}, 0, 0, 360, 176, false, false, {100, 100}, {352, 100}},
        {"cityboss", 1440, 176, {1000, 175}, {200, 175}, 0, 0, 360, 176, false, false, {352, 175}, {200, 175}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " vp " + std::to_string(c.vp.x) + "," + std::to_string(c.vp.y) + " rk " +
                     std::to_string(c.rk.x) + "," + std::to_string(c.rk.y));
        CatCameraRoom r(c.room, c.width, c.height);
        zw::catbody* vp = c.vp.x >= 0 ? r.cat(0, c.vp.x, c.vp.y) : nullptr;
        zw::catbody* rk = c.rk.x >= 0 ? r.cat(1, c.rk.x, c.rk.y) : nullptr;
        r.step();
        EXPECT_EQ(r.view().x, c.vx);
        EXPECT_EQ(r.view().y, c.vy);
        EXPECT_EQ(r.view().w, c.vw);
        EXPECT_EQ(r.view().h, c.vh);
        EXPECT_EQ(r.cam->width_locked(), c.width_locked);
        EXPECT_EQ(r.cam->height_locked(), c.height_locked);
        if (vp) {
            EXPECT_EQ(vp->x, c.vp_after.x);
            EXPECT_EQ(vp->y, c.vp_after.y);
        }
        if (rk) {
            EXPECT_EQ(rk->x, c.rk_after.x);
            EXPECT_EQ(rk->y, c.rk_after.y);
        }
    }
}

TEST(Camera, AtFullWidthBothCatsAreHeldInsideTheView) {
    CatCameraRoom r("forest1", 4000, 352);
    auto* vp = r.cat(0, 1000, 100);
    auto* rk = r.cat(1, 1600, 100);
    r.step();
    ASSERT_EQ(r.view().w, 720);
    r.step();  // the lock works on the view of the frame before
    EXPECT_EQ(vp->x, 720);
    EXPECT_EQ(rk->x, 720);
}

TEST(Camera, BeforeTheLevelIsLiveTheViewKeepsItsSizeAndIsNotFollowed) {
    CatCameraRoom r("forest1", 4000, 352, false);
    r.cat(0, 1000, 100);
    r.cat(1, 1300, 100);
    r.cam->x = 50;
    r.step();
    EXPECT_EQ(r.view().x, 50);
    EXPECT_EQ(r.view().w, 360);
    EXPECT_EQ(r.cam->rdo, 0);
    EXPECT_EQ(r.cam->alarm[0], -1) << "no refresh is asked for";
}

TEST(Camera, ACatBelowTheRoomDiesInTheSameFrameAndOneBeyondTheSidesIsPutBack) {
    CatCameraRoom r("forest1", 4000, 352);
    auto* vp = r.cat(0, -5, 100);
    const int rk = r.cat(1, 4010, 353)->id();
    r.run(1);
    // The camera's end step comes first: the cat's own end step finds it dead and turns it into
    // its death kind in that frame.
    ASSERT_NE(r.engine->find(rk), nullptr);
    EXPECT_EQ(r.engine->find(rk)->kind()->name, "roadkillcatdie");
    EXPECT_EQ(r.engine->find(rk)->x, 4000 - 16);
    EXPECT_EQ(vp->kind()->name, "voltpug");
    EXPECT_EQ(vp->hp, 2);
    EXPECT_EQ(vp->x, 8);
}

TEST(Camera, TheEntryBoxIsFollowedAtItsCreationHeight) {
    CatCameraRoom r("forest1", 4000, 352);
    r.cat(0, 2000, 100);
    r.make("boxintro", 900, 120);  // it rises 16 px as it is made
    r.step();
    EXPECT_EQ(r.view().x, 720);
    EXPECT_EQ(r.view().y, 128);
}

TEST(Camera, TheHigherCatExactlyAtTheCameraHeightFlipsUpAndStraightBack) {
    CatCameraRoom r("sewers1", 2000, 704);
    r.cam->y = 176;
    r.cam->grx = 320 - 360;  // the cache fits: no drift
    r.cam->gry = 176 - 176;
    r.cat(0, 500, 176);
    r.step();
    EXPECT_EQ(r.view().y, 176);
    EXPECT_EQ(r.cam->rdo, 1) << "the jump asks for a refresh";
}

TEST(Camera, InHell2BothCatsInOneCellKeepThePreviousWidth) {
    CatCameraRoom r("hell2", 2160, 704);
    r.cell("hellroom", 360, 0, 360, 352);
    r.cell("hellroom", 720, 0, 360, 352);
    auto* vp = r.cat(0, 400, 100);
    auto* rk = r.cat(1, 800, 100);  // different cells: the view widens
    r.step();
    EXPECT_EQ(r.view().w, 720);
    rk->x = 650;  // now both in the cell at 360, 250 apart
    r.step();
    EXPECT_EQ(r.view().w, 720);
    vp->x = 380;
    rk->x = 420;  // close together: not widened at all
    r.step();
    EXPECT_EQ(r.view().w, 360);
}

TEST(Camera, TheRefreshIsAskedOncePerRedrawUnlessBackspaceIsPressed) {
    CameraRoom r("forest1", 4000, 352);
    r.gc->alarm[2] = 8;
    r.step();  // the cache was made for (0, 0): the view has drifted
    EXPECT_EQ(r.cam->rdo, 1);
    EXPECT_EQ(r.cam->alarm[0], 2);
    EXPECT_EQ(r.gc->wakeups, 1);
    EXPECT_EQ(r.gc->alarm[2], 1);
    r.cam->alarm[0] = 1;
    r.step();  // pending: not asked again
    EXPECT_EQ(r.gc->wakeups, 1);
    EXPECT_EQ(r.cam->alarm[0], 1);
    // A parking alarm that is not running stays so.
    r.gc->alarm[2] = -1;
    r.cam->rdo = 0;
    r.step();
    EXPECT_EQ(r.gc->alarm[2], -1);
    EXPECT_EQ(r.gc->wakeups, 2);
}

TEST(Camera, BackspaceAsksForARefreshEvenWhileOneIsPending) {
    CameraRoom r("forest1", 4000, 352);
    r.run(1);
    ASSERT_EQ(r.cam->rdo, 1);
    const int wakeups = r.gc->wakeups;
    r.cam->alarm[0] = 10;
    r.run(1);
    EXPECT_EQ(r.gc->wakeups, wakeups) << "pending";
    r.script("3 key BACKSPACE down\n4 key BACKSPACE up\n");
    r.run(1);
    EXPECT_EQ(r.gc->wakeups, wakeups + 1);
    EXPECT_EQ(r.cam->alarm[0], 2);
}

TEST(Camera, EnemiesStuckInBlocksAreEasedOutAndBoxEnemiesOutsideEveryCellGo) {
    CameraRoom r("forest1", 4000, 352);
    r.make("block", 100, 100, "tile");
    rt::Instance* stuck = r.make("zombi", 104, 104, "tile");
    stuck->set_hspeed(3);
    rt::Instance* saw = r.make("sawblade", 104, 104, "tile");
    r.step();
    EXPECT_EQ(stuck->speed(), 0);
    EXPECT_NEAR(stuck->x, 104 + std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(stuck->y, 104 + std::sqrt(2.0), 1e-9);
    EXPECT_EQ(saw->x, 104) << "sawblades live in blocks";

    CameraRoom b("box", 1472, 704);
    b.cell("boxroom", 0, 0, 368, 176);
    rt::Instance* inside = b.make("zombi", 100, 100);
    rt::Instance* outside = b.make("zombi", 500, 100);
    rt::Instance* free_saw = b.make("sawblade", 500, 100);
    b.step();
    EXPECT_TRUE(inside->alive());
    EXPECT_FALSE(outside->alive());
    EXPECT_TRUE(free_saw->alive());

    CameraRoom early("box", 1472, 704, false);
    rt::Instance* waiting = early.make("zombi", 500, 100);
    early.step();
    EXPECT_TRUE(waiting->alive()) << "only while the level is live";
}

TEST(Camera, GravityComesFromTheBoxCellAtTheViewCentreOnlyWhileTheViewIsNotWidened) {
    struct Case {
        double grav, dir, fps;
        double want_grav, want_dir;
    };
    const Case cases[] = {
        {0.3, 270, 60, 0.3, 270},
        {0.6, 90, 60, 0.6, 90},
        {0.6, 90, 30, 0.6, 270},  // a turned direction alone needs headroom
        {0.3, 90, 30, 0.3, 90},
    };
    for (const Case& c : cases) {
        CameraRoom r("box", 1472, 704, false);
        r.engine->fps_real = c.fps;
        auto* cell = r.cell("boxroom", 0, 0, 368, 176);
        cell->boxgrav = c.grav;
        cell->boxgravdir = c.dir;
        r.step();
        EXPECT_EQ(zw::glob().grav, c.want_grav);
        EXPECT_EQ(zw::glob().gravdir, c.want_dir);
    }
    CameraRoom wide("box", 1472, 704, false);
    wide.cell("boxroom", 0, 0, 368, 176)->boxgrav = 0.3;
    wide.engine->view.w = 500;
    wide.step();
    EXPECT_EQ(zw::glob().grav, 0.6);
}

TEST(Camera, TheBoxClampsTheViewToTheCatsCellAndTheClockShakesAndRumbles) {
    CatCameraRoom r("box", 1472, 704);
    r.cell("boxroom", 368, 176, 368, 176);
    r.cat(0, 500, 250);
    r.cam->timelimit = 9999;
    r.step();
    EXPECT_EQ(r.view().x, 368 - 6);  // a one-cell room leaves 8 px of play
    EXPECT_EQ(r.view().y, 176);
    for (int i = 0; i < 50; ++i) {
        r.cam->timelimit = 1000;
        r.step();
        EXPECT_GE(r.view().x, 362 - 4);
        EXPECT_LT(r.view().x, 362 + 4);
        EXPECT_EQ(r.view().y, 176);
    }
}

TEST(Camera, InTheBoxCatsInSideBySideCellsWidenTheViewEvenWhenClose) {
    CatCameraRoom r("box", 1472, 704);
    r.cell("boxroom", 0, 176, 368, 176);
    r.cell("boxroom", 368, 176, 368, 176);
    r.cat(0, 300, 250);
    r.cat(1, 420, 250);  // 120 apart, level
    r.step();
    EXPECT_EQ(r.view().w, 480);
    EXPECT_EQ(r.view().h, 176);
}

TEST(Camera, InATallBoxRoomYFollowsTheCatWithinTheRoomAndInAOneCellRoomItStaysAtTheTop) {
    struct Case {
        double cell_h, cat_y, want_y;
    };
    const Case cases[] = {{352, 300, 188}, {352, 200, 176}, {352, 500, 352}, {176, 300, 176}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell_h) + " " + std::to_string(c.cat_y));
        CatCameraRoom r("box", 1472, 1056);
        r.cell("boxroom", 0, 176, 368, c.cell_h);
        r.cat(0, 184, c.cat_y);
        r.step();
        EXPECT_EQ(r.view().y, c.want_y);
    }
}

TEST(Camera, WithBothCatsDeadTheViewKeepsItsSizeAndFollowsTheCapsule) {
    CameraRoom r("forest1", 4000, 352);
    r.engine->view.w = 500;
    r.engine->view.h = 250;
    r.make("roadkillrespawn", 1500, 100);
    r.step();
    EXPECT_EQ(r.view().w, 500);
    EXPECT_EQ(r.view().h, 250);
    EXPECT_EQ(r.view().x, 1320);
    rt::Instance* first = r.make("voltpugrespawn", 2500, 100);
    r.step();
    EXPECT_EQ(r.view().x, 2320) << "player 1's capsule first";
    first->destroy();
    r.engine->view.w = 720;
    r.step();
    EXPECT_EQ(r.view().x, 2320) << "not followed at full width";
}

TEST(Camera, TheVortexShakesTheViewUpAndLeftOnly) {
    CatCameraRoom r("forest1", 4000, 352);
    r.cat(0, 200, 100);
    r.make("vortex", 0, 0);
    bool moved = false;
    for (int i = 0; i < 40; ++i) {
        r.cam->y = 0;
        r.step();
        EXPECT_LE(r.view().x, 20);
        EXPECT_GT(r.view().x, 20 - 32);
        EXPECT_EQ(r.view().y, 0) << "pushed up, then held at the top";
        moved = moved || r.view().x < 20;
    }
    EXPECT_TRUE(moved);
}

TEST(Camera, UsedUpLoadedAmmoSlotBecomesDefault) {
    CameraRoom r("forest1");
    zw::glob().p[0].amo[1] = rt::Value("nothing");
    zw::glob().p[1].amo[1] = rt::Value("nothing");
    r.step();
    EXPECT_EQ(zw::glob().p[0].amo.get(1).text(), "default");
    EXPECT_EQ(zw::glob().p[1].amo.get(1).text(), "default");
}

}  // namespace

namespace {

TEST(Camera, ABossRoomHoldsTheViewAtTheBossAndAtTheNormalSize) {
    struct Case {
        const char* room;
        const char* boss;
        double boss_x, want_x;
    };
    const Case cases[] = {{"cityboss", "flappybird", 1000, 752}, {"cityboss", nullptr, 0, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + (c.boss ? " with its boss" : " without"));
        cam_test::CameraRoom r(c.room, 1440, 176);
        if (c.boss) r.make(c.boss, c.boss_x, 50);
        r.cam->x = 40;
        r.engine->view.w = 720;
        r.engine->view.h = 352;
        r.make("vortex", 0, 0);  // its shake needs a cat; none here
        r.step();
        EXPECT_EQ(r.view().x, c.want_x);
        EXPECT_EQ(r.view().w, 360);
        EXPECT_EQ(r.view().h, 176);
    }
}

}  // namespace
