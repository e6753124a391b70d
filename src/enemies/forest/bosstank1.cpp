#include "enemies/forest/bosstank1.hpp"

#include "game/by_name.hpp"
#include "game/pass_draw.hpp"

namespace zw {

void bosstank1::run_draw(const PassDraw& k) {
    rt::Renderer& r = k.r;
    for (rt::Instance* t : instances_for<bosstank1>(k.e)) {
        if (const auto* tank = dynamic_cast<const bosstank1*>(t); tank && tank->intro == 1) {
            // The assembled machine: cannons either side, the body upside down above, the tank,
            // its safe with three digit windows and the done overlay.
            const int cannon = k.sprite("bosscannon1"), safe = k.sprite("forestbosssafe");
            r.draw_sprite_ext(cannon, 0, t->x - 32, t->y - 16, 1, 1, 0, rt::kWhite, 1);
            r.draw_sprite_ext(cannon, 0, t->x + 32, t->y - 16, -1, 1, 0, rt::kWhite, 1);
            r.draw_sprite_ext(t->sprite_index, t->image_index, t->x, t->y - 48, t->image_xscale, -t->image_yscale, 0,
                              rt::kWhite, 1);
            draw_as_is(r, *t, 1);
            r.draw_sprite_ext(safe, 0, t->x, t->y - 8, 1, 1, 0, rt::kWhite, 1);
            for (int d = -1; d <= 1; ++d)
                fill_rect(r, t->x + 8 * d - 3, t->y - 14, t->x + 8 * d + 3, t->y - 6, rt::rgb(20, 20, 20), 1);
            r.draw_sprite_ext(t->sprite_index, 3, t->x, t->y, t->image_xscale, t->image_yscale, 0, rt::kWhite, 0.5);
        } else {
            t->solid = true;
            t->image_speed = 1;
            draw_as_is(r, *t, t->image_alpha);
        }
    }
}

RT_KIND(bosstank1, rt::Instance);

}  // namespace zw
