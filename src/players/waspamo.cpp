/*
 * Steers a homing shot whose own flight logic runs in the end step: speed rule, range check, turn
 * toward the nearest enemy, then the hit sweep. homed decides whether the turn is taken, and
 * terrain contact is handed to the shared bounce.
 */
#include "players/waspamo.hpp"

#include <cmath>

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "players/enemyshot.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kDamage = 25;
constexpr double kEndSpeed = 1;
constexpr double kMaxTurn = 180;

double wrapped(double a) {
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    a = std::fmod(a, 360);
    return a < 0 ? a + 360 : a;
}

}  // namespace

void waspamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "waspamo");
}

double waspamo::homed(double heading, double to) {
    heading = wrapped(heading);
    to = wrapped(to);
    // From 90 toward 200 the wasp turns to 200; from 350 toward 10 the difference is 340, so it
    // keeps 350.
    return std::abs(heading - to) <= kMaxTurn ? to : heading;
}

void waspamo::on_end_step() {
    rt::Engine& e = eng();
    // Too slow: it goes, but its hit test still runs in this frame.
    const bool ending = speed() < kEndSpeed;
    keep_sound("wasp");
    bullet_speed_rule();
    if (beyond_range()) {
        destroy();
        return;
    }
    image_xscale = image_yscale = damage_scale();
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    if (const rt::Instance* en = enemies ? e.space().nearest(x, y, enemies) : nullptr)
        set_direction(homed(direction(), rt::point_direction(x, y, en->x, en->y)));
    image_angle = direction() + 180;
    if (rt::Instance* hit = sweep()) {
        enemyshot(*this, hit, kStun);
        destroy();
        return;
    }
    if (ending) destroy();
}

void waspamo::on_collision(rt::Instance& other) { touch_bounce(other, true); }

RT_KIND(waspamo, parentamo);

}  // namespace zw
