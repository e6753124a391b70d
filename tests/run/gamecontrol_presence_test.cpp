// The run controller's watch over the players' presence: co-op revives every 60 frames with their
// hat, the pause for a lost pad, the stuck-level watchdogs (counting the level once) and the move
// to the game-over screens 90 frames after the last life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_room_fixture.hpp"
#include "players/catrespawn.hpp"
#include "run/boxintro.hpp"
#include "runtime/collision/space.hpp"
#include "run/glitchcontrol.hpp"
#include "screens/pause.hpp"

namespace {

using zw::create_named;
using zw::glob;
using zw_test::PlayRoom;

rt::RoomDef plain_room(const char* name) {
    rt::RoomDef r;
    r.name = name;
    return r;
}

std::vector<rt::RoomDef> presence_rooms() {
    return {zw_test::play_room("sewers1", 1440, 352), zw_test::play_room("sewers1shop"),
            zw_test::play_room("howtozwomp", 1440), zw_test::play_room("cityboss", 1440),
            zw_test::play_room("box", 1104, 528), plain_room("gameover"), plain_room("boxgameover")};
}

// A live room with a floor at y 144.
struct Live : PlayRoom {
    Live(const char* room, int players, double live1, double live2, bool pads = true) : PlayRoom(presence_rooms()) {
        start(room, players, live1, live2, pads);
        live();
        floor(144, 0, 1440);
    }
    // Runs to the end of frame `f` (frames count from 1; the room was entered before frame 1).
    void to_frame(long f) { frames(static_cast<int>(f - e().frame())); }
    int count(const char* kind) const { return static_cast<int>(all(kind).size()); }
    // A capsule still falling from far above: its platform is kept in view, where it would have
    // left the view and taken the capsule with it.
    rt::Instance* falling_capsule(const char* kind, double y) {
        rt::Instance* capsule = create_named(e(), kind, 300, y);
        keep_platform(*capsule);
        return capsule;
    }
    void keep_platform(rt::Instance& capsule) {
        auto* c = dynamic_cast<zw::catrespawn*>(&capsule);
        if (!c) return;
        if (rt::Instance* p = c->block.get(e())) {
            p->y = 100;
            e().space().refresh(*p);
        }
    }
};

TEST(Revive, APlayerGivenALifeAgainComesBackAboveThePartnerAtTheNextCheck) {
    Live room("sewers1", 2, 3, 0);
    auto* vp = room.make<zw::voltpug>(300, 137);
    room.to_frame(70);
    EXPECT_EQ(room.count("roadkillrespawn"), 0) << "no lives, no revive";
    glob().p[1].live = 1;  // the streak bonus
    room.to_frame(119);
    EXPECT_EQ(room.count("roadkillrespawn"), 0) << "the check comes every 60 frames";
    const double vx = vp->x, vy = vp->y;
    room.to_frame(120);
    ASSERT_EQ(room.count("roadkillrespawn"), 1);
    const rt::Instance* capsule = room.first("roadkillrespawn");
    EXPECT_EQ(capsule->xstart, vx);
    EXPECT_EQ(capsule->ystart, vy - 176);
    EXPECT_EQ(glob().revives, 1);

    room.to_frame(240);
    EXPECT_EQ(glob().revives, 1) << "once back, no more revives";
    EXPECT_EQ(room.count("roadkillcat"), 1) << "the capsule let the cat out";
}

TEST(Revive, NoSecondCapsuleWhileOneFallsAndNoneDuringTheIntro) {
    {
        Live room("sewers1", 2, 3, 3);
        room.make<zw::roadkillcat>(300, 137);
        room.falling_capsule("voltpugrespawn", -4000);
        room.to_frame(180);
        EXPECT_EQ(room.count("voltpugrespawn"), 1);
        EXPECT_EQ(glob().revives, 0);
    }
    {
        Live room("sewers1", 2, 3, 3);
        room.make<zw::roadkillcat>(300, 137);
        auto* box = room.make<zw::boxintro>(600, 16);
        room.frames(1);
        box->alarm[zw::boxintro::kDrop] = 1e6;  // the intro goes on
        room.to_frame(180);
        EXPECT_EQ(room.count("voltpugrespawn"), 0);
        EXPECT_EQ(glob().revives, 0);
    }
}

TEST(Revive, TheFifthReviveOfARunEarnsTheReviveHatOnce) {
    Live room("sewers1", 2, 3, 3);
    room.make<zw::roadkillcat>(300, 137);
    glob().revives = 4;
    room.to_frame(60);
    EXPECT_EQ(glob().revives, 5);
    auto* sc = room.e().first<zw::savecontroller>();
    EXPECT_EQ(glob().revivefivetimesinagame, 1);
    EXPECT_EQ(sc->hatunlock[8], 1);

    sc->hatunlock[8] = 0;
    for (rt::Instance* i : room.all("voltpugrespawn")) i->destroy();
    for (rt::Instance* i : room.all("voltpug")) i->destroy();
    room.to_frame(120);
    EXPECT_EQ(glob().revives, 6);
    EXPECT_EQ(sc->hatunlock[8], 0) << "the sixth revive does not queue the hat again";
}

TEST(LostPad, PausesForThePlayerWhosePadIsGoneWithThatPlayersTag) {
    struct Case {
        const char* name;
        bool vp, rk;
        const char* pads;  // input script for the pads
        const char* tag;   // "" for no pause
    };
    const Case cases[] = {
        {"two players, one pad: it is player 2's, player 1 has none", true, true, "1 pad0 connect\n", "vp"},
        {"no pads, both cats: player 1's first, one pause", true, true, "", "vp"},
        {"no pads, only player 2's cat", false, true, "", "rk"},
        {"both pads", true, true, "1 pad0 connect\n1 pad1 connect\n", ""},
        {"no pads, no cats", false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Live room("sewers1", 2, 3, 3, false);
        if (*c.pads) room.run.script(c.pads);
        if (c.vp) room.make<zw::voltpug>(300, 137);
        if (c.rk) room.make<zw::roadkillcat>(320, 137);
        room.to_frame(59);
        EXPECT_EQ(room.count("pause"), 0);
        room.to_frame(60);
        if (*c.tag) {
            ASSERT_EQ(room.count("pause"), 1);
            const auto* p = static_cast<const zw::pause*>(room.first("pause"));
            EXPECT_EQ(p->pl, c.tag);
            // Made at the run controller, which stands at the view's corner and now sleeps.
            EXPECT_EQ(p->x, room.e().view.x + 8);
        } else {
            EXPECT_EQ(room.count("pause"), 0);
        }
    }
}

TEST(Watchdog, AStuckRoomStartsOverBetween120And240FramesLaterCountingTheLevelOnce) {
    struct Case {
        const char* room;
        int players;
        double live1, live2;
        double levels_before;  // `levelsurvd` before the room started
    };
    // The tutorial and the rooms live at once add nothing at their start, so a restart there must
    // take nothing away.
    const Case cases[] = {
        {"sewers1", 1, 3, 0, 4},
        {"sewers1", 2, 3, 0, 4},
        {"sewers1", 2, 0, 2, 4},
        {"howtozwomp", 1, 3, 0, 0},
        {"cityboss", 1, 3, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.players));
        PlayRoom room(presence_rooms());
        room.run.reset(c.players);
        glob().levelsurvd = c.levels_before;
        // Enter by hand so the count before the room is ours.
        zw::glob().p[0].live = c.live1;
        zw::glob().p[1].live = c.live2;
        room.run.engine->create<zw::savecontroller>(0, 0);
        room.run.enter(c.room);
        room.run.script("1 pad0 connect\n1 pad1 connect\n");
        room.live();
        const double levels = glob().levelsurvd;
        const int gc_id = room.run.gc()->id();
        room.frames(120);
        EXPECT_EQ(zw::instances_named(room.e(), c.players == 2 ? "glitchcontrol" : "glitchcontrol2").size(), 1u);
        room.frames(119);
        EXPECT_EQ(room.run.gc()->id(), gc_id);
        room.frames(1);
        EXPECT_NE(room.run.gc()->id(), gc_id) << "the room started over";
        EXPECT_EQ(room.e().room_name(), c.room);
        EXPECT_EQ(glob().levelsurvd, levels);
        EXPECT_EQ(glob().p[0].live, c.live1) << "lives do not change";
    }
}

TEST(Watchdog, NoneWhileSomethingCanBringThePlayerBackOrInShopsOrWithNoLivesLeft) {
    struct Case {
        const char* name;
        const char* room;
        int players;
        double live1, live2;
        const char* present;  // a kind in the room, "" for none
    };
    const Case cases[] = {
        {"solo, in the death animation", "sewers1", 1, 3, 0, "voltpugdie"},
        {"solo, in the capsule", "sewers1", 1, 3, 0, "voltpugrespawn"},
        {"co-op, both out of lives", "sewers1", 2, 0, 0, ""},
        {"co-op, player 1's death animation", "sewers1", 2, 3, 0, "voltpugdie"},
        {"a shop", "sewers1shop", 1, 3, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Live room(c.room, c.players, c.live1, c.live2);
        if (*c.present) {
            rt::Instance* i = create_named(room.e(), c.present, 300, -100000);
            ASSERT_NE(i, nullptr);
            room.keep_platform(*i);
        }
        const int gc_id = room.run.gc()->id();
        room.to_frame(360);
        EXPECT_EQ(room.count("glitchcontrol") + room.count("glitchcontrol2"), 0);
        EXPECT_EQ(room.run.gc()->id(), gc_id);
    }
}

TEST(Watchdog, OneThatFindsTheCatBackWhenItFiresRemovesItself) {
    Live room("sewers1", 1, 3, 0);
    room.to_frame(120);
    ASSERT_EQ(room.count("glitchcontrol2"), 1);
    create_named(room.e(), "voltpugrespawn", 300, -40);
    room.to_frame(239);
    EXPECT_EQ(room.count("voltpug"), 1) << "the capsule landed";
    const int gc_id = room.run.gc()->id();
    room.to_frame(240);
    EXPECT_EQ(room.count("glitchcontrol2"), 0);
    EXPECT_EQ(room.run.gc()->id(), gc_id);
}

TEST(GameOver, NinetyFramesAfterTheLastLifeTheGameOverScreenOfTheRoomsMode) {
    struct Case {
        const char* room;
        const char* screen;
    };
    for (const Case c : {Case{"box", "boxgameover"}, Case{"howtozwomp", "gameover"}, Case{"sewers1", "gameover"},
                         Case{"cityboss", "gameover"}}) {
        SCOPED_TRACE(c.room);
        Live room(c.room, 1, 0, 0);
        room.frames(5);
        room.run.gc()->alarm[zw::gamecontrol::kGameOver] = 90;  // as a death with no lives left sets it
        room.frames(89);
        EXPECT_EQ(room.e().room_name(), c.room);
        room.frames(1);
        EXPECT_EQ(room.e().room_name(), c.screen);
    }
}

TEST(Revive, ARevivedCatComesOutAboveWhereItsCapsuleLandsAndRecoversForSixtyFrames) {
    struct Case {
        const char* capsule;
        const char* cat;
        const char* partner;
    };
    const Case cases[] = {{"voltpugrespawn", "voltpug", "roadkillcat"}, {"roadkillrespawn", "roadkillcat", "voltpug"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capsule);
        Live room("sewers1", 2, 3, 3);
        create_named(room.e(), c.partner, 600, 137);
        // Its platform comes 176 px lower, just above the floor.
        const int capsule = create_named(room.e(), c.capsule, 300, -40)->id();
        double x = 0, y = 0;  // where the capsule stood before the frame in which it met its platform
        for (int i = 0; i < 30 && room.e().exists(capsule); ++i) {
            x = room.e().find(capsule)->x;
            y = room.e().find(capsule)->y;
            room.frames(1);
        }
        ASSERT_FALSE(room.e().exists(capsule)) << "it landed";
        ASSERT_EQ(room.count(c.cat), 1);
        const int cat = room.first(c.cat)->id();
        const auto* body = static_cast<const zw::catbody*>(room.e().find(cat));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->x, x);
        EXPECT_EQ(body->y, y + zw::catrespawn::kFallSpeed - 8) << "8 px above the capsule where it met the platform";
        // Sixty frames of recovery, the first counted at the end of the frame it came out in.
        EXPECT_EQ(body->recov, 59);
        room.frames(58);
        ASSERT_TRUE(room.e().exists(cat));
        EXPECT_EQ(static_cast<const zw::catbody*>(room.e().find(cat))->recov, 1);
        room.frames(1);
        EXPECT_EQ(static_cast<const zw::catbody*>(room.e().find(cat))->recov, 0);
    }
}

}  // namespace
