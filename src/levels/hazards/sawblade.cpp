#include "levels/hazards/sawblade.hpp"

#include "game/by_name.hpp"
#include "run/cosmetic.hpp"

namespace zw {

// Its hit shape is the disc in its sprite (an ellipse mask): a square box turned with the saw
// would pulse in and out as it spins.
void sawblade::on_create() {
    sprite_index = sprite_id(eng(), "sawblade");
    contract(kHp);
}

void sawblade::on_step() {
    image_angle += kTurn;
    if (hp <= 0) {
        create_for<cosmexplosion>(eng(), x, y);
        destroy();
    }
}

void sawblade::world_draw(const WorldPass& p) {
    p.each<sawblade>([&](rt::Instance& i) { hit_rule(p, i, [&](rt::Instance& s) { p.plain(s); }, {}, false); });
}

RT_KIND(sawblade, enemyparent);

}  // namespace zw
