/*
 * Steers and sizes the projectile in the step and leaves the hit test to the end step, after the
 * movement.
 */
#include "players/boomerangamo.hpp"

#include <algorithm>

#include "game/by_name.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kDamage = 25;
constexpr double kDamagePerScale = 15, kMaxScale = 2.5;

}  // namespace

void boomerangamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "boomerangamo");
    alarm[kLife] = kLifeFrames;
}

void boomerangamo::on_alarm(int n) {
    if (n == kLife) destroy();
}

void boomerangamo::on_step() {
    gravity = 0;
    // Damage sets the size: 25 gives a scale of about 1.67, and anything from 37.5 up stays at
    // 2.5.
    image_xscale = image_yscale = std::clamp(dam / kDamagePerScale, -kMaxScale, kMaxScale);
    image_angle -= kTurn;
    // The distance is measured anew each frame, so within 64 px of its start it holds its heading
    // again.
    if (rt::point_distance(xstart, ystart, x, y) > kStraight) set_direction(direction() + kTurn);
    if (beyond_range()) destroy();
}

void boomerangamo::on_end_step() { hit_and_go(kStun); }

RT_KIND(boomerangamo, parentamo);

}  // namespace zw
