/*
 * Rocks a tank and hurts the cats that touch it while the pilot fights; the hanging tank adds its
 * sprite and its removal to this shared step.
 */
#include "enemies/forest/bosstank2.hpp"

#include "enemies/forest/bosstank1.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "game/by_name.hpp"

namespace zw {

bool forest_pilot_fights(const rt::Engine& e) {
    const auto* p = first_typed<forestkronkle>(e);
    return p && p->killed == 0;
}

bool rockingtank::fight_step() {
    if (!forest_pilot_fights(eng())) return false;
    hurt_from_above_or_left(*this, kTouch);
    // Both turns are tested in one step, so the rocking reverses without a pause.
    if (swing == 1) {
        // From level, 2 degrees take about 20 steps of 0.1, and a full swing from end to end about
        // 40.
        if (image_angle < kRockTo) image_angle += kRock;
        else swing = -1;
    }
    if (swing == -1) {
        if (image_angle > -kRockTo) image_angle -= kRock;
        else swing = 1;
    }
    return true;
}

void bosstank2::on_create() {
    sprite_index = sprite_id(eng(), "bosstank2");
    swing = -1;
}

void bosstank2::on_step() {
    fight_step();
    if (scale_gone(image_xscale)) destroy();
}

RT_KIND(bosstank2, rt::Instance);

}  // namespace zw
