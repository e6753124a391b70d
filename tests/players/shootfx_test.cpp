// The muzzle: its bullet pattern for each weapon, with the arm mirrored both ways, the weapon read
// one frame after the trigger, the coil's push, the bread's range and the muzzle's short life.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "arm_fixture.hpp"
#include "players/catbody.hpp"
#include "enemies/sparkpart.hpp"
#include "run/particles.hpp"
#include "runtime/core/mathx.hpp"
#include "game/by_name.hpp"

namespace {

using zw_test::ArmRoom;

// Aims the arm at `angle` with the stick and pulls the trigger; after this the muzzle exists and
// its pattern comes with the next frame.
void fire_at(ArmRoom& r, double angle) {
    r.aim_x = rt::dcos(angle);
    // The sign is turned because y grows downwards on the screen while angles run
    // counter-clockwise: an aim of 90 gives the stick y = -1.
    r.aim_y = -rt::dsin(angle);
    r.shoot.down = true;
    r.frames(2);
    // The trigger is let go before the caller plays its next frame, so holding it does not start
    // another shot while the pattern is checked.
    r.shoot.down = false;
}

// One bullet as the pattern gives it: its spawn point is x + d·cos(a + tx), y − d·sin(a + ty).
struct Row {
    // The x and y turns are kept apart because a pattern may turn only one of them, as the subm's
    // does.
    double d, tx, ty;
    double rng, spd, dur, dam;
};

// The expected bullets in the order the muzzle makes them, since the test compares them by index.
// s is 1 aimed right and -1 aimed left. Flak is not listed, as its bullets are random and have a
// test of their own; an unknown weapon gives no rows and fails the size check.
std::vector<Row> rows_of(const std::string& weapon, double s) {
    if (weapon == "pistol") return {{12, 0, 0, 480, 15, 0, 25}};
    if (weapon == "shotgun")
        return {{36, 0, 0, 74, 9, 0, 50},
                {36, 0, 0, 58, 9, 30, 37.5},
                {36, 0, 0, 58, 9, -30, 37.5},
                {36, 0, 0, 42, 9, 15, 25},
                {36, 0, 0, 42, 9, -15, 25}};
    if (weapon == "subm") return {{12, 0, 5 * s, 133, 15, 0, 25 / 1.45}};
    if (weapon == "gatling") return {{36, -4 * s, -4 * s, 800, 15, 0, 50}};
    // The rows with a distance of 5 start beside the line of aim but fly along it. Aimed at 0, a
    // turn of -90 gives x + 0 and y + 5, five pixels below the muzzle, and 90 gives five above.
    if (weapon == "tyriant")
        return {{12, 0, 0, 500, 14, 0, 25},    {16, 0, 0, 30, 10, 90, 75}, {16, 0, 0, 30, 8, -90, 75},
                {5, -90, -90, 90, 8, 0, 50},   {5, 90, 90, 80, 10, 0, 50}, {16, 0, 0, 500, 14, 45, 25},
                {16, 0, 0, 500, 14, -45, 25}};
    return {};
}

TEST(MuzzlePattern, EveryWeaponLaysOutItsBulletsAndTheMirrorSwingsOnlyTheTurnedSpawnPoints) {
    for (const char* weapon : {"pistol", "shotgun", "subm", "gatling", "tyriant"}) {
        // The two angles mirror each other about the vertical, so a pattern that mirrors properly
        // gives the same heights and opposite x offsets.
        for (const double a : {30.0, 150.0}) {
            const double s = a < 90 ? 1 : -1;
            const std::string what = std::string(weapon) + (s > 0 ? " aimed right" : " aimed left");
            ArmRoom r;
            zw::glob().p[0].wpn[1] = rt::Value(weapon);
            fire_at(r, a);
            ASSERT_EQ(r.muzzles().size(), 1u) << what;
            // The muzzle's place is read before the frame that lays out the pattern, as the spawn
            // points are measured from it.
            const double mx = r.muzzles()[0]->x, my = r.muzzles()[0]->y;
            EXPECT_EQ(r.muzzles()[0]->image_yscale, s) << what;
            r.frame();
            const std::vector<zw::playerbullet*> got = r.bullets();
            const std::vector<Row> want = rows_of(weapon, s);
            ASSERT_EQ(got.size(), want.size()) << what;
            for (std::size_t i = 0; i < want.size(); ++i) {
                const Row& w = want[i];
                const zw::playerbullet& b = *got[i];
                EXPECT_NEAR(b.x, mx + w.d * rt::dcos(a + w.tx), 1e-9) << what << " bullet " << i + 1;
                // For the subm aimed at 30 the y offset is 12·sin 35, about 6.88 up. At 150 the
                // turn becomes -5 and 12·sin 145 gives the same height; an unmirrored 5 would give
                // 12·sin 155, about 5.07.
                EXPECT_NEAR(b.y, my - w.d * rt::dsin(a + w.ty), 1e-9) << what << " bullet " << i + 1;
                EXPECT_EQ(b.rng, w.rng) << what << " bullet " << i + 1;
                EXPECT_EQ(b.spd, w.spd) << what << " bullet " << i + 1;
                EXPECT_EQ(b.dur, w.dur) << what << " bullet " << i + 1;
                EXPECT_NEAR(b.dam, w.dam, 1e-9) << what << " bullet " << i + 1;
                // This stays at 25 whatever the weapon's own damage in dam, so the two must not be
                // mixed up.
                EXPECT_EQ(b.ordam, 25) << what;
                EXPECT_EQ(b.pl, zw::cat_kinds(0).arm()) << what;
                EXPECT_EQ(b.plyr, "") << what << ": the owner comes with the set-up";
                EXPECT_EQ(b.hh, 0) << what;
                EXPECT_EQ(b.charge, 1) << what;
                EXPECT_EQ(b.orbit, -1) << what;
                EXPECT_FALSE(b.visible) << what;
            }
        }
    }
}

TEST(MuzzlePattern, FlakThrowsSixOrSevenBulletsOffsetCounterClockwiseWhicheverTheMirror) {
    int six = 0, seven = 0;
    // Fixed seeds make each run draw the same bullets. Twelve seeds at two angles give 24 shots,
    // among which both bullet counts must turn up.
    for (int seed = 1; seed <= 12; ++seed) {
        for (const double a : {20.0, 160.0}) {
            const double s = a < 90 ? 1 : -1;
            ArmRoom r;
            // Seeding comes before the trigger, so that all the pattern draws follows from the
            // seed.
            r.engine->random.seed_with(static_cast<std::uint64_t>(seed));
            zw::glob().p[0].wpn[1] = rt::Value("flak");
            fire_at(r, a);
            const double mx = r.muzzles().at(0)->x, my = r.muzzles().at(0)->y;
            r.frame();
            const auto got = r.bullets();
            ASSERT_TRUE(got.size() == 6 || got.size() == 7) << got.size();
            (got.size() == 6 ? six : seven) += 1;
            for (const zw::playerbullet* b : got) {
                EXPECT_NEAR(b->x, mx + 25 * rt::dcos(a), 1e-9);
                // Only the y offset takes the turn of 8, and it is mirrored: at 20 it is 25·sin 28
                // and at 160 it is 25·sin 152, both about 11.7 up. The x offset uses the plain
                // aim.
                EXPECT_NEAR(b->y, my - 25 * rt::dsin(a + 8 * s), 1e-9);
                EXPECT_GE(b->spd, 8);
                EXPECT_LT(b->spd, 11);
                EXPECT_GT(b->dur, 0) << "on the counter-clockwise side, mirrored or not";
                EXPECT_LE(b->dur, 20);
                EXPECT_EQ(b->rng, 600);
                EXPECT_EQ(b->dam, 75);
            }
        }
    }
    EXPECT_GT(six, 0);
    EXPECT_GT(seven, 0);
}

TEST(MuzzlePattern, PlayerTwosSubmBulletsStartAtTwenty) {
    ArmRoom r;
    zw::PlayerGlobals& p2 = zw::glob().p[1];
    p2.cont = 1;
    p2.wpn[1] = rt::Value("subm");
    r.engine->create<zw::roadkillcat>(650, 193);
    // One frame runs before the key is pressed, so that the new cat and its arm are in place.
    r.frame();
    p2.shootkey = zw::kKeyOn;  // the fixture writes player 1's keys only
    r.frame();
    p2.shootkey = zw::kKeyOff;
    ASSERT_EQ(r.muzzles(1).size(), 1u);
    r.frame();
    const auto got = r.bullets();
    ASSERT_EQ(got.size(), 1u);
    // Player one's subm bullets start at 25 / 1.45, about 17.24, so this also shows that the
    // muzzle looks at whose arm fired.
    EXPECT_DOUBLE_EQ(got[0]->dam, 20);
    EXPECT_EQ(got[0]->pl, zw::cat_kinds(1).arm());
}

TEST(MuzzlePattern, TheWeaponChangedBeforeThePatternStepIsTheOneFired) {
    ArmRoom r;
    zw::PlayerGlobals& p = zw::glob().p[0];
    fire_at(r, 0);
    EXPECT_EQ(r.arm()->rof, 8) << "the pistol's rate";
    // The muzzle already exists but has not laid out its pattern. The bullets, sound and flash
    // must therefore follow the new weapon, though the arm took its rate from the pistol at the
    // trigger.
    p.wpn[1] = rt::Value("shotgun");
    r.quiet_frame();
    EXPECT_EQ(r.bullets().size(), 5u);
    EXPECT_TRUE(r.heard("shotgun"));
    EXPECT_FALSE(r.heard("pistol"));
    EXPECT_EQ(r.muzzles().at(0)->sprite_index, zw::sprite_id(*r.engine, "shotgunshoot"));
}

// The bread lifts shorter ranges to 720 and leaves longer ones alone. The tyriant's 30, 80, 90 and
// 500 all become 720, while the gatling's 800 is already beyond it.
TEST(MuzzlePattern, WithBreadEveryBulletReaches720ButTheGatlingKeeps800) {
    for (const char* weapon : {"pistol", "shotgun", "subm", "gatling", "flak", "tyriant"}) {
        ArmRoom r;
        zw::glob().p[0].bread = 1;
        zw::glob().p[0].wpn[1] = rt::Value(weapon);
        fire_at(r, 0);
        r.frame();
        ASSERT_FALSE(r.bullets().empty()) << weapon;
        for (const zw::playerbullet* b : r.bullets())
            EXPECT_EQ(b->rng, std::string(weapon) == "gatling" ? 800 : 720) << weapon;
    }
}

TEST(MuzzleLife, InvisibleAtTheTriggerFlashingOnThePatternFrameGoneAtTheFlashsEnd) {
    struct Case {
        const char* weapon;
        const char* flash;
    };
    for (const Case c : {Case{"pistol", "pistolshoot"}, Case{"flak", "flakshoot"}, Case{"subm", "submshoot"}}) {
        ArmRoom r;
        zw::glob().p[0].wpn[1] = rt::Value(c.weapon);
        fire_at(r, 45);
        ASSERT_EQ(r.muzzles().size(), 1u) << c.weapon;
        const int id = r.muzzles()[0]->id();
        const auto* m = r.engine->get<zw::shootfx>(id);
        EXPECT_FALSE(m->visible) << c.weapon;
        // Until the pattern step the muzzle holds the pistol's flash for all three weapons; the
        // right sprite comes when the weapon is read.
        EXPECT_EQ(m->sprite_index, zw::sprite_id(*r.engine, "pistolshoot")) << c.weapon;
        EXPECT_TRUE(r.bullets().empty()) << c.weapon;

        r.frame();
        m = r.engine->get<zw::shootfx>(id);
        ASSERT_NE(m, nullptr) << c.weapon;
        EXPECT_TRUE(m->visible) << c.weapon;
        EXPECT_EQ(m->sprite_index, zw::sprite_id(*r.engine, c.flash)) << c.weapon;
        EXPECT_FALSE(r.bullets().empty()) << c.weapon;

        // The pattern restarts the flash at its first frame and the frame's end moves it on, so the
        // frames after the first are shown, one a game frame, and the muzzle goes as the last ends.
        const int frames = r.engine->sprites->info(zw::sprite_id(*r.engine, c.flash))->frames;
        int shown = 1;  // the pattern frame
        // The limit of 20 only keeps the loop from running on if the muzzle never goes; the count
        // after it would then fail.
        for (int f = 0; f < 20; ++f) {
            r.frame();
            // The bullets' set-up comes one frame after the pattern, which is this first pass, so
            // they turn visible here.
            if (f == 0) {
                for (const zw::playerbullet* b : r.bullets()) EXPECT_TRUE(b->visible) << c.weapon << ": set up and flying";
            }
            if (!r.engine->get<zw::shootfx>(id)) break;
            ++shown;
        }
        // A flash of four sprite frames, for example, stands at its second after the pattern
        // frame, then at its third and fourth, and is gone on the next: three game frames shown.
        EXPECT_EQ(shown, frames - 1) << c.weapon << ": one sprite frame a game frame, then gone";
    }
}

TEST(MuzzleLife, TheMuzzleFollowsTheArmAndGoesWithTheBodyBeforeItsPattern) {
    ArmRoom r;
    zw::glob().p[0].amo[1] = rt::Value("wasp");
    zw::glob().p[0].wasps = 4;
    fire_at(r, 0);
    const int id = r.muzzles().at(0)->id();
    // The wasp is paid for at the trigger, not when the bullets appear, which is why losing the
    // body afterwards does not give it back.
    EXPECT_EQ(zw::glob().p[0].wasps, 3);
    r.body()->destroy();
    r.frame();
    EXPECT_EQ(r.engine->get<zw::shootfx>(id), nullptr);
    EXPECT_TRUE(r.bullets().empty());
    EXPECT_EQ(zw::glob().p[0].wasps, 3) << "the unit spent stays spent";

    ArmRoom q;
    fire_at(q, 0);
    // The aim swings from right to straight up while the muzzle waits. Its place is compared with
    // the arm's after the frame, because the arm moves as it turns.
    q.aim_x = 0;
    q.aim_y = -1;
    q.frame();
    const zw::catshootfx* m = q.muzzles().at(0);
    EXPECT_EQ(m->x, q.arm()->x);
    EXPECT_EQ(m->y, q.arm()->y);
    EXPECT_NEAR(m->image_angle, 90, 1e-9) << "it turned with the arm";
}

TEST(MuzzleCoil, AnAirborneCatIsThrownAgainstTheShotAndAStandingOneIsNot) {
    struct Case {
        const char* weapon;
        // The size of the push in pixels a frame, added to the cat's speed against the aim.
        double r;
    };
    const Case cases[] = {{"pistol", 4}, {"shotgun", 11}, {"subm", 2}, {"gatling", 5}, {"flak", 6}, {"tyriant", 9.75}};
    for (const Case& c : cases) {
        for (const bool airborne : {true, false}) {
            ArmRoom r;
            zw::glob().p[0].coil = 1;
            zw::glob().p[0].wpn[1] = rt::Value(c.weapon);
            fire_at(r, 30);
            zw::catbody* b = r.body();
            // Gravity alone tells the muzzle whether the cat is in the air: any value above 0
            // counts here as airborne, and 0 as standing.
            b->gravity = airborne ? 0.6 : 0;
            // Starting speeds other than zero show that the push is added to them and does not
            // replace them.
            b->set_hspeed(1);
            b->set_vspeed(-2);
            r.hush();
            // Performing the alarm alone keeps a whole frame's gravity and movement out of the
            // speeds compared below.
            r.engine->perform(*r.muzzles().at(0), rt::Ev::alarm, zw::catshootfx::kPattern);
            // For the shotgun aimed at 30 the push is about -9.53 across and +5.5 down, so the
            // speeds go from 1 and -2 to about -8.53 and 3.5.
            const double dh = airborne ? -c.r * rt::dcos(30) : 0, dv = airborne ? c.r * rt::dsin(30) : 0;
            EXPECT_NEAR(b->hspeed(), 1 + dh, 1e-9) << c.weapon << (airborne ? " in the air" : " standing");
            EXPECT_NEAR(b->vspeed(), -2 + dv, 1e-9) << c.weapon << (airborne ? " in the air" : " standing");
            EXPECT_EQ(r.heard("jump"), airborne) << c.weapon;
            EXPECT_LE(r.count("sparkpart"), airborne ? 3 : 0) << c.weapon;
            for (rt::Instance* sp : r.engine->instances_of(rt::kind_of<zw::sparkpart>())) {
                // Sparks leave at three times the push, 12 for the pistol and 29.25 for the
                // tyriant, within 15 degrees of the aim and so opposite to the cat's throw.
                EXPECT_NEAR(sp->speed(), 3 * c.r, 1e-9);
                EXPECT_GE(rt::angle_difference(30, sp->direction()), -15.0 - 1e-9);
                EXPECT_LE(rt::angle_difference(30, sp->direction()), 15.0);
            }
        }
    }
}

TEST(MuzzleCoil, TheHelpingHandsMuzzleCancelsThePush) {
    ArmRoom r;
    zw::glob().p[0].coil = 1;
    zw::glob().p[0].helpinghand = 1;
    zw::glob().p[0].wpn[1] = rt::Value("shotgun");
    fire_at(r, 60);
    zw::catbody* b = r.body();
    b->gravity = 0.6;
    b->set_hspeed(0);
    b->set_vspeed(0);
    // Both muzzles must lay out their patterns before the speeds are read, as either one alone
    // would leave the cat thrown.
    for (zw::catshootfx* m : r.muzzles()) r.engine->perform(*m, rt::Ev::alarm, zw::catshootfx::kPattern);
    EXPECT_NEAR(b->hspeed(), 0, 1e-9);
    EXPECT_NEAR(b->vspeed(), 0, 1e-9);
    // Five shotgun bullets come from each of the two muzzles, and only one set carries the mark
    // counted below.
    EXPECT_EQ(r.bullets().size(), 10u);
    int turned = 0;
    for (const zw::playerbullet* bl : r.bullets()) turned += bl->hh == 1;
    EXPECT_EQ(turned, 5) << "the helping hand's bullets carry its mark";
}

}  // namespace
