#include "enemies/forest/gunsquid.hpp"

#include <cmath>
#include <utility>

#include "game/by_name.hpp"

namespace zw {

void gunsquid::world_draw(const WorldPass& p) {
    p.each<gunsquid>([&](rt::Instance& i) {
        hit_rule(p, i, [&](rt::Instance& s) {
            p.plain(s);
            const int arm = sprite_id(p.e, "gunsquidarm");
            for (const auto& [dx, field] : {std::pair{-3.0, "arml"}, std::pair{3.0, "armr"}}) {
                const double a = field_or(s, field, 0);
                const double n = std::fmod(std::fmod(a, 360) + 360, 360);
                p.sprite(arm, s.image_index, s.x + dx, s.y, 1, n > 90 && n < 270 ? -1 : 1, a, rt::kWhite, 1);
            }
        });
    });
}

RT_KIND(gunsquid, enemyparent);

}  // namespace zw
