#include "enemies/forest/toast.hpp"

namespace zw {

void toast::world_draw(const WorldPass& p) {
    const Walker legs{"minimuscleleg", 2, 0, -3, 0};
    p.each<toast>([&](rt::Instance& i) {
        // On its legs only while it stands; in flight it is the bare slice.
        const bool ground = i.vspeed() == 0;
        if (ground) footsteps(p, i, p.C, -1);
        hit_rule(p, i, [&](rt::Instance& s) { walker(p, s, legs, false, ground); });
    });
}

RT_KIND(toast, enemyparent);

}  // namespace zw
