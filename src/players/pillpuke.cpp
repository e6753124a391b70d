/*
 * Takes a drop from its set-up to its burst, sharing the start and the fall with pukeamo through
 * start_vomit and vomit_fall. Its own damage is 0, so a hit hurts only through the
 * grenadeexplosion made where the drop is.
 */
#include "players/pillpuke.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/pass_draw.hpp"
#include "players/grenadeexplosion.hpp"
#include "players/pukeamo.hpp"

namespace zw {

namespace {

constexpr int kHitPriority = 57;
constexpr double kTrailSpeed = 5;  // an after-image from this speed on
constexpr double kTrailAlpha = 0.35;
constexpr double kShadeSteps = 4;  // its colour is (32, 59, 23) times random(4)

}  // namespace

void pillpuke::on_create() {
    contract(0);
    sprite_index = sprite_id(eng(), "pillpuke");
    start_vomit(*this);
}

void pillpuke::on_step() {
    // False means the drop has shrunk away and is already destroyed, so it must not go on to
    // burst.
    if (!vomit_fall(*this, true)) return;
    if (!sweep()) return;
    rt::Engine& e = eng();
    create_for<grenadeexplosion>(e, x, y);
    play_sound_at(e, "pukehit", x, y, kHitPriority);
    destroy();
}

void pillpuke::on_draw() {
    rt::Engine& e = eng();
    // Drawn before the renderer test, so the random sequence advances the same with or without a
    // renderer. A k of 2 gives (64, 118, 46).
    const double k = e.random.random(kShadeSteps);
    rt::Renderer* r = renderer(e);
    if (!r) return;
    r->set_flash(rt::rgb(static_cast<int>(32 * k), static_cast<int>(59 * k), static_cast<int>(23 * k)));
    if (speed() >= kTrailSpeed)
        r->draw_sprite_ext(sprite_index, image_index, xprevious, yprevious, image_xscale, image_yscale, image_angle,
                           image_blend, kTrailAlpha);
    draw_as_is(*r, *this, image_alpha);
    r->clear_flash();
}

RT_KIND(pillpuke, parentamo);

}  // namespace zw
