/*
 * Flies a bouncing shot that gains strength from terrain. A bounce only changes `dam`; the next
 * end step turns that into size, and the sweep after it delivers the damage and ends the shot.
 */
#include "players/eyeballamo.hpp"

#include <algorithm>

#include "game/by_name.hpp"
#include "players/enemyshot.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kDamage = 25;
constexpr double kBounceGain = 0.4;
constexpr int kBouncePriority = 57;

}  // namespace

void eyeballamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "eyeballamo");
    alarm[kLife] = kLifeFrames;
}

void eyeballamo::on_alarm(int n) {
    if (n == kLife) destroy();
}

void eyeballamo::on_end_step() {
    bullet_speed_rule();
    image_xscale = image_yscale = damage_scale();
    image_angle = direction();
    if (rt::Instance* hit = sweep()) {
        enemyshot(*this, hit, -1);
        destroy();
    }
}

void eyeballamo::on_collision(rt::Instance& other) {
    if (!touch_bounce(other, false)) return;
    rt::Engine& e = eng();
    if (speed() < kFastBounce) {
        destroy();
        return;
    }
    // From 25 the bounces give 37.5, 56.25 and 84.375, and the fourth is held at 100.
    dam = std::min(dam * kGrowth, kMaxDamage);
    // A handle of 0 means there is no sound whose gain could be set.
    if (const int h = play_sound_at(e, "eyeball", x, y, kBouncePriority); h && e.audio) e.audio->set_gain(h, kBounceGain, 0);
}

RT_KIND(eyeballamo, parentamo);

}  // namespace zw
