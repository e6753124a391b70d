/*
 * Creates coins under a limit, draws them all in one pass and throws bursts of them. A coin may
 * destroy itself during its own creation, so the burst checks each one before giving it speed.
 */
#include "levels/pickups/coin.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"

namespace zw {

void coin::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "coin");
    // The count includes this coin, so 2000 can stand and the 2001st goes.
    if (e.fps_real <= 10 || e.count(kind()) > kCoinLimit) {
        destroy();
        return;
    }
    gravity_direction = glob().gravdir;
}

void coin::run_draw(const PassDraw& k) {
    if (!k.r) return;
    const int spr = k.sprite("coin");
    // The pass's clock is the frame number for every coin, so they all turn in step.
    for (rt::Instance* c : instances_for<coin>(k.e))
        k.r->draw_sprite_ext(spr, k.clock, c->x, c->y, c->image_xscale, c->image_yscale, c->image_angle, c->image_blend,
                            c->image_alpha);
}

long burst_coins(rt::Engine& e, double x, double y, long n, double lift, double spread) {
    long made = 0;
    for (long i = 0; i < n; ++i) {
        rt::Instance* c = create_for<coin>(e, x, y);
        if (!c || !c->alive()) continue;
        c->set_vspeed(-e.random.random(lift));
        // Negative is up. Across, a spread of 3 gives speeds from -3 to 3.
        c->set_hspeed(-spread + e.random.random(2 * spread));
        ++made;
    }
    return made;
}

RT_KIND(coin, rt::Instance);

}  // namespace zw
