/*
 * Flies the shot in two layers: the engine moves it by its speed, and each step then shifts its
 * position by the wobble along the same heading. The wobble never enters the speed, and over a
 * full round its shifts cancel out.
 */
#include "enemies/enemybloodbullet.hpp"

#include "enemies/enemybullet.hpp"
#include "game/by_name.hpp"
#include "game/room_traits.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kFinalBossDepth = 15;
constexpr double kSmearFrom = 2;

}  // namespace

void enemybloodbullet::on_create() {
    sprite_index = sprite_id(eng(), "enemyblood");
    wobble = 0;
    rising = 1;
    if (room_traits(eng().room_name()).final_boss) depth = kFinalBossDepth;
    // The launch waits for the alarm because `spd` is filled in by the creator after this event.
    alarm[kLaunchAlarm] = 1;
}

void enemybloodbullet::on_alarm(int n) {
    if (n == kLaunchAlarm) set_speed(spd);
}

void enemybloodbullet::on_step() {
    image_angle = direction();
    if (rt::point_distance(xstart, ystart, x, y) > rng) {
        destroy();
        return;
    }
    // It turns after one frame at either end: 16 frames out, then 66 a round.
    if (rising > 0) {
        if (wobble >= kWobbleReach) rising = -1;
        else wobble += kWobbleStep;
    } else {
        if (wobble <= -kWobbleReach) rising = 1;
        else wobble -= kWobbleStep;
    }
    // At `spd` 3 and a wobble of -4 the blob slips back 1 px. The shift comes before the hit test,
    // so the tested line ends where the blob really is.
    x += rt::lengthdir_x(wobble, direction());
    y += rt::lengthdir_y(wobble, direction());
    swept_player_hit(*this);
}

void enemybloodbullet::on_draw() { draw_enemy_shot(*this, kSmearFrom); }

void enemybloodbullet::fields(rt::FieldSink& f) const {
    f.add("dam", dam);
    f.add("rng", rng);
    f.add("spd", spd);
    f.add("wobble", wobble);
    f.add("rising", rising);
}

RT_KIND(enemybloodbullet, rt::Instance);

}  // namespace zw
