/*
 * Small drawing steps for sprites, rectangles and fire. The fire glow takes its random numbers
 * whether or not there is a renderer, so their number and order must not depend on drawing.
 */
#include "game/pass_draw.hpp"

#include <algorithm>

#include "game/by_name.hpp"
#include "game/chance.hpp"

namespace zw {

int PassDraw::sprite(const char* name) const { return sprite_id(e, name); }

void draw_as_is(rt::Renderer& r, const rt::Instance& i, double alpha) {
    r.draw_sprite_ext(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle,
                      i.image_blend, alpha);
}

void fill_rect(rt::Renderer& r, double x1, double y1, double x2, double y2, rt::Colour c, double alpha) {
    const rt::Colour oc = r.colour();
    const double oa = r.alpha();
    r.set_colour(c);
    r.set_alpha(alpha);
    r.draw_rectangle(x1, y1, x2, y2, false);
    r.set_colour(oc);
    r.set_alpha(oa);
}

// The cap holds the result to n even if the count itself comes out as n.
int one_to(rt::Random& r, int n) { return std::min(n, 1 + whole_count(r.random(n))); }

void fire_glow(rt::Renderer* r, rt::Random& rnd, rt::Instance& f) {
    // Stored on the instance, so it outlasts this call and is the opacity of the final draw below.
    f.image_alpha = 0.7 + rnd.random(0.2);
    const int copies = one_to(rnd, 4);
    for (int i = 0; i < copies; ++i) {
        // Added to the scale, not multiplied: a scale of 1 becomes 1.2 to 1.5.
        const double grow = 0.2 + rnd.random(0.3);
        const double alpha = 0.3 + rnd.random(0.25);
        if (r)
            r->draw_sprite_ext(f.sprite_index, f.image_index - f.image_speed, f.xprevious, f.yprevious,
                               f.image_xscale + grow, f.image_yscale + grow, f.image_angle, f.image_blend, alpha);
    }
    if (r) draw_as_is(*r, f, f.image_alpha);
}

}  // namespace zw
