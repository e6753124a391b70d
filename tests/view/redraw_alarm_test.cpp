// The camera's redraw alarm: the repaint request, parked terrain woken near the view by room, and
// the vortex keeping the repaints coming.
#include <gtest/gtest.h>

#include "camera_fixture.hpp"

namespace {

using cam_test::CameraRoom;

// A block at (x, y), parked as the parking pass parks it.
rt::Instance* parked_block(CameraRoom& r, double x, double y) {
    // Parking replaces the block with a "dummy" placeholder, and `original` holds the number of
    // the kind it stands for. The tests tell a woken block from a parked one by the kind found
    // under the placeholder's id.
    rt::Instance* b = r.make("block", x, y, "tile");
    rt::Instance* ph = r.engine->park(*b, r.reg.find("dummy"));
    ph->original = r.reg.find("block")->number;
    return ph;
}

TEST(RedrawAlarm, ParkedBlocksWakeInsideEachRoomsWindowAroundTheView) {
    struct Case {
        const char* room;
        double dx, dy;  // from the view's corner (view 360 x 176 at 1000, 352)
        bool woken;
    };
    // The view spans x 1000 to 1360 and y 352 to 528. In forest1 the window reaches 360 further
    // sideways and 176 further up and down, so dx 360 + 359 puts the block at x 1719 and wakes it,
    // while x 1720 does not. The hell1 rows bracket a much narrower margin, between 15 and 17, to
    // the right and above. In hell2 only the sideways margin is that narrow: 175 above or below
    // still wakes.
    const Case cases[] = {
        {"forest1", 360 + 300, 50, true},    // 300 right of the view
        {"forest1", 360 + 359, 50, true},
        {"forest1", 360 + 360, 50, false},   // on the window's edge: strictly inside only
        {"forest1", -359, 50, true},
        {"forest1", 50, -175, true},
        {"forest1", 50, 176 + 176, false},
        {"sewers1", 360 + 300, 50, true},
        {"hell1", 360 + 300, 50, false},
        {"hell1", 360 + 15, 50, true},
        {"hell1", 50, -17, false},
        {"hell1", 50, -15, true},
        {"hell2", 360 + 15, 50, true},
        {"hell2", 360 + 17, 50, false},
        {"hell2", 50, -175, true},
        {"hell2", 50, 176 + 175, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        CameraRoom r(c.room, 4000, 1056);
        r.engine->view.x = 1000;
        r.engine->view.y = 352;
        rt::Instance* ph = parked_block(r, 1000 + c.dx, 352 + c.dy);
        // The id is taken before the alarm and looked up again afterwards, so the checks don't
        // depend on the old pointer surviving the wake.
        const int id = ph->id();
        r.engine->perform(*r.cam, rt::Ev::alarm, 0);
        rt::Instance* now = r.engine->find(id);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->kind() == r.reg.find("block"), c.woken);
        // The repaint request and the recorded view corner are expected in every case, whether or
        // not the block woke.
        EXPECT_EQ(r.cam->redrawground, 1);
        EXPECT_EQ(r.cam->grx, 1000);
        EXPECT_EQ(r.cam->gry, 352);
    }
}

TEST(RedrawAlarm, OtherParkedKindsStayParked) {
    CameraRoom r("forest1");
    rt::Instance* other = r.make("vortex", 100, 50);
    rt::Instance* ph = r.engine->park(*other, r.reg.find("dummy"));
    // Only a different `original` sets this placeholder apart from those of the first test, and it
    // must still be a dummy after the alarm.
    ph->original = r.reg.find("vortex")->number;
    r.engine->perform(*r.cam, rt::Ev::alarm, 0);
    EXPECT_EQ(r.engine->find(ph->id())->kind(), r.reg.find("dummy"));
}

TEST(RedrawAlarm, AVortexNearTheViewsTrailingEdgeKeepsTheRepaintsComing) {
    struct Case {
        const char* room;
        double vx, vy;  // the vortex, view at (1000, 352)
        bool rearmed;
    };
    // In forest1 the vortex's x decides: 980 rearms and 968 does not, although y 0 lies far above
    // the view. In hell1 y decides instead, so y 332 rearms even at x 0.
    const Case cases[] = {
        {"forest1", 1000 - 20, 0, true},
        {"forest1", 1000 - 32, 0, false},
        {"forest1", 1500, 0, true},  // beyond the edge too
        {"hell1", 1000 - 20, 0, false},
        {"hell1", 0, 352 - 20, true},
        {"box", 0, 352 - 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.vx) + "," + std::to_string(c.vy));
        CameraRoom r(c.room, 4000, 1056);
        r.engine->view.x = 1000;
        r.engine->view.y = 352;
        r.make("vortex", c.vx, c.vy);
        // Set-up leaves this alarm at 1, so it is stopped first. A value of -1 afterwards then
        // means the event did not rearm it.
        r.cam->alarm[0] = -1;
        r.engine->perform(*r.cam, rt::Ev::alarm, 0);
        EXPECT_EQ(r.cam->alarm[0], c.rearmed ? 5 : -1);
    }
}

TEST(RedrawAlarm, InTheFinalBossRoomItOnlyClearsTheLatch) {
    CameraRoom r("finalboss", 1440, 704);
    rt::Instance* ph = parked_block(r, 100, 50);
    r.cam->rdo = 1;
    // 5 differs from the view's x of 40, so copying the view corner would show.
    r.cam->grx = 5;
    r.engine->view.x = 40;
    r.engine->perform(*r.cam, rt::Ev::alarm, 0);
    EXPECT_EQ(r.cam->rdo, 0);
    EXPECT_EQ(r.cam->redrawground, 0);
    EXPECT_EQ(r.cam->grx, 5);
    EXPECT_EQ(r.engine->find(ph->id())->kind(), r.reg.find("dummy"));
}

TEST(CameraSetUp, StartingValuesByRoomAndTheParkingPassNudge) {
    struct Case {
        const char* room;
        double y, tran, fadetowhite;
    };
    const Case cases[] = {{"forest1", 0, 0.15, 0}, {"hell1", 352, 0.15, 0}, {"hell2", 352, 0.15, 0},
                          {"finalboss", 0, 1, -1}, {"box", 0, 0.15, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        CameraRoom r(c.room, 4000, 1056);
        EXPECT_EQ(r.cam->y, c.y);
        EXPECT_EQ(r.cam->tran, c.tran);
        EXPECT_EQ(r.cam->fadetowhite, c.fadetowhite);
        EXPECT_EQ(r.cam->alarm[0], 1);
        EXPECT_EQ(r.cam->upy, -8);
        EXPECT_EQ(r.cam->slots[1].yai, 338);
        // The run controller was made first, its parking alarm not running: a pass 3 frames later.
        EXPECT_EQ(r.gc->alarm[2], 3);
        const bool box = std::string(c.room) == "box";
        EXPECT_EQ(r.cam->alarm[2], box ? 300 : -1);
        EXPECT_EQ(r.cam->timelimit, 9999);
        if (box) {
            EXPECT_EQ(r.cam->map.size(), 17u);
            // 17 by 34 entries make 16 and 33 the last indices, which `mlox` and `mloy` hold:
            // `mlox` goes with the outer index, `mloy` with the inner.
            EXPECT_EQ(r.cam->map[16].size(), 34u);
            EXPECT_EQ(r.cam->mloy, 33);
            EXPECT_EQ(r.cam->mlox, 16);
        }
    }
}

}  // namespace
