// The level's exit box: cats that drop into it are done, it closes when the last player is done
// (or the partner is out of lives or has no body), and the game moves on 60 frames after its
// closing animation; with the hats for a fast run and for finishing with less than a dollar.
#include "run/goal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_room_fixture.hpp"

namespace {

using zw::glob;
using zw::goal;
using zw_test::PlayRoom;

constexpr int kRun = 32775;  // the fixed layout's run button

rt::RoomDef plain_room(const char* name) {
    rt::RoomDef r;
    r.name = name;
    return r;
}

std::vector<rt::RoomDef> exit_rooms() {
    return {zw_test::play_room("sewers1", 1440, 352), zw_test::play_room("sewers1shop"),
            zw_test::play_room("howtozwomp", 1440), plain_room("title")};
}

// A live room with a floor at y 144 and the goal standing on it at (200, 112).
struct ExitRoom : PlayRoom {
    goal* g = nullptr;
    ExitRoom(const char* room, int players, double live1, double live2) : PlayRoom(exit_rooms()) {
        start(room, players, live1, live2);
        live();
        floor(144);
        g = make<goal>(200, 112);
        frames(1);
    }
    // Drops a cat from above into the goal; the frame it was counted in, or -1.
    long drop(int player) {
        auto* cat = player == 0 ? static_cast<zw::catbody*>(make<zw::voltpug>(208, 70))
                                : static_cast<zw::catbody*>(make<zw::roadkillcat>(216, 70));
        for (int i = 0; i < 60; ++i) {
            frames(1);
            if (glob().p[static_cast<std::size_t>(player)].done == 1) {
                EXPECT_EQ(cat->active, 0) << "a cat through the goal stops";
                return e().frame();
            }
        }
        return -1;
    }
    // Runs until the goal holds its last closing frame; that frame, or -1.
    long until_closed(int limit = 40) {
        for (int i = 0; i < limit; ++i) {
            if (g->closing() && g->image_speed == 0) return e().frame();
            frames(1);
        }
        return -1;
    }
};

TEST(Goal, SoloTheFirstDropClosesItAndTheNextRoomStartsSixtyFramesAfterTheClosingAnimation) {
    ExitRoom room("sewers1", 1, 3, 0);
    EXPECT_EQ(room.g->y, 112) << "standing on the floor, it does not fall";
    ASSERT_GT(room.drop(0), 0);
    EXPECT_TRUE(room.g->closing());
    EXPECT_TRUE(room.run.playing("goal"));
    const long closed = room.until_closed();
    ASSERT_GT(closed, 0);
    EXPECT_EQ(room.g->image_index, 11);
    room.frames(59);
    EXPECT_EQ(room.e().room_name(), "sewers1");
    room.frames(1);
    EXPECT_EQ(room.e().room_name(), "sewers1shop");
}

TEST(Goal, CoopTheFirstCatPlaysTheShortAnimationAndTheSecondClosesIt) {
    ExitRoom room("sewers1", 2, 3, 3);
    room.make<zw::roadkillcat>(400, 130);  // the partner is still out there
    ASSERT_GT(room.drop(0), 0);
    EXPECT_FALSE(room.g->closing());
    EXPECT_EQ(glob().p[1].done, 0);
    room.frames(12);
    EXPECT_EQ(room.g->image_index, 0) << "the short animation is over";
    EXPECT_EQ(room.g->image_speed, 0);
    EXPECT_FALSE(room.g->closing()) << "the goal stays open for the partner";

    room.e().first<zw::roadkillcat>()->destroy();
    ASSERT_GT(room.drop(1), 0);
    EXPECT_TRUE(room.g->closing());
    ASSERT_GT(room.until_closed(), 0);
    room.frames(60);
    EXPECT_EQ(room.e().room_name(), "sewers1shop");
}

TEST(Goal, CoopAPartnerOutOfLivesOrWithoutABodyDoesNotHoldTheRoomUp) {
    struct Case {
        double live2;
        double done2_after;  // a partner out of lives counts as done; one without a body does not
    };
    for (const Case c : {Case{0, 1}, Case{2, 0}}) {
        SCOPED_TRACE(c.live2);
        ExitRoom room("sewers1", 2, 3, c.live2);
        ASSERT_GT(room.drop(0), 0);
        EXPECT_TRUE(room.g->closing());
        EXPECT_EQ(glob().p[1].done, c.done2_after);
        ASSERT_GT(room.until_closed(), 0);
        room.frames(60);
        EXPECT_EQ(room.e().room_name(), "sewers1shop");
    }
}

TEST(Goal, ACatMovingUpOrStandingInItIsNotCounted) {
    ExitRoom room("sewers1", 1, 3, 0);
    auto* cat = room.make<zw::voltpug>(212, 120);  // inside the goal
    cat->set_vspeed(-4);
    room.frames(1);
    EXPECT_EQ(glob().p[0].done, 0) << "moving up";
    cat->x = 212;
    cat->y = 137;  // standing on the floor inside the goal
    cat->set_vspeed(0);
    room.frames(10);
    EXPECT_EQ(glob().p[0].done, 0) << "standing";
    EXPECT_EQ(cat->active, 1);
}

TEST(Goal, FinishingSoloWithLessThanADollarEarnsItsHatOnceMoneyIsCountedInCents) {
    struct Case {
        double money;
        bool hat;
    };
    const Case cases[] = {{0.99, true}, {1.00, false}, {1.0 - 1e-12, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        ExitRoom room("sewers1", 1, 3, 0);
        glob().p[0].money = c.money;
        ASSERT_GT(room.drop(0), 0);
        ASSERT_GT(room.until_closed(), 0);
        auto* sc = room.e().first<zw::savecontroller>();
        ASSERT_NE(sc, nullptr);
        EXPECT_EQ(glob().lessthandollar, c.hat ? 1 : 0);
        EXPECT_EQ(sc->hatunlock[16], c.hat ? 1 : 0);
    }
}

TEST(Goal, TheTutorialsGoalLeadsToTheTitleAndNeverGivesTheMoneyHat) {
    ExitRoom room("howtozwomp", 1, 3, 0);
    ASSERT_GT(room.drop(0), 0);
    ASSERT_GT(room.until_closed(), 0);
    EXPECT_EQ(glob().lessthandollar, 0);
    room.frames(60);
    EXPECT_EQ(room.e().room_name(), "title");
}

TEST(Goal, ACatThatHeldRunSinceItCameOutEarnsTheFastHat) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held);
        ExitRoom room("sewers1", 1, 3, 0);
        if (held) room.run.script("2 pad0 " + std::to_string(kRun) + " down\n");
        room.frames(2);
        ASSERT_GT(room.drop(0), 0);
        EXPECT_EQ(glob().gottagofast, held ? 1 : 0);
        EXPECT_EQ(room.e().first<zw::savecontroller>()->hatunlock[15], held ? 1 : 0);
    }
}

TEST(Goal, ClearsItsSpotAndASecondGoalRemovesItself) {
    PlayRoom room(exit_rooms());
    room.start("sewers1", 1, 3, 0);
    room.floor(144);
    room.floor(96, 192, 240);  // blocks standing where the goal goes
    auto* g = room.make<goal>(200, 112);
    EXPECT_EQ(room.e().space().instance_place(*g, g->x, g->y, rt::kind_of<zw::block>()), nullptr);
    EXPECT_EQ(room.e().space().instance_place(*g, g->x, g->y + 1, rt::kind_of<zw::block>()) != nullptr, true)
        << "the floor under it stays";
    room.make<goal>(400, 112);
    EXPECT_EQ(room.e().count<goal>(), 1);
    EXPECT_EQ(room.e().first<goal>(), g);
}

TEST(Goal, FallsOntoTheFloorOnlyWhileTheLevelIsLiveAndItIsInView) {
    PlayRoom room(exit_rooms());
    room.start("sewers1", 1, 3, 0);
    room.floor(144, 0, 1440);
    auto* in_view = room.make<goal>(200, 40);
    room.frames(30);
    EXPECT_EQ(in_view->y, 40) << "not live yet";
    room.live();
    room.frames(30);
    EXPECT_EQ(in_view->y, 112) << "it lands flush on the floor";
    in_view->destroy();
    auto* out_of_view = room.make<goal>(900, 40);
    room.frames(30);
    EXPECT_EQ(out_of_view->y, 40);
}

TEST(Goal, PushedIntoTerrainOrOutOfTheRoomItReturnsToItsStart) {
    PlayRoom room(exit_rooms());
    room.start("sewers1", 1, 3, 0);
    room.floor(144);
    auto* g = room.make<goal>(200, 112);
    g->x = 300;
    g->y = 150;  // inside the floor
    room.frames(30);
    EXPECT_EQ(g->x, 200);
    EXPECT_EQ(g->y, 112);
    g->x = -100;
    room.frames(1);
    EXPECT_EQ(g->x, 200);
}

}  // namespace
