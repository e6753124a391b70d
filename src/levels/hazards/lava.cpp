/*
 * Kills cats on contact and paints the lava as a faint steady picture under jittering copies.
 * Contact is checked in each piece's own step, while run_draw paints the pieces together in one
 * pass and leaves the jitter to draw_shaken.
 */
#include "levels/hazards/lava.hpp"

#include "game/by_name.hpp"
#include "game/pass_draw.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"

namespace zw {

void lava::on_create() { sprite_index = sprite_id(eng(), "lava"); }

void lava::on_step() {
    rt::Engine& e = eng();
    for (int player = 0; player < 2; ++player)
        if (auto* cat = dynamic_cast<catbody*>(cat_body(e, player)); cat && e.overlaps(*this, *cat)) cat->hp = -1;
}

void lava::draw_shaken(const PassDraw& k, const rt::Instance& l, int sprite, double frame, double dy, double alpha) {
    rt::Random& rnd = k.e.random;
    // The random numbers are drawn before the renderer is tested, so a run without a screen uses
    // up the same ones.
    const double ds = -0.1 + rnd.random(0.2);
    const double x = l.x - 1 + rnd.random(2), y = l.y + dy - 1 + rnd.random(2);
    if (k.r)
        k.r->draw_sprite_ext(sprite, frame, x, y, l.image_xscale + ds, l.image_yscale + ds, l.image_angle,
                             l.image_blend, alpha);
}

void lava::run_draw(const PassDraw& k) {
    rt::Random& rnd = k.e.random;
    const int top = k.sprite("plavatop");
    for (rt::Instance* l : instances_for<lava>(k.e)) {
        // A view at 100 paints pieces from 68 to 492. A skipped piece draws no random numbers, so
        // the view's position affects the sequence.
        if (l->x < k.vx - 32 || l->x > k.vx + 360 + 32) continue;
        if (k.r) {
            draw_as_is(*k.r, *l, 0.2);
            k.r->draw_sprite_ext(top, k.game_clock, l->x, l->y - 16, 1, 1, 0, rt::kWhite, 0.2);
        }
        draw_shaken(k, *l, l->sprite_index, l->image_index, 0, 0.3 + rnd.random(0.3));
        draw_shaken(k, *l, top, k.game_clock, -16, 0.3 + rnd.random(0.3));
    }
}

RT_KIND(lava, rt::Instance);

}  // namespace zw
