// The bullet of every weapon: its set-up one frame after the muzzle with the owner's items, its
// conversion into the loaded ammo kind, the subm's lighter plain bullets, the ways a plain bullet
// ends, and the orbit that "pkamp" gives the projectiles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "players/catbody.hpp"
#include "run/cosmetic.hpp"
#include "runtime/core/mathx.hpp"
#include "shot_fixture.hpp"

namespace {

using zw_test::ShotRoom;
using zw_test::t_shot;

// The arm aims along `angle` from now on (the stick is read in the arm's step).
void aim(ShotRoom& r, double angle) {
    // Angles run counter-clockwise from the right while screen y grows downward, so the sine is
    // negated: 90 degrees gives the stick (0, -1), which is up.
    r.aim_x = rt::dcos(angle);
    r.aim_y = -rt::dsin(angle);
    // The arm takes up the new stick position in this frame. Everything else in the room ages by
    // it too, including a bullet that already exists.
    r.frame();
}

TEST(BulletSetUp, ChargeMuscleDrinkAndChillPillShapeTheBulletAsItLeaves) {
    // dam is the damage the bullet deals and ordam the damage before the muscle drink, so the two
    // differ in the drink's rows alone. The flags at the end tell which side effects to expect:
    // the battery's glow, the pill's smoke and sound, and the drink's random turn.
    struct Case {
        const char* name;
        double charge;
        bool muscle, chill, walking;
        double speed, dam, ordam, rng;
        bool glow, chill_effects, turned;
    };
    // A plain bullet has speed 15, damage 25 and range 480. A charge of 4 doubles all three. The
    // drink then multiplies speed and dam by 1.75: 15 * 1.75 = 26.25, and on a full battery 50 *
    // 1.75 = 87.5. The pill on a standing cat multiplies speed by 0.66, giving 9.9, and doubles
    // both damages.
    const Case kCases[] = {
        {"a plain pistol bullet", 1, false, false, false, 15, 25, 25, 480, false, false, false},
        {"a full battery doubles speed, damage and range", 4, false, false, false, 30, 50, 50, 960, true, false, false},
        {"a charge of 2 changes nothing", 2, false, false, false, 15, 25, 25, 480, false, false, false},
        {"the muscle drink alone", 1, true, false, false, 26.25, 43.75, 25, 480, false, false, true},
        {"the muscle drink on a full battery", 4, true, false, false, 52.5, 87.5, 50, 960, true, false, true},
        {"the chill pill on a standing cat", 1, false, true, false, 9.9, 50, 50, 480, false, true, false},
        {"the chill pill on a walking cat", 1, false, true, true, 15, 25, 25, 480, false, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShotRoom r;
        zw::PlayerGlobals& p = zw::glob().p[0];
        p.muscledrink = c.muscle ? 1 : 0;
        p.chillpill = c.chill ? 1 : 0;
        aim(r, 30);
        // Set after aim() has played its frame, with no frame between here and the set-up, so the
        // cat's own step cannot change the value first.
        if (c.walking) r.body()->walkspd = 2;
        r.hush();
        zw::playerbullet* b = r.bullet(700, 150);
        // The charge belongs to the bullet and has to be in place before the set-up reads it.
        b->charge = c.charge;
        r.set_up(*b);
        EXPECT_NEAR(b->speed(), c.speed, 1e-9);
        EXPECT_NEAR(b->dam, c.dam, 1e-9);
        EXPECT_NEAR(b->ordam, c.ordam, 1e-9);
        EXPECT_NEAR(b->rng, c.rng, 1e-9);
        EXPECT_EQ(b->plyr, "voltpugarm");
        EXPECT_TRUE(b->visible);
        EXPECT_NEAR(b->image_angle, 30, 1e-9) << "drawn along the arm's aim";
        // The signed difference keeps the bound right across the 0/360 seam, where a plain
        // subtraction could be off by a whole turn.
        const double off = rt::angle_difference(b->direction(), 30);
        if (c.turned) {
            EXPECT_LE(std::fabs(off), 30) << "the drink throws it up to 30 degrees off";
        } else {
            EXPECT_NEAR(off, 0, 1e-9);
        }
        auto glows = r.engine->all<zw::chargeparticle>();
        ASSERT_EQ(glows.size(), c.glow ? 1u : 0u);
        if (c.glow) {
            EXPECT_EQ(glows[0]->ob.id(), b->id());
            EXPECT_EQ(glows[0]->charge, c.charge);
        }
        const std::size_t smoke = r.engine->all<zw::smokeparticle>().size();
        if (c.chill_effects) {
            // The number of puffs is random, so only its bounds are checked.
            EXPECT_GE(smoke, 3u);
            EXPECT_LE(smoke, 6u);
            EXPECT_TRUE(r.heard("chillpill"));
        } else {
            EXPECT_EQ(smoke, 0u);
            EXPECT_FALSE(r.heard("chillpill"));
        }
    }
}

TEST(BulletSetUp, TheBulletTakesTheArmsAimOfItsOwnFrameAndTheHelpingHandTurnsItBack) {
    ShotRoom r;
    aim(r, 10);
    zw::playerbullet* b = r.bullet(700, 150);
    // dur is added to the arm's angle at the set-up: 60 + 15 = 75. An aim stored at the muzzle
    // would have given 10 + 15 = 25.
    b->dur = 15;
    aim(r, 60);  // the arm moves on between the muzzle and the set-up
    r.set_up(*b);
    EXPECT_NEAR(b->direction(), 75, 1e-9);
    zw::playerbullet* back = r.bullet(700, 150);
    // This bullet has no dur of its own, so its heading is the arm's 60 degrees plus a half turn,
    // 240.
    back->hh = 1;
    r.set_up(*back);
    EXPECT_NEAR(back->direction(), 240, 1e-9);
    EXPECT_NEAR(back->image_angle, 240, 1e-9);
}

TEST(BulletSetUp, ABulletWhoseArmIsGoneLeavesWithoutAnEffect) {
    ShotRoom r;
    zw::playerbullet* b = r.bullet(700, 150, 1);  // player 2 has no cat here
    // Kept before the set-up, which destroys the bullet and leaves the pointer invalid.
    const int id = b->id();
    r.set_up(*b);
    EXPECT_TRUE(r.gone(id));
}

TEST(BulletSetUp, WithTheAntiemeticEveryBulletOfAShotThrowsItsOwnVomitFromTheMouth) {
    ShotRoom r;
    zw::glob().p[0].antiantiemetic = 1;
    zw::glob().p[0].wpn[1] = rt::Value("flak");
    r.aim_x = 1;
    r.shoot.down = true;
    r.frames(4);  // the press, the shot, the pattern, the set-up
    r.shoot.down = false;
    const std::vector<rt::Instance*> vomit = r.all("pukeamo");
    // The flak's pattern has six or seven bullets by chance, so the vomit is matched against the
    // bullets still in the room. That also shows the vomit comes in addition to a bullet and does
    // not replace it.
    ASSERT_TRUE(vomit.size() == 6 || vomit.size() == 7) << vomit.size();
    EXPECT_EQ(vomit.size(), r.bullets().size());
    const zw::voltpug* cat = r.body();
    for (rt::Instance* i : vomit) {
        const auto& v = dynamic_cast<const t_shot&>(*i);
        // The mouth is 4 px ahead of the cat's origin, on the side given by the sign of xs. The
        // start position is compared because the glob may already have moved.
        EXPECT_EQ(v.xstart, cat->x + 4 * cat->xs) << "from the mouth of the upright cat";
        EXPECT_EQ(v.ystart, cat->y + 1);
        EXPECT_EQ(v.plyr, "voltpugarm");
        EXPECT_EQ(v.rng, 600);
        EXPECT_EQ(v.dam, 75);
        EXPECT_EQ(v.ordam, 75);
        // -1 means no orbit, which is what these bullets carry.
        EXPECT_EQ(v.orbit, -1);
    }
}

TEST(BulletConversion, EachAmmoKindTakesTheBulletsSpeedHeadingAndDamageByItsRow) {
    // speed and dam are factors on a bullet of speed 15 and damage 25. The chainsaw leaves at 15 /
    // 1.5 = 10 with damage 50, the eyeball at 15 with 12.5, and the implosion crawls at 15 / 20 =
    // 0.75. The range stays 480 in each row.
    struct Case {
        const char* ammo;
        const char* kind;
        double speed;  // times the bullet's
        double turn;   // heading + up to this
        double dam;    // times the bullet's
        bool orbit;
    };
    const Case kCases[] = {
        {"grenade", "grenadeamo", 1, 15, 1, true},       {"molotov", "molotovamo", 1, 0, 1, true},
        {"wasp", "waspamo", 1, 0, 1, true},              {"eyeball", "eyeballamo", 1, 0, 0.5, true},
        {"baby", "babyamo", 1 / 1.3, 0, 1, true},        {"chainsaw", "chainsawamo", 1 / 1.5, 0, 2, true},
        {"flame", "flameamo", 1 / 6.5, 0, 1.25, true},   {"snowball", "snowballamo", 1 / 1.5, 0, 1, true},
        {"boomerang", "boomerangamo", 0.75, 0, 0.5, true}, {"javelin", "javelinamo", 1.5, 0, 1, false},
        {"implosion", "implosionamo", 1 / 20.0, 0, 1, false}, {"gun", "gunamo", 0.25, 0, 1, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.ammo);
        ShotRoom r;
        zw::glob().p[0].amo[1] = rt::Value(c.ammo);
        aim(r, 20);
        zw::playerbullet* b = r.bullet(700, 150);
        // A value that differs from the projectile's own -7, so the last check can tell a
        // handed-on orbit from an untouched one. The javelin and the implosion are the two that
        // keep theirs.
        b->orbit = 1;
        const int id = b->id();
        r.set_up(*b);
        EXPECT_TRUE(r.gone(id)) << "the bullet gives way to its ammo";
        ASSERT_EQ(r.all(c.kind).size(), 1u);
        const t_shot* s = r.first(c.kind);
        EXPECT_EQ(s->x, 700);
        EXPECT_EQ(s->y, 150);
        EXPECT_NEAR(s->speed(), 15 * c.speed, 1e-9);
        const double off = rt::angle_difference(20, s->direction());
        // For a turn of 0 the two bounds pin the heading to the bullet's 20 degrees, and the
        // grenade may lie up to 15 away.
        EXPECT_GE(off, -1e-9);
        EXPECT_LE(off, c.turn + 1e-9);
        EXPECT_NEAR(s->dam, 25 * c.dam, 1e-9);
        EXPECT_NEAR(s->ordam, 25 * c.dam, 1e-9);
        EXPECT_EQ(s->rng, 480);
        EXPECT_EQ(s->plyr, "voltpugarm");
        EXPECT_EQ(s->orbit, c.orbit ? 1 : -7) << "handed on, or the kind's own";
    }
}

TEST(BulletConversion, TheLazerLaysARowOfStillSegmentsTenPixelsApartAsFarAsTheRange) {
    for (const double range : {480.0, 720.0}) {
        SCOPED_TRACE(range);
        ShotRoom r;
        zw::glob().p[0].amo[1] = rt::Value("lazer");
        aim(r, 90);
        zw::playerbullet* b = r.bullet(700, 150, 0, 15, range);
        b->charge = 4;  // doubles the range: 96 or 144 segments
        r.set_up(*b);
        const std::vector<rt::Instance*> row = r.all("lazeramo");
        // One segment for each 10 px of the doubled range: 480 * 2 / 10 = 96 and 720 * 2 / 10 =
        // 144.
        ASSERT_EQ(row.size(), static_cast<std::size_t>(range * 2 / 10));
        // Relies on the list being in the order the segments were laid, since row[i] must lie 10 *
        // i px above the start and row.back() must be the far end.
        for (std::size_t i = 0; i < row.size(); ++i) {
            const auto& s = dynamic_cast<const t_shot&>(*row[i]);
            EXPECT_NEAR(s.x, 700, 1e-9);
            EXPECT_NEAR(s.y, 150 - 10.0 * static_cast<double>(i), 1e-9) << "straight up, 0 to the last";
            EXPECT_EQ(s.speed(), 0);
            EXPECT_EQ(s.image_angle, 90);
            // The full battery first doubles 25 to 50, and a segment then takes three quarters of
            // it, 37.5.
            EXPECT_NEAR(s.dam, 50 * 0.75, 1e-9);
            EXPECT_EQ(s.orbit, -7) << "a segment never orbits";
        }
        const auto glows = r.engine->all<zw::chargeparticle>();
        // The beam has a single glow, however many segments it has.
        ASSERT_EQ(glows.size(), 1u);
        EXPECT_EQ(glows[0]->ob.id(), row.back()->id()) << "the glow rides on the last segment";
    }
}

TEST(BulletConversion, EveryBoughtAmmoKindIsInTheGameAndABulletTurnsIntoItsProjectile) {
    // The ammo kinds of the table further up and the lazer. Speeds and damage are tested there, so
    // here it is enough that the bullet goes and its projectile exists.
    const struct {
        const char* ammo;
        const char* kind;
    } kCases[] = {{"grenade", "grenadeamo"},   {"molotov", "molotovamo"},   {"wasp", "waspamo"},
                  {"eyeball", "eyeballamo"},   {"baby", "babyamo"},         {"chainsaw", "chainsawamo"},
                  {"lazer", "lazeramo"},       {"flame", "flameamo"},       {"snowball", "snowballamo"},
                  {"boomerang", "boomerangamo"}, {"javelin", "javelinamo"}, {"implosion", "implosionamo"},
                  {"gun", "gunamo"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ammo);
        zw_test::ArmRoom r;  // the game's own kinds
        zw::glob().p[0].amo[1] = rt::Value(c.ammo);
        zw::playerbullet* b = r.engine->create<zw::playerbullet>(700, 150);
        // The bullet is made straight from the engine, so the owner, speed and range have to be
        // filled in by hand before the set-up alarm is run. Without an arm to find, the bullet
        // would just vanish.
        b->pl = zw::cat_kinds(0).arm();
        b->spd = 15;
        b->rng = 480;
        const int id = b->id();
        r.engine->perform(*b, rt::Ev::alarm, zw::playerbullet::kSetUp);
        EXPECT_FALSE(r.engine->exists(id)) << "the bullet gave way";
        EXPECT_FALSE(zw::instances_named(*r.engine, c.kind).empty());
    }
}

TEST(BulletConversion, OnlyPlainSubmBulletsAreLightenedForEitherPlayer) {
    struct Case {
        const char* name;
        int player;
        const char* ammo;
        double dam;
    };
    // Player 1's bullet starts at 25 / 1.45, about 17.24, and player 2's at 25 / 1.25 = 20. A
    // plain one is cut to 0.65 of that, about 11.21 and 13, while a molotov keeps the full value.
    const Case kCases[] = {
        {"player 1, plain", 0, "default", 25 / 1.45 * 0.65},
        {"player 2, plain", 1, "default", 13},
        {"player 1, converted", 0, "molotov", 25 / 1.45},
        {"player 2, converted", 1, "molotov", 20},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShotRoom r;
        r.engine->create<zw::roadkillcat>(760, 193);
        // The second arm must exist before player 2's bullet is set up, or the set-up would
        // destroy the bullet.
        r.frame();  // the second cat's arm
        zw::PlayerGlobals& p = zw::glob().p[static_cast<std::size_t>(c.player)];
        p.wpn[1] = rt::Value("subm");
        p.amo[1] = rt::Value(c.ammo);
        zw::playerbullet* b = r.bullet(700, 150, c.player, 15, 133, 25 / (c.player == 0 ? 1.45 : 1.25));
        r.set_up(*b);
        // A converted bullet no longer exists, so b must not be read in that case and the damage
        // is taken from the molotov instead.
        const double dam = std::string(c.ammo) == "default" ? b->dam : r.first("molotovamo")->dam;
        EXPECT_NEAR(dam, c.dam, 1e-9);
    }
}

TEST(BulletFlight, APistolBulletSlowsThenFallsAndEndsAtItsRange) {
    ShotRoom r;
    aim(r, 0);
    zw::playerbullet* b = r.flying(100, 100);
    const int id = b->id();
    double last = b->speed();
    bool fell = false;
    // The cap ends the loop for a bullet that never goes, and the check after it then fails.
    for (int f = 0; f < 200 && !r.gone(id); ++f) {
        r.frame();
        if (r.gone(id)) break;
        b = r.engine->get<zw::playerbullet>(id);
        // Judged by the speed before the frame, since that decides whether the bullet slows or
        // falls. At 0.35 to 0.45 a frame, the drop from 15 to 5 takes about 22 to 29 frames.
        if (last > 5) {
            EXPECT_GE(last - b->speed(), 0.35 - 1e-9);
            EXPECT_LE(last - b->speed(), 0.45 + 1e-9);
            EXPECT_EQ(b->gravity, 0);
        } else {
            EXPECT_EQ(b->gravity, zw::glob().grav) << "at 5 or below it falls";
            fell = true;
        }
        EXPECT_LE(rt::point_distance(b->xstart, b->ystart, b->x, b->y), 480);
        last = b->speed();
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(r.gone(id)) << "past 480 px";
}

TEST(BulletFlight, APlainBulletEndsOnTerrainFromItsFifthFrameUnlessItOrbitsAndOutsideTheView) {
    struct Case {
        const char* name;
        // The set-up frame counts as the first, so with 6 the bullet meets the wall in its seventh
        // frame and with 2 in its third.
        int frames_before;  // frames the bullet has lived when it meets the wall
        double orbit;
        bool survives;
    };
    const Case kCases[] = {
        {"terrain in its first frames lets it through", 2, -1, true},
        {"terrain from the fifth frame ends it", 6, -1, false},
        {"an orbiting bullet passes terrain", 6, 1, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShotRoom r;
        aim(r, 0);
        zw::playerbullet* b = r.bullet(100, 100);
        const int id = b->id();
        r.frame();  // the set-up, as its alarm runs it
        b = r.engine->get<zw::playerbullet>(id);
        b->orbit = c.orbit;
        // With an owner, the orbiting bullet would be steered towards the arm and might miss the
        // wall.
        b->plyr.clear();  // no owner to circle: it flies straight
        r.frames(c.frames_before - 1);
        b = r.engine->get<zw::playerbullet>(id);
        ASSERT_NE(b, nullptr);
        // Placed from the bullet's present position, because its random slowing makes the x after
        // several frames unknown beforehand.
        r.block(b->x + 2, 80, 1, 3);  // met at once by the bullet's front
        r.frame();
        EXPECT_EQ(!r.gone(id), c.survives);
    }
    ShotRoom r;
    zw::playerbullet* b = r.flying(1430, 100);
    const int id = b->id();
    r.frames(3);
    EXPECT_TRUE(r.gone(id)) << "out of the view";
}

TEST(BulletFlight, ItsSizeFollowsItsDamageUpToTwoAndAHalf) {
    // The scale is the damage over 25, held at 2.5: 62.5 just reaches the limit, and 200 would
    // give 8 without it.
    for (const auto& [dam, scale] : {std::pair{25.0, 1.0}, {50.0, 2.0}, {62.5, 2.5}, {200.0, 2.5}}) {
        ShotRoom r;
        zw::playerbullet* b = r.flying(100, 100);
        // Changed while the bullet is already flying, so the test also shows that the size is
        // worked out again during flight.
        b->dam = dam;
        r.frame();
        EXPECT_NEAR(b->image_xscale, scale, 1e-9) << dam;
        EXPECT_NEAR(b->image_yscale, scale, 1e-9) << dam;
    }
}

TEST(ProjectileOrbit, AnOrbitingShotIsPulledBackFromAfarAndCirclesItsOwnerNearby) {
    struct Case {
        const char* name;
        double dx, dy;  // from the arm
        double speed, dir;
    };
    // d is the distance to the arm and to the direction from the shot to the arm. The heading is a
    // right angle to that line, less a small correction that shrinks with the square of the
    // distance: for d = 30 and to = 90 it is 180 - 0.127, about 179.87.
    const auto circling = [](double d, double to) { return to + 90 - 360 / (3.1415 * d * d); };
    // In all three rows the speed is a tenth of the distance: 100 gives 10, 30 gives 3 and 40
    // gives 4. From 100 px away the shot heads straight for the arm, and inside 48 px it goes
    // across.
    const Case kCases[] = {
        {"far off to the right: straight back", 100, 0, 10, 180},
        {"within 48 px below: across", 0, 30, 3, circling(30, 90)},
        {"within 48 px to the left", -40, 0, 4, circling(40, 0)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShotRoom r;
        const zw::catarm* arm = r.arm();
        zw::playerbullet* b = r.flying(arm->x + c.dx, arm->y + c.dy);
        b->orbit = 1;
        // Just the begin step is run, not a whole frame, so neither the arm nor the bullet moves
        // and the distances in the table stay exact.
        r.engine->perform(*b, rt::Ev::begin_step);
        EXPECT_NEAR(b->speed(), c.speed, 1e-9);
        EXPECT_NEAR(rt::angle_difference(b->direction(), c.dir), 0, 1e-9);
    }
    ShotRoom r;
    // The case of distance 0, where there is no direction to the owner and the circling formula
    // would divide by zero.
    zw::playerbullet* b = r.flying(r.arm()->x, r.arm()->y);
    const double heading = b->direction();
    b->orbit = 1;
    r.engine->perform(*b, rt::Ev::begin_step);
    EXPECT_EQ(b->speed(), 0) << "on its owner it stops";
    EXPECT_EQ(b->direction(), heading) << "and keeps its heading";
}

}  // namespace
