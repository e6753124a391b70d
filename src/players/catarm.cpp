#include "players/catarm.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"
#include "game/world_pass.hpp"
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

void catarm::world_draw(const WorldPass& p, int player) {
    p.each(cat_kinds(player).arm()->name, [&](rt::Instance& a) { draw_one(p, a, player); });
}

void catarm::draw_one(const WorldPass& p, rt::Instance& a, int player) {
    const PlayerGlobals& pg = p.g.p[static_cast<std::size_t>(player)];
    const double charge = field_or(a, "charge", 1);
    if (charge > 1) {
        const double sx = (0.5 - p.rnd(0.2)) * charge, sy = (0.5 - p.rnd(0.2)) * charge;
        const double ang = p.rnd(360);
        p.sprite("charge", 0, a.x, a.y, sx, sy, ang, rt::kWhite, 0.4 + p.rnd(0.4));
    }
    if (pg.helpinghand == 1) {
        if (charge >= 4 && std::ceil(p.rnd(2)) == 1) p.flash(rt::kWhite);
        p.sprite(a.sprite_index, a.image_index, a.x, a.y, a.image_xscale, a.image_yscale, a.image_angle + 180,
                 a.image_blend, a.image_alpha);
    }
    if (charge >= 4 && std::ceil(p.rnd(2)) == 1) p.flash(rt::kWhite);
    p.plain(a);
    p.unflash();
}

RT_KIND(voltpugarm, rt::Instance);
RT_KIND(roadkillcatarm, rt::Instance);

}  // namespace zw
