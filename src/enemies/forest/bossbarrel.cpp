/*
 * Moves the barrel by small steps toward `roto` and plays the firing frames until the animation's
 * end event restores the idle one.
 */
#include "enemies/forest/bossbarrel.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

void bossbarrel::setup(const char* sprite, double start_roto) {
    sprite_index = sprite_id(eng(), sprite);
    image_index = kIdleFrame;
    image_speed = 0;
    roto = start_roto;
}

void bossbarrel::turn_barrel() {
    const double gap = roto - image_angle;
    // At -20.3 with `roto` -20 the gap is under one step, so the angle lands exactly.
    image_angle = std::fabs(gap) <= kTurn ? roto : image_angle + kTurn * rt::sign(gap);
}

Point bossbarrel::muzzle(double d) const { return {x + kMuzzle * rt::dcos(d), y - kMuzzle * rt::dsin(d + 10)}; }

void bossbarrel::fire_animation() {
    image_index = 0;
    image_speed = 1;
}

void bossbarrel::on_animation_end() {
    image_index = kIdleFrame;
    image_speed = 0;
}

}  // namespace zw
