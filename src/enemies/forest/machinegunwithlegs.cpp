#include "enemies/forest/machinegunwithlegs.hpp"

namespace zw {

void machinegunwithlegs::world_draw(const WorldPass& p) {
    const Walker mini{"minileg", 4, -1, 0, -1};
    p.each<machinegunwithlegs>([&](rt::Instance& i) {
        footsteps(p, i, p.C, -1);
        hit_rule(p, i, [&](rt::Instance& s) { walker(p, s, mini, true, true); });
    });
}

RT_KIND(machinegunwithlegs, enemyparent);

}  // namespace zw
