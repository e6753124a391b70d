// The vortex's picture: its sprite painted into its own surface, drawn radially blurred at the
// line and mirrored far behind it, with the void filling the view behind the line.
#include <algorithm>

#include "game/by_name.hpp"
#include "levels/vortex.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

namespace {

constexpr int kSurfaceW = 360, kSurfaceH = 176;

}  // namespace

void vortex::on_draw() {
    rt::Engine& e = eng();
    // Across, far behind the view nothing of it shows; from above x is held at the view's right
    // edge, so this always holds there.
    if (!(x + kDrawLead > e.view.x)) return;
    // The blur's origin jitters anew every frame, every draw fresh; drawn with or without a screen,
    // so that a run without one keeps step.
    const rt::View& v = e.view;
    rt::Random& rnd = e.random;
    double ox, oy;
    if (!from_above_) {
        const double a = rnd.random(720), b = rnd.random(720);
        ox = (x - (v.x - 360 + a)) / std::max(1.0, x + 2 * v.x - 360 + b);
        const double c = rnd.random(352), d = rnd.random(704);
        oy = (y - (-528 + c)) / std::max(1.0, y + 704 - 352 + d);
    } else {
        const double a = rnd.random(352), b = rnd.random(704);
        ox = (x - (-528 + a)) / std::max(1.0, x + 704 - 352 + b);
        const double c = rnd.random(720), d = rnd.random(720);
        oy = (y - (v.y - 360 + c)) / std::max(1.0, y + 2 * v.y - 360 + d);
    }
    if (e.gfx) draw_picture(*e.gfx, ox, oy);
}

void vortex::draw_picture(rt::Renderer& r, double ox, double oy) {
    rt::Engine& e = eng();
    const rt::View& v = e.view;

    if (!r.surface_exists(vor)) vor = r.surface_create(kSurfaceW, kSurfaceH);
    if (r.surface_set_target(vor)) {
        r.clear(0, 0);
        r.draw_sprite_ext(sprite_index, image_index, 0, 0, 1, 1, image_angle, rt::kWhite, 1);
        r.draw_sprite_ext(sprite_id(e, "vortex2"), 0, -20, 98, 1, 1, image_angle, rt::kWhite, 1);
        r.surface_reset_target();
    }

    const int shader = r.shader_find("radblur");
    r.shader_set(shader);
    r.shader_set_uniform(r.shader_uniform(shader, "radial_blur"), static_cast<float>(blur_amount));
    r.shader_set_uniform(r.shader_uniform(shader, "radial_bright"), static_cast<float>(bright_amount));
    r.shader_set_uniform(r.shader_uniform(shader, "radial_origin"), static_cast<float>(ox), static_cast<float>(oy));

    if (!from_above_) {
        // Stretched to the view's height; once the line is inside the view a mirrored copy six
        // times as wide reaches far behind it.
        const double ys = v.h / kSurfaceH;
        if (x > v.x) r.draw_surface_ext(vor, x, y, -6, ys, 0, rt::kWhite, 1);
        r.draw_surface_ext(vor, x, y, 1, ys, 0, rt::kWhite, 1);
    } else {
        // Turned so that the surface's width runs down from the line and its height leftward
        // across the view from its right edge.
        const double ys = 2.045 * v.w / kSurfaceW;
        if (y > v.y) r.draw_surface_ext(vor, x, y, -9, ys, 270, rt::kWhite, 1);
        r.draw_surface_ext(vor, x, y, 1.5, ys, 270, rt::kWhite, 1);
    }
    r.shader_reset();

    const int hole = sprite_id(e, "vortexvoid");
    if (!from_above_ && x > v.x) {
        r.draw_sprite_pos(hole, 0, v.x, y, x, y, x, y + v.h, v.x, y + v.h, 1);
    } else if (from_above_ && y > v.y) {
        r.draw_sprite_pos(hole, 0, v.x + v.w, v.y, v.x + v.w, y, v.x, y, v.x, v.y, 1);
    }
}

}  // namespace zw
