#include "levels/terrain/jumpthrupf.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/hazards/lava.hpp"
#include "players/cats.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

void jumpthrupf::on_create() { sprite_index = sprite_id(eng(), "jumpthrupf"); }

bool jumpthrupf::carries(const rt::Instance& body) const {
    if (!eng().space().meet_at(*this, x, y - 16, body)) return false;
    return body.y + 4 < y && real_field(body, "angle").value_or(0) == 0 && real_field(body, "ys").value_or(1) == 1 &&
           body.vspeed() >= 0;
}

void jumpthrupf::on_end_step() {
    solid = false;
    // Player 2 first, so that with both cats on it player 1's stick decides.
    for (int p = 1; p >= 0; --p) {
        rt::Instance* body = cat_body(eng(), p);
        if (!body || !carries(*body)) continue;
        const PlayerGlobals& pg = glob().p[static_cast<std::size_t>(p)];
        solid = !(pg.cont >= 0 && pg.gpyl > 0);
    }
    // A platform that sits in fire or lava rises out of it, a tile a frame.
    for (const rt::Kind* hazard : {rt::kind_of<forestfire>(), rt::kind_of<lava>()}) {
        if (eng().space().place_meeting(*this, x, y, hazard)) {
            y -= 16;
            eng().space().refresh(*this);
            break;
        }
    }
}

void jumpthrupf::run_draw(const PassDraw& k) {
    const rt::Kind* kind = kind_for<jumpthrupf>(k.e);
    if (!kind || !k.r) return;
    for (rt::Instance* p : k.e.instances_of(kind)) {
        if (p->kind() != kind) continue;  // this kind alone, not its children
        const double limit = std::min(176.0, 352 - k.vh + p->y);
        for (double off = 0; off < limit; off += 16)
            k.r->draw_sprite_ext(p->sprite_index, 1, p->x, p->y + off, 1, 1, 0, rt::kWhite, 1);
        k.r->draw_sprite_ext(p->sprite_index, 0, p->x, p->y, p->image_xscale, p->image_yscale, p->image_angle,
                            p->image_blend, 1);
    }
}

RT_KIND(jumpthrupf, changeparent);

}  // namespace zw
