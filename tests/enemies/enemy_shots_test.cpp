/*
 * Makes damage numbers, bio texts and the two kinds of enemy bullet directly in an emptied live
 * room, then steps whole frames and reads back their motion. A frame may destroy what it steps, so
 * tests that run on keep an id and look the instance up again instead of holding its pointer. Long
 * flights enlarge the view, and where needed the room, so that leaving them does not cut the
 * flight short. Speeds that vary from one making to the next are checked against ranges.
 */
#include "enemies/enemybullet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/damageparticle.hpp"
#include "enemies/ebioparticle.hpp"
#include "enemies/enemybloodbullet.hpp"
#include "enemy_fixture.hpp"
#include "levels/terrain/block.hpp"
#include "runtime/core/mathx.hpp"

namespace {

using zw_test::EnemyRoom;

TEST(DamageNumbers, ANumberShowsItsDamageRoundedAndFliesOffSideways) {
    EnemyRoom room;
    const struct {
        double dam;
        const char* shown;
    } kCases[] = {{7.6, "8"}, {7.4, "7"}, {10, "10"}, {25.5, "26"}};
    // The text is rounded while dam keeps the fraction: 7.6 shows 8, 7.4 shows 7 and 25.5 shows
    // 26.
    for (const auto& c : kCases) {
        zw::damageparticle* d = zw::show_damage(room.e(), 100, 100, c.dam, -2);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->shown(), c.shown);
        EXPECT_EQ(d->dam, c.dam) << "it keeps the damage as it was";
        EXPECT_EQ(d->vspeed(), -2) << "the creator's rise is not halved";
        EXPECT_GE(d->hspeed(), -3);
        EXPECT_LT(d->hspeed(), 3);
        EXPECT_DOUBLE_EQ(d->gravity, zw::glob().grav / 3);
    }
}

TEST(DamageNumbers, BelowTwentyFramesASecondANumberIsGoneInItsFirstStepAndOutOfViewAlways) {
    EnemyRoom room;
    room.e().fps_real = 19;
    const int slow = zw::show_damage(room.e(), 100, 100, 10, 0)->id();
    room.frames(1);
    EXPECT_FALSE(room.e().exists(slow));
    // Back above the limit, or the frame rate would remove both numbers below and the view would
    // not be what decides.
    room.e().fps_real = 60;
    const int out = zw::show_damage(room.e(), 1000, 100, 10, 0)->id();
    const int in = zw::show_damage(room.e(), 100, 100, 10, 0)->id();
    room.frames(1);
    EXPECT_FALSE(room.e().exists(out));
    EXPECT_TRUE(room.e().exists(in));
}

TEST(BioText, TheBioTextRisesWhateverWayItFlies) {
    EnemyRoom room;
    // The sideways speed differs from one making to the next, so twenty are tried. The rise is 1.5
    // times its size whichever way it points: 2 and -2 both give a vspeed of -3.
    for (int i = 0; i < 20; ++i) {
        auto* b = room.e().create<zw::ebioparticle>(100, 100);
        EXPECT_LE(b->vspeed(), 0);
        EXPECT_NEAR(b->vspeed(), -1.5 * std::fabs(b->hspeed()), 1e-9);
        EXPECT_LT(std::fabs(b->hspeed()), 3);
    }
}

// Sets the drawn angle and the motion together, since a bullet takes its heading from image_angle
// in its step; a motion set alone would not keep its direction. The pointer is good only until the
// next frame.
zw::enemybullet* fire(EnemyRoom& room, double x, double y, double angle, double speed) {
    auto* b = room.e().create<zw::enemybullet>(x, y);
    b->image_angle = angle;
    b->motion_set(angle, speed);
    return b;
}

// The frames a bullet lives in an empty room with the view over all of it.
TEST(EnemyBullets, TheHeadingIsTheDrawnAngleSoGravityOnlyChangesTheSpeed) {
    const struct {
        const char* name;
        double angle, speed;
        bool dies;
        double speed_after_20;  // < 0: not checked
    } kCases[] = {
        {"straight up at 10: slows, then falls away", 90, 10, true, 9},
        {"sideways at 5: keeps flying", 0, 5, false, -1},
        {"straight down at 4: speeds up", 270, 4, false, -1},
        {"sideways at 8: slows to 5", 180, 8, false, 7},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EnemyRoom room;
        room.e().view.w = 1440;
        room.e().view.h = 352;
        room.e().room_height = 2000;
        room.e().view.h = 2000;
        const int id = fire(room, 700, 1000, c.angle, c.speed)->id();
        double speed = c.speed;
        int lived = 0;
        for (; lived < 200 && room.e().exists(id); ++lived) {
            auto* b = room.e().get<zw::enemybullet>(id);
            // Twenty frames have run by now. Both checked flights lose 1 in that time, 0.05 a
            // frame: 10 falls to 9 and 8 falls to 7.
            if (lived == 20 && c.speed_after_20 >= 0) {
                EXPECT_NEAR(b->speed(), c.speed_after_20, 1e-6);
            }
            // Across its heading it moves only by the one frame of gravity since its step.
            const double a = c.angle * M_PI / 180;
            // On screen y grows downward, so the heading is (cos a, -sin a) and the direction
            // across it is (sin a, cos a). At angle 0 this leaves just the vspeed, at 90 just the
            // hspeed.
            const double across = b->hspeed() * std::sin(a) + b->vspeed() * std::cos(a);
            EXPECT_LE(std::fabs(across), zw::glob().grav + 1e-9) << "frame " << lived;
            // Kept from the last frame in which the bullet still existed, for the checks after the
            // loop.
            speed = b->speed();
            room.frames(1);
        }
        if (c.dies) {
            EXPECT_LT(lived, 200);
            EXPECT_LE(speed, 5);
        } else {
            EXPECT_GE(lived, 30);
        }
        if (c.angle == 270) {
            EXPECT_GT(speed, c.speed);
        }
    }
}

TEST(EnemyBullets, AVolleyThroughACatHurtsItOnce) {
    EnemyRoom room;
    for (double x = 160; x < 260; x += 16) zw::place_block(room.e(), x, 110);
    const int cat = room.cat(200, 100)->id();
    room.frames(10);  // settled on the floor
    // Three bullets flying through the cat, one frame apart.
    for (int k = 0; k < 3; ++k) {
        // The bullets start at x 150, 135 and 120 and fly 15 px a frame, so each passes the same
        // place one frame after the one before. They are aimed at the height where the cat came to
        // rest.
        fire(room, 150 - 15 * k, room.e().get<zw::voltpug>(cat)->y, 0, 15);
    }
    room.frames(8);
    auto* c = room.e().get<zw::voltpug>(cat);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->hp, 1);
    EXPECT_GT(zw_test::EnemyRoom::Count(room.e(), "enemybullet"), 0) << "they fly on through it";
}

TEST(EnemyBullets, ABlockEndsABullet) {
    EnemyRoom room;
    zw::place_block(room.e(), 200, 96);
    const int id = fire(room, 150, 100, 0, 10)->id();
    // The block is 50 px away, five frames at 10 px a frame; the other three are slack.
    room.frames(8);
    EXPECT_FALSE(room.e().exists(id));
}

// Whatever its wobble, a blood bullet never outruns its range by more than one frame's flight.
TEST(BloodBullets, ABloodBulletEndsAtItsRange) {
    for (double angle : {0.0, 30.0, 90.0, 200.0}) {
        SCOPED_TRACE(angle);
        EnemyRoom room;
        room.e().view.w = 1440;
        room.e().view.h = 2000;
        room.e().room_height = 2000;
        auto* b = room.e().create<zw::enemybloodbullet>(720, 1000);
        b->rng = 480;
        b->spd = 6;
        b->set_direction(angle);
        const int id = b->id();
        // The first frame only starts the flight, so the speed is checked after it and lived
        // begins at 1.
        room.frames(1);
        EXPECT_EQ(room.e().get<zw::enemybloodbullet>(id)->speed(), 6) << "it sets off one frame after it is made";
        double farthest = 0;
        int lived = 1;
        for (; lived < 400 && room.e().exists(id); ++lived) {
            auto* bb = room.e().get<zw::enemybloodbullet>(id);
            farthest = std::max(farthest, rt::point_distance(720, 1000, bb->x, bb->y));
            room.frames(1);
        }
        EXPECT_LT(lived, 400);
        EXPECT_GT(farthest, 470);
        // The range, plus one frame's flight at 6 px, plus 4 for the largest wobble. The check
        // above it makes sure that the bullet does not end well short of its range either.
        EXPECT_LE(farthest, 480 + 6 + 4);
    }
}

TEST(BloodBullets, TheWobbleSwingsBetweenFourAndMinusFourEverySixtySixFrames) {
    EnemyRoom room;
    room.e().view.w = 1440;
    auto* b = room.e().create<zw::enemybloodbullet>(100, 100);
    // Far more than 148 frames of flight can use up, as the bullet must exist at every reading
    // below.
    b->rng = 100000;
    const int id = b->id();
    std::vector<double> w;
    for (int f = 0; f < 16 + 66 * 2; ++f) {
        room.frames(1);
        w.push_back(room.e().get<zw::enemybloodbullet>(id)->wobble);
    }
    EXPECT_EQ(w[15], 4);
    EXPECT_EQ(*std::max_element(w.begin(), w.end()), 4);
    EXPECT_EQ(*std::min_element(w.begin(), w.end()), -4);
    // The first 16 readings are the run-up to 4 and are left out. Readings 16 to 81 are then
    // compared with 82 to 147, one full swing later.
    for (std::size_t f = 16; f + 66 < w.size(); ++f) EXPECT_EQ(w[f], w[f + 66]) << f;
}

}  // namespace
