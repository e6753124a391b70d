/*
 * Grows and spins the saw each step, then hurts the cats it overlaps at its new size. Drawing adds
 * a smaller copy behind it as a trail.
 */
#include "enemies/forest/kronklesaw.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "players/cats.hpp"
#include "players/hurtplayer.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

bool hurt_touching_cats(rt::Instance& hurter) {
    rt::Engine& e = hurter.eng();
    bool met = false;
    for (int player = 0; player < 2; ++player) {
        const rt::Instance* body = cat_body(e, player);
        if (body && e.space().meet(hurter, *body)) {
            hurtplayer(hurter, cat_kinds(player).name);
            met = true;
        }
    }
    return met;
}

void kronklesaw::on_create() {
    sprite_index = sprite_id(eng(), "kronklesaw");
    image_xscale = image_yscale = kStartScale;
}

// Growth has no upper limit here: from 0.1 the saw reaches full size after 36 steps (36 * 0.025 =
// 0.9) and keeps growing.
void kronklesaw::on_step() {
    image_xscale += kGrow;
    image_yscale += kGrow;
    image_angle += kSpin;
    hurt_touching_cats(*this);
}

void kronklesaw::on_draw() {
    rt::Renderer* r = renderer(eng());
    if (!r || sprite_index < 0) return;
    // The trail goes first so the saw covers it. It uses the last position and angle, but is two
    // steps of growth smaller.
    r->draw_sprite_ext(sprite_index, image_index, xprevious, yprevious, image_xscale - 0.05, image_yscale - 0.05,
                       image_angle - kSpin, rt::kWhite, image_alpha);
    draw_self();
}

RT_KIND(kronklesaw, rt::Instance);

}  // namespace zw
