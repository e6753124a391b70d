#include "enemies/forest/zombi.hpp"

namespace zw {

void zombi::world_draw(const WorldPass& p) {
    p.each<zombi>([&](rt::Instance& i) {
        hit_rule(p, i, [&](rt::Instance& s) {
            p.plain(s);
            p.sprite("zombihead", s.image_index, s.x, s.y - 11, s.image_xscale, s.image_yscale);
        });
    });
}

RT_KIND(zombi, enemyparent);

}  // namespace zw
