// The respawn capsule on its way down and its recovery platform: where the platform stands, the
// blocks the capsule blasts near it (and in the box, between), the platforms it smashes on the
// way, the new cat on landing, and the capsules that end without one.
#include <gtest/gtest.h>

#include "death_fixture.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/recovplat.hpp"

namespace {

using zw::create_named;
using zw_test::DeathRoom;

// Moves an instance and tells the collision grid.
void put(rt::Engine& e, rt::Instance& i, double x, double y) {
    i.x = x;
    i.y = y;
    // Writing x and y alone would leave collision queries working from the old position.
    e.space().refresh(i);
}

// The room's height decides the lift: 176 + 176 = 352 is the bottom itself, so the platform goes
// to 320, and 190 + 176 = 366 goes to 334. At the top, -176 + 176 = 0 becomes 64 and -200 + 176 =
// -24 becomes 40.
TEST(RecoveryPlatform, StandsBelowTheCapsuleInsideTheRoom) {
    struct Case {
        const char* what;
        const char* room;  // 352 px high
        double capsule_y;
        double platform_y;
    };
    const Case cases[] = {
        {"176 px below the capsule", "forest1", 0, 176},
        {"made at the room's bottom: lifted 32 px", "forest1", 176, 320},
        {"made below the bottom: lifted 32 px", "forest1", 190, 334},
        {"made at the room's top: lowered 64 px", "forest1", -176, 64},
        {"made above the top: lowered 64 px", "forest1", -200, 40},
        {"the city boss's room: 144 px below", "cityboss", 0, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeathRoom room(c.room, 2, 3, 3);
        auto* capsule = static_cast<zw::catrespawn*>(create_named(room.e(), "voltpugrespawn", 200, c.capsule_y));
        // The capsule holds a reference to its platform that is looked up through the engine. It
        // is already filled when the capsule has been created, before any frame.
        const rt::Instance* p = capsule->block.get(room.e());
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->is<zw::recovplat>());
        EXPECT_TRUE(p->is<zw::jumpthrupf>()) << "a jump-through platform, solid under a cat";
        EXPECT_EQ(p->x, 192);
        EXPECT_EQ(p->y, c.platform_y);
    }
}

TEST(RecoveryPlatform, GoesOnLeavingTheViewButNotUnderTheFinalBoss) {
    for (const char* r : {"forest1", "finalboss"}) {
        SCOPED_TRACE(r);
        DeathRoom room(r, 1, 3, 0);
        // Only the id is kept, because the platform may be destroyed during the frames below.
        const int p = room.make<zw::recovplat>(100, 100)->id();
        room.frames(1);
        ASSERT_TRUE(room.e().exists(p));
        // The view now starts at x 400, so the platform at 100 is wholly outside it.
        room.view(400, 0, 360, 176);
        room.frames(1);
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(room.e().exists(p), std::string(r) == "finalboss");
    }
}

TEST(Capsule, BlastsOneBlockAFrameOnlyNearItsPlatformPlayer2FartherThanPlayer1) {
    struct Case {
        int player;
        double distance;  // from the capsule to its platform's origin
        bool cleared;
    };
    // The rows bracket each player's limit: player 1 still blasts at 31 px and no longer at 40,
    // player 2 still at 63 and no longer at 80. The 40 px row thus gives opposite results for the
    // two players.
    const Case cases[] = {{0, 20, true}, {0, 31, true}, {0, 40, false}, {1, 40, true}, {1, 63, true},
                          {1, 80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player + 1 << " at " << c.distance << " px");
        DeathRoom room("forest1", 2, 3, 3);
        room.view(0, 0, 720, 352);
        auto* capsule = static_cast<zw::catrespawn*>(
            create_named(room.e(), c.player == 0 ? "voltpugrespawn" : "roadkillrespawn", 300, 100));
        // At the capsule's own height the distance is purely sideways, so it equals the row's
        // figure, and the capsule cannot land on the platform during the frame.
        put(room.e(), *capsule->block.get(room.e()), 300 + c.distance, 100);  // beside it, not under it
        // Both blocks are placed at the capsule, one above the other. The one made first is the
        // one expected to go, and the second has to outlast the frame.
        const int first = zw::place_block(room.e(), 292, 92)->id();
        const int second = zw::place_block(room.e(), 292, 108)->id();
        room.frames(1);
        EXPECT_EQ(room.e().exists(first), !c.cleared);
        EXPECT_TRUE(room.e().exists(second)) << "one block a frame";
        EXPECT_EQ(room.count("cosmexplosion"), c.cleared ? 1 : 0);
    }
}

TEST(Capsule, InTheBoxItBlastsWhileABlockStandsBetweenItAndItsPlatform) {
    struct Case {
        const char* what;
        double capsule_y;
        bool block_on_capsule, block_between;
        bool blast, on_capsule_gone;
    };
    const Case cases[] = {
        {"a block on the line, none on the capsule: a blast, no block lost", 100, false, true, true, false},
        {"a block on the line and one on the capsule far from its platform: that one goes", 100, true, true, true,
         true},
        {"within 32 px of the view's top: nothing", 30, true, true, false, false},
        {"nothing between: nothing", 100, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeathRoom room("box", 1, 3, 0);
        // The view's top is at 0, so capsule_y is also the capsule's distance from it: 30 is
        // inside the 32 px margin and 100 is well clear.
        room.view(0, 0, 720, 352);
        auto* capsule = static_cast<zw::catrespawn*>(create_named(room.e(), "voltpugrespawn", 300, c.capsule_y));
        // The platform is put 220 px below a capsule at 100, far beyond the reach that clears
        // blocks in other rooms. A blast here can therefore only come from the block on the line,
        // which stands at y 220 between the two.
        put(room.e(), *capsule->block.get(room.e()), 300, 320);
        // -1 stands for no block; the id is looked up later only under the same flag.
        const int on = c.block_on_capsule ? zw::place_block(room.e(), 292, c.capsule_y - 8)->id() : -1;
        const int between = c.block_between ? zw::place_block(room.e(), 292, 220)->id() : -1;
        room.frames(1);
        EXPECT_EQ(room.count("cosmexplosion"), c.blast ? 1 : 0);
        if (c.block_on_capsule) {
            EXPECT_EQ(room.e().exists(on), !c.on_capsule_gone);
        }
        if (c.block_between) {
            EXPECT_TRUE(room.e().exists(between)) << "the capsule does not touch it";
        }
    }
}

TEST(Capsule, SmashesOtherPlatformsOnTheWayAndLetsTheCatOutOnItsOwn) {
    DeathRoom room("forest1", 2, 3, 3);
    room.view(0, 0, 720, 352);
    auto* capsule = static_cast<zw::catrespawn*>(create_named(room.e(), "roadkillrespawn", 300, 0));
    // Both ids are taken now, since the capsule is gone by the time its platform is checked.
    const int own = capsule->block.id();
    // It lies at y 80, on the way from 0 to the capsule's own platform at 176. The own one is a
    // jumpthrupf too, so the type alone does not tell which to smash and which to land on.
    const int other = room.make<zw::jumpthrupf>(290, 80)->id();
    const int id = capsule->id();
    int smashed_at = -1;
    // One frame at a time, so that the explosion is counted in the very frame in which the
    // platform goes.
    for (int f = 1; f <= 40 && room.e().exists(id); ++f) {
        room.frames(1);
        if (smashed_at < 0 && !room.e().exists(other)) {
            smashed_at = f;
            EXPECT_EQ(room.count("cosmexplosion"), 1);
            EXPECT_TRUE(room.e().exists(id)) << "and the capsule falls on";
        }
    }
    EXPECT_GT(smashed_at, 0) << "the platform on the way went";
    EXPECT_FALSE(room.e().exists(id)) << "it landed";
    EXPECT_TRUE(room.e().exists(own)) << "its own platform stays, with the cat on it";
    ASSERT_EQ(room.count("roadkillcat"), 1);
    const auto* cat = static_cast<const zw::catbody*>(room.first("roadkillcat"));
    EXPECT_EQ(cat->x, 300);
    EXPECT_EQ(cat->recov, 59) << "60 frames without hits, the first counted as it came out";
    EXPECT_EQ(room.count("cosmstockexplosion"), 1);
}

TEST(Capsule, OneThatLosesItsPlatformOrFallsOutOfTheRoomBringsNoCat) {
    {
        SCOPED_TRACE("its platform is destroyed");
        DeathRoom room("forest1", 1, 3, 0);
        auto* capsule = static_cast<zw::catrespawn*>(create_named(room.e(), "voltpugrespawn", 200, -40));
        const int id = capsule->id();
        // Destroying the platform takes away the landing place, and the capsule must go in the
        // next frame instead of falling on.
        capsule->block.get(room.e())->destroy();
        room.frames(1);
        EXPECT_FALSE(room.e().exists(id));
        // Long enough for a fall to have ended, so a cat that came late would be seen as well.
        room.frames(40);
        EXPECT_EQ(room.count("voltpug"), 0);
    }
    {
        SCOPED_TRACE("the tutorial's capsule misses every station");
        DeathRoom room("howtozwomp", 1, 3, 0);
        const int id = create_named(room.e(), "voltpugrespawn", 200, -40)->id();
        // The capsule in the block above went after one frame; this one must last twenty, as it
        // never had a platform that it could lose.
        room.frames(20);
        EXPECT_TRUE(room.e().exists(id)) << "no platform to lose: it falls on";
        room.until_gone(id);
        EXPECT_FALSE(room.e().exists(id)) << "gone below the room's bottom";
        EXPECT_EQ(room.count("voltpug"), 0);
        // With nothing left of the player, the solo watchdog starts the room over.
        const int gc = room.run.gc()->id();
        room.frames(400);
        // A new id means a new game control, and so a restarted room.
        EXPECT_NE(room.run.gc()->id(), gc);
    }
}

}  // namespace
