/*
 * Each pass lets the zombi fall first and walks it only after the view test, so the test limits
 * walking alone; a stun skips both.
 */
#include "enemies/forest/zombi.hpp"

#include "enemies/enemy_pass.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/forest/forest_moves.hpp"

namespace zw {

void zombi::block(EnemyPass& pass, rt::Instance& self) {
    auto& z = static_cast<zombi&>(self);
    if (z.stunned != 0) {
        stun_freeze(z);
        return;
    }
    z.image_speed = 1;
    fall_rule(z, true);
    const rt::View& v = pass.e.view;
    // Both borders are excluded: with the view at 100 and 360 wide, it walks at 101 and 459 but
    // stands at 100 and 460.
    if (v.x < z.x && z.x < v.x + v.w) {
        turn_at_walls(z, z.vardir, 4, true, true);
        z.x += z.vardir;
        face(z, z.vardir);
    }
}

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
