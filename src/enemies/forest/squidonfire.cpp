#include "enemies/forest/squidonfire.hpp"

namespace zw {

void squidonfire::world_draw(const WorldPass& p) {
    p.each<squidonfire>([&](rt::Instance& i) {
        hit_rule(p, i, [&](rt::Instance& s) {
            p.sprite("squidfire", p.C, s.x, s.y + 7, s.image_xscale, s.image_yscale);
            p.plain(s);
        });
    });
}

RT_KIND(squidonfire, enemyparent);

}  // namespace zw
