#include "levels/pickups/coin.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"

namespace zw {

void coin::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "coin");
    if (e.fps_real <= 10 || e.count(kind()) > kCoinLimit) {
        destroy();
        return;
    }
    gravity_direction = glob().gravdir;
}

void coin::run_draw(const PassDraw& k) {
    const int spr = k.sprite("coin");
    for (rt::Instance* c : instances_for<coin>(k.e))
        k.r.draw_sprite_ext(spr, k.clock, c->x, c->y, c->image_xscale, c->image_yscale, c->image_angle, c->image_blend,
                            c->image_alpha);
}

RT_KIND(coin, rt::Instance);

}  // namespace zw
