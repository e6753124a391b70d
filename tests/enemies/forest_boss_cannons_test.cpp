/*
 * Builds the forest boss room with its enemies standing still, changes one thing such as an alarm,
 * the pilot's health or a shot's direction, and checks what follows frame by frame. The side
 * cannon tests share one room, in which the pilot's hp decides which attacks may come next and how
 * soon; the bottle and electric shot tests build rooms of their own. Ids are kept across frames
 * because an instance can be destroyed while they run. Many expectations count exact frames, so
 * the order of setup, stepping and looking matters. Player items live in global data and are
 * cleared again by the tests that set them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/enemybullet.hpp"
#include "enemies/forest/bosscannon2.hpp"
#include "enemies/forest/bosstank1.hpp"
#include "enemies/forest/bosstank2.hpp"
#include "enemies/forest/bosstank3.hpp"
#include "enemies/forest/enemymolotov.hpp"
#include "enemies/forest/forestbosssafe.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "enemies/hell/potelec.hpp"
#include "enemy_fixture.hpp"
#include "game/globals.hpp"
#include "players/fireshield.hpp"
#include "runtime/collision/space.hpp"

namespace {

using zw_test::EnemyRoom;

// The forest boss room with the pilot (in its safe) and the hanging tank with its side cannon, all
// standing still in the view. Instances are held by id.
struct SideRoom {
    explicit SideRoom(int players = 1) : room("forestboss", players, 3, 3) {
        cat_id = room.cat(100, 150)->id();
        room.play.floor(170, 0, 720);
        // The safe brings its pilot with it, so pilot() finds one although none is created here.
        e().create<zw::forestbosssafe>(300, 100);
        tank_id = e().create<zw::bosstank2>(260, 0)->id();
        // The cannon hangs 36 px left of the tank's x and 57 px below its y: 260 - 36 = 224 and 0
        // + 57 = 57. The mirrored pair further down uses +36 instead.
        cannon_id = e().create<zw::bosscannon2>(224, 57)->id();
    }
    rt::Engine& e() { return room.e(); }
    zw::forestkronkle* pilot() { return zw::first_typed<zw::forestkronkle>(e()); }
    zw::bosscannon2* cannon() { return e().get<zw::bosscannon2>(cannon_id); }
    zw::catbody* cat() { return dynamic_cast<zw::catbody*>(e().find(cat_id)); }
    // Runs the cannon's electric shot with no other alarm set; which alarm it armed and in how many
    // frames.
    std::pair<int, double> shoot() {
        auto* c = cannon();
        // Leftover values would look like a fresh choice, so all three candidate alarms are
        // switched off before the handler is called directly, without running a frame.
        for (int a : {0, 2, 4}) c->alarm[a] = -1;
        c->on_alarm(zw::sidecannon::kShot);
        // Looks in the order 0, 2, 4 and returns the first armed alarm with its delay. An alarm
        // index of -1 reports that the shot armed none of them.
        for (int a : {0, 2, 4})
            if (c->alarm[a] > 0) return {a, c->alarm[a]};
        return {-1, 0};
    }
    EnemyRoom room;
    int cat_id = 0, tank_id = 0, cannon_id = 0;
};

// The choice after a shot is random, so each health value is sampled 200 times and the set of
// alarms seen is compared with the table in both directions: an expected attack has to turn up and
// a barred one must not. The pairs 4501 and 4500 sit on either side of the health where bursts
// begin.
TEST(ForestBossSideCannons, AfterAnElectricShotOneAttackIsDueByThePilotsHealth) {
    const struct {
        double hp;
        bool plain, burst, bottles;
        double plain_lo, plain_hi;  // the plain re-arm's delays
    } kCases[] = {
        {6000, true, false, false, 170, 200},  // full health: electric shots only
        {4501, true, false, false, 170.5 - 0.5, 200},
        {4500, true, true, false, 192.5, 222.5},
        {3000, true, true, true, 215, 245},  // half health
        {1200, true, true, true, 242, 272},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.hp);
        SideRoom r;
        ASSERT_NE(r.pilot(), nullptr);
        ASSERT_NE(r.cannon(), nullptr);
        r.pilot()->hp = c.hp;
        // Health as a share of the full 6000 shortens or stretches the delays. At 4500 the share
        // is 0.75, so the plain re-arm lies from 260 - 67.5 = 192.5 up to 290 - 67.5 = 222.5; at
        // 1200 it is 0.2, giving 242 to 272.
        const double f = c.hp / 6000;
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            const auto [alarm, delay] = r.shoot();
            seen.insert(alarm);
            if (alarm == 0) {
                EXPECT_GE(delay, 260 - 90 * f);
                EXPECT_LT(delay, 290 - 90 * f);
            }
            // For the burst and the bottles just the lower end is checked. At half health these
            // are 210 - 45 = 165 and 220 - 45 = 175 frames.
            if (alarm == 2) {
                EXPECT_GE(delay, 210 - 90 * f);
            }
            if (alarm == 4) {
                EXPECT_GE(delay, 220 - 90 * f);
            }
        }
        EXPECT_EQ(seen.count(0) == 1, c.plain);
        EXPECT_EQ(seen.count(2) == 1, c.burst);
        EXPECT_EQ(seen.count(4) == 1, c.bottles);
        EXPECT_EQ(seen.count(-1), 0u) << "exactly one attack follows each shot";
    }
    // The plain re-arm by the brief's figures: 170 to 200 at full health, 215 to 245 at half.
    for (double hp : {6000.0, 3000.0}) {
        SideRoom r;
        r.pilot()->hp = hp;
        // The starting values are chosen to fail: if no plain re-arm were ever drawn, lo would
        // stay at 1e9 and hi at 0, and the checks below would report it.
        double lo = 1e9, hi = 0;
        for (int i = 0; i < 400; ++i)
            if (const auto [alarm, delay] = r.shoot(); alarm == 0) {
                lo = std::min(lo, delay);
                hi = std::max(hi, delay);
            }
        EXPECT_GE(lo, hp == 6000 ? 170 : 215);
        EXPECT_LT(hi, hp == 6000 ? 200 : 245);
        // Staying inside the range is not enough. The smallest and largest of the samples must
        // also come within 3 frames of its ends, so a fixed delay or a narrower spread fails.
        EXPECT_LT(lo, (hp == 6000 ? 170 : 215) + 3);
        EXPECT_GT(hi, (hp == 6000 ? 200 : 245) - 3);
    }
}

TEST(ForestBossSideCannons, ABurstIsFourteenBulletsOneEveryTwoFramesThenTheNextShot) {
    SideRoom r;
    r.pilot()->hp = 4000;
    auto* c = r.cannon();
    for (int a : {0, 2, 3, 4}) c->alarm[a] = -1;
    // A value of 1 falls due in the next frame, so the burst starts at f == 1 with the cannon's
    // other attacks switched off.
    c->alarm[zw::sidecannon::kBurstSwitch] = 1;
    std::set<int> seen;
    std::vector<int> at;
    for (int f = 1; f <= 50; ++f) {
        r.room.frames(1);
        // Bullets are recorded by id at the frame they first appear, so one that later leaves or
        // is destroyed still counts once.
        for (rt::Instance* b : zw::instances_for<zw::enemybullet>(r.e()))
            if (seen.insert(b->id()).second) at.push_back(f);
        if (f == 1) {
            EXPECT_EQ(r.cannon()->submshoot, 1);
            // The last bullet comes at frame 29, so a delay of at least 60 keeps the next electric
            // shot clear of the burst.
            EXPECT_GE(r.cannon()->alarm[zw::sidecannon::kShot], 60) << "the burst arms the next electric shot";
        }
    }
    ASSERT_EQ(at.size(), 14u);
    // The first bullet appears at frame 3 and the fourteenth at 3 + 2 * 13 = 29. Running on to
    // frame 50 would reveal a fifteenth.
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], 3 + 2 * static_cast<int>(i));
    EXPECT_EQ(r.cannon()->submshoot, -1);
    EXPECT_EQ(r.cannon()->alarm[zw::sidecannon::kBurstBullet], -1) << "the burst ended itself";
    for (rt::Instance* b : zw::instances_for<zw::enemybullet>(r.e())) EXPECT_DOUBLE_EQ(b->image_xscale, 0.5);
}

TEST(ForestBossSideCannons, TheFlyingTankAndItsCannonComeOnceAtHalfHealthAndStay) {
    SideRoom r;
    // One point above half of 6000 must not bring the flying tank; exactly 3000 must, within a
    // single frame.
    r.pilot()->hp = 3001;
    r.room.frames(3);
    EXPECT_EQ(r.room.count("bosstank3"), 0);
    r.pilot()->hp = 3000;
    r.room.frames(1);
    EXPECT_EQ(r.room.count("bosstank3"), 1);
    EXPECT_EQ(r.room.count("bosscannon3"), 1);
    auto* flying = zw::first_typed<zw::bosstank3>(r.e());
    EXPECT_EQ(flying->image_xscale, -1) << "mirrored";
    EXPECT_EQ(zw::first_for<zw::bosscannon3>(r.e())->image_xscale, -1);
    // Health stays at 3000 for all these frames, so the condition for the arrival keeps holding
    // and a count of 1 shows that it happens once.
    r.room.frames(200);
    EXPECT_EQ(r.room.count("bosstank3"), 1);
    EXPECT_EQ(r.room.count("bosscannon3"), 1);
    flying = zw::first_typed<zw::bosstank3>(r.e());
    EXPECT_GE(flying->y, -1);
    EXPECT_LE(flying->y, r.e().view.y + 89) << "it floats in the view's upper half";
    const rt::Instance* c3 = zw::first_for<zw::bosscannon3>(r.e());
    EXPECT_DOUBLE_EQ(c3->x, flying->x + 36);
    EXPECT_DOUBLE_EQ(c3->y, flying->y + 57);
    // The mirrored cannon goes with its tank (above half health, so none comes again).
    r.pilot()->hp = 3500;
    r.e().destroy(*flying);
    r.room.frames(1);
    EXPECT_EQ(r.room.count("bosscannon3"), 0);
}

TEST(ForestBossSideCannons, TheSideTanksHurtFromAboveAndTheLeftOnlyAndRock) {
    for (const zw_test::HurtSide& c : zw_test::kHurtSides) {
        SCOPED_TRACE(c.side);
        SideRoom r;
        rt::Engine& e = r.e();
        auto* tank = e.get<zw::bosstank2>(r.tank_id);
        // Position and angle are written directly, so the collision space is refreshed by hand
        // before the cat is placed against the tank's edges. The level angle keeps the rocking out
        // of the contact test.
        tank->y = 60;
        tank->image_angle = 0;
        e.space().refresh(*tank);
        auto* cat = r.cat();
        cat->recov = 0;
        zw_test::put_beside(e, *cat, *tank, c.side, 1);
        // Calling the step by itself, with recov at 0 beforehand, means that a nonzero recov can
        // come from nothing but the tank's own contact test.
        tank->on_step();
        EXPECT_EQ(cat->recov != 0, c.hurts);
    }
    // Rocking: down to -2 first, then back up to 2, 0.1 a frame, turning without a pause.
    SideRoom r;
    double lo = 0, hi = 0;
    // At 0.1 a frame the tank needs 20 frames to reach -2 and 40 more to reach 2, so 120 frames
    // hold more than one full swing of 80. The tolerance of 0.11 allows for one step.
    for (int f = 0; f < 120; ++f) {
        r.room.frames(1);
        const double a = r.e().get<zw::bosstank2>(r.tank_id)->image_angle;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    EXPECT_NEAR(lo, -2, 0.11);
    EXPECT_NEAR(hi, 2, 0.11);
}

TEST(ForestBossBottles, ABottleBurstsOnTheLeadTankAfterHurtingBothCatsOnItsWay) {
    EnemyRoom room("forestboss", 2, 3, 3);
    rt::Engine& e = room.e();
    const int c1 = room.cat(100, 100)->id();
    const int c2 = room.cat2(100, 100)->id();
    auto* tank = e.create<zw::bosstank1>(200, 102);
    tank->intro = 0;
    tank->solid = true;  // as the run controller's draw pass keeps it after the intro
    auto* b = e.create<zw::enemymolotov>(80, 100);
    EXPECT_DOUBLE_EQ(b->vspeed(), -10) << "made rising";
    // Turning keeps the speed of 10, so the rising bottle now flies level to the right, from x 80
    // through both cats at 100 and on towards the tank at 200.
    b->set_direction(0);
    EXPECT_DOUBLE_EQ(b->speed(), 10);
    const int bottle = b->id();
    for (int f = 0; f < 3; ++f) room.frames(1);
    EXPECT_NE(dynamic_cast<zw::catbody*>(e.find(c1))->recov, 0);
    EXPECT_NE(dynamic_cast<zw::catbody*>(e.find(c2))->recov, 0) << "both cats in one frame";
    int frames = 0;
    // The bottle is followed by id because its pointer is dead once it bursts, and the limit of 60
    // frames stops the loop if it never does.
    while (e.find(bottle) && frames < 60) {
        room.frames(1);
        ++frames;
    }
    EXPECT_EQ(e.find(bottle), nullptr);
    ASSERT_EQ(room.count("enemymolotovfire"), 1) << "burst on the solid tank";
    EXPECT_LT(zw::first_for<zw::enemymolotovfire>(e)->x, 200);
}

TEST(ForestBossBottles, APatchStartsLargerForEachPlayerWithBinocularsAndBurnsCats) {
    const struct {
        int holders;
        double scale;
    } kCases[] = {{0, 1}, {1, 1.25}, {2, 1.5625}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.holders);
        EnemyRoom room("forestboss", 2, 3, 3);
        // The holders are set before the patch is created, since its scale is checked straight
        // after creation. Each holder multiplies it by 1.25, so two give 1.25 * 1.25 = 1.5625.
        zw::glob().p[0].binoculars = c.holders >= 1 ? 1 : 0;
        zw::glob().p[1].binoculars = c.holders >= 2 ? 1 : 0;
        room.play.floor(120, 0, 400);
        const int cat = room.cat(150, 100)->id();
        auto* p = room.e().create<zw::enemymolotovfire>(150, 110);
        EXPECT_DOUBLE_EQ(p->image_xscale, c.scale);
        EXPECT_DOUBLE_EQ(p->image_yscale, c.scale);
        const int id = p->id();
        room.frames(1);
        EXPECT_NE(dynamic_cast<zw::catbody*>(room.e().find(cat))->recov, 0);
        room.frames(89);
        ASSERT_NE(room.e().find(id), nullptr);
        // The patch has now burnt for 90 frames. Shrinking by 0.05 a frame then takes 20 frames
        // from scale 1, 25 from 1.25, and 31 from 1.5625, where 31.25 is rounded.
        room.frames(static_cast<int>(std::lround(c.scale / 0.05)));
        EXPECT_EQ(room.e().find(id), nullptr) << "burnt out, then shrunk away";
    }
    zw::glob().p[0].binoculars = zw::glob().p[1].binoculars = 0;
}

// The electric shot's own hit, on a cat standing on a floor, from a shot that flies through it.
TEST(ForestBossElectricShot, ItsOwnHitRule) {
    const struct {
        const char* what;
        bool recovering, fire_shield, shield_item;
        bool hurt;  // hp lost, the shot used up
    } kCases[] = {
        {"a plain hit", false, false, false, true},
        {"a recovering cat", true, false, false, false},
        {"a fire shield on the cat", false, true, false, false},
        {"the shield item, charged", false, false, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EnemyRoom room("forestboss");
        rt::Engine& e = room.e();
        room.play.floor(120, 0, 400);
        auto* cat = room.cat(150, 100);
        // Lets the cat settle on the floor first; it is then fetched again, as are its position
        // and hp, before the shot is aimed.
        room.frames(5);
        cat = e.first<zw::voltpug>();
        const int cat_id = cat->id();
        cat->recov = c.recovering ? 30 : 0;
        zw::glob().p[0].shield = c.shield_item ? 1 : 0;
        cat->shield = c.shield_item ? 3 : 0;
        if (c.fire_shield) e.create<zw::fireshield>(cat->x, cat->y);
        const double hp = cat->hp;
        // The shot starts 30 px to the left and moves 10 px a frame, so five frames carry it
        // through the cat even though its speed is taken up a frame late.
        auto* s = e.create<zw::potelec>(cat->x - 30, cat->y);
        s->spd = 10;
        s->set_direction(0);
        const int shot = s->id();
        room.frames(5);
        auto* body = dynamic_cast<zw::catbody*>(e.find(cat_id));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->hp, c.hurt ? hp - 1 : hp);
        EXPECT_EQ(e.find(shot) == nullptr, c.hurt) << "used up only by a hit";
        if (c.hurt) {
            EXPECT_GT(body->hspeed(), 0) << "thrown away from the shot, which came from the left";
        }
    }
    zw::glob().p[0].shield = 0;
}

// The shot rises slowly, away from the cat, so neither a hit nor a long flight ends it early. It
// must survive 1 + 98 = 99 frames and be gone after the hundredth.
TEST(ForestBossElectricShot, ItTakesItsSpeedAFrameLateAndFadesInAHundredFrames) {
    EnemyRoom room("forestboss");
    room.cat(100, 300);
    auto* s = room.e().create<zw::potelec>(200, 150);
    s->spd = 1;
    s->set_direction(90);
    EXPECT_EQ(s->speed(), 0);
    const int id = s->id();
    room.frames(1);
    EXPECT_DOUBLE_EQ(room.e().get<zw::potelec>(id)->speed(), 1) << "its maker's direction kept in this room";
    EXPECT_DOUBLE_EQ(room.e().get<zw::potelec>(id)->direction(), 90);
    room.frames(98);
    ASSERT_NE(room.e().find(id), nullptr);
    room.frames(1);
    EXPECT_EQ(room.e().find(id), nullptr);
}

}  // namespace
