#pragma once
// Drawing helpers many screens share: a glowing halo behind a text, and a surface drawn centred on
// a point with scale and rotation.
//
// Every helper leaves the renderer as it found it: colour, opacity, blend mode and transform are
// the caller's own afterwards, whatever the caller had set, so a helper can sit between any two
// drawing calls. Font, alignment, shader and flat colour are never touched.
#include <string_view>

#include "runtime/gfx/renderer.hpp"

namespace rt {
class Random;
}

namespace zw {

// ---- glow: the halo only ----
// Twelve faint additive copies of the text in `colour`, at the four diagonals one, two and three
// pixels out, in the current font and alignment. The caller draws the text itself afterwards, in
// its own colour, with the same arguments.
void draw_string_glow(rt::Renderer& r, double x, double y, std::string_view text, rt::Colour colour);
// Wrapped at `width` (-1: no wrapping) with line separation `sep` (-1: the font's line height).
void draw_string_glow_ext(rt::Renderer& r, double x, double y, std::string_view text, rt::Colour colour,
                          double sep, double width);
void draw_string_glow_ext_transformed(rt::Renderer& r, double x, double y, std::string_view text,
                                      rt::Colour colour, double xscale, double yscale, double angle,
                                      double sep, double width);
// Each copy also shivers by its own random offset, up to the x scale sideways and the y scale up
// and down (pixels), drawn fresh on every call.
void draw_string_glow_transformed_shake(rt::Renderer& r, rt::Random& random, double x, double y,
                                        std::string_view text, rt::Colour colour, double xscale,
                                        double yscale, double angle);
// The random draws of draw_string_glow_transformed_shake, in its order, without drawing anything:
// where the shaking text is not drawn (no screen, no font) the run still keeps step with one where
// it is.
void glow_shake_draws(rt::Random& random, double xscale, double yscale);

// ---- surfaces drawn centred ----
// The surface's centre lands on (x, y); scaled, then turned by `angle` degrees as a sprite turns.
// A negative scale mirrors it about its centre. The caller's transform does not apply: the
// placement is built from the identity. A missing surface draws nothing.
void draw_surface_center_ext(rt::Renderer& r, int surface, double x, double y, double xscale,
                             double yscale, double angle, rt::Colour colour, double alpha);
// The same with turns about x, then y, then z after the scaling; turns about x and y foreshorten
// the flat picture without perspective.
void draw_surface_center_ext_ext(rt::Renderer& r, int surface, double x, double y, double xscale,
                                 double yscale, double angle_x, double angle_y, double angle_z,
                                 rt::Colour colour, double alpha);
// Turned about its centre, but scaled about its top-left corner afterwards: centred on (x, y) only
// at scale 1.
void draw_surface_center_rotate(rt::Renderer& r, int surface, double x, double y, double angle,
                                double xscale, double yscale, rt::Colour colour, double alpha);

// The parts of the drawing state the helpers change, taken when made and put back when gone.
class DrawStateKeeper {
public:
    explicit DrawStateKeeper(rt::Renderer& r)
        : r_(r), colour_(r.colour()), alpha_(r.alpha()), blend_(r.blend()), transform_(r.transform()) {}
    ~DrawStateKeeper() {
        r_.set_colour(colour_);
        r_.set_alpha(alpha_);
        r_.set_blend(blend_);
        r_.transform_set(transform_);
    }
    DrawStateKeeper(const DrawStateKeeper&) = delete;
    DrawStateKeeper& operator=(const DrawStateKeeper&) = delete;

private:
    rt::Renderer& r_;
    rt::Colour colour_;
    double alpha_;
    rt::BlendMode blend_;
    rt::Transform transform_;
};

}  // namespace zw
