/*
 * Draws faint halos behind text and places surfaces centred on a point. Each text helper hands its
 * own text call to one shared routine, which sets the drawing state and runs that call once per
 * halo offset. The surface helpers share the steps that build the transform and supply only the
 * turns in the middle. The shaking halo has a twin that makes the same random draws without a
 * renderer, and the two must change together.
 */
#include "game/glowtext.hpp"

#include "runtime/core/random.hpp"

namespace zw {

namespace {

constexpr double kHaloAlpha = 0.1;

// Calls draw(dx, dy) for the twelve halo offsets in their order.
template <class Draw>
void halo_offsets(Draw&& draw) {
    // With d = 2 the corners are (2, 2), (-2, -2), (-2, 2), (2, -2).
    for (int d = 1; d <= 3; ++d) {
        draw(d, d);
        draw(-d, -d);
        draw(-d, d);
        draw(d, -d);
    }
}

// The halo offsets under the halo's colour, opacity and blending.
template <class Draw>
void halo(rt::Renderer& r, rt::Colour colour, Draw&& draw) {
    // Must be made before the setters below, since it saves what they overwrite.
    DrawStateKeeper keep(r);
    r.set_colour(colour);
    r.set_blend(rt::BlendMode::add);
    r.set_alpha(kHaloAlpha);
    halo_offsets(draw);
}

// The placement of a w x h picture centred at the origin, scaled, then the turns in `turns`.
template <class Turns>
void place_centred(rt::Renderer& r, int surface, double x, double y, Turns&& turns) {
    // The shift by half the size comes first so that the turns act about the picture's middle. A
    // 64 x 32 picture spans -32 to 32 by -16 to 16; doubled and moved to (100, 50), it spans 36 to
    // 164 by 18 to 82.
    const double w = r.surface_width(surface), h = r.surface_height(surface);
    r.transform_identity();
    r.transform_translate(-w / 2, -h / 2);
    turns();
    r.transform_translate(x, y);
}

}  // namespace

void draw_string_glow(rt::Renderer& r, double x, double y, std::string_view text, rt::Colour colour) {
    halo(r, colour, [&](double dx, double dy) { r.draw_text(x + dx, y + dy, text); });
}

void draw_string_glow_ext(rt::Renderer& r, double x, double y, std::string_view text, rt::Colour colour,
                          double sep, double width) {
    halo(r, colour, [&](double dx, double dy) { r.draw_text_ext(x + dx, y + dy, text, sep, width); });
}

void draw_string_glow_ext_transformed(rt::Renderer& r, double x, double y, std::string_view text,
                                      rt::Colour colour, double xscale, double yscale, double angle,
                                      double sep, double width) {
    halo(r, colour, [&](double dx, double dy) {
        r.draw_text_ext_transformed(x + dx, y + dy, text, sep, width, xscale, yscale, angle);
    });
}

void draw_string_glow_transformed_shake(rt::Renderer& r, rt::Random& random, double x, double y,
                                        std::string_view text, rt::Colour colour, double xscale,
                                        double yscale, double angle) {
    halo(r, colour, [&](double dx, double dy) {
        // Separate statements fix x before y, an order that call arguments would leave
        // unspecified. Each copy takes its own pair, 24 values a call.
        const double sx = random.random_range(-xscale, xscale);
        const double sy = random.random_range(-yscale, yscale);
        r.draw_text_transformed(x + dx + sx, y + dy + sy, text, xscale, yscale, angle);
    });
}

void glow_shake_draws(rt::Random& random, double xscale, double yscale) {
    halo_offsets([&](double, double) {
        random.random_range(-xscale, xscale);
        random.random_range(-yscale, yscale);
    });
}

void draw_surface_center_ext(rt::Renderer& r, int surface, double x, double y, double xscale,
                             double yscale, double angle, rt::Colour colour, double alpha) {
    // Leaving before the push keeps the transform stack balanced.
    if (!r.surface_exists(surface)) return;
    DrawStateKeeper keep(r);
    r.transform_push();
    place_centred(r, surface, x, y, [&] {
        r.transform_scale(xscale, yscale);
        r.transform_rotate_z(angle);
    });
    r.draw_surface_ext(surface, 0, 0, 1, 1, 0, colour, alpha);
    r.transform_pop();
}

void draw_surface_center_ext_ext(rt::Renderer& r, int surface, double x, double y, double xscale,
                                 double yscale, double angle_x, double angle_y, double angle_z,
                                 rt::Colour colour, double alpha) {
    if (!r.surface_exists(surface)) return;
    DrawStateKeeper keep(r);
    r.transform_push();
    place_centred(r, surface, x, y, [&] {
        r.transform_scale(xscale, yscale);  // flattens depth, so the turns below foreshorten
        r.transform_rotate_x(angle_x);
        r.transform_rotate_y(angle_y);
        r.transform_rotate_z(angle_z);
    });
    r.draw_surface_ext(surface, 0, 0, 1, 1, 0, colour, alpha);
    r.transform_pop();
}

void draw_surface_center_rotate(rt::Renderer& r, int surface, double x, double y, double angle,
                                double xscale, double yscale, rt::Colour colour, double alpha) {
    if (!r.surface_exists(surface)) return;
    DrawStateKeeper keep(r);
    r.transform_push();
    // The scale goes into the draw call instead, so it applies before the shift, which uses the
    // unscaled size. A surface 64 wide at xscale 2 spans 0 to 128, then -32 to 96: unturned, its
    // middle lands at x + 32.
    place_centred(r, surface, x, y, [&] { r.transform_rotate_z(angle); });
    r.draw_surface_ext(surface, 0, 0, xscale, yscale, 0, colour, alpha);
    r.transform_pop();
}

}  // namespace zw
