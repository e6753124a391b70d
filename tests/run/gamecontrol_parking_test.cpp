/*
 * Checks how instances far from the view are swapped for dummy placeholders and brought back later
 * under the same id. Most tests use the Parking fixture, which runs a room until its set-up and
 * merging are over, then place the view by hand and call the parking pass directly instead of
 * waiting for its alarm. Placeholders can also be put to sleep, and then neither the pass nor a
 * lookup by id finds them until a wake-up covers them. The later tests follow that wake-up, the
 * clearing behind the vortex, the go-live and the ground redraw of the camera.
 */
#include "run/gamecontrol_parking.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "levels/level_fixture.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/terrain/block.hpp"
#include "game/by_name.hpp"
#include "levels/vortex.hpp"
#include "run/changeparent.hpp"
#include "run/dummy.hpp"
#include "run/gamecontrol.hpp"
#include "run/staygenerated.hpp"
#include "run_fixture.hpp"
#include "game/globals.hpp"
#include "view/guicontrol.hpp"

namespace {

using zw::gamecontrol;

// A parkable enemy that counts the events it receives.
class t_roamer : public zw::changeparent {
public:
    // Shared by all roamers and kept from one test to the next, so a test that reads them has to
    // set them to zero first.
    static inline int creates = 0, destroys = 0, steps = 0, alarms = 0;
    double mood = 0;
    void on_create() override {
        // The base class's create event runs first; the override would otherwise replace it.
        changeparent::on_create();
        sprite_index = zw::sprite_id(eng(), "zombi");  // 24 x 24 about its centre
        ++creates;
    }
    void on_destroy() override { ++destroys; }
    void on_step() override { ++steps; }
    void on_alarm(int) override { ++alarms; }
    // Hands mood to the engine by name, the one value of its own that a roamer is expected to
    // bring back from parking.
    void fields(rt::FieldSink& f) const override { f.add("mood", mood); }
};
// Registering the kind lets the tables below create it by its name, just like the kinds of the
// game.
RT_KIND(t_roamer, zw::changeparent);

// Not of the parkable family.
class t_loner : public rt::Instance {
public:
    // Same sprite as the roamer, so in the distance test the two differ by family and not by size.
    void on_create() override { sprite_index = zw::sprite_id(eng(), "zombi"); }
};
RT_KIND(t_loner, rt::Instance);

// A room without a level generator, past its first stage and its merging (which brings every
// parked block back), so that parking works undisturbed.
constexpr int kSettled = 36;

// Owns the running game and wraps the parts the tests need. The constructor returns only after 36
// frames, so whatever a test creates afterwards has missed the first stage and the merging.
struct Parking {
    explicit Parking(const char* room = "howtozwomp", int w = 3000, int h = 176, bool camera = false) {
        rt::RoomDef def = zw_test::play_room(room, w, h);
        if (camera) {
            rt::PlacedInstance cam;
            cam.kind = "guicontrol";
            // The camera goes in front of the room's other instances.
            def.instances.insert(def.instances.begin(), cam);
        }
        run = std::make_unique<zw_test::Run>(std::vector<rt::RoomDef>{def});
        e().sprites = &zw_test::stage_sprites();
        run->start(room);
        run->run(kSettled);
        // A check on the frame count itself: if the first stage took longer, every test built on
        // this fixture would start too early.
        EXPECT_EQ(gc().finished, 1);
    }
    rt::Engine& e() { return *run->engine; }
    gamecontrol& gc() { return *run->gc(); }
    void view_at(double x, double y = 0) {
        // Written straight to the engine, which is enough without a camera. With one, its end step
        // sets the view again in the next frame.
        e().view.x = x;
        e().view.y = y;
    }
    void pass() { zw::parking_pass(e(), gc()); }
    // An instance keeps its id when it is swapped, so one id serves before and after. The answer
    // is also false for an id that is asleep or destroyed; tests that must tell these apart use
    // any as well.
    bool parked(int id) {
        rt::Instance* i = e().find(id);
        return i && i->is<zw::dummy>();
    }
    // Every instance with this id, sleeping ones included.
    rt::Instance* any(int id) {
        for (rt::Instance* i : e().snapshot_all())
            if (i->id() == id) return i;
        return nullptr;
    }
    std::unique_ptr<zw_test::Run> run;
};

TEST(Parking, FarInstancesAreParkedByTheirDistanceFromTheViewAndTheirOwnSize) {
    // A roamer is parked beyond 32 px plus its own 24, so 60 px is out and 50 px is not, on all
    // four sides. For a block the sideways limit lies between 10 and 20 px and the upright one
    // between 24 and 40.
    struct Case {
        const char* what;
        const char* kind;
        double x, y;
        bool parked;
    };
    // The view spans x 1000 to 1360 and y 0 to 176. Blocks are 16 px, the roamer 24 px.
    const Case cases[] = {
        {"block 20 px right of the view", "block", 1380, 80, true},
        {"block 10 px right of the view", "block", 1370, 80, false},
        {"block 20 px left of the view", "block", 980, 80, true},
        {"block 10 px left of the view", "block", 990, 80, false},
        {"block 40 px above the view", "block", 1100, -40, true},
        {"block 20 px above the view", "block", 1100, -20, false},
        {"block 40 px below the view", "block", 1100, 216, true},
        {"block 24 px below the view", "block", 1100, 200, false},
        {"roamer 60 px right of the view", "t_roamer", 1420, 80, true},
        {"roamer 50 px right of the view", "t_roamer", 1410, 80, false},
        {"roamer 60 px left of the view", "t_roamer", 940, 80, true},
        {"roamer 50 px left of the view", "t_roamer", 950, 80, false},
        {"roamer 60 px above the view", "t_roamer", 1100, -60, true},
        {"roamer 50 px below the view", "t_roamer", 1100, 226, false},
        {"roamer 200 px right of the view", "t_roamer", 1560, 80, true},
        {"falling block far away", "fallingblock", 2000, 80, false},
        {"a kind outside the parkable family", "t_loner", 2000, 80, false},
    };
    Parking p;
    p.view_at(1000);
    std::vector<int> ids;
    // Ids are kept instead of pointers, because the pass replaces the instances it parks.
    for (const Case& c : cases) ids.push_back(zw::create_named(p.e(), c.kind, c.x, c.y)->id());
    p.pass();
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(p.parked(ids[i]), cases[i].parked) << cases[i].what;
}

TEST(Parking, WhatStandsOnAStayMarkerIsNeverParked) {
    Parking p;
    p.view_at(0);
    p.e().create<zw::staygenerated>(2000, 80);
    const int roamer = p.e().create<t_roamer>(2004, 84)->id();
    const int block = zw::place_block(p.e(), 2000, 80)->id();
    // Centred on 2030 and 24 px wide, this roamer covers x 2018 to 2042 and so lies just clear of
    // the marker.
    const int beside = p.e().create<t_roamer>(2030, 84)->id();
    p.pass();
    EXPECT_FALSE(p.parked(roamer));
    EXPECT_FALSE(p.parked(block));
    EXPECT_TRUE(p.parked(beside));
    // The go-live pays no heed to distance, so the marker has to be respected there separately.
    zw::park_at_go_live(p.e());
    EXPECT_FALSE(p.parked(roamer)) << "not at the go-live either";
}

TEST(Parking, BossPartsAreNeverParkedAndTheLongCrawlerOnlyFurtherOut) {
    for (const char* boss : {"forestkronkle", "neckmanhead", "neckmanneck", "neckmanleg", "neckmanthigh",
                             "flappybirdparasite", "guyboss", "guybossscreen", "guybosslimb", "guybosslimbwp",
                             "guybossparasite", "guybosstongue", "guybosslimbdebris", "guybossmindeye", "guymind"})
        EXPECT_TRUE(zw::never_parked(boss)) << boss;
    for (const char* other : {"zombi", "bosstank1", "hector", "fallingblock", "goal"})
        EXPECT_FALSE(zw::never_parked(other)) << other;
    // The margin is added to the usual distance, so 0 means that a kind is parked like any other.
    EXPECT_EQ(zw::parking_margin("hector"), 180);
    EXPECT_EQ(zw::parking_margin("hectorbody"), 180);
    EXPECT_EQ(zw::parking_margin("zombi"), 0);
    // With its margin a 24-px crawler 200 px beyond the view's edge is inside 32 + 24 + 180.
    EXPECT_LT(200, 32 + 24 + zw::parking_margin("hector"));
}

TEST(Parking, AParkedInstanceComesBackWithItsFieldsAndAlarmsAndNoEventRuns) {
    Parking p;
    p.view_at(0);
    auto* r = p.e().create<t_roamer>(2000, 80);
    const int id = r->id();
    r->mood = 7;
    r->alarm[4] = 50;
    r->alarm[5] = 3;  // runs out while parked
    r->set_hspeed(2);
    // Cleared after the creation, which has already counted one create event, so that the zeros
    // below speak of parking and return alone.
    t_roamer::creates = t_roamer::destroys = t_roamer::steps = t_roamer::alarms = 0;
    p.pass();
    ASSERT_TRUE(p.parked(id));
    // This pointer is to the placeholder, which now answers to the old id.
    rt::Instance* ph = p.e().find(id);
    // The placeholder remembers which kind it stands for; without that number it could not be
    // turned back.
    EXPECT_EQ(ph->original, rt::kind_of<t_roamer>()->number);
    EXPECT_EQ(p.e().count<t_roamer>(), 0) << "a parked instance is no longer of its kind";
    // Ten frames bring alarm 4 from 50 to 40 and let alarm 5 run out on the placeholder, where no
    // roamer code can answer it.
    p.run->run(10);
    EXPECT_EQ(ph->speed(), 0) << "the placeholder comes to rest";
    EXPECT_EQ(ph->alarm[4], 40) << "its alarms keep counting";
    EXPECT_EQ(t_roamer::steps, 0);

    // The view now covers x 1700 to 2060, so 2000 lies inside it.
    p.view_at(1700);
    p.pass();
    auto* back = p.e().get<t_roamer>(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mood, 7);
    EXPECT_EQ(back->alarm[4], 40);
    EXPECT_EQ(back->speed(), 0) << "it stays at rest until its own behaviour moves it";
    EXPECT_TRUE(back->visible);
    EXPECT_EQ(t_roamer::creates, 0);
    EXPECT_EQ(t_roamer::destroys, 0);
    EXPECT_EQ(t_roamer::alarms, 0) << "the alarm that ran out while parked did nothing";
    // One ordinary frame shows that the returned roamer takes part in the game again.
    p.run->run(1);
    EXPECT_EQ(t_roamer::steps, 1);
}

TEST(Parking, AParkedBlockStopsTwoFramesLaterAndComesBackWithItsRunAndLetters) {
    Parking p;
    p.view_at(0);
    zw::block* b = zw::place_block(p.e(), 2000, 80);
    // Made to look like a merged run of three cells with letters on the second, the state that
    // would be lost if the block were simply created anew.
    b->image_xscale = 3;
    b->type[1] = "bcdaaaaaaaaa";
    b->set_hspeed(1);
    b->visible = false;
    const int id = b->id();
    p.pass();
    rt::Instance* ph = p.e().find(id);
    ASSERT_TRUE(ph->is<zw::dummy>());
    p.run->run(1);
    // The placeholder takes over the speed and drops it only on the second frame, so a block can
    // still drift for one frame after it is parked.
    EXPECT_EQ(ph->hspeed(), 1);
    p.run->run(1);
    EXPECT_EQ(ph->hspeed(), 0);
    p.view_at(1700);
    p.pass();
    auto* back = p.e().get<zw::block>(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image_xscale, 3);
    EXPECT_EQ(back->type[1], "bcdaaaaaaaaa");
    EXPECT_FALSE(back->visible) << "hidden before, hidden after";
}

TEST(Parking, TheGoalIsParkedAtItsStartPositionAndComesBackThere) {
    Parking p;
    p.view_at(0);
    rt::Instance* g = zw::create_named(p.e(), "goal", 2000, 48);
    const int id = g->id();
    // Moved away from where it was created, so that the start position and the current one can be
    // told apart.
    g->x = 2100;
    g->y = 60;
    p.pass();
    ASSERT_TRUE(p.parked(id));
    EXPECT_EQ(p.e().find(id)->x, 2000);
    EXPECT_EQ(p.e().find(id)->y, 48);
    p.view_at(1700);
    p.pass();
    ASSERT_FALSE(p.parked(id));
    EXPECT_EQ(p.e().find(id)->x, 2000);
    EXPECT_EQ(p.e().find(id)->y, 48);
}

TEST(Parking, TheGoLiveParksEverythingAndTheNextFrameBringsBackWhatIsNearTheView) {
    Parking p;
    const int near = p.e().create<t_roamer>(100, 80)->id();
    const int fire = p.e().create<zw::forestfire>(200, 160)->id();
    // The fixture has already run 36 frames, so this stops after frame 285, one short of the
    // go-live.
    p.run->run(286 - kSettled - 1);
    EXPECT_FALSE(p.parked(near));
    p.run->run(1);
    ASSERT_EQ(p.gc().finished2, 1);
    // The roamer is parked although it is close to the view. For this one frame even near
    // instances are placeholders, and code that looks for them by kind finds none.
    EXPECT_TRUE(p.parked(near));
    EXPECT_TRUE(p.parked(fire));
    p.run->run(1);
    EXPECT_FALSE(p.parked(near));
    rt::Instance* f = p.e().find(fire);
    ASSERT_TRUE(f && f->is<zw::forestfire>());
    // The frame is random but whole, so the test can check only that it has no fraction and stays
    // within range.
    EXPECT_EQ(f->image_index, std::floor(f->image_index));
    EXPECT_LE(f->image_index, 64) << "a fire comes back at a random frame";
}

TEST(Parking, NothingIsParkedWhileThePauseScreenIsUpAndItsEndRunsThePassAtOnce) {
    Parking p;
    p.view_at(0);
    auto* r = p.e().create<t_roamer>(2500, 80);
    const int id = r->id();
    // The pause screen puts the whole room to sleep, the run controller with it.
    p.e().deactivate_all(nullptr);
    // Created after everything was put to sleep, so it is the one instance left awake.
    zw::create_named(p.e(), "pause", 0, 0);
    p.run->run(60);
    EXPECT_TRUE(r->alive()) << "still itself after 60 paused frames";
    p.e().activate_all();
    for (rt::Instance* pause : zw::instances_named(p.e(), "pause")) p.e().destroy(*pause);
    // Runs the parking alarm's event at once instead of waiting for it, after the room is awake
    // again and the pause instance is gone.
    p.e().perform(p.gc(), rt::Ev::alarm, gamecontrol::kParking);
    EXPECT_TRUE(p.parked(id));
}

TEST(Parking, TheRegionWakeUpRemovesWhatLiesWellBehindTheVortex) {
    struct Case {
        const char* room;
        int w, h;
        bool from_above;
    };
    const Case cases[] = {{"howtozwomp", 3000, 176, false}, {"hell1", 720, 2112, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        Parking p(c.room, c.w, c.h);
        // Any vortex the room brought along is removed, so that the one placed at 1000 alone
        // decides what lies behind.
        for (zw::vortex* v : p.e().all<zw::vortex>()) p.e().destroy(*v);
        p.e().create<zw::vortex>(c.from_above ? 16 : 1000, c.from_above ? 1000 : 0);
        // Behind means to the left in a wide room and above in a tall one, since the vortex
        // travels right in the first and down in the second.
        auto at = [&](double behind) {
            rt::Instance* r = c.from_above ? p.e().create<t_roamer>(300, 1000 - behind)
                                           : p.e().create<t_roamer>(1000 - behind, 80);
            return zw::park(p.e(), *r)->id();
        };
        const int far = at(100), close = at(50), sleeper = at(40);
        // Put to sleep on purpose at 40 px behind, to show that the wake-up wakes it and does not
        // remove it.
        p.e().set_active(*p.any(sleeper), false);
        zw::region_wake_up(p.e(), p.gc());
        // Looked up among sleeping instances as well, so a null proves that it was destroyed and
        // not just put to sleep.
        EXPECT_EQ(p.any(far), nullptr) << "100 px behind: gone";
        EXPECT_TRUE(p.parked(close)) << "50 px behind: kept";
        EXPECT_TRUE(p.parked(sleeper)) << "woken";
    }
}

TEST(Parking, FarPlaceholdersSleepUntilAWakeUpCoversThemAndOnlyThenComeBack) {
    Parking p;
    p.view_at(1000);
    const int inside = zw::park(p.e(), *p.e().create<t_roamer>(1700, 80))->id();   // 340 px beyond
    const int outside = zw::park(p.e(), *p.e().create<t_roamer>(1780, 80))->id();  // 420 px beyond
    zw::sleep_far_placeholders(p.e());
    EXPECT_TRUE(p.parked(inside));
    EXPECT_FALSE(p.parked(outside)) << "asleep, it is not found";
    // The view now spans x 1500 to 1860 and covers both placeholders, but only the one that is
    // awake can come back.
    p.view_at(1500);
    p.pass();
    EXPECT_NE(p.e().get<t_roamer>(inside), nullptr);
    EXPECT_EQ(p.e().find(outside), nullptr) << "the pass does not see a sleeping placeholder";
    // The same call also wakes the sleepers that have come within reach, and the next pass can
    // then restore them.
    zw::sleep_far_placeholders(p.e());
    p.pass();
    EXPECT_NE(p.e().get<t_roamer>(outside), nullptr);

}

TEST(Parking, TheWakeUpPutsFarPlaceholdersToSleepOnlyOutsideTheForestWithACatInTheLiveLevel) {
    struct Case {
        const char* world;
        bool live, cat, asleep;
    };
    const Case cases[] = {
        {"sewers", true, true, true},   {"hell", true, true, true},      {"jungle", true, true, false},
        {"sewers", false, true, false}, {"sewers", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.world) + (c.live ? " live" : " not live") + (c.cat ? " with a cat" : " no cat"));
        Parking p;
        p.view_at(0);
        // With the view at x 0 to 360 this placeholder lies more than 2500 px beyond it, so
        // distance never decides between the cases.
        const int far = zw::park(p.e(), *p.e().create<t_roamer>(2900, 80))->id();
        if (c.cat) {
            ASSERT_NE(zw::create_named(p.e(), "voltpug", 100, 100), nullptr);
        }
        // The live state is set by hand, which saves running the 286 frames up to the go-live in
        // every case.
        p.gc().finished2 = c.live ? 1 : 0;
        // The world is global and outlives the fixture, so each case has to set it anew.
        zw::glob().world = c.world;
        zw::region_wake_up(p.e(), p.gc());
        EXPECT_EQ(!p.parked(far), c.asleep);
        // Tells sleep from destruction, which a failed lookup by id cannot do.
        EXPECT_NE(p.any(far), nullptr) << "asleep or not, it is still there";
    }
}

TEST(Parking, TheFinalBossRoomParksNothingAndBringsBlocksBackFromFurtherOut) {
    Parking p("finalboss", 2000, 352);
    p.view_at(0);
    const int roamer = p.e().create<t_roamer>(1500, 80)->id();
    const int block = zw::place_block(p.e(), 1500, 80)->id();
    // These blocks are parked by hand, because the pass itself parks nothing in this room.
    auto parked_block = [&](double x) { return zw::park(p.e(), *zw::place_block(p.e(), x, 80))->id(); };
    // The right edge of the view is at 360, so the two stand at 488 and 489, on either side of the
    // limit.
    const int edge = parked_block(360 + 128), beyond = parked_block(360 + 129);
    p.pass();
    EXPECT_FALSE(p.parked(roamer));
    EXPECT_FALSE(p.parked(block));
    EXPECT_FALSE(p.parked(edge)) << "128 px out, bounds included";
    EXPECT_TRUE(p.parked(beyond));
}

TEST(Parking, TheGroundIsRepaintedAtOnceWhenTheViewLeavesTheCachedArea) {
    Parking p("howtozwomp", 3000, 176, true);
    auto* cam = p.e().first<zw::guicontrol>();
    ASSERT_NE(cam, nullptr);
    p.gc().finished2 = 1;
    p.run->run(3);
    // Cleared so that a value of 1 later on can only come from what follows.
    cam->redrawground = 0;
    p.pass();
    EXPECT_EQ(cam->redrawground, 0) << "the view still stands on the cache";
    // The camera is moved and not the view, because its end step would overwrite a view set by
    // hand.
    cam->x = cam->grx + 400;
    p.run->run(1);  // the camera puts the view there in its end step
    p.pass();
    EXPECT_EQ(cam->redrawground, 1);
    // The cached area now starts at the view's left edge, so the next pass finds the view on it
    // again.
    EXPECT_EQ(cam->grx, p.e().view.x);
    EXPECT_EQ(p.gc().alarm[gamecontrol::kParking], 2) << "the next pass comes sooner";
}

TEST(Parking, TheGroundRedrawBringsBackParkedTerrainAroundTheViewTighterInHell) {
    struct Case {
        const char* room;
        int w, h;
        bool back;
    };
    // The tall room is made three times as wide so that a block 300 px to the right of the view
    // still lies inside it.
    const Case cases[] = {{"howtozwomp", 3000, 176, true}, {"hell1", 720 * 3, 2112, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        Parking p(c.room, c.w, c.h, true);
        auto* cam = p.e().first<zw::guicontrol>();
        const double vy = p.e().view.y;
        // Placed 300 px beyond the right edge and measured from the view's own corner, so both
        // rooms are tested at the same distance wherever their view starts.
        const int id = zw::park(p.e(), *zw::place_block(p.e(), p.e().view.x + 360 + 300, vy + 80))->id();
        // The camera's alarm 0 is the ground redraw. No parking pass is called, so the block can
        // return only through it.
        p.e().perform(*cam, rt::Ev::alarm, 0);
        EXPECT_EQ(p.parked(id), !c.back);
    }
}

}  // namespace
