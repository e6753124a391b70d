/*
 * Links the game's screens to the renderer: it keeps the game's fonts, works out the calibrated
 * GUI layer, manages off-screen surfaces and puts finished screens together. A font's id is its
 * index in one shared list, whose entries are emptied but not removed. For a composed screen, the
 * room's view first renders into a surface from make_view_target, then compose_view_screen lays
 * that surface, a cover and the paper inside a CalibratedScreen. Saved renderer state comes back
 * in destructors, so block scope decides when it happens.
 */
#include "game/drawing.hpp"

#include <cmath>
#include <vector>

#include "game/globals.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "game/glowtext.hpp"

namespace zw {

namespace {
struct StoredFont {
    std::string name;
    rt::Font font;
    bool dropped = false;
};
// Appending can move the entries, so a pointer from font() holds only until a new name is stored.
std::vector<StoredFont> g_fonts;
}  // namespace

rt::Renderer* renderer(const rt::Engine& engine) { return engine.gfx; }

const rt::SpriteBank* sprite_bank(const rt::Engine& engine) { return engine.bank; }

int store_font(const std::string& name, rt::Font f) {
    for (std::size_t i = 0; i < g_fonts.size(); ++i)
        if (g_fonts[i].name == name) {
            g_fonts[i].font = std::move(f);
            // A dropped name comes back under its old id, so an id kept in a global names the
            // rebuilt font.
            g_fonts[i].dropped = false;
            return static_cast<int>(i);
        }
    g_fonts.push_back({name, std::move(f)});
    return static_cast<int>(g_fonts.size()) - 1;
}

const rt::Font* font(double id) {
    // The negated test also turns away NaN. A fraction is cut off, so 1.7 finds entry 1.
    if (!(id >= 0) || id >= static_cast<double>(g_fonts.size())) return nullptr;
    const StoredFont& s = g_fonts[static_cast<std::size_t>(id)];
    return s.dropped ? nullptr : &s.font;
}

void drop_font(double id) {
    if (!(id >= 0) || id >= static_cast<double>(g_fonts.size())) return;
    StoredFont& s = g_fonts[static_cast<std::size_t>(id)];
    // Assigning an empty font replaces the old contents while the entry stays; erasing it would
    // shift the id of each later font.
    s.font = rt::Font();
    s.dropped = true;
}

rt::GuiLayer calibrated_layout(int display_w, int display_h, double layout_w, double layout_h, const GameGlobals& g) {
    // On a 720 x 352 display both units are 2 pixels, so a `screenx` of 10 moves the picture by 20
    // pixels, whatever layout size is passed.
    const double unit_x = display_w / 360.0, unit_y = display_h / 176.0;
    return rt::calibrated_gui(display_w, display_h, layout_w, layout_h, g.screenxs, g.screenys, g.screenx * unit_x,
                              g.screeny * unit_y);
}

void switch_gui_layer(rt::Renderer& r, const rt::GuiLayer& layer) {
    // A GUI drawing must already be open here, and one is open again on return.
    r.end_gui();
    r.set_gui_layer(layer);
    r.begin_gui();
}

const char* colour_filter(double acmode) {
    static constexpr const char* kFilters[] = {"passthrough", "swaprwithb", "swapgwithb", "greyscale", "invert"};
    // The range test rejects NaN before the cast, and the floor test rejects fractions: 4 picks
    // index 3, greyscale, while 2.5 gives null.
    if (!(acmode >= 1 && acmode <= 5) || acmode != std::floor(acmode)) return nullptr;
    return kFilters[static_cast<int>(acmode) - 1];
}

// The game runs 30 frames to the second, so frame 45 is 1500 ms.
double game_millis(const rt::Engine& e) { return static_cast<double>(e.frame()) * 1000.0 / 30.0; }

int make_view_surface(rt::Engine& e) {
    rt::Renderer* r = renderer(e);
    if (!r) return -1;
    return r->surface_create(static_cast<int>(e.view.w), static_cast<int>(e.view.h));
}

void free_surface(rt::Engine& e, int& surface) {
    if (rt::Renderer* r = renderer(e); r && r->surface_exists(surface)) r->surface_free(surface);
    surface = -1;
}

int make_cleared_surface(rt::Renderer* r, double w, double h) {
    if (!r) return -1;
    const int s = r->surface_create(static_cast<int>(w), static_cast<int>(h));
    // The clear waits for the target to be accepted; otherwise it would wipe whatever was being
    // drawn to.
    if (s >= 0 && r->surface_set_target(s)) {
        r->clear(rt::kBlack, 0);
        r->surface_reset_target();
    }
    return s;
}

int make_view_target(rt::Engine& e) {
    rt::Renderer* r = renderer(e);
    if (!r) return -1;
    const int surface = make_cleared_surface(r, e.view.w, e.view.h);
    // The cast yields null for any other kind of frame drawing; the surface is then still made and
    // returned, but the view is not sent to it.
    if (auto* fd = dynamic_cast<rt::RendererFrameDrawing*>(e.drawing)) fd->set_view_surface(surface);
    return surface;
}

void release_view_target(rt::Engine& e, int& surface) {
    // The view is detached only if it still renders into this surface, so a target set by another
    // screen since then stays. Detaching comes before freeing so that the view never points at a
    // freed surface.
    if (auto* fd = dynamic_cast<rt::RendererFrameDrawing*>(e.drawing); fd && surface >= 0 && fd->view_surface() == surface)
        fd->set_view_surface(-1);
    free_surface(e, surface);
}

void compose_view_screen(rt::Engine& e, rt::Renderer& r, int view_surface, double cover) {
    const GameGlobals& g = glob();
    DrawStateKeeper keep(r);
    if (const char* f = colour_filter(g.acmode)) r.shader_set(f);
    else r.shader_reset();
    {
        // The inner block ends before the shader is reset, so the caller's GUI layer returns first
        // and `keep`, declared earliest, is the last to go.
        CalibratedScreen screen(r, g);  // cleared to black
        r.transform_identity();
        r.set_blend(rt::BlendMode::normal);
        r.set_alpha(1);
        const rt::View& v = e.view;
        const rt::Image& s = r.screen();
        switch_gui_layer(r, calibrated_layout(s.width, s.height, v.port_w, v.port_h, g));
        // The units are those of the view's port: with a port 352 high the picture runs from 32 to
        // 320, 288 units tall.
        r.draw_surface_stretched_ext(view_surface, 0, 32, v.port_w, v.port_h - 64, rt::kWhite, 1);
        // The paper and the cover are laid on the doubled layout over the same area.
        switch_gui_layer(r, calibrated_layout(s.width, s.height, 2.0 * v.port_w, 2.0 * v.port_h, g));
        if (cover > 0) {
            r.set_colour(rt::kBlack);
            r.set_alpha(cover);
            r.draw_rectangle(0, 0, 2.0 * v.port_w, 2.0 * v.port_h, false);
            r.set_alpha(1);
        }
        draw_paper(r, sprite_bank(e), paper_frame(g), 2, 0.25);
    }
    r.shader_reset();
}

std::uint32_t random_rgb(rt::Random& rnd) {
    const auto channel = [&rnd] { return static_cast<std::uint32_t>(rnd.irandom(255)); };
    // Separate declarators are evaluated left to right, which fixes the draw order; calls combined
    // in one expression could run in any order and change the colour for a given seed.
    const std::uint32_t red = channel(), green = channel(), blue = channel();
    return (red << 16) | (green << 8) | blue;
}

Tremble random_tremble(rt::Random& rnd, double scale_from, double scale_range, double tilt) {
    Tremble t;
    // The draws happen in the order colour, x scale, y scale, angle; reordering them changes the
    // look that a given random sequence produces. A tilt of 5 gives an angle of -5 plus 0 to 10.
    t.colour = random_rgb(rnd);
    t.xscale = scale_from + rnd.random(scale_range);
    t.yscale = scale_from + rnd.random(scale_range);
    t.angle = -tilt + rnd.random(2 * tilt);
    return t;
}

// The caller's layer and text state are read in the initialiser list, before the body replaces the
// layer. A GUI drawing must be open at this point.
CalibratedScreen::CalibratedScreen(rt::Renderer& r, const GameGlobals& g)
    : r_(r), caller_(r.gui_layer()), font_(r.font()), halign_(r.halign()), valign_(r.valign()), colour_(r.colour()) {
    const rt::Image& screen = r.screen();
    r.end_gui();
    r.clear(rt::kBlack);
    r.set_gui_layer(calibrated_layout(screen.width, screen.height, 360, 176, g));
    r.begin_gui();
}

CalibratedScreen::~CalibratedScreen() {
    r_.set_font(font_);
    r_.set_halign(halign_);
    r_.set_valign(valign_);
    r_.set_colour(colour_);
    switch_gui_layer(r_, caller_);
}

void draw_paper(rt::Renderer& r, const rt::SpriteBank* bank, double frame, double scale, double alpha) {
    // A missing bank and an unknown sprite both end up as -1, and then nothing is drawn.
    if (const int paper = bank ? bank->find("paptex") : -1; paper >= 0)
        r.draw_sprite_ext(paper, frame, 0, 0, scale, scale, 0, rt::kWhite, alpha);
}

double paper_frame(const GameGlobals& g) { return g.beatsp == 1 || g.beatmp == 1 ? 1 : 0; }

void draw_motion_smear(rt::Renderer& r, int sprite, double frame, double px, double py, double cx, double cy,
                       double w, double h, double dir, double alpha) {
    const double d = rt::wrap_angle(dir);
    // Corners in the sprite's top-left, top-right, bottom-right, bottom-left order.
    auto quad = [&](double ax, double ay, double bx, double by, double qx, double qy, double ex, double ey) {
        r.draw_sprite_pos(sprite, frame, ax, ay, bx, by, qx, qy, ex, ey, alpha);
    };
    // The ranges share their end points, so 90 passes both q1 and q2; the extra test for 0 lets
    // that heading pass q4 as well as q1.
    const bool q1 = d >= 0 && d <= 90, q2 = d >= 90 && d <= 180, q3 = d >= 180 && d <= 270,
               q4 = d >= 270 || d == 0;
    // Going from (10, 20) to (30, 20) with w 4 and h 8, this one covers (10, 20), (30, 20), (34,
    // 28), (14, 28). In q2 and q4 the two points form the bottom edge instead, which keeps the
    // corner order.
    if (q1) quad(px, py, cx, cy, cx + w, cy + h, px + w, py + h);
    if (q2) quad(px + w, py - h, cx + w, cy - h, cx, cy, px, py);
    if (q3) quad(px, py, cx, cy, cx - w, cy - h, px - w, py - h);
    if (q4) quad(px - w, py + h, cx - w, cy + h, cx, cy, px, py);
}

void scrolling_rows(rt::Renderer& r, int sprite, double even_frame, double odd_frame, double c, int rows,
                    rt::Colour colour, double alpha) {
    if (sprite < 0) return;
    for (int k = 0; k < rows; ++k) {
        // With `c` at 2, row 1 is offset by (10, 22) and row 2 by (-10, 74).
        if (k % 2 == 0) r.draw_sprite_tiled_ext(sprite, even_frame, -5 * c, 5 * c + 32 * k, 1, 1, colour, alpha);
        else r.draw_sprite_tiled_ext(sprite, odd_frame, 5 * c, -5 * c + 32 * k, 1, 1, colour, alpha);
    }
}

}  // namespace zw
