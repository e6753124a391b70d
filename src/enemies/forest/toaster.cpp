#include "enemies/forest/toaster.hpp"

namespace zw {

void toaster::world_draw(const WorldPass& p) {
    const Walker legs{"minileg", 3, 0, -3, 0};
    p.each<toaster>([&](rt::Instance& i) {
        footsteps(p, i, p.C, -1);
        hit_rule(p, i, [&](rt::Instance& s) { walker(p, s, legs, false, true); });
    });
}

RT_KIND(toaster, enemyparent);

}  // namespace zw
