/*
 * Flies a thrown bottle and swaps it for a burning patch where it meets something solid. The patch
 * inherits the bottle's owner, range and relative damage.
 */
#include "players/molotovamo.hpp"

#include "game/by_name.hpp"
#include "players/molotovfire.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kDamage = 25;
constexpr double kBeyondRange = 0.9;  // the speed is multiplied by this a frame
constexpr double kSpin = 25;
constexpr int kBurstPriority = 57;

}  // namespace

void molotovamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "molotovamo");
}

void molotovamo::on_end_step() {
    rt::Engine& e = eng();
    bullet_speed_rule();
    // This comes on top of the loss in bullet_speed_rule, so beyond its range the bottle slows
    // twice a frame.
    if (beyond_range()) set_speed(speed() * kBeyondRange);
    image_xscale = image_yscale = 1;
    image_angle += kSpin;
    if (e.space().place_free(*this, x, y)) return;
    play_sound_at(e, "molotovshatter", x, y, kBurstPriority);
    if (auto* f = dynamic_cast<molotovfire*>(create_for<molotovfire>(e, x, y)); f && f->alive()) {
        f->plyr = plyr;
        f->rng = rng;
        // A bottle raised from 25 to 50 damage makes a patch of 10 instead of 5.
        f->dam = molotovfire::kDamage * (dam / kDamage);
    }
    destroy();
}

RT_KIND(molotovamo, parentamo);

}  // namespace zw
