/*
 * Carries a fuse and turns into a blast at the spot where it runs out. The step applies the bullet
 * rule before the braking beyond range, so the braking acts on the rule's result.
 */
#include "players/grenadeamo.hpp"

#include "game/by_name.hpp"
#include "players/grenadeexplosion.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kDamage = 10;
constexpr double kBeyondRange = 1.1;  // the speed is divided by this a frame
constexpr double kSpin = 25;

}  // namespace

void grenadeamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "grenadeamo");
    alarm[kFuse] = kFuseFrames;
}

void grenadeamo::on_alarm(int n) {
    if (n != kFuse) return;
    create_for<grenadeexplosion>(eng(), x, y);
    destroy();
}

void grenadeamo::on_step() {
    bullet_speed_rule();
    // A speed of 11 leaves this line as 10.
    if (beyond_range()) set_speed(speed() / kBeyondRange);
    image_xscale = image_yscale = 1;
    image_angle += kSpin;
}

void grenadeamo::on_collision(rt::Instance& other) { touch_bounce(other, false); }

RT_KIND(grenadeamo, parentamo);

}  // namespace zw
