/*
 * Flies a shot whose sideways weave is added straight to x and y in the step, apart from the speed
 * that carries it forward. on_create arms two alarms: one ends the flame, the other sets walls,
 * which on_collision needs before terrain can remove it. Passing its range, a hit in the end step
 * and leaving the view can end it too.
 */
#include "players/flameamo.hpp"

#include <cmath>

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kDamage = 25;
constexpr double kSpin = 15;

}  // namespace

// Both stages run in one frame: turning at the positive side costs no frame, while at the
// negative side the turn takes the whole frame, so the flame holds still sideways there once.
double flameamo::ZigZag::advance() {
    // From a fresh state the offset goes 3, 0, -3, -6, stands at -6 for one frame, then climbs to
    // 9, while the limit grows 3, 4, 8, 9.
    double moved = 0;
    if (side == 1) {
        if (offset < limit) {
            offset += kStep;
            moved += kStep;
        } else {
            side = -1;
            limit += 1;
        }
    }
    if (side == -1) {
        if (offset > -limit) {
            offset -= kStep;
            moved -= kStep;
        } else {
            side = 1;
            limit *= 2;
        }
    }
    return moved;
}

void flameamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "flameamo");
    zig = {};
    walls = 0;
    alarm[kLife] = kLifeFrames;
    alarm[kWallArm] = kWallArmFrames;
}

void flameamo::on_alarm(int n) {
    if (n == kLife) destroy();
    else if (n == kWallArm) walls = 1;
}

void flameamo::on_step() {
    gravity = 0;
    if (beyond_range()) {
        destroy();
        return;
    }
    const double side = zig.advance();
    // The heading carries the sign and abs() the length; a zero move picks -90 but shifts nothing.
    const double heading = direction() + (side > 0 ? 90 : -90);
    x += rt::lengthdir_x(std::abs(side), heading);
    y += rt::lengthdir_y(std::abs(side), heading);
    image_xscale = image_yscale = damage_scale();
    image_angle += kSpin;
}

void flameamo::on_end_step() { hit_and_go(-1); }

void flameamo::on_collision(rt::Instance& other) {
    if (!terrain(other)) {
        parentamo::on_collision(other);
        return;
    }
    // An orbiting flame is not put out by terrain, whatever its age.
    if (walls == 1 && orbit != 1 && any_for<enemyparent>(eng())) destroy();
}

void flameamo::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("offset", zig.offset);
    f.add("turn", zig.limit);
    f.add("side", zig.side);
    f.add("walls", walls);
}

RT_KIND(flameamo, parentamo);

}  // namespace zw
