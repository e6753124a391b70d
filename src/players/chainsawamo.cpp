#include "players/chainsawamo.hpp"

#include "game/by_name.hpp"
#include "players/enemyshot.hpp"

namespace zw {

namespace {

constexpr double kDamage = 50;
// Its starting size comes from its damage at creation: a later `dam` leaves the size alone.
constexpr double kScalePerDamage = 0.0016;
constexpr double kAcceleration = 0.1, kGrowth = 0.1, kSpin = 30;

}  // namespace

void chainsawamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "chainsawamo");
    image_xscale = image_yscale = kScalePerDamage * dam;
    alarm[kLife] = kLifeFrames;
}

void chainsawamo::on_alarm(int n) {
    if (n == kLife) destroy();
}

void chainsawamo::on_end_step() {
    gravity = 0;
    set_speed(speed() + kAcceleration);
    image_xscale += kGrowth;
    image_yscale += kGrowth;
    keep_sound("chainsaw");
    image_angle += kSpin;
    if (rt::Instance* hit = sweep()) enemyshot(*this, hit, -1);
}

RT_KIND(chainsawamo, parentamo);

}  // namespace zw
