/*
 * Flies a damage-scaled snowball that ends in a burst, and the smaller pieces that burst makes. An
 * enemy found by the end-step sweep and a terrain collision both lead to shatter, which spawns the
 * pieces, hands them the owner and range, and destroys the snowball. The pieces do not shatter
 * again.
 */
#include "players/snowballamo.hpp"

#include <algorithm>

#include "game/by_name.hpp"
#include "players/enemyshot.hpp"

namespace zw {

namespace {

constexpr double kDamage = 25;
constexpr double kSpin = 5, kFragmentSpin = 10;
constexpr double kFragmentScalePerDamage = 0.2, kMaxScale = 2.5;
constexpr int kShatterPriority = 57;

}  // namespace

void snowballamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "snowballamo");
    alarm[kLife] = kLifeFrames;
}

void snowballamo::on_alarm(int n) {
    if (n == kLife) destroy();
}

void snowballamo::on_step() {
    bullet_speed_rule();
    image_xscale = image_yscale = damage_scale();
    image_angle += kSpin;
}

void snowballamo::on_end_step() {
    if (rt::Instance* hit = sweep()) {
        enemyshot(*this, hit, -1);
        shatter(2);
    }
}

void snowballamo::on_collision(rt::Instance& other) {
    if (!terrain(other)) {
        parentamo::on_collision(other);
        return;
    }
    shatter(1);
}

void snowballamo::shatter(int sounds) {
    // A sweep hit and a terrain touch can both call this; a call that finds the snowball gone
    // makes no second ring.
    if (!alive()) return;
    rt::Engine& e = eng();
    for (int n = 0; n < sounds; ++n) play_sound_at(e, "snowballhit", x, y, kShatterPriority);
    const double spd = kFragmentSpeed * speed();
    for (int n = 0; n < kFragments; ++n) {
        auto* f = dynamic_cast<parentamo*>(create_for<minisnowballamo>(e, x, y));
        if (!f || !f->alive()) continue;
        f->set_direction(45.0 * n);
        f->set_speed(spd);
        f->plyr = plyr;
        f->rng = rng;
    }
    destroy();
}

void minisnowballamo::on_create() {
    // This kDamage is the class's own 5, which hides the file's 25.
    contract(kDamage);
    sprite_index = sprite_id(eng(), "minisnowballamo");
    alarm[kLife] = kLifeFrames;
}

void minisnowballamo::on_alarm(int n) {
    if (n == kLife) destroy();
}

void minisnowballamo::on_step() {
    bullet_speed_rule();
    if (beyond_range()) {
        destroy();
        return;
    }
    // A dam of 5 gives scale 1; from 12.5 up the scale stays at 2.5.
    image_xscale = image_yscale = std::clamp(kFragmentScalePerDamage * dam, -kMaxScale, kMaxScale);
    image_angle += kFragmentSpin;
}

void minisnowballamo::on_end_step() { hit_and_go(-1); }

RT_KIND(snowballamo, parentamo);
RT_KIND(minisnowballamo, parentamo);

}  // namespace zw
