// The chewed wire's charge and its spread by the strike's speed, the flashlight's beam over a jump,
// the whistle's dragon rising through the view, and the fork's bolt between two enemies; and the
// rule that the wire, the dragon and the bolt count as player 1's for the items of a hit.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ammo_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "game/globals.hpp"
#include "players/bloodamo.hpp"
#include "players/butifuldargon.hpp"
#include "players/catbody.hpp"
#include "players/chewedwire.hpp"
#include "players/flashlightbeam.hpp"
#include "players/forkbolt.hpp"

namespace {

using zw_test::AmmoRoom;

constexpr double kStand = 193;  // the fixture cat's y on its floor, whose top is at y 200
constexpr double kRow = 100;    // the top of a row of single blocks up in the air
constexpr double kWireX = 480;  // a master wire on the row

// A room whose row of blocks up in the air has the blocks at these steps (of 16 px) from the
// master wire's block left out.
void row_without(AmmoRoom& r, const std::set<int>& missing) {
    // The spread reaches from step -4 to step 5, so the row has one block more at each end. A wire
    // made too far out would find ground there and show up as an extra x.
    for (int k = -5; k <= 6; ++k)
        if (!missing.count(k)) r.block(kWireX + 16 * k, kRow);
}

// Returns the x of each wire in the order first seen. The ids keep a wire that lives for many
// frames from being listed again, while two different wires at one x are both listed.
std::vector<double> wire_xs(AmmoRoom& r, int frames) {
    std::set<int> seen;
    std::vector<double> xs;
    for (int f = 0; f < frames; ++f) {
        r.frame();
        for (const zw::chewedwire* w : r.engine->all<zw::chewedwire>())
            if (seen.insert(w->id()).second) xs.push_back(w->x);
    }
    return xs;
}

TEST(ChewedWire, AMasterSpreadsToTheBlocksOneToFourStepsAwayByTheSpeedOfTheStrike) {
    struct Case {
        const char* what;
        double impact;
        std::set<int> missing;       // blocks left out, by step from the wire's block
        std::multiset<double> made;  // the spread wires' x
    };
    // The two sides are not mirror images: the left wires start 16 px out and the right ones 32,
    // so the pairs lie at steps -1 and 2, -2 and 3, -3 and 4, -4 and 5.
    const double l1 = kWireX - 16, l2 = kWireX - 32, l3 = kWireX - 48, l4 = kWireX - 64;
    const double r1 = kWireX + 32, r2 = kWireX + 48, r3 = kWireX + 64, r4 = kWireX + 80;
    // The row with steps -2 and 3 missing loses x 448 and 528 but still gets 432 and 544, so a gap
    // skips its own wire without stopping the spread beyond it.
    const Case kCases[] = {
        {"3.9: none", 3.9, {}, {}},
        {"4: the first pair", 4, {}, {l1, r1}},
        {"-6 counts either way: two pairs", -6, {}, {l1, r1, l2, r2}},
        {"10: three pairs", 10, {}, {l1, r1, l2, r2, l3, r3}},
        {"15: all four", 15, {}, {l1, r1, l2, r2, l3, r3, l4, r4}},
        {"10 with the blocks two steps out missing", 10, {-2, 3}, {l1, r1, l3, r3}},
        {"15 with the right side missing", 15, {2, 3, 4, 5}, {l1, l2, l3, l4}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        row_without(r, c.missing);
        auto* w = dynamic_cast<zw::chewedwire*>(zw::create_for<zw::chewedwire>(*r.engine, kWireX, kRow));
        // Both fields are set after creation but before any frame runs, so the wire has them from
        // its first step.
        w->master = 1;
        w->impact = c.impact;
        std::vector<double> xs = wire_xs(r, 26);
        // The master is the only wire there when the first frame starts, so it is the first one
        // seen. This needs the list not to be empty, which holds because the master stands on a
        // block and outlives its first frame.
        xs.erase(xs.begin());  // the master itself
        // A multiset compares without regard to order yet still counts duplicates, so two wires
        // made on the same block would fail.
        std::multiset<double> spread(xs.begin(), xs.end());
        EXPECT_EQ(spread, c.made) << "spread wires are made only on blocks and never spread further";
    }
}

TEST(ChewedWire, AWireWithNoSolidUnderItGoesAfterOneFrameAndAMasterLivesTwiceAsLong) {
    struct Case {
        const char* what;
        bool on_block, master;
        int life;  // frames, 0 for gone after one frame
    };
    // Both lives come from the same animation length: 16 frames at 0.5 and 32 frames at 0.25 each
    // advance it by 8 images.
    const Case kCases[] = {
        {"in the air", false, true, 1},
        {"a spread wire on a block: its animation at 0.5", true, false, 16},
        {"a master: at 0.25 from its first frame", true, true, 32},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        if (c.on_block) r.block(kWireX, kRow);
        auto* w = dynamic_cast<zw::chewedwire*>(zw::create_for<zw::chewedwire>(*r.engine, kWireX, kRow));
        EXPECT_EQ(w->plyr, "voltpugarm");
        EXPECT_EQ(w->dam, 2);
        w->master = c.master ? 1 : 0;
        EXPECT_EQ(r.life(w->id(), 60), c.life);
    }
}

TEST(ChewedWire, ALandingCatLeavesAMasterWireOnTheGridWithItsFallingSpeedAndItBurnsWhatStandsOnIt) {
    // Player 2's cat is run too, because the wire must come out with player 1's arm as its owner
    // in both cases.
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        AmmoRoom r;
        zw::glob().p[static_cast<std::size_t>(player)].chewedwire = 1;
        r.body()->destroy();  // a cat dropped from above instead
        rt::Instance* cat = player == 0 ? static_cast<rt::Instance*>(r.engine->create<zw::voltpug>(765, 170))
                                        : r.engine->create<zw::roadkillcat>(765, 170);
        cat->set_vspeed(5);
        std::vector<zw::chewedwire*> wires;
        double fall = 0;
        for (int f = 0; f < 20 && wires.empty(); ++f) {
            // Read before each frame, since landing takes the falling speed away. The value left
            // when the loop ends is from just before the strike, and gravity may still have added
            // to it within that frame, hence the tolerance of 1.
            fall = cat->vspeed();
            r.frame();
            wires = r.engine->all<zw::chewedwire>();
        }
        ASSERT_FALSE(wires.empty());
        EXPECT_EQ(wires[0]->master, 1);
        EXPECT_GT(wires[0]->impact, 5);
        EXPECT_NEAR(wires[0]->impact, fall, 1) << "the speed it struck at";
        // 765 - 8 is 757, and the grid step at or below it is 47 * 16 = 752.
        EXPECT_EQ(wires[0]->x, 752) << "(cat x - 8) on the 16 px grid";
        EXPECT_EQ(wires[0]->y, 200) << "the top of the block";
        EXPECT_EQ(wires[0]->plyr, "voltpugarm") << "player 1's arm, whoever made it";
        const int zid = r.enemy("zombi", wires[0]->x + 8, kStand)->id();
        r.frame();
        EXPECT_EQ(r.enemy_by_id(zid)->dam, 2);
    }
}

TEST(FlashlightBeam, ItShinesFromTheCatWhileItIsInTheAirAndGoesWhenItLands) {
    AmmoRoom r;
    zw::glob().p[0].flashlight = 1;
    r.frame();
    EXPECT_EQ(r.engine->count<zw::flashlightbeam>(), 0) << "none on the ground";
    r.jump.down = true;
    bool shone = false;
    for (int f = 0; f < 40; ++f) {
        r.frame();
        // The key is held for the first four frames and then let go, leaving the rest of the 40
        // for the cat to come down and land.
        r.jump.down = f < 3;
        const zw::voltpug* cat = r.body();
        for (const zw::flashlightbeam* b : r.engine->all<zw::flashlightbeam>()) {
            shone = true;
            EXPECT_EQ(b->plyr, "voltpug");
            EXPECT_EQ(b->dam, 7);
            EXPECT_NE(cat->gravity, 0) << "only while the cat is airborne";
        }
        // Checked in every frame, so a second beam made during the same jump would be caught.
        EXPECT_LE(r.engine->count<zw::flashlightbeam>(), 1);
    }
    EXPECT_TRUE(shone);
    EXPECT_EQ(r.body()->gravity, 0) << "landed";
    EXPECT_EQ(r.engine->count<zw::flashlightbeam>(), 0);
}

TEST(FlashlightBeam, ItBurnsAnEnemyItLiesOnAndGoesWithItsCat) {
    AmmoRoom r;
    zw::voltpug* cat = r.body();
    // The cat still stands on the floor, so its gravity is set by hand to make the beam treat it
    // as airborne.
    cat->gravity = 0.6;  // as in the air
    auto* b = dynamic_cast<zw::flashlightbeam*>(zw::create_for<zw::flashlightbeam>(*r.engine, cat->x, cat->y));
    b->plyr = "voltpug";
    const int id = b->id();
    // Placed at the height the cat is moved to on the next line, 30 px to its right. The beam
    // therefore hits only if it takes the cat's new y.
    const int zid = r.enemy("zombi", cat->x + 30, cat->y - 10)->id();
    cat->y -= 10;
    cat->set_vspeed(0);
    zw::glob().grav = 0;
    // Only the beam's end step is performed, so the damage of 7 comes from one pass and nothing
    // else moves in between.
    r.engine->perform(*b, rt::Ev::end_step);
    EXPECT_EQ(r.enemy_by_id(zid)->dam, 7);
    EXPECT_EQ(b->x, cat->x);
    cat->destroy();
    r.frame();
    EXPECT_TRUE(r.gone(id));
}

TEST(Dragon, ItRisesFromBelowTheViewPastTheCatAndGoesAboveTheViewInTheNormalAndTheWidenedView) {
    struct Case {
        double w, h;
        double dx, dy;  // where it starts from the cat
    };
    // The start is half a view to the right and one and a half views down: 176 * 1.5 = 264 and 352
    // * 1.5 = 528. With the view centred on the cat, that is its right edge and a full view height
    // below its bottom.
    const Case kCases[] = {{360, 176, 180, 264}, {720, 352, 360, 528}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.w);
        AmmoRoom r;
        // With the camera gone, the view set by hand below is not moved by it while the dragon
        // rises.
        r.camera()->destroy();
        zw::glob().p[0].whistle = 1;
        const double cx = 700, cy = 300;
        r.body()->x = cx;
        r.body()->y = cy;
        r.engine->view.x = cx - c.w / 2;
        r.engine->view.y = cy - c.h / 2;
        r.engine->view.w = c.w;
        r.engine->view.h = c.h;
        r.hush();
        r.body()->destroy();  // the cat's death summons it
        std::vector<zw::butifuldargon*> d = r.engine->all<zw::butifuldargon>();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_TRUE(r.heard("whistle"));
        EXPECT_EQ(d[0]->x, cx + c.dx);
        EXPECT_EQ(d[0]->y, cy + c.dy);
        EXPECT_EQ(d[0]->plyr, "voltpugarm");
        EXPECT_EQ(d[0]->dam, 30);
        const int id = d[0]->id();
        bool called = false;
        int frames = 0;
        // Keeps the last height seen, because the dragon can no longer be read once it has gone.
        double last_y = d[0]->y;
        while (!r.gone(id) && frames < 400) {
            r.frame();
            ++frames;
            if (r.gone(id)) break;
            const auto* now = r.engine->get<zw::butifuldargon>(id);
            last_y = now->y;
            called |= r.heard("butifuldargon");
            if (frames == 38) {
                // It moves 7 px a frame at 120 degrees, so each frame lifts it by about 6.06 px,
                // and 38 frames lift it by about 230.4.
                EXPECT_NEAR(now->y, cy + c.dy - 38 * 7 * std::sin(120 * 3.14159265358979 / 180), 1e-6);
            }
        }
        EXPECT_TRUE(r.gone(id));
        EXPECT_TRUE(called) << "its call once it is above the view's bottom";
        // The dragon is last seen at most one step before its bottom edge, 32 px below its y,
        // passes the view's top. A step is about 6.06 px, so 7 is enough room.
        EXPECT_LT(last_y + 32, r.engine->view.y + 7) << "gone once its bottom edge is above the view";
        EXPECT_GE(last_y + 32, r.engine->view.y) << "not before";
    }
}

TEST(ForkBolt, ItStunsTheFirstEnemyOnItsSegmentEveryFrameAndGoesWithEitherEnemy) {
    struct Case {
        const char* what;
        int remove;  // 0: none, 1: en, 2: en2
    };
    for (const Case& c : {Case{"both stand", 0}, Case{"the hit enemy gone", 1}, Case{"its neighbour gone", 2}}) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        zw::enemyparent* a = r.enemy("zombi", 400, kStand);
        zw::enemyparent* b = r.enemy("zombi", 460, kStand);
        const int aid = a->id(), bid = b->id();
        auto* bolt = dynamic_cast<zw::forkbolt*>(zw::create_for<zw::forkbolt>(*r.engine, 400, kStand));
        // Both ends are given before the first frame, since the bolt goes as soon as either enemy
        // is missing.
        bolt->en = aid;
        bolt->en2 = bid;
        const int id = bolt->id();
        EXPECT_EQ(bolt->plyr, "voltpugarm");
        r.frame();
        // Both zombies lie on the segment, so this also shows that one frame's hit goes to the
        // first of them.
        EXPECT_EQ(r.enemy_by_id(aid)->dam, 2) << "the first in instance order on the segment";
        EXPECT_EQ(r.enemy_by_id(aid)->stunned, 1);
        EXPECT_EQ(r.enemy_by_id(aid)->alarm[zw::enemyparent::kStunAlarm], 5);
        // The removal comes after a frame in which the bolt has already hit, so the frame that
        // follows shows a working bolt ending because an enemy went.
        if (c.remove) r.engine->find(c.remove == 1 ? aid : bid)->destroy();
        r.frame();
        EXPECT_EQ(r.gone(id), c.remove != 0);
    }
}

TEST(PlayerOnesItems, WiresDragonsAndBoltsMakeBloodDropsOnlyWithPlayerOnesSyringe) {
    struct Case {
        const char* kind;
        bool p1, p2;  // who holds the syringe
        bool drops;
    };
    const Case kCases[] = {
        {"chewedwire", false, true, false}, {"chewedwire", true, false, true},
        {"butifuldargon", false, true, false}, {"butifuldargon", true, false, true},
        {"forkbolt", false, true, false}, {"forkbolt", true, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.kind) + (c.p1 ? " with player 1's syringe" : " with player 2's"));
        AmmoRoom r;
        // Player 2's cat is put in the room so that the rows with player 2's syringe have a real
        // holder, and drops would appear if the hit were credited to that player.
        r.engine->create<zw::roadkillcat>(760, kStand);
        zw::glob().p[0].rustysyringe = c.p1 ? 1 : 0;
        zw::glob().p[1].rustysyringe = c.p2 ? 1 : 0;
        // The block's top is at the very y where the wire is made. Without solid ground under it
        // the wire would go after one frame.
        r.block(400, kStand + 4);  // under the wire
        zw::enemyparent* z = r.enemy("zombi", 408, kStand);
        zw::enemyparent* other = r.enemy("zombi", 440, kStand);
        auto* s = dynamic_cast<zw::parentamo*>(zw::create_named(*r.engine, c.kind, 400, kStand + 4));
        ASSERT_NE(s, nullptr);
        // Keeps the dragon from flying off before the frame in which it has to touch the zombie.
        s->set_speed(0);
        if (auto* b = dynamic_cast<zw::forkbolt*>(s)) {
            b->en = z->id();
            b->en2 = other->id();
        }
        EXPECT_EQ(s->plyr, "voltpugarm") << "player 1's arm, whoever made it";
        r.frame();
        // Only whether drops appear is compared, not how many, so the test does not depend on the
        // number each kind makes.
        EXPECT_EQ(r.engine->count<zw::bloodamo>() > 0, c.drops);
    }
}

}  // namespace
