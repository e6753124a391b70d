#include "levels/hazards/hpexplosion.hpp"

#include "game/by_name.hpp"
#include "game/world_pass.hpp"

namespace zw {

// A creator that sets a scale or a sprite right afterwards replaces the growth.
void hpexplosion::on_create() {
    sprite_index = sprite_id(eng(), "hpexplosion");
    go_off();
    image_angle = eng().random.random(360);
    grow(kGrowth);
}

void hpexplosion::world_draw(const WorldPass& p) { draw_all(p, kind_for<hpexplosion>(p.e), rt::kWhite); }

RT_KIND(hpexplosion, rt::Instance);

}  // namespace zw
