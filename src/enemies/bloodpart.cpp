/*
 * Gives each new drop its sprite and fall direction, then treats the drops as a batch: run_draw
 * walks them all with one shared frame-rate test, and pass_step hands the whole kind to the common
 * particle step.
 */
#include "enemies/bloodpart.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"
#include "run/particles.hpp"

namespace zw {

namespace {

constexpr double kSmearFps = 40;  // above this
constexpr double kSmearSpeed = 5;

}  // namespace

void bloodpart::on_create() {
    sprite_index = sprite_id(eng(), "bloodpart");
    gravity_direction = glob().gravdir;
}

// Fast blood leaves its smear behind it while the game runs smoothly.
void bloodpart::run_draw(const PassDraw& k) {
    if (!k.r) return;
    // Tested once for the whole pass. At exactly 40 no drop is smeared, while a drop at exactly
    // speed 5 still is.
    const bool streaks = k.F > kSmearFps;
    for (rt::Instance* b : instances_for<bloodpart>(k.e)) {
        if (streaks && b->speed() >= kSmearSpeed) {
            const rt::SpriteInfo* info = k.e.sprites ? k.e.sprites->info(b->sprite_index) : nullptr;
            if (info)
                draw_motion_smear(*k.r, b->sprite_index, b->image_index, b->xprevious, b->yprevious, b->x, b->y,
                                  info->width * b->image_xscale, info->height * b->image_yscale, b->direction(), 0.8);
        }
        // Drawn after the smear so that the drop lies on top of it.
        draw_as_is(*k.r, *b, b->image_alpha);
    }
}

void bloodpart::pass_step(const ParticleStep& st) { hit_particle_step(st, kind_for<bloodpart>(st.e)); }

RT_KIND(bloodpart, rt::Instance);

}  // namespace zw
