/*
 * Sets up a blast at creation, turned to a random angle and grown last, and has its kind drawn in
 * white in the world pass.
 */
#include "players/grenadeexplosion.hpp"

#include "game/by_name.hpp"
#include "game/world_pass.hpp"

namespace zw {

void grenadeexplosion::on_create() {
    sprite_index = sprite_id(eng(), "grenadeexplosion");
    go_off();
    image_angle = eng().random.random(360);
    grow(kGrowth);
}

void grenadeexplosion::world_draw(const WorldPass& p) { draw_all(p, kind_for<grenadeexplosion>(p.e), rt::kWhite); }

RT_KIND(grenadeexplosion, rt::Instance);

}  // namespace zw
