/*
 * Sets up a randomly turned explosion that looks for a cat to hurt in begin step and is painted in
 * the world pass.
 */
#include "levels/hazards/plyrexplosion.hpp"

#include "game/by_name.hpp"
#include "game/world_pass.hpp"
#include "players/cats.hpp"
#include "players/hurtplayer.hpp"

namespace zw {

void plyrexplosion::on_create() {
    sprite_index = sprite_id(eng(), "plyrexplosion");
    go_off();
    image_angle = eng().random.random(360);
    grow(kGrowth);
}

void plyrexplosion::on_begin_step() {
    rt::Engine& e = eng();
    for (int player = 0; player < 2; ++player) {
        rt::Instance* body = cat_body(e, player);
        if (body && e.overlaps(*this, *body)) {
            hurtplayer(*this, cat_kinds(player).name);
            // A second cat in the same blast is passed over until a frame when the first no longer
            // overlaps it.
            return;
        }
    }
}

void plyrexplosion::world_draw(const WorldPass& p) { draw_all(p, kind_for<plyrexplosion>(p.e), kShieldPurple); }  // tinted purple

RT_KIND(plyrexplosion, rt::Instance);

}  // namespace zw
