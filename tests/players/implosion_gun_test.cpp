// The implosion's pull and its nine explosions; the gun that copies its owner's weapon; the
// boomerang's straight start and its circling.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <set>
#include <vector>

#include "enemies/enexplosion.hpp"
#include "family_fixture.hpp"
#include "game/globals.hpp"
#include "players/boomerangamo.hpp"
#include "players/gunamo.hpp"
#include "players/implosionamo.hpp"
#include "runtime/core/mathx.hpp"

namespace {

using zw_test::AmmoRoom;
using zw_test::FamilyRoom;

// The pull goes by the sign of each axis, not along the line between the two: an enemy at (40, 30)
// moves by (-5, -5), and an axis with no difference stays put. It does not stop at the centre, so
// an enemy 2 px to the right ends 3 px to the left. Reach is measured to the enemy's box, which is
// why 92 px still counts.
TEST(Implosion, ItPullsWhatIsWithinEightyPxFivePxOnEachAxisAndStunsIt) {
    const struct {
        const char* name;
        double dx, dy;       // the enemy's position from the implosion
        double mx, my;       // how far it moves in one end step
        bool pulled;
    } kCases[] = {{"right and below", 40, 30, -5, -5, true},
                  {"straight left: x only", -50, 0, 5, 0, true},
                  {"straight above: y only", 0, -60, 0, 5, true},
                  {"2 px off: overshoots", 2, 0, -5, 0, true},
                  {"its box just within 80 px", 92, 0, -5, 0, true},
                  {"its box beyond 80 px", 120, 0, 0, 0, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FamilyRoom r;
        zw::enemyparent* z = r.enemy("zombi", 500 + c.dx, 100 + c.dy);
        // Taken from the enemy after it was made and before the end step, so the differences below
        // measure the pull alone.
        const double x0 = z->x, y0 = z->y;
        zw::implosionamo* im = r.shot<zw::implosionamo>(500, 100, 0.5, 0, 0);
        r.engine->perform(*im, rt::Ev::end_step);
        EXPECT_EQ(z->x - x0, c.mx);
        EXPECT_EQ(z->y - y0, c.my);
        EXPECT_EQ(z->stunned, c.pulled ? 1 : 0);
        if (!c.pulled) continue;
        EXPECT_EQ(z->stunner.id(), im->id());
        EXPECT_EQ(z->alarm[zw::enemyparent::kStunAlarm], 30);
        EXPECT_EQ(z->dam, 0) << "the implosion itself harms nothing";
        EXPECT_FALSE(im->takes_lighter()) << "nor does the lighter raise it";
        EXPECT_FALSE(im->orbits());
    }
}

// The 40 frames watched after the 3 pulled ones end well before the implosion's own burst at frame
// 90, so its explosions cannot disturb the count.
TEST(Implosion, TheStunLastsThirtyFramesAfterTheLastFrameOfThePull) {
    FamilyRoom r;
    const int en = r.enemy("zombi", 540, 100)->id();
    const int im = r.shot<zw::implosionamo>(500, 100, 0, 0, 0)->id();
    r.frames(3);
    // Out of its reach from now on.
    zw::implosionamo* i = r.engine->get<zw::implosionamo>(im);
    ASSERT_NE(i, nullptr);
    // More than 400 px from the enemy, far outside the 80 px reach, so the stun is not armed again
    // from here on.
    i->x = 100;
    int stunned = 0;
    for (int f = 1; f <= 40; ++f) {
        r.frame();
        const zw::enemyparent* z = r.enemy_by_id(en);
        ASSERT_NE(z, nullptr) << f;
        // Keeps the number of the last stunned frame, not a count: armed at 30 in the last pulled
        // frame, the stun is still on in the 29th frame after it and off in the 30th.
        if (z->stunned == 1) stunned = f;
    }
    EXPECT_EQ(stunned, 29) << "the stun armed in the last pulled frame ends 30 frames after it";
}

// How far an implosion's first pull moves an enemy 40 px from it.
template <class Room>
double first_pull(const char* kind) {
    Room r;
    zw::enemyparent* e = r.enemy(kind, 540, 100);
    // A missing kind must be reported as a failure here, because the 0 returned is also the value
    // expected for a boss part and would pass unnoticed.
    if (!e) {
        ADD_FAILURE() << "no " << kind;
        return 0;
    }
    const int id = e->id();
    zw::implosionamo* im = r.template shot<zw::implosionamo>(500, 100, 0, 0, 0);
    r.engine->perform(*im, rt::Ev::end_step);
    const zw::enemyparent* after = r.enemy_by_id(id);
    // The implosion stands to the left, so a pull lowers x and gives a positive result: 540 down
    // to 535 returns 5. An enemy that no longer exists counts as not moved.
    return after ? 540 - after->x : 0;
}

TEST(Implosion, ASawIsPulledButTheBossesPartsAreNot) {
    for (const char* kind : zw_test::pending_boss_parts()) EXPECT_EQ(first_pull<FamilyRoom>(kind), 0) << kind;
    // The game's own saw and zombie.
    for (const char* kind : {"sawblade", "zombi"}) EXPECT_EQ(first_pull<AmmoRoom>(kind), 5) << kind;
}

// The centre goes off at frame 90, four explosions 16 px away along the axes at 95, and the four
// corners at 100, giving totals of 1, 5 and 9. The rows between check that nothing is added in the
// frames between rings.
TEST(Implosion, AfterNinetyFramesItTurnsInvisibleAndBurstsInNineExplosionsOverThreeRings) {
    AmmoRoom r;
    const int id = r.shot<zw::implosionamo>(500, 100, 0, 0, 0)->id();
    const struct {
        int frame;
        int blasts;
        bool visible;
    } kAt[] = {{89, 0, true}, {90, 1, false}, {94, 1, false}, {95, 5, false}, {99, 5, false}, {100, 9, false}};
    // Explosions are told apart by where they started, so one that lives for several frames is
    // counted once.
    std::set<std::pair<double, double>> spots;
    int frame = 0;
    for (const auto& at : kAt) {
        SCOPED_TRACE(at.frame);
        // The frame counter carries on from row to row, so the rows must stay in rising order;
        // each runs only the frames since the last.
        for (; frame < at.frame; ++frame) {
            r.frame();
            for (const zw::enexplosion* x : r.engine->all<zw::enexplosion>()) spots.insert({x->xstart - 500, x->ystart - 100});
        }
        EXPECT_EQ(static_cast<int>(spots.size()), at.blasts);
        if (at.frame < 100) {
            ASSERT_FALSE(r.gone(id));
            EXPECT_EQ(r.engine->get<zw::implosionamo>(id)->visible, at.visible);
        }
    }
    EXPECT_TRUE(r.gone(id)) << "the last ring ends it";
    EXPECT_EQ(spots, (std::set<std::pair<double, double>>{{0, 0},
                                                          {0, 16},
                                                          {0, -16},
                                                          {16, 0},
                                                          {-16, 0},
                                                          {16, 16},
                                                          {-16, -16},
                                                          {16, -16},
                                                          {-16, 16}}));
}

// A bullet as it was in the frame it was fired (bullets are cleared away after every frame).
struct Bullet {
    double direction, speed, dam, ordam, xstart, ystart;
    std::string plyr;
};

// The frames (counted from the gun's creation) on which a gun made with `weapon` in its owner's
// hand fired, and the bullets of its first volley in the order they were made.
struct Volleys {
    std::vector<int> frames;
    std::vector<Bullet> first;
    double turn = 0;  // the gun's image angle at the first volley
};

// Puts the weapon in player 1's hand, fires a gun with damage 30 and runs it for the given number
// of frames, noting when new bullets appear. The default speed of 0 keeps the gun in place; a
// range of 2000 keeps it from ending early.
Volleys volleys(AmmoRoom& r, const char* weapon, int frames, double speed = 0) {
    // Set before the first frame, as the gun reads its owner's weapon then; its first volley comes
    // one interval later.
    zw::glob().p[0].wpn[1] = rt::Value(weapon);
    const int id = r.shot<zw::gunamo>(700, 60, speed, 0, 30, 2000)->id();
    Volleys v;
    std::set<int> seen;
    for (int f = 1; f <= frames && !r.gone(id); ++f) {
        r.frame();
        bool fired = false;
        std::vector<zw::gunamobullet*> now = r.engine->all<zw::gunamobullet>();
        // Sorted by id, which gives the order of creation, so that the bullets can be matched by
        // index with a table of barrels.
        std::sort(now.begin(), now.end(), [](const rt::Instance* a, const rt::Instance* b) { return a->id() < b->id(); });
        for (const zw::gunamobullet* b : now)
            if (seen.insert(b->id()).second) {
                fired = true;
                if (v.frames.empty())
                    v.first.push_back({b->direction(), b->speed(), b->dam, b->ordam, b->xstart, b->ystart, b->plyr});
            }
        // The volley comes in the alarms, before the step turns the gun on by 15 degrees.
        if (fired && v.frames.empty()) v.turn = r.engine->get<zw::gunamo>(id)->image_angle - 15;
        // Must stay after the bullet loop and the reading of the turn, since both use the empty
        // list to recognise the first volley. Adding the frame at the first bullet would cut a
        // shotgun's five bullets down to one.
        if (fired) v.frames.push_back(f);
        for (zw::gunamobullet* b : r.engine->all<zw::gunamobullet>()) b->destroy();  // out of the way
    }
    return v;
}

// With an interval of 8 the pistol fires in frames 9, 17, 25 and so on. Even the flak, the slowest
// at 30, gets three volleys into the 100 frames, at 31, 61 and 91, enough to check the spacing
// twice.
TEST(Gun, ItFiresItsOwnersWeaponEveryIntervalWithThatWeaponsVolley) {
    const struct {
        const char* weapon;
        int interval;
        int bullets_min, bullets_max;
        const char* look;
    } kCases[] = {{"pistol", 8, 1, 1, "gnpistolamo"},  {"shotgun", 20, 5, 5, "gnshotgunamo"},
                  {"subm", 2, 1, 1, "gnsubmamo"},      {"gatling", 4, 1, 1, "gngatlingamo"},
                  {"flak", 30, 6, 7, "gnflakamo"},     {"tyriant", 10, 7, 7, "gntyriantamo"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.weapon);
        AmmoRoom r;
        const Volleys v = volleys(r, c.weapon, 100);
        ASSERT_GE(v.frames.size(), 2u);
        EXPECT_EQ(v.frames[0], 1 + c.interval) << "one interval after it reads the weapon";
        for (std::size_t n = 1; n < v.frames.size(); ++n) EXPECT_EQ(v.frames[n] - v.frames[n - 1], c.interval);
        EXPECT_GE(static_cast<int>(v.first.size()), c.bullets_min);
        EXPECT_LE(static_cast<int>(v.first.size()), c.bullets_max);
        EXPECT_EQ(r.engine->first<zw::gunamo>()->sprite_index, zw::sprite_id(*r.engine, c.look));
        EXPECT_EQ(r.engine->first<zw::gunamo>()->weapon, c.weapon);
    }
}

TEST(Gun, ItsBulletsFlyFourTimesItsSpeedWithHalfItsDamageFromTheWeaponsBarrels) {
    const struct {
        const char* weapon;
        // Each bullet: px from the gun toward turn + `toward`, heading turn + `heading`.
        std::vector<std::array<double, 3>> barrels;
    } kCases[] = {
        {"pistol", {{0, 0, 0}}},
        {"shotgun", {{21, 15, 0}, {21, 15, 30}, {21, 15, -30}, {21, 15, 15}, {21, 15, -15}}},
        {"tyriant", {{12, 0, 0}, {16, 0, 0}, {16, 0, -90}, {16, 0, 45}, {16, 0, -45}, {5, -90, 0}, {5, 90, 0}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.weapon);
        AmmoRoom r;
        // 25 frames are enough for a first volley from each weapon here: the shotgun's, the
        // latest, comes in frame 21. The gun's speed of 1.5 lets the bullets' speed be compared
        // with it, which a standing gun would not allow.
        const Volleys v = volleys(r, c.weapon, 25, 1.5);
        ASSERT_EQ(v.first.size(), c.barrels.size());
        const zw::gunamo* g = r.engine->first<zw::gunamo>();
        ASSERT_NE(g, nullptr);
        for (std::size_t n = 0; n < c.barrels.size(); ++n) {
            SCOPED_TRACE(n);
            // The bullets were made where the gun stood before its move in that frame.
            const auto& [reach, toward, heading] = c.barrels[n];
            EXPECT_NEAR(rt::angle_difference(v.turn + heading, v.first[n].direction), 0, 1e-6);
            EXPECT_NEAR(v.first[n].dam, 15, 1e-9) << "half of the gun's 30";
            EXPECT_EQ(v.first[n].ordam, 25) << "only the damage is handed over";
            EXPECT_EQ(v.first[n].plyr, "voltpugarm");
            // Four times 1.5 is 6, and the bullet has already been slowed once when it is read,
            // hence the tolerance of 0.46.
            EXPECT_NEAR(v.first[n].speed, 4 * 1.5, 0.46) << "four times the gun's, slowed once";
            const double bx = v.first[n].xstart, by = v.first[n].ystart;
            // Works back from the bullet's start to the gun by taking off the barrel's reach. For
            // a shotgun bullet that is 21 px toward turn + 15, and the result has to be the same
            // point for the whole volley.
            const double gx = bx - rt::lengthdir_x(reach, v.turn + toward), gy = by - rt::lengthdir_y(reach, v.turn + toward);
            EXPECT_NEAR(gy, 60, 1e-6) << "the gun flies level";
            EXPECT_NEAR(gx, v.first[0].xstart - rt::lengthdir_x(c.barrels[0][0], v.turn + c.barrels[0][1]), 1e-6)
                << "all from one gun position";
        }
    }
}

TEST(Gun, TheFlakFiresSixOrSevenShellsTwentyDegreesWideAndAGunWithoutAWeaponNeverFires) {
    AmmoRoom r;
    // 31 frames hold exactly one flak volley, as the first comes in frame 31 and the next would
    // come in 61.
    const Volleys v = volleys(r, "flak", 31, 1.5);
    ASSERT_EQ(v.frames.size(), 1u);
    EXPECT_GE(v.first.size(), 6u);
    EXPECT_LE(v.first.size(), 7u);
    for (const Bullet& b : v.first) {
        // The fan lies to one side of the gun's turn, from 0 to 20 degrees, and is not centred on
        // it. The small margins allow for rounding at both ends.
        const double off = rt::angle_difference(v.turn, b.direction);
        EXPECT_GT(off, 0 - 1e-9);
        EXPECT_LE(off, 20 + 1e-9);
    }
    for (const char* none : {"nothing", "", "sword"}) {
        SCOPED_TRACE(none);
        AmmoRoom quiet;
        // 119 frames is almost four times the longest interval tested, so a gun that was merely
        // slow would have fired by then. An interval of 0 stands for never firing.
        EXPECT_TRUE(volleys(quiet, none, 119).frames.empty());
        EXPECT_EQ(zw::gunamo::interval_of(none), 0);
    }
}

TEST(Gun, ItSpinsFliesStraightWithoutSlowingBouncesOffTerrainAndEndsAtItsRange) {
    AmmoRoom r;
    zw::glob().p[0].wpn[1] = rt::Value("nothing");
    zw::gunamo* g = r.shot<zw::gunamo>(400, 150, 3, 270, 25, 1000);
    const int id = g->id();
    r.frames(6);
    g = r.engine->get<zw::gunamo>(id);
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->image_angle, 90, 1e-9) << "15 degrees a frame";
    EXPECT_NEAR(g->speed(), 3, 1e-9);
    EXPECT_EQ(g->gravity, 0);
    // The gun was heading straight down at 3, so a negative vspeed after the collision can only
    // come from the bounce.
    g->y = 194;  // its next move takes it into the floor
    r.engine->space().refresh(*g);
    g->on_collision(*r.engine->first<zw::block>());
    EXPECT_LT(g->vspeed(), 0) << "bounced back up off the floor";
    const int far = r.shot<zw::gunamo>(400, 60, 4, 0, 25, 20)->id();
    // Five moves of 4 px make exactly 20, which is not yet beyond the range. The sixth makes 24,
    // and the gun ends in the seventh frame.
    EXPECT_EQ(r.life(far, 20), 7) << "20 px at 4 a frame; beyond it in the sixth move";
    EXPECT_FALSE(r.shot<zw::gunamo>(0, 0, 0, 0, 25)->takes_lighter());
}

TEST(Boomerang, ItFliesStraightForSixtyFourPxThenTurnsFifteenDegreesAFrame) {
    AmmoRoom r;
    zw::boomerangamo* b = r.shot<zw::boomerangamo>(500, 100, 8, 0, 12.5, 1000);
    const int id = b->id();
    double heading = 0;
    int turning_from = 0;
    for (int f = 1; f <= 30; ++f) {
        const zw::boomerangamo* now = r.engine->get<zw::boomerangamo>(id);
        ASSERT_NE(now, nullptr);
        // Measured before the frame, because the turn depends on where the boomerang stands when
        // the frame begins. Nine moves of 8 px bring it to 72, so frame 10 is the first to turn.
        // It is measured afresh each time, so while the circle brings it back within 64 px no turn
        // is expected.
        const bool out = rt::point_distance(500, 100, now->x, now->y) > 64;
        r.frame();
        now = r.engine->get<zw::boomerangamo>(id);
        ASSERT_NE(now, nullptr);
        if (out) {
            heading += 15;
            if (!turning_from) turning_from = f;
        }
        EXPECT_NEAR(rt::angle_difference(heading, now->direction()), 0, 1e-6) << f;
        // The picture spins the other way from the flight's turn, and from the first frame on,
        // including the straight part.
        EXPECT_NEAR(now->image_angle, -15.0 * f, 1e-9);
        EXPECT_NEAR(now->speed(), 8, 1e-9) << "no slowing";
        // The size follows the damage: 12.5 over 15 is about 0.83 of full size.
        EXPECT_DOUBLE_EQ(now->image_xscale, 12.5 / 15);
    }
    EXPECT_EQ(turning_from, 10) << "at 64 px it is not yet beyond: it turns from 72 px";
}

// The end step is performed by hand with the two already overlapping, so the stun alarm is read
// before it has counted down: 20, against the implosion's 30.
TEST(Boomerang, AHitStunsForTwentyFramesAndEndsIt) {
    AmmoRoom r;
    zw::enemyparent* z = r.enemy("zombi", 300, 100);
    zw::boomerangamo* b = r.shot<zw::boomerangamo>(300, 100, 8, 0, 12.5);
    const int id = b->id();
    r.engine->perform(*b, rt::Ev::end_step);
    EXPECT_TRUE(r.gone(id));
    EXPECT_EQ(z->dam, 12.5);
    EXPECT_EQ(z->alarm[zw::enemyparent::kStunAlarm], 20);
}

}  // namespace
