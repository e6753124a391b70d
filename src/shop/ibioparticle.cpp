#include "shop/ibioparticle.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"

namespace zw {

void ibioparticle::on_create() {
    sprite_index = sprite_id(eng(), "ibioparticle");
    image_speed = 0;
    set_vspeed(kFall);
}

void ibioparticle::on_draw() {
    rt::Engine& e = eng();
    // Drawn afresh every frame whether or not there is a picture, so that a headless run draws
    // the same numbers as a shown one.
    const auto channel = [&e] { return static_cast<int>(e.random.irandom(255)); };
    const int red = channel(), green = channel(), blue = channel();
    const rt::Colour colour = rt::rgb(red, green, blue);
    if (rt::Renderer* r = renderer(e); r && font(glob().shopfont)) {
        const DrawStateKeeper keep(*r);
        const TextStateKeeper keep_text(*r);
        const std::string shown = text();
        r->set_font(font(glob().shopfont));
        r->set_halign(rt::HAlign::center);
        r->set_valign(rt::VAlign::middle);
        r->set_colour(colour);
        r->set_alpha(0.5);
        r->draw_text_transformed(xprevious, yprevious, shown, 1.25, 1.25, 0);
        r->set_alpha(0.8);
        r->draw_text_transformed(x, y, shown, 1.25, 1.25, 0);
    }
    // The view's width, not its height: by then the whole line has left the view.
    if (y > e.view.y + e.view.w) destroy();
}

RT_KIND(ibioparticle, rt::Instance);

}  // namespace zw
