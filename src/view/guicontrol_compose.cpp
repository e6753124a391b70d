// The camera's GUI draw: what the player sees is composed here, after all world drawing of the
// frame. The background layer, the world picture from the view surface (filtered, hazed, zoomed and
// turned by the murder streak), full-screen effects, the get-ready card, the HUD, texts, the paper
// texture, the final boss's overlays and the fades to and from white.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "game/pending_kinds.hpp"
#include "players/cats.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/core/text.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "shop/shopcontrol.hpp"
#include "startup/savecontroller.hpp"
#include "view/guicontrol.hpp"

namespace zw {

namespace {

constexpr double kLayerW = 720, kLayerH = 352;
constexpr rt::Colour kRed = 0xFF0000;
constexpr rt::Colour kCardInk = rt::rgb(60, 60, 60);

// Art whose names the design leaves open: the shop backdrop pattern, and the pain, streak and
// final-boss patterns, which are frames of the camera's own picture strip.
constexpr const char* kShopPattern = "shoppattern";
constexpr const char* kPainPattern = "guicontrol";
constexpr const char* kStreakPattern = "guicontrol";
constexpr const char* kFinalPattern = "guicontrol";

struct Glitch {
    double from, to;
};
constexpr Glitch kGlitchWindows[] = {{0, 0.817},         {31.135, 31.302}, {33.057, 33.303},
                                     {37.272, 37.696},   {39.769, 39.859}, {42.145, 43.783}};

void select_shader(rt::Renderer& r, const char* name) {
    if (name) r.shader_set(name);
    else r.shader_reset();
}

// The haze variants take their phase through the uniform location found on the plain haze.
void set_phase(rt::Renderer& r, float a, float b, float c, float d) {
    const int loc = r.shader_uniform(r.shader_find("heathaze"), "uPhase");
    if (loc >= 0) r.shader_set_uniform(loc, a, b, c, d);
}

int make_cleared(rt::Renderer& r, double w, double h) {
    const int s = r.surface_create(static_cast<int>(w), static_cast<int>(h));
    if (s >= 0 && r.surface_set_target(s)) {
        r.clear(rt::kBlack, 0);
        r.surface_reset_target();
    }
    return s;
}


// The game's time in milliseconds: frames at 30 a second, so a headless run hazes as a window does.
double millis(const rt::Engine& e) { return static_cast<double>(e.frame()) * 1000.0 / 30.0; }

bool sound_playing(const rt::Engine& e, const char* name) {
    if (!e.audio) return false;
    const int s = e.audio->bank().find(name);
    return s >= 0 && e.audio->is_sound_playing(s);
}

void full_rectangle(rt::Renderer& r, rt::Colour c, double alpha) {
    r.set_colour(c);
    r.set_alpha(alpha);
    r.draw_rectangle(0, 0, kLayerW, kLayerH, false);
    r.set_alpha(1);
    r.set_colour(rt::kWhite);
}

void draw_named(rt::Renderer& r, const rt::Engine& e, const char* name, double frame, double x, double y,
                double scale, double alpha) {
    const int s = sprite_id(e, name);
    if (s >= 0) r.draw_sprite_ext(s, frame, x, y, scale, scale, 0, rt::kWhite, alpha);
}

const char* zone_title(const std::string& room, double levelsurvd, std::string& box_title) {
    static const std::pair<const char*, const char*> kTitles[] = {
        {"forest1", "FOREST ZONE - 1"},   {"forest2", "FOREST ZONE - 2"},   {"forestboss", "FOREST ZONE - BOSS"},
        {"sewers1", "SEWERS ZONE - 1"},   {"sewers2", "SEWERS ZONE - 2"},   {"sewersboss", "SEWERS ZONE - BOSS"},
        {"hell1", "HELL ZONE - 1"},       {"hell2", "HELL ZONE - 2"},       {"hellboss", "HELL ZONE - BOSS"},
        {"city1", " - "},                 {"howtozwomp", "HOW TO ZWOMP"}};
    if (room == "box") {
        box_title = "BOX ZONE - " + rt::number_text(levelsurvd);
        return box_title.c_str();
    }
    for (const auto& [name, title] : kTitles)
        if (room == name) return title;
    return "";
}

bool g_hidden_ground_skip = true;

}  // namespace

// The black ground and the background layer as the composition lays them under the world picture.
// Where everything is painted they wait for the world picture's placement: laid opaque over the
// whole screen it would hide them (at a long streak it is zoomed past every edge). Elsewhere they
// are laid at once, so that what the renderer knows of unpainted screens stays as it was.
struct ScreenGround {
    bool held = false;
    bool layer = false;     // the background layer goes over the black
    rt::GuiLayer gui;       // the layout it is laid on
    // The drawing state the layer is laid with.
    double alpha = 1;
    rt::BlendMode blend = rt::BlendMode::normal;
    bool flash = false;
    rt::Colour flash_colour = 0;
    rt::Transform transform;
};

namespace {

void lay_layer(rt::Renderer& r, int surface, double acmode) {
    select_shader(r, colour_filter(acmode));
    r.draw_surface(surface, 0, 0);
    r.shader_reset();
}

}  // namespace

bool quad_holds_rect(const double x[4], const double y[4], double x0, double y0, double x1, double y1,
                     double margin) {
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        area += x[i] * y[j] - x[j] * y[i];
    }
    if (!(std::fabs(area) > 0)) return false;
    const double side = area > 0 ? 1 : -1;
    const double cx[4] = {x0, x1, x1, x0}, cy[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double ex = x[j] - x[i], ey = y[j] - y[i], len = std::hypot(ex, ey);
        if (!(len > 0)) return false;
        for (int k = 0; k < 4; ++k)
            if (!(side * (ex * (cy[k] - y[i]) - ey * (cx[k] - x[i])) / len >= margin)) return false;
    }
    return true;
}

bool use_hidden_ground_skip(bool on) {
    const bool was = g_hidden_ground_skip;
    g_hidden_ground_skip = on;
    return was;
}

const char* haze_variant(double acmode) {
    static constexpr const char* kHazes[] = {"heathaze", "heathaze_rb", "heathaze_gb", "heathaze_gs", "heathaze_invert"};
    if (!(acmode >= 1 && acmode <= 5) || acmode != std::floor(acmode)) return nullptr;
    return kHazes[static_cast<int>(acmode) - 1];
}

bool in_glitch_window(double seconds) {
    return std::any_of(std::begin(kGlitchWindows), std::end(kGlitchWindows),
                       [seconds](const Glitch& g) { return seconds >= g.from && seconds <= g.to; });
}

bool streak_haze(double murderstreak, double fps_real, const rt::View& view) {
    return murderstreak > 5 && fps_real >= 35 && view.w == 360 && view.h == 176;
}

namespace {

// The pixels of the screen that the surface, drawn as draw_surface_center_ext() places it on the
// current GUI layer, certainly covers: the whole screen, or a rectangle of it (maybe none). Every
// pixel counted has its centre at least a pixel and a half inside the drawn quadrilateral, so the
// rounding of the corners' sums cannot matter.
struct Cover {
    bool whole = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
};
Cover world_cover(const rt::Renderer& r, int surface, double x, double y, double xscale, double yscale,
                  double angle) {
    Cover c;
    if (!r.surface_exists(surface)) return c;
    const double w = r.surface_width(surface), h = r.surface_height(surface);
    const rt::GuiLayer& gui = r.gui_layer();
    const rt::Transform m = rt::Transform::translation(-w / 2, -h / 2)
                                .then(rt::Transform::scaling(xscale, yscale, 0))
                                .then(rt::Transform::rotation_z(angle))
                                .then(rt::Transform::translation(x, y))
                                .then(rt::Transform::scaling(gui.scale_x, gui.scale_y))
                                .then(rt::Transform::translation(gui.offset_x, gui.offset_y));
    double px[4], py[4];
    const double u[4] = {0, w, w, 0}, v[4] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) {
        const rt::Point p = m.apply(u[i], v[i]);
        px[i] = p.x;
        py[i] = p.y;
    }
    const double sw = r.screen().width, sh = r.screen().height;
    if (quad_holds_rect(px, py, 0, 0, sw, sh, 1)) {
        c.whole = true;
        return c;
    }
    // Otherwise the part of its box within the screen, drawn in until the quadrilateral holds it
    // (at once where it is not turned).
    const double left = std::max(0.0, *std::min_element(px, px + 4)), right = std::min(sw, *std::max_element(px, px + 4));
    const double top = std::max(0.0, *std::min_element(py, py + 4)), bottom = std::min(sh, *std::max_element(py, py + 4));
    if (!(right - left > 8 && bottom - top > 8)) return c;
    for (const double in : {1.0, 4.0, 16.0, 64.0}) {
        const int x0 = static_cast<int>(std::ceil(left + in)), x1 = static_cast<int>(std::floor(right - in));
        const int y0 = static_cast<int>(std::ceil(top + in)), y1 = static_cast<int>(std::floor(bottom - in));
        if (x0 >= x1 || y0 >= y1) return c;
        if (quad_holds_rect(px, py, x0, y0, x1, y1, 1)) {
            c.x0 = x0;
            c.y0 = y0;
            c.x1 = x1;
            c.y1 = y1;
            return c;
        }
    }
    return c;
}

// The screen black outside the rectangle, as a clear leaves it.
void blacken_outside(rt::Image& screen, const Cover& c) {
    const rt::Pixel black = rt::premultiply(rt::kBlack, 255);
    for (int y = 0; y < screen.height; ++y) {
        rt::Pixel* row = screen.row(y);
        if (y < c.y0 || y >= c.y1) {
            std::fill(row, row + screen.width, black);
        } else {
            std::fill(row, row + c.x0, black);
            std::fill(row + c.x1, row + screen.width, black);
        }
    }
}

// Lays what was held back, in the drawing state it was held in, and leaves the state as it finds it.
void lay_ground(rt::Renderer& r, const ScreenGround& g, int surface, double acmode, const Cover& cover) {
    const rt::GuiLayer at = r.gui_layer();
    switch_gui_layer(r, g.gui);
    // What the world picture will cover needs no black; the layer is laid whole.
    if (cover.x0 < cover.x1) blacken_outside(r.screen(), cover);
    else r.clear(rt::kBlack);
    if (g.layer) {
        DrawStateKeeper keep(r);
        const bool flash = r.flashing();
        const rt::Colour flash_colour = r.flash_colour();
        r.set_alpha(g.alpha);
        r.set_blend(g.blend);
        r.transform_set(g.transform);
        if (g.flash) r.set_flash(g.flash_colour);
        else r.clear_flash();
        lay_layer(r, surface, acmode);
        if (flash) r.set_flash(flash_colour);
        else r.clear_flash();
    }
    switch_gui_layer(r, at);
}

}  // namespace

// ---------------------------------------------------------------- the GUI draw

void guicontrol::on_draw_gui() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    rt::Instance* gc = first_for<gamecontrol>(e);
    const bool live = gc && real_field(*gc, "finished2").value_or(0) == 1;
    const rt::GuiLayer caller = r ? r->gui_layer() : rt::GuiLayer{};
    const int display_w = r ? r->screen().width : 0, display_h = r ? r->screen().height : 0;
    const rt::GuiLayer layout = calibrated_layout(display_w, display_h, kLayerW, kLayerH, glob());
    std::optional<DrawStateKeeper> keep;
    if (r) {
        keep.emplace(*r);
        r->transform_identity();
        r->set_blend(rt::BlendMode::normal);
        r->set_colour(rt::kWhite);
        r->set_alpha(1);
    }

    if (live) {
        // 2. The doubled layout, the background layer's surface, the black ground.
        ScreenGround ground;
        if (r) {
            switch_gui_layer(*r, layout);
            if (!r->surface_exists(bsurf)) bsurf = make_cleared(*r, kLayerW, kLayerH);
            ground.held = g_hidden_ground_skip && r->paint() == rt::Renderer::Paint::all && r->screen_exact();
            ground.gui = layout;
            if (!ground.held) r->clear(rt::kBlack);
        }
        rt::Instance* vp = cat_body(e, 0);
        rt::Instance* rk = cat_body(e, 1);
        const bool pain = (vp && real_field(*vp, "hp").value_or(2) < 1) || (rk && real_field(*rk, "hp").value_or(2) < 1);
        compose_background(r, pain, ground);
        // 4 to 9. The world picture on the 360 x 176 layout.
        if (r) switch_gui_layer(*r, calibrated_layout(display_w, display_h, 360, 176, glob()));
        compose_world_picture(r, ground);
        // 10, 11.
        if (r) switch_gui_layer(*r, layout);
        streak_circles(r);
    } else if (r) {
        // Before the go-live nothing is cleared: the get-ready card covers the layout.
        switch_gui_layer(*r, layout);
    }

    screen_overlays(r, live);

    if (r) {
        r->shader_reset();
        r->set_gui_layer(caller);
        r->end_gui();
        r->begin_gui();
    }
}

// Step 3: the shop's scrolling backdrop, the pain flashes or the streak's colours, behind the world.
void guicontrol::compose_background(rt::Renderer* r, bool pain, ScreenGround& ground) {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    const GameGlobals& g = glob();
    const double ms = g.murderstreak;
    const bool shop = traits_.world == "shop";
    if (!(shop || pain || ms > 1)) return;
    // The pain's and the streak's colours are drawn with or without a screen, so that a run without
    // one keeps step with one.
    const bool layered = e.fps_real > 10;
    LayerPaint p;
    p.shop = shop;
    p.pain = pain;
    p.murderstreak = ms;
    if (layered && pain) {
        p.pain_alpha = static_cast<double>(rnd.irandom(1));
    } else if (layered && ms > 1) {
        p.c1 = random_colour(rnd);
        p.c2 = random_colour(rnd);
        p.c3 = random_colour(rnd);
        p.c4 = random_colour(rnd);
        p.flat = random_colour(rnd);
    }
    if (layered && r && r->surface_exists(bsurf)) {
        rt::Instance* gc = shop ? first_for<gamecontrol>(e) : nullptr;
        p.shop_frame = gc ? gc->image_index : 0;
        p.own = image_index;
        p.renderer = r;
        p.surface = bsurf;
        p.colour = r->colour();
        p.alpha = r->alpha();
        p.blend = static_cast<int>(r->blend());
        p.flash = r->flashing();
        p.flash_colour = r->flash_colour();
        p.transform = r->transform();
        // Whatever it is painted with, the layer is painted afresh: a painting that waited is void.
        layer_owed_ = false;
        // Where the screen's ground is held back the painting waits for the world picture's
        // placement too: laid over the whole screen that hides the layer. (Under a shader, whose
        // settings may change meanwhile, it is painted at once.)
        const bool wait = ground.held && r->shader_current() < 0;
        paint_layer(*r, p, !wait);
        if (wait) {
            layer_owed_ = true;
            owed_layer_ = p;
        }
    }
    if (!r) return;
    if (!ground.held) {
        pay_owed_layer(*r);
        lay_layer(*r, bsurf, g.acmode);
        return;
    }
    ground.layer = true;
    ground.alpha = r->alpha();
    ground.blend = r->blend();
    ground.flash = r->flashing();
    ground.flash_colour = r->flash_colour();
    ground.transform = r->transform();
    r->shader_reset();
}

void guicontrol::paint_layer(rt::Renderer& r, const LayerPaint& p, bool draw) {
    rt::Engine& e = eng();
    if (draw && !r.surface_set_target(p.surface)) return;
    const double ms = p.murderstreak;
    const double streak_alpha = 0.02222222 * ms;  // of the streak's rectangle over the layer
    if (draw) {
        // From 45 kills the streak's rectangle is opaque and covers the layer: no black shows.
        const bool covered = g_hidden_ground_skip && !p.shop && !p.pain && ms > 1 && streak_alpha >= 1 &&
                             r.surface_width(p.surface) <= kLayerW && r.surface_height(p.surface) <= kLayerH;
        if (!covered) r.clear(rt::kBlack);
        if (p.shop) scrolling_rows(r, sprite_id(e, kShopPattern), p.shop_frame, p.shop_frame + 12, p.shop_frame, 4,
                                   rt::kWhite, 1);
    }
    if (p.pain) {
        if (draw) {
            full_rectangle(r, kRed, p.pain_alpha);
            scrolling_rows(r, sprite_id(e, kPainPattern), 0, 0, p.own, 4, rt::kWhite, 1);
        } else {
            r.set_alpha(1);
            r.set_colour(rt::kWhite);
        }
    } else if (ms > 1) {
        if (draw) {
            r.set_alpha(streak_alpha);
            r.draw_rectangle_colour(0, 0, kLayerW, kLayerH, p.c1, p.c2, p.c3, p.c4, false);
        }
        r.set_alpha(1);
        // One flat colour over every tiling.
        r.set_flash(p.flat);
        if (draw) scrolling_rows(r, sprite_id(e, kStreakPattern), p.own, p.own, p.own, 7, rt::kWhite, 0.06666667 * ms);
        r.clear_flash();
    }
    if (draw) r.surface_reset_target();
}

void guicontrol::pay_owed_layer(rt::Renderer& r) {
    if (!layer_owed_) return;
    layer_owed_ = false;
    const LayerPaint& p = owed_layer_;
    if (p.renderer != &r || p.surface != bsurf || !r.surface_exists(bsurf)) return;
    // Painted in the drawing state of its own frame, leaving the present one as it stands.
    DrawStateKeeper keep(r);
    const bool flash = r.flashing();
    const rt::Colour flash_colour = r.flash_colour();
    const int shader = r.shader_current();
    r.shader_reset();
    r.set_colour(p.colour);
    r.set_alpha(p.alpha);
    r.set_blend(static_cast<rt::BlendMode>(p.blend));
    r.transform_set(p.transform);
    r.set_flash(p.flash_colour);
    if (!p.flash) r.clear_flash();
    paint_layer(r, p, true);
    r.set_flash(flash_colour);
    if (!flash) r.clear_flash();
    r.shader_set(shader);
}

// Steps 4 to 9: the world picture, laid opaque into its band.
void guicontrol::compose_world_picture(rt::Renderer* r, ScreenGround& ground) {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    const GameGlobals& g = glob();
    const double ms = g.murderstreak;
    rt::View& v = e.view;
    const double rott = -(ms * 0.05) + rnd.random(ms * 0.1);
    const double sca = std::min(rnd.random(ms * 0.01), 2.0);

    if (r && !r->surface_exists(vsurf)) make_view_surface();
    attach_view_surface();
    ground_cache_pass();

    // The shader of the world picture. The port set here shapes the next frame's world.
    const char* shader = colour_filter(g.acmode);
    bool haze = false;
    double phase_z = 0, phase_w = 0;
    if (finalboss()) {
        v.port_w = 360;
        v.port_h = 176;
        shader = nullptr;
        rt::Instance* gc = first_for<gamecontrol>(e);
        auto* control = dynamic_cast<gamecontrol*>(gc);
        if (control && e.audio && sound_playing(e, "guybossvulnerable") &&
            in_glitch_window(e.audio->track_position(control->vulnerable))) {
            v.port_w = rnd.choose({45, 90});
            v.port_h = rnd.choose({22, 44});
            shader = haze_variant(g.acmode);
            haze = true;
            phase_z = millis(e) * rnd.random(100) * 0.05;
            phase_w = rnd.random(100) * 6;
        }
    } else if (streak_haze(ms, e.fps_real, v)) {
        shader = haze_variant(g.acmode);
        haze = true;
        phase_z = millis(e) * ms * 0.1;
        phase_w = ms * 4;
    }

    rt::Colour tint = rt::kWhite;
    if (traits_.box && timelimit <= 1350 && sound_playing(e, "notenoughcash")) tint = kRed;

    if (!r) return;
    const double xs = sca + 1.0000008, ys = sca + 0.63636384;
    if (ground.held) {
        const Cover cover = world_cover(*r, vsurf, 180, 88, xs, ys, rott);
        if (!cover.whole) {
            if (ground.layer) pay_owed_layer(*r);
            lay_ground(*r, ground, bsurf, g.acmode, cover);
        }
    }
    select_shader(*r, shader);
    if (haze && shader)
        set_phase(*r, static_cast<float>(1.5 / v.port_w), static_cast<float>(0.5 / v.port_h),
                  static_cast<float>(phase_z), static_cast<float>(phase_w));
    r->set_blend(rt::BlendMode::opaque);
    draw_surface_center_ext(*r, vsurf, 180, 88, xs, ys, rott, tint, 1);
    r->set_blend(rt::BlendMode::normal);
    r->shader_reset();
}

// Step 11: bright rings of a streak, fewer when the game lacks headroom.
void guicontrol::streak_circles(rt::Renderer* r) {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    const double ms = glob().murderstreak;
    if (!(ms > 4 && e.view.w == 360 && e.view.h == 176)) return;
    double radius = 60 + rnd.random(120);
    const int times = static_cast<int>(std::min(7.0, std::ceil(1 + rnd.random(ms * 0.2))));
    for (int i = 0; i < times; ++i) {
        radius -= 15 + rnd.random(20);
        if (radius <= 0) break;
        const double cx = rnd.random(360), cy = rnd.random(176);
        const rt::Colour centre = random_colour(rnd), edge = random_colour(rnd);
        if (r) {
            r->set_alpha(rt::clamp(0.008 * ms, 0, 0.4));
            r->draw_circle_colour(cx, cy, radius, centre, edge, false);
            r->set_alpha(1);
        }
        if (e.fps_real < 40) break;
    }
}

// Steps 12 to 14: what lies over the world, live or not.
void guicontrol::screen_overlays(rt::Renderer* r, bool live) {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    const GameGlobals& g = glob();
    const double ms = g.murderstreak;
    rt::Instance* gc = first_for<gamecontrol>(e);

    if (r) select_shader(*r, colour_filter(g.acmode));
    if (gc) {
        if (ms > 1) hud_streak_display(r);
        for (int player = 0; player < 2; ++player) {
            rt::Instance* cat = cat_body(e, player);
            if (!cat || real_field(*cat, "hp").value_or(2) >= 1) continue;
            if (e.audio) {
                const int s = e.audio->bank().find("notenoughcash");
                if (s >= 0 && !e.audio->is_sound_playing(s)) e.audio->play(s, 33, false);
            }
            const double alpha = 0.05 + rnd.random(0.2);
            if (r) full_rectangle(*r, kRed, alpha);
        }
        if (ms > 2) {
            const rt::Colour c1 = random_colour(rnd), c2 = random_colour(rnd), c3 = random_colour(rnd),
                             c4 = random_colour(rnd);
            if (r) {
                r->set_alpha(rt::clamp(0.006153848 * ms, 0, 0.4));
                r->draw_rectangle_colour(0, 0, kLayerW, kLayerH, c1, c2, c3, c4, false);
                r->set_alpha(1);
            }
            if (ms >= 15) hud_extra_lives(r);
        }
        if (!live) get_ready_card(r);
    }
    if (r) r->shader_reset();

    // 13. The HUD layer and its panels.
    if (r && !r->surface_exists(gsurf)) gsurf = make_cleared(*r, e.view.w / 1.75, e.view.port_h * 2.0);
    build_upgrade_picture(1);
    if (g.players == 2) build_upgrade_picture(2);
    hud_panels(r);

    // 14. With the filter, except that the plain mode draws these unfiltered.
    if (r) {
        select_shader(*r, g.acmode == 1 ? nullptr : colour_filter(g.acmode));
        hud_boss_bar(*r);
        if (traits_.box && live) box_map_panel(*r);
    }
    if (live) coin_notice(r);
    lock_texts(r);
    paper_and_final_overlays(r);
    fade_step(r);
    if (r) r->shader_reset();
}

void guicontrol::get_ready_card(rt::Renderer* screen) {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    // The title's shake is drawn even where the title is not (no screen, no font), so that every
    // run keeps step.
    if ((!screen || !font(g.font1)) && room_ != "city1") glow_shake_draws(e.random, 4, 4);
    if (!screen) return;
    rt::Renderer& r = *screen;
    full_rectangle(r, rt::kBlack, 1);
    draw_named(r, e, "getready", 0, 0, 0, 2, 1);
    const rt::Font* before = r.font();
    const rt::HAlign halign = r.halign();
    const rt::VAlign valign = r.valign();
    if (const rt::Font* f1 = font(g.font1)) {
        std::string box_title;
        const char* title = zone_title(room_, g.levelsurvd, box_title);
        r.set_font(f1);
        r.set_halign(rt::HAlign::center);
        r.set_valign(rt::VAlign::middle);
        if (room_ != "city1") draw_string_glow_transformed_shake(r, e.random, 360, 74, title, rt::kWhite, 4, 4, 0);
        r.set_colour(kCardInk);
        r.draw_text_transformed(360, 74, title, 4, 4, 0);
    }
    if (room_ != "howtozwomp") {
        const rt::Font* sf = font(g.shopfont);
        r.set_halign(rt::HAlign::left);
        r.set_valign(rt::VAlign::middle);
        const auto lives = [&](int frame, double y, double count) {
            draw_named(r, e, "biglives", frame, 296, y, 2, 1);
            if (!sf) return;
            r.set_font(sf);
            r.set_colour(kCardInk);
            r.draw_text_transformed(360, y + 16, rt::number_text(count), 3, 3, 0);
        };
        lives(0, 160, g.p[0].live);
        if (g.players == 2) lives(1, 224, g.p[1].live);
    }
    r.set_colour(rt::kWhite);
    r.set_font(before);
    r.set_halign(halign);
    r.set_valign(valign);
}

// Coins are halved while one of two players is out; the notice stands in the lost player's corner.
// The random looks of the texts below are drawn with or without a screen (or their font), so that
// a run without one keeps step with one: `r` is null where nothing is drawn.
void guicontrol::coin_notice(rt::Renderer* r) {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    const GameGlobals& g = glob();
    if (g.players != 2 || any_for<shopcontrol>(e)) return;
    const bool only_p1 = g.p[1].live == 0 && g.p[0].live != 0;
    const bool only_p2 = g.p[0].live == 0 && g.p[1].live != 0;
    if (!only_p1 && !only_p2) return;
    const rt::Font* sf = font(g.shopfont);
    if (!sf) r = nullptr;
    const double y = only_p1 ? 335 : 17;
    const double sign = only_p1 ? 1 : -1;  // turned down at the bottom, up at the top
    std::optional<TextStateKeeper> keep;
    if (r) {
        keep.emplace(*r);
        r->set_font(sf);
        r->set_halign(rt::HAlign::left);
        r->set_valign(rt::VAlign::middle);
    }
    const auto dark_red = [&] { return rt::rgb(static_cast<int>(rnd.random(100)), 0, 0); };
    // The ghost count is cut to a whole number.
    const int ghosts = static_cast<int>(rnd.random(7));
    for (int i = 0; i < ghosts; ++i) {
        const double sx = 1 + rnd.random(2), sy = 1 + rnd.random(2), angle = sign * rnd.random(30);
        const double alpha = 0.4 + rnd.random(0.5);
        const rt::Colour c1 = dark_red(), c2 = dark_red(), c3 = dark_red(), c4 = dark_red();
        if (r) r->draw_text_general(16, y, "-50% COINS", -1, -1, sx, sy, angle, c1, c2, c3, c4, alpha);
    }
    const double sx = 3 + rnd.random(2), sy = 3 + rnd.random(2), angle = sign * rnd.random(10);
    const rt::Colour c1 = dark_red(), c2 = dark_red(), c3 = dark_red(), c4 = dark_red();
    if (r) r->draw_text_general(16, y, "-50% COINS", -1, -1, sx, sy, angle, c1, c2, c3, c4, 1);
}

void guicontrol::lock_texts(rt::Renderer* r) {
    rt::Random& rnd = eng().random;
    const rt::Font* f1 = font(glob().font1);
    if (!f1) r = nullptr;
    std::optional<TextStateKeeper> keep;
    if (r) {
        keep.emplace(*r);
        r->set_font(f1);
        r->set_halign(rt::HAlign::center);
        r->set_valign(rt::VAlign::middle);
    }
    const auto say = [&](double y, const char* text) {
        const double angle = -2 + rnd.random(4);
        const rt::Colour red = rt::rgb(static_cast<int>(rnd.random(255)), 0, 0);
        if (!r) return;
        r->set_colour(red);
        r->draw_text_ext_transformed(360, y, text, 10, 999, 2, 2, angle);
    };
    if (width_locked()) say(32, "WIDTH LOCKED");
    if (height_locked()) say(328, "HEIGHT LOCKED");
    if (r) r->set_colour(rt::kWhite);
}

void guicontrol::paper_and_final_overlays(rt::Renderer* r) {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    const GameGlobals& g = glob();
    const rt::SpriteBank* bank = sprite_bank(e);
    if (r && paper_frame(g) == 1) draw_paper(*r, bank, 1, 2, 0.25);
    else if (r && !finalboss()) draw_paper(*r, bank, 0, 2, 0.25);
    if (!finalboss()) return;
    rt::Instance* mind = first_named(e, pending::guymind);
    if (!mind) return;
    const double start = real_field(*mind, "hpstart").value_or(0);
    // A mind without a starting health counts as unhurt rather than dividing by zero.
    const double f = start != 0 ? real_field(*mind, "hp").value_or(start) / start : 1;
    if (r) {
        draw_paper(*r, bank, 0, 2, 0.125 * f);
        draw_paper(*r, bank, 1, 2, 0.125 * (1 - f));
    }
    if (mind->visible) {
        const int s = sprite_id(e, kFinalPattern);
        const double ox = rnd.random(360), oy = rnd.random(176);
        if (r && s >= 0) r->draw_sprite_tiled_ext(s, game_clock(e), ox, oy, 2, 2, rt::kWhite, 0.1);
    } else {
        const double alpha = 0.6 - rnd.random(0.15);
        if (r) draw_named(*r, e, "fbvignette", 0, 0, 0, 8, alpha);
    }
}

// The city boss's death fades to white and ends the room; the final boss's room fades in from it.
void guicontrol::fade_step(rt::Renderer* r) {
    if (fadetowhite == 1) {
        tran += 0.0035;
        if (r) full_rectangle(*r, rt::kWhite, std::min(tran, 1.0));
        if (tran >= 1) eng().next_room();
    } else if (fadetowhite == -1) {
        tran -= 0.005;
        if (r && tran > 0) full_rectangle(*r, rt::kWhite, tran);
    }
}

}  // namespace zw
