/*
 * Spreading lava is laid on the 16 px grid and checked for the sprite it picks, the cells it grows
 * into, the frame rates it needs, the places where it is removed and the harm it does to a cat.
 * Each case builds a fresh LavaRoom, lays pieces and blocks, then either calls choose_look
 * directly or runs whole frames and reads the result back from the engine. Cells are compared by
 * collision box. Tests that need the lava to stay put set fps_real to 30, at which it does not
 * spread.
 */
#include "levels/hazards/plava.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../enemies/pass_room_fixture.hpp"
#include "levels/terrain/block.hpp"
#include "levels/vortex.hpp"

namespace {

// A live hell room with its camera and run controller, emptied: lava and blocks are laid by hand
// on the 16 px grid.
class LavaRoom : public zw_test::PassRoom {
public:
    LavaRoom() : PassRoom("hell1", true, 640, 352) {}
    zw::plava* piece(double x, double y) { return static_cast<zw::plava*>(e().create<zw::plava>(x, y)); }
    void blocks(double x0, double x1, double y) {
        // Both ends are included: blocks(16, 608, 176) lays 38 blocks, the last one at x 608.
        for (double x = x0; x <= x1; x += 16) e().create<zw::block>(x, y);
    }
    std::vector<zw::plava*> pieces() {
        std::vector<zw::plava*> out;
        for (rt::Instance* i : zw::instances_for<zw::plava>(e())) out.push_back(static_cast<zw::plava*>(i));
        return out;
    }
    // How many pieces stand on each cell (a mirrored piece by its box, not its origin).
    std::map<std::pair<int, int>, int> cells() {
        std::map<std::pair<int, int>, int> out;
        for (zw::plava* p : pieces()) {
            const rt::Box b = e().space().box(*p);
            // Rounding first keeps a small fraction in the box from shifting the count to the
            // neighbouring cell: a box at left 160, top 176 is counted under {10, 11}.
            ++out[{static_cast<int>(std::lround(b.left)) / 16, static_cast<int>(std::lround(b.top)) / 16}];
        }
        return out;
    }
    // A piece without a sprite gives an empty string, which equals none of the expected names.
    std::string look(const zw::plava& p) { return p.sprite() ? p.sprite()->name : ""; }
};

TEST(SpreadingLava, TakesItsLookFromWhatLiesAboveAndBesideIt) {
    enum Around { none, lava, block };
    // A block beside the piece only counts together with lava: lava on one side and a block on the
    // other look like lava on both, while blocks on both sides leave the plain sprite.
    const struct {
        const char* what;
        Around above, left, right;
        const char* look;
        bool mirrored;
    } kCases[] = {
        {"lava above", lava, none, none, "plavafall", false},
        {"a block above, lava both sides", block, lava, lava, "plavafall", false},
        {"lava both sides", none, lava, lava, "plavatop", false},
        {"lava right, a block left", none, block, lava, "plavatop", false},
        {"a block right, lava left", none, lava, block, "plavatop", false},
        {"lava right only", none, none, lava, "plavacorner", true},
        {"lava left only", none, lava, none, "plavacorner", false},
        {"blocks both sides", none, block, block, "plava", false},
        {"alone", none, none, none, "plava", false},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        LavaRoom room;
        zw::plava* p = room.piece(160, 160);
        auto lay = [&](Around a, double x, double y) {
            if (a == lava) room.piece(x, y);
            if (a == block) room.e().create<zw::block>(x, y);
        };
        lay(k.above, 160, 144);
        lay(k.left, 144, 160);
        lay(k.right, 176, 160);
        // No frame has run yet, so the neighbours are exactly the ones laid above and none has
        // spread.
        p->choose_look();
        EXPECT_EQ(room.look(*p), k.look);
        EXPECT_EQ(p->mirrored(), k.mirrored);
        EXPECT_EQ(room.e().space().box(*p).left, 160) << "it keeps its cell";
        // Mirroring turns the sprite about its origin, so the origin moves one cell right, from
        // 160 to 176, while the box still starts at 160.
        EXPECT_EQ(p->x, k.mirrored ? 176 : 160);
    }
}

TEST(SpreadingLava, PoursDownRunsAlongFloorsAndNeverFillsACellTwice) {
    // The last row leaves a hole in the floor at x 160 with a block at y 192 under it, so the lava
    // meets a pit one cell deep; the blocks at x 16 and x 400 close the run at both ends.
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> floor;  // block rows: from x to x at y
        std::vector<std::pair<double, double>> walls;  // single blocks
        double x, y;
        int frames;
        int pieces;  // -1: only checked for one piece a cell
        bool one_column;
    } kCases[] = {
        {"in mid-air it pours straight down", {}, {}, 160, 16, 30 + 44 * 6, -1, true},
        {"walled in on a floor it stays alone", {{144, 176}}, {{144, 160}, {176, 160}}, 160, 160, 600, 1, false},
        {"on an open floor it widens both ways", {{16, 608}}, {}, 320, 160, 30 + 44 * 3, -1, false},
        {"at a pit's edge every cell holds one piece", {{16, 144}, {176, 400}}, {{160, 192}, {16, 160}, {400, 160}}, 320, 160, 3000, -1, false},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        LavaRoom room;
        // Floor rows lie at y 176, directly under lava that starts at y 160.
        for (const auto& [x0, x1] : k.floor) room.blocks(x0, x1, 176);
        for (const auto& [x, y] : k.walls) room.e().create<zw::block>(x, y);
        room.piece(k.x, k.y);
        int most = 0;
        for (int f = 0; f < k.frames; ++f) {
            room.run(1);
            // The count is taken after every frame, so two pieces sharing a cell for a single
            // frame are caught as well.
            for (const auto& [cell, n] : room.cells()) most = std::max(most, n);
        }
        EXPECT_EQ(most, 1) << "no cell ever holds two pieces";
        const auto pieces = room.pieces();
        if (k.pieces >= 0) {
            EXPECT_EQ(static_cast<int>(pieces.size()), k.pieces);
        }
        if (k.one_column) {
            EXPECT_GE(pieces.size(), 5u) << "one tile down a spread run";
            for (zw::plava* p : pieces) EXPECT_EQ(room.e().space().box(*p).left, 160) << "never sideways";
        } else if (k.pieces < 0) {
            // The limits start the wrong way round so that the first piece replaces both. With no
            // pieces at all they stay that way and the checks fail.
            double left = 1e9, right = -1e9;
            for (zw::plava* p : pieces) {
                left = std::min(left, room.e().space().box(*p).left);
                right = std::max(right, room.e().space().box(*p).left);
            }
            EXPECT_LT(left, k.x);
            EXPECT_GT(right, k.x);
        }
    }
}

TEST(SpreadingLava, SpreadsOnlyAboveThirtyFramesASecondAndChangesItsLookOnlyAboveTwenty) {
    const struct {
        double fps;
        bool spreads, looks;
    } kCases[] = {{31, true, true}, {30, false, true}, {21, false, true}, {20, false, false}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.fps);
        LavaRoom room;
        room.e().fps_real = k.fps;
        room.blocks(16, 608, 176);
        zw::plava* p = room.piece(320, 160);
        // The piece is looked up again by id after frames have run, since a pointer held from
        // before would dangle if it had been destroyed.
        const int id = p->id();
        room.run(31);  // the first spread run
        EXPECT_EQ(room.pieces().size() > 1, k.spreads);
        // A neighbour laid by hand: the look timer of the next spread run notices it or not.
        room.piece(336, 160);
        p = room.e().get<zw::plava>(id);
        // Winding the spread alarm down to 1 brings the next run within the three frames that
        // follow, in place of a whole interval.
        p->alarm[zw::plava::kSpreadAlarm] = 1;
        room.run(3);
        p = room.e().get<zw::plava>(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(room.look(*p) != "plava", k.looks || k.spreads);
    }
}

TEST(SpreadingLava, GoesOutsideTheRoomAndFarAboveTheVortex) {
    // The room is 640 by 352, so the edge rows sit exactly on its limits: x 0, x 640 and y 352
    // already count as outside.
    const struct {
        const char* what;
        double x, y;
        double vortex_y;  // -1: none
        bool stays;
    } kCases[] = {
        {"inside the room", 320, 160, -1, true},
        {"at the left edge", 0, 160, -1, false},
        {"at the right edge", 640, 160, -1, false},
        {"at the bottom", 320, 352, -1, false},
        {"360 px above the vortex", 320, 100, 460, true},
        {"361 px above the vortex", 320, 99, 460, false},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        LavaRoom room;
        room.e().fps_real = 30;  // no spreading: only the removal rules
        if (k.vortex_y >= 0) room.e().create<zw::vortex>(16, k.vortex_y);
        const int id = room.piece(k.x, k.y)->id();
        room.run(31);
        EXPECT_EQ(room.e().get<zw::plava>(id) != nullptr, k.stays);
    }
}

TEST(SpreadingLava, ACatInItIsHitOnceForEachRecovery) {
    LavaRoom room;
    room.e().fps_real = 30;
    for (double x = 160; x < 224; x += 16) room.piece(x, 96);
    zw::catbody* cat = room.cat(0, 190, 100);
    const int id = cat->id();
    int hits = 0;
    double last = cat->hp;
    // With the first hit in frame 0 and 60 frames of recovery, the second falls in frame 60, the
    // last of the loop.
    for (int f = 0; f < 61; ++f) {
        auto* c = dynamic_cast<zw::catbody*>(room.e().find(id));
        ASSERT_NE(c, nullptr);
        // Putting the cat back each frame keeps it from falling or being thrown out of the lava,
        // so a missing hit can only come from its recovery.
        c->x = 190;
        c->y = 100;
        c->set_speed(0);
        // Health is topped up before last is read, so a hit shows as a drop within this one frame
        // and the cat enters each frame with at least 1.
        c->hp = std::max(c->hp, 1.0);
        last = c->hp;
        room.run(1);
        c = dynamic_cast<zw::catbody*>(room.e().find(id));
        if (c->hp < last) ++hits;
    }
    EXPECT_EQ(hits, 2) << "one at once, one when 60 frames of recovery have run out";
}

}  // namespace
