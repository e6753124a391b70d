/*
 * Moves a fading dot up one pixel a step, pushed sideways by the wind, and draws it as a small
 * circle.
 */
#include "frontend/titlesmoke.hpp"

#include "frontend/fxcontrol.hpp"
#include "game/drawing.hpp"

namespace zw {

namespace {
constexpr rt::Colour kSmoke = rt::rgb(192, 192, 192);
}

void titlesmoke::on_step() {
    y -= 1;
    if (const fxcontrol* fx = eng().first<fxcontrol>()) x += fx->wind / 1.5;
    image_alpha -= 0.01;
    if (y < kTop) destroy();
}

void titlesmoke::on_draw() {
    rt::Renderer* r = renderer(eng());
    if (!r) return;
    // The renderer's colour and alpha are shared, so both are put back for whatever draws next.
    const rt::Colour colour = r->colour();
    const double alpha = r->alpha();
    r->set_colour(kSmoke);
    r->set_alpha(image_alpha);
    r->draw_circle(x, y, 2, false);
    r->set_colour(colour);
    r->set_alpha(alpha);
}

RT_KIND(titlesmoke, rt::Instance);

}  // namespace zw
