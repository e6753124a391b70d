#include "enemies/forest/slime.hpp"

namespace zw {

void slime::world_draw(const WorldPass& p) {
    p.each<slime>([&](rt::Instance& i) { hit_rule(p, i, [&](rt::Instance& s) { draw_plain(p, s); }); });
}

RT_KIND(slime, enemyparent);

}  // namespace zw
