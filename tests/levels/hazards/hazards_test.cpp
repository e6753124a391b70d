/*
 * Puts cats, hazards, coins and enemies into a forest room, runs it a counted number of frames and
 * checks what came of them: lost health, deaths, drops, angles, speeds. The usual path is to make
 * the instances, overwrite the fields that matter, run the frames, then fetch each one again by
 * its id, since a frame can destroy it. A few checks call a single step or roll directly, so that
 * nothing else in a frame can touch the result. Each case that runs frames gets a new room, which
 * keeps one hazard's effects out of the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

#include "../../enemies/pass_room_fixture.hpp"
#include "enemies/enemydie.hpp"
#include "levels/destructibles/redbarrel.hpp"
#include "levels/hazards/fireline.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/hazards/lava.hpp"
#include "levels/hazards/sawblade.hpp"
#include "levels/hazards/spikes.hpp"
#include "levels/hazards/staticob.hpp"
#include "levels/pickups/coin.hpp"
#include "run/cosmetic.hpp"

namespace {

// A live forest room with its camera and run controller, emptied: the hazards' rules run in the
// frame phases and passes they belong to.
class Room : public zw_test::PassRoom {
public:
    Room() : PassRoom("forest1") {}
    // The slot number is fixed here, 0 for this cat and 1 for cat2, so the two calls do not share
    // a slot.
    zw::catbody* cat(double x, double y) { return PassRoom::cat(0, x, y); }
    zw::catbody* cat2(double x, double y) { return PassRoom::cat(1, x, y); }
    // Gives null when the kind made is not an enemyparent, so it suits only kinds that derive from
    // it.
    zw::enemyparent* enemy(const char* kind, double x, double y) {
        return dynamic_cast<zw::enemyparent*>(make(kind, x, y));
    }
    int count(const char* kind) { return static_cast<int>(zw::instances_named(e(), kind).size()); }
    void frames(int n) { run(n); }
    // Null means the cat is gone, which harm_from reads as a possible death; the id is kept
    // because an old pointer may not outlive the frame.
    zw::catbody* body(int id) { return dynamic_cast<zw::catbody*>(e().find(id)); }
};

enum class Harm { none, hit, death };

// Lets a failed comparison print a word in place of an enum number.
const char* name(Harm h) { return h == Harm::none ? "none" : h == Harm::hit ? "hit" : "death"; }

// A cat at (200, 100), fresh or recovering, beside one hazard laid over it; what one frame does.
Harm harm_from(const char* hazard, double recov) {
    Room room;
    zw::catbody* cat = room.cat(200, 100);
    cat->recov = recov;
    const int id = cat->id();
    rt::Instance* h = room.make(hazard, 196, 96);
    // A fire line is thin, so it is moved to start 4 px left of the cat's box at mid height, with
    // spd 0 so that it does not turn away during the frame.
    if (auto* line = dynamic_cast<zw::fireline*>(h)) {
        const rt::Box b = room.e().space().box(*cat);
        line->x = b.left - 4;
        line->y = (b.top + b.bottom) / 2;
        line->length = 3;
        line->spd = 0;
    }
    room.frames(1);
    auto* c = room.body(id);
    // A missing cat counts as dead only if it left exactly one voltpugdie; one that vanished
    // without it reads as none and fails the lethal cases.
    if (!c) return room.count("voltpugdie") == 1 ? Harm::death : Harm::none;
    // A fresh cat has 2 hp, so anything below that is a hit it lived through.
    if (c->hp < 2) return Harm::hit;
    return Harm::none;
}

TEST(Hazards, EachHazardHurtsOrKillsAFreshCatAndOnlyLavaReachesARecoveringOne) {
    const struct {
        const char* hazard;
        Harm fresh, recovering;
    } kCases[] = {
        {"lava", Harm::death, Harm::death},         {"forestfire", Harm::death, Harm::none},
        {"staticob", Harm::death, Harm::none},      {"spikes", Harm::hit, Harm::none},
        {"sawblade", Harm::hit, Harm::none},        {"fireline", Harm::hit, Harm::none},
        {"hpexplosion", Harm::hit, Harm::none},     {"plyrexplosion", Harm::hit, Harm::none},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.hazard);
        EXPECT_STREQ(name(harm_from(k.hazard, 0)), name(k.fresh));
        // A recov of 30 cannot run out in the single frame harm_from runs, so the cat is still
        // recovering when the hazard meets it.
        EXPECT_STREQ(name(harm_from(k.hazard, 30)), name(k.recovering));
    }
}

TEST(Hazards, SpikesHitAgainOnlyOnceTheRecoveryIsOver) {
    Room room;
    zw::catbody* cat = room.cat(200, 100);
    const int id = cat->id();
    room.make("spikes", 196, 96);
    int hits = 0;
    double last = 2;
    // Passes 0 to 60: the first hit comes in pass 0 and the second is due in pass 60. A longer
    // recovery would leave the count at 1, and one of 30 frames or fewer would raise it to 3 or
    // more.
    for (int f = 0; f < 61; ++f) {
        zw::catbody* c = room.body(id);
        // Put back and stopped before each frame, so that no movement carries the cat off the
        // spikes and hides a hit.
        c->x = 200;
        c->y = 100;
        c->set_speed(0);
        c->hp = std::max(c->hp, 1.0);  // kept alive: only the count of hits matters
        if (f == 0) last = c->hp;
        room.frames(1);
        c = room.body(id);
        if (c->hp < last) ++hits;
        last = c->hp;
    }
    EXPECT_EQ(hits, 2) << "one at once, one when 60 frames of recovery have run out";
}

// The contact rule looks past a member that does not hurt to one that does.
TEST(Hazards, ABarrelBesideASawOrABlastNoLongerShieldsTheCat) {
    const struct {
        const char* what;
        const char* hurting;
        bool barrel_hidden;
    } kCases[] = {{"barrel and saw", "sawblade", false},
                  {"barrel and blast", "hpexplosion", false},
                  {"barrel gone off and blast", "hpexplosion", true}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        Room room;
        rt::Instance* barrel = room.enemy("redbarrel", 200, 100);
        barrel->solid = false;  // the cat stays inside it for the test
        barrel->visible = !k.barrel_hidden;
        zw::catbody* cat = room.cat(200, 100);
        const int id = cat->id();
        room.make(k.hurting, 200, 100);
        room.frames(1);
        auto* c = room.body(id);
        ASSERT_NE(c, nullptr);
        // Exactly 1, not merely below 2: a frame in which two hits landed would fail too.
        EXPECT_EQ(c->hp, 1);
        EXPECT_EQ(c->recov, 60);
    }
}

TEST(Hazards, ASawSpinsTakesItsDamageWhenDrawnAndGoesUpInSmokeGivingNothing) {
    Room room;
    auto* saw = room.e().create<zw::sawblade>(200, 100);
    const int id = saw->id();
    EXPECT_EQ(saw->hp, 300);
    EXPECT_EQ(saw->dam, 0);
    EXPECT_EQ(saw->hurt, 0);
    room.frames(2);
    saw = room.e().get<zw::sawblade>(id);
    // Two frames at 25 degrees each.
    EXPECT_DOUBLE_EQ(saw->image_angle, 50);
    // Damage waits in dam with hurt set until the saw's next drawing takes it off: 300 - 120 =
    // 180.
    saw->dam = 120;
    saw->hurt = 1;
    room.frames(1);
    saw = room.e().get<zw::sawblade>(id);
    ASSERT_NE(saw, nullptr);
    EXPECT_EQ(saw->hp, 180);
    saw->hp = 0;
    // The streak is compared with its own earlier value, because this test does not set it.
    const double streak = zw::glob().murderstreak;
    room.frames(1);
    EXPECT_FALSE(room.e().exists(id));
    EXPECT_EQ(room.count("cosmexplosion"), 1);
    EXPECT_EQ(room.count("coin"), 0);
    EXPECT_EQ(room.count("enemydie"), 0);
    EXPECT_EQ(zw::glob().murderstreak, streak);
}

TEST(Hazards, ASawsHitShapeIsItsDiscWhateverItsTurn) {
    Room room;
    auto* saw = room.e().create<zw::sawblade>(200, 100);
    // The probes lie about 19.8 px and 14 px from the centre, so the rim must fall between them at
    // each turn. The angle is set by hand and no frame runs, so the saw cannot spin on between the
    // two.
    for (double turn : {0.0, 25.0, 45.0, 70.0}) {
        SCOPED_TRACE(turn);
        saw->image_angle = turn;
        // A corner of the unturned square lies outside the disc; a point just inside the rim is in.
        EXPECT_EQ(room.e().space().collision_point(200 + 14, 100 + 14, rt::kind_of<zw::sawblade>(), true, nullptr),
                  nullptr);
        EXPECT_NE(room.e().space().collision_point(200 + 14, 100, rt::kind_of<zw::sawblade>(), true, nullptr),
                  nullptr);
    }
}

TEST(Hazards, AStaticObstacleIsSizedAtRandomDiesAsAnEnemyForTenCoinsAndCounts) {
    Room room;
    // The size is random, so fifty are made to try the range from 1 up to but not including 3;
    // each is destroyed again so they do not pile up.
    for (int k = 0; k < 50; ++k) {
        auto* s = room.e().create<zw::staticob>(2000, 2000);
        EXPECT_GE(s->image_xscale, 1);
        EXPECT_LT(s->image_xscale, 3);
        EXPECT_EQ(s->image_yscale, s->image_xscale);
        EXPECT_EQ(s->hp, 400);
        s->destroy();
    }
    auto* s = room.e().create<zw::staticob>(200, 100);
    const int id = s->id();
    s->hurt = 1;
    s->dam = 30;
    room.frames(1);  // the damage is taken in its own drawing
    s = room.e().get<zw::staticob>(id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hp, 370);
    s->hp = 0;
    room.cat(600, 100);  // a kill with no cat about does not count
    const double streak = zw::glob().murderstreak;
    room.frames(1);
    EXPECT_FALSE(room.e().exists(id));
    EXPECT_EQ(room.count("coin"), 10);
    EXPECT_EQ(room.count("enemydie"), 1);
    EXPECT_EQ(zw::glob().murderstreak, streak + 1);
}

TEST(Hazards, ACoinHeadingIntoAStaticObstacleBouncesOffFaster) {
    Room room;
    auto* s = room.e().create<zw::staticob>(200, 100);
    // Creation picks a random size, which would change how far the obstacle reaches; a fixed scale
    // of 1 makes the contact with the coin 10 px away repeatable.
    s->image_xscale = s->image_yscale = 1;
    rt::Instance* c = zw::create_for<zw::coin>(room.e(), 190, 100);
    ASSERT_NE(c, nullptr);
    const int id = c->id();
    c->set_hspeed(4);
    c->set_vspeed(0);
    // Only the obstacle's step runs, so the coin does not move and its speed changes from 4 to 5
    // through the bounce alone.
    s->on_step();
    c = room.e().get<zw::coin>(id);
    EXPECT_LT(c->hspeed(), 0) << "sent back the way it came";
    EXPECT_NEAR(c->speed(), 5, 1e-9);
    // Leaving already, it is let go as it is.
    const double h = c->hspeed(), v = c->vspeed();
    // The coin has not moved since the bounce, so only its heading differs from the first call;
    // without that check it would be turned back and sped up again.
    s->on_step();
    EXPECT_EQ(c->hspeed(), h);
    EXPECT_EQ(c->vspeed(), v);
}

// Whole numbers handed out in order, one per draw.
zw::fireline::Whole script(std::deque<long> values) {
    // The lambda owns its copy of the list and is mutable so it can use it up, leaving the
    // caller's table whole. The list must hold at least as many values as are drawn, since front()
    // on an empty deque is undefined. The check against n, the highest value a draw may give,
    // catches a script out of step with the order of the draws.
    return [values](int n) mutable {
        const long v = values.front();
        values.pop_front();
        EXPECT_LE(v, n);
        return v;
    };
}

TEST(Hazards, AFireLineRollsItsLengthTurnAndSpeedWithinTheirRanges) {
    const struct {
        const char* what;
        std::deque<long> draws;  // length: 0-4, three 1-in-16, 0-3; dir: 0-1; speed: 0-3, three 1-in-16
        double length, dir, spd;
    } kCases[] = {
        {"shortest and slowest", {0, 15, 15, 15, 3, 0, 0, 15, 15, 15}, 1, -1, 3},
        {"longest and fastest", {4, 0, 0, 0, 0, 1, 3, 0, 0, 0}, 11, 1, 9},
        {"middling, one bonus each", {2, 7, 0, 9, 1, 1, 1, 4, 4, 0}, 6, 1, 5},
    };
    Room room;
    // One line serves all the cases, so a roll that added to an old value instead of setting it
    // would show in the next case. The speeds fit 3 plus the first speed draw plus 1 for each zero
    // in the last three: 3 + 1 + 1 = 5 for the middling one.
    auto* line = room.e().create<zw::fireline>(2000, 2000);
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        line->roll(script(k.draws));
        EXPECT_EQ(line->length, k.length);
        EXPECT_EQ(line->dir, k.dir);
        EXPECT_EQ(line->spd, k.spd);
    }
}

TEST(Hazards, AFireLineOfOneSegmentReachesEightPixelsAndTurnsBySpeedEachFrame) {
    const struct {
        double cat_dx;
        bool hit;
    } kCases[] = {{6, true}, {20, false}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.cat_dx);
        Room room;
        zw::catbody* cat = room.cat(200, 100);
        const int id = cat->id();
        const rt::Box b = room.e().space().box(*cat);
        // The line points right at the height of the cat's middle, from k.cat_dx left of its box.
        auto* line = room.e().create<zw::fireline>(b.left - k.cat_dx, (b.top + b.bottom) / 2.0);
        // One segment reaches 8 px, so a gap of 6 is bridged and one of 20 is not.
        line->length = 1;
        line->spd = 0;
        line->image_angle = 0;
        room.frames(1);
        EXPECT_EQ(room.body(id)->hp < 2, k.hit);
    }
    Room room;
    auto* line = room.e().create<zw::fireline>(2000, 2000);
    line->spd = 7;
    line->dir = -1;
    line->image_angle = 0;
    room.frames(2);
    // Two frames of 7 degrees with dir -1 turn it from 0 to -14, which is 346; adding 360 before
    // fmod accepts the angle in either form.
    EXPECT_DOUBLE_EQ(std::fmod(line->image_angle + 360, 360), 346);
}

TEST(Hazards, AForestFireKeepsItsCreatorsScaleFromItsSecondFrame) {
    Room room;
    auto* top = room.e().create<zw::forestfire>(2000, 0);
    // The scale is set after create returns, so the fire cannot know it at creation; ys stays 0
    // until a frame has run and then holds -1.
    top->image_yscale = -1;
    const int id = top->id();
    EXPECT_EQ(top->ys, 0);
    room.frames(1);
    top = room.e().get<zw::forestfire>(id);
    EXPECT_EQ(top->ys, -1);
    top->image_yscale = 1;  // turned by something else: the pass turns it back
    room.frames(1);
    EXPECT_EQ(room.e().get<zw::forestfire>(id)->image_yscale, -1);
}

TEST(Hazards, AForestFireSmokesOnlyAtFullSpeedAndWhileTheAirHasRoom) {
    const struct {
        const char* what;
        double fps;
        int puffs_before;
        bool smokes;
    } kCases[] = {{"full speed", 60, 0, true}, {"slow game", 20, 0, false}, {"air full", 60, 100, false}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        Room room;
        // Smoke and fires already in the room would upset the count, so both are cleared before
        // the one fire under test is laid.
        for (rt::Instance* i : zw::instances_for<zw::smokeparticle>(room.e())) i->destroy();
        for (rt::Instance* i : zw::instances_for<zw::forestfire>(room.e())) i->destroy();
        room.frames(1);
        for (int p = 0; p < k.puffs_before; ++p) zw::create_for<zw::smokeparticle>(room.e(), 200, 50)->set_speed(0);
        room.e().fps_real = k.fps;
        room.e().create<zw::forestfire>(200, 184);
        room.frames(5);
        room.e().fps_real = k.fps;
        const int puffs = static_cast<int>(zw::instances_for<zw::smokeparticle>(room.e()).size());
        // Measured against the puffs placed beforehand, so the full-air case fails only if the
        // number rises above 100.
        EXPECT_EQ(puffs > k.puffs_before, k.smokes) << puffs;
    }
}

}  // namespace
