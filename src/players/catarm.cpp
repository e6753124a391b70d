#include "players/catarm.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"
#include "players/cats.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

void catarm::on_create() { sprite_index = sprite_id(eng(), kind()->name); }

void catarm::on_end_step() {
    rt::Instance* body = eng().first(cat_kinds(player).body());
    if (!body) return;
    x = body->x;
    y = body->y;
}

void catarm::run_draw(const PassDraw& k) {
    const double reach = 3.0 * k.e.view.port_w;
    for (int player = 0; player < 2; ++player) {
        const CatKinds& cat = cat_kinds(player);
        const PlayerGlobals& pl = glob().p[static_cast<std::size_t>(player)];
        if (pl.aimassist != 1) continue;
        for (rt::Instance* arm : instances_named(k.e, cat.arm()->name)) {
            const double ang = arm->image_angle;
            const rt::Colour oc = k.r.colour();
            const double oa = k.r.alpha();
            k.r.set_colour(cat.aim_colour);
            k.r.set_alpha(0.5);
            auto line = [&](double dir) {
                k.r.draw_line(arm->x + rt::lengthdir_x(14, dir), arm->y + rt::lengthdir_y(14, dir),
                              arm->x + rt::lengthdir_x(reach, dir), arm->y + rt::lengthdir_y(reach, dir));
            };
            line(ang);
            if (pl.helpinghand == 1) line(ang + 180);
            k.r.set_colour(oc);
            k.r.set_alpha(oa);
        }
    }
}

RT_KIND(voltpugarm, rt::Instance);
RT_KIND(roadkillcatarm, rt::Instance);

}  // namespace zw
