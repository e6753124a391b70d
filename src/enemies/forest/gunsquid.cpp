/*
 * Splits the squid's work between a per-frame block, which drops it and turns its arms, and three
 * alarms, which time its shots. The two arm alarms set each other, so the arms take turns, while
 * the phase alarm flips shoot between 1 and -1. A pause or a stun holds back the shots but not the
 * timers, so the rhythm runs on underneath. The arm angles link the parts: block turns them, fire
 * shoots along them and world_draw draws them.
 */
#include "enemies/forest/gunsquid.hpp"

#include <cmath>
#include <utility>

#include "enemies/enemy_pass.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/enemybullet.hpp"
#include "enemies/forest/forest_moves.hpp"
#include "enemies/forest/pistolfx.hpp"
#include "game/by_name.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/cats.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {
constexpr double kArmTurn = 2;
constexpr double kReach = 17;    // from the shoulder to the muzzle
constexpr double kShoulder = 3;  // the shoulders' offset from the origin
constexpr double kBulletSpeed = 15;
}  // namespace

void gunsquid::on_create() {
    setup("gunsquid", 150);
    arml = 180;
    armr = 0;
    shoot = 1;
    alarm[kLeftArm] = 5;
    alarm[kPhase] = 90;
}

void gunsquid::restart_timers() {
    alarm[kLeftArm] = 8;
    alarm[kPhase] = 90;
}

// The side is -1 for the left arm and 1 for the right. For the right arm at angle 0 the bullet
// starts at x + 3 + 17 = x + 20, and the flash, with its doubled shoulder offset, at x + 23.
void gunsquid::fire(double angle, double side) {
    rt::Engine& e = eng();
    sound_at(e, "pistol", x, y, 45);
    if (rt::Instance* b = create_for<enemybullet>(e, x + side * kShoulder + rt::lengthdir_x(kReach, angle),
                                                  y + rt::lengthdir_y(kReach, angle))) {
        b->image_angle = angle;
        b->motion_set(angle, kBulletSpeed);
    }
    // The flash's vertical part is taken along the arm less 15 degrees, which sets it a little
    // apart from the bullet's line.
    if (rt::Instance* fx = create_for<pistolfx>(e, x + side * 2 * kShoulder + rt::lengthdir_x(kReach, angle),
                                                y + rt::lengthdir_y(kReach, angle - 15)))
        fx->image_angle = angle;
}

void gunsquid::on_alarm(int n) {
    rt::Random& r = eng().random;
    switch (n) {
        case kLeftArm:
            if (stunned == 0 && shoot == 1) fire(arml, -1);
            // The other arm's alarm is set whether or not this one fired; otherwise a single pause
            // would break the chain.
            alarm[kRightArm] = 8 + r.random(4);
            return;
        case kRightArm:
            if (stunned == 0 && shoot == 1) fire(armr, 1);
            alarm[kLeftArm] = 8 + r.random(4);
            return;
        case kPhase:
            shoot = -shoot;
            // The delay uses the flipped value: a new firing phase (1) lasts 60 - 30 = 30 frames,
            // a pause (-1) 60 + 30 = 90.
            alarm[kPhase] = 60 - 30 * shoot;
            return;
        default: standinenemy::on_alarm(n);
    }
}

void gunsquid::on_collision(rt::Instance& other) {
    // The fall stops even while stunned; only the move into contact is skipped then.
    set_vspeed(0);
    if (stunned != 0) return;
    if (other.is<jumpthrupf>()) eng().space().move_contact_all(*this, gravity_direction, 2);
    else settle(*this, 8);
}

// With the arm at 180 and a target of 10, it steps down to 12 and stops there, since 12 is not
// above 10 + 2. The dead band keeps it from jittering around the target.
double turn_arm(double arm, double target) {
    if (arm < target - kArmTurn) return arm + kArmTurn;
    if (arm > target + kArmTurn) return arm - kArmTurn;
    return arm;
}

void gunsquid::block(EnemyPass& pass, rt::Instance& self) {
    auto& s = static_cast<gunsquid&>(self);
    if (s.stunned != 0) {
        stun_freeze(s, Freeze{true, true, false});
    } else {
        fall_rule(s, true);
        rt::Instance* p1 = cat_body(pass.e, 0);
        rt::Instance* p2 = cat_body(pass.e, 1);
        // With two cats, the left arm follows player 2 and the right arm player 1. With one cat
        // both arms follow it, and with none they hold their angles.
        rt::Instance* left = p2 ? p2 : p1;
        rt::Instance* right = p1 ? p1 : p2;
        if (left) s.arml = turn_arm(s.arml, rt::point_direction(s.x - kShoulder, s.y, left->x, left->y));
        if (right) s.armr = turn_arm(s.armr, rt::point_direction(s.x + kShoulder, s.y, right->x, right->y));
    }
    // Parked, its timers ran out with nobody there to set them again: each stopped chain starts
    // again as touching the view's edge starts it (a chain still running keeps its count, so the
    // arms never fire twice as often).
    if (s.alarm[kLeftArm] <= 0 && s.alarm[kRightArm] <= 0) s.alarm[kLeftArm] = 8;
    // Only the timer restarts here; shoot keeps its sign, so the squid resumes in the phase it was
    // in.
    if (s.alarm[kPhase] <= 0) s.alarm[kPhase] = 90;
}

void gunsquid::world_draw(const WorldPass& p) {
    p.each<gunsquid>([&](rt::Instance& i) {
        hit_rule(p, i, [&](rt::Instance& s) {
            p.plain(s);
            const int arm = sprite_id(p.e, "gunsquidarm");
            for (const auto& [dx, field] : {std::pair{-3.0, "arml"}, std::pair{3.0, "armr"}}) {
                const double a = field_or(s, field, 0);
                // The angle is brought into 0 to 360 even when negative: -170 becomes 190. Arms
                // pointing into the left half are then flipped vertically so the gun is not drawn
                // upside down; exactly 90 and 270 stay unflipped.
                const double n = std::fmod(std::fmod(a, 360) + 360, 360);
                p.sprite(arm, s.image_index, s.x + dx, s.y, 1, n > 90 && n < 270 ? -1 : 1, a, rt::kWhite, 1);
            }
        });
    });
}

RT_KIND(gunsquid, enemyparent);

}  // namespace zw
