/*
 * Throws each drop upward at 6 px a frame, then reads the global gravity again every step, so a
 * change in its strength or direction also bends drops already in flight.
 */
#include "enemies/forest/slimeparticle.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/liquids/sewage.hpp"

namespace zw {

void slimeparticle::on_create() {
    sprite_index = sprite_id(eng(), "slimeparticle");
    set_vspeed(-6);
}

void slimeparticle::on_step() {
    const GameGlobals& g = glob();
    image_yscale = 1;
    gravity_direction = g.gravdir;
    gravity = touches_for<sewage>(*this) ? g.grav / 3 : g.grav;
}

RT_KIND(slimeparticle, rt::Instance);

}  // namespace zw
