/*
 * Starts the blast's sprite and animation, then stops and sounds it before growing it; contact
 * damage and removal come from the bases.
 */
#include "enemies/enexplosion.hpp"

#include "game/by_name.hpp"
#include "game/world_pass.hpp"

namespace zw {

void enexplosion::on_create() {
    sprite_index = sprite_id(eng(), "enexplosion");
    image_index = 0;
    image_speed = 1;
    go_off();
    grow(kGrowth);
}

void enexplosion::world_draw(const WorldPass& p) { draw_all(p, kind_for<enexplosion>(p.e), rt::kWhite); }

RT_KIND(enexplosion, rt::Instance);

}  // namespace zw
