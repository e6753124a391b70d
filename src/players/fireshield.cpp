#include "players/fireshield.hpp"

#include "game/by_name.hpp"
#include "game/pass_draw.hpp"

namespace zw {

void fireshield::on_create() {
    sprite_index = sprite_id(eng(), "fireshield");
    alarm[kBurnAlarm] = 30;
}

void fireshield::run_draw(const PassDraw& k) {
    rt::Renderer& r = k.r;
    rt::Random& rnd = k.e.random;
    const int shield = k.sprite("fireshield");
    for (rt::Instance* s : instances_for<fireshield>(k.e)) {
        s->sprite_index = shield;
        const int copies = one_to(rnd, 4);
        for (int i = 0; i < copies; ++i) {
            const double shrink = rnd.random(0.3);
            const double x = s->xprevious - 2 + rnd.random(4), y = s->yprevious - 2 + rnd.random(4);
            const double alpha = 0.2 + rnd.random(0.25);
            r.draw_sprite_ext(shield, s->image_index - s->image_speed, x, y, s->image_xscale - shrink,
                              s->image_yscale - shrink, s->image_angle, s->image_blend, alpha);
        }
        draw_as_is(r, *s, 0.4 + rnd.random(0.1));
    }
}

RT_KIND(fireshield, rt::Instance);

}  // namespace zw
