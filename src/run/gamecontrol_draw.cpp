/*
 * Paints the live level for one frame, back to front. draw_pass gathers the frame's values into
 * one Ctx, lets backdrop paint the room's scenery into the bgsurf surface and lay that over the
 * view, then calls the other kinds' drawing in a fixed order, first in normal blend and then
 * additive. The painters take their random values whether or not there is a renderer, so moving a
 * random call behind a renderer check, or reordering two of them, changes the random stream for
 * the rest of the run. make_surfaces has to run before the first pass and free_surfaces gives the
 * surfaces back.
 */
#include "run/gamecontrol_draw.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/bloodpart.hpp"
#include "enemies/forest/bosscannon1.hpp"
#include "enemies/forest/bosstank1.hpp"
#include "enemies/forest/enemymolotov.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "game/pass_draw.hpp"
#include "game/pending_kinds.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/hazards/lava.hpp"
#include "levels/pickups/coin.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/molotovfire.hpp"
#include "players/catarm.hpp"
#include "players/cats.hpp"
#include "players/fireshield.hpp"
#include "run/cosmetic.hpp"
#include "run/fadeout.hpp"
#include "run/gamecontrol.hpp"
#include "run/particles.hpp"
#include "runtime/core/mathx.hpp"
#include "startup/savecontroller.hpp"
#include "view/guicontrol.hpp"
#include "levels/hazards/plava.hpp"

namespace zw {

namespace {

constexpr double kSurfaceW = 360, kSurfaceH = 176;



// A row of copies of a frame from x (where the tiling starts) across the surface's width.
void tile_row(rt::Renderer& r, int sprite, double frame, double x, double y, double scale, rt::Colour c,
              double alpha, const rt::SpriteCatalog* cat, double width = kSurfaceW) {
    const rt::SpriteInfo* info = cat ? cat->info(sprite) : nullptr;
    // Nothing is drawn for a sprite the catalogue does not know. A zero or negative scale must
    // stop here too, since the loop below would get a step that never reaches its end.
    if (!info || info->width <= 0 || scale <= 0) return;
    const double step = info->width * scale;
    // fmod keeps the sign of x, so a positive rest is moved one step left and the first copy
    // starts at or before 0. With a 100 pixel frame, x = 30 gives -70 and x = -250 gives -50;
    // either way the left edge is covered.
    double start = std::fmod(x, step);
    if (start > 0) start -= step;
    for (double px = start; px < width + step; px += step)
        r.draw_sprite_ext(sprite, frame, px + info->xorig * scale, y, scale, scale, 0, c, alpha);
}

// The haze shader stays set after this returns; the caller draws with it and then resets it. The
// values go to uPhase in the order given.
void select_haze(rt::Renderer& r, float a, float b, float t, float d) {
    const int shader = r.shader_find("heathaze");
    r.shader_set(shader);
    r.shader_set_uniform(r.shader_uniform(shader, "uPhase"), a, b, t, d);
}

// Makes the surface again, cleared to transparent, when it is missing.
int ensure(rt::Renderer& r, int surface, int w, int h) {
    if (r.surface_exists(surface)) return surface;
    return r.surface_create(w, h);
}

// What the pass is handed. `r` is null where nothing is drawn: the random draws and the changes to
// the world happen all the same, so that a run without a screen keeps step with one.
struct Ctx {
    rt::Engine& e;
    rt::Renderer* r;
    gamecontrol& gc;
    const std::string& room;
    // gx and gy are the guicontrol's position, or the view's corner when there is none; vx, vy, vw
    // and vh are the view, c the controller's clock and H the room's height. draw_pass fills these
    // by position, so their order here must match the initialiser there.
    double gx, gy, vx, vy, vw, vh, c, H;
    // The measured frame rate, which the kXxxFps gates are compared with.
    double F;
    int spr(const char* name) const { return sprite_id(e, name); }
    // What the kinds this pass paints on others' behalf are handed.
    PassDraw pass() const { return {e, r, F, c, game_clock(e), vx, vy, vw, vh}; }
};

// ---------------------------------------------------------------- backdrops

void paint_jungle(Ctx& k) {
    // Draws four rows of trees, with light shafts between them. The first row drawn follows gx one
    // to one and the last at a quarter of that. At kHeatHazeFps or more, three of the rows get a
    // second, hazed copy, and the shafts are larger.
    rt::Renderer* r = k.r;
    rt::Random& rnd = k.e.random;
    const bool hot = k.F >= kHeatHazeFps;
    const double t = game_millis(k.e) * 0.01;
    if (r) {
        r->draw_sprite_tiled(k.spr("bgsky"), 0, 0, 0);
        r->draw_sprite_tiled(k.spr("bgclouds"), 0, -k.gx / 2 - k.c, k.vy);
    }
    struct Layer {
        double frame, x, y, scale, haze_div;
        double sx, sy, jitter, shaft_scale, shaft_alpha;
    };
    const Layer layers[] = {
        {3, -k.gx, k.vy + 57, 0.6, 1, -k.gx / 2 + 296, k.vy + 136, 8, 1.2, 0.3},
        {2, -k.gx / 2, k.vy + 25, 0.8, 2, -k.gx / 3 + 144, k.vy + 138, 12, 2, 0.4},
        {1, -k.gx / 3, k.vy - 4, 1, 3, -k.gx / 4 - 8, k.vy - 72, 16, 3, 0.5},
        {0, -k.gx / 4, k.vy - 30, 1.2, 0, 0, 0, 0, 0, 0},
    };
    const int trees = k.spr("bgtrees"), shaft = k.spr("forestlight");
    for (const Layer& L : layers) {
        if (r) tile_row(*r, trees, L.frame, L.x, L.y, L.scale, rt::kWhite, 1, k.e.sprites);
        // The last row stops here: its haze_div of 0 marks it as having neither haze nor shafts,
        // and would otherwise be a divisor just below.
        if (L.haze_div == 0) continue;
        if (r && hot) {
            select_haze(*r, static_cast<float>(1 / (L.haze_div * 480)), static_cast<float>(1 / (L.haze_div * 704)),
                        static_cast<float>(t), 20);
            tile_row(*r, trees, L.frame, L.x, L.y, L.scale, rt::kWhite, 1, k.e.sprites);
            r->shader_reset();
        } else if (r) {
            tile_row(*r, trees, L.frame, L.x, L.y, L.scale, rt::kWhite, 1, k.e.sprites);
        }
        // The blend mode is saved so that the next row of trees is not painted additively like the
        // shafts.
        const rt::BlendMode before = r ? r->blend() : rt::BlendMode::normal;
        if (r) r->set_blend(rt::BlendMode::add);
        // The frame rate picks the bound for the number of copies, and each copy then takes three
        // random values: x, y and alpha. The stream therefore depends on `hot` as well, but not on
        // the renderer.
        const int copies = one_to(rnd, hot ? 3 : 2);
        const double sc = hot ? L.shaft_scale : L.shaft_scale / 2;
        for (int i = 0; i < copies; ++i) {
            const double px = L.sx + rnd.random(L.jitter), py = L.sy + rnd.random(L.jitter);
            const double alpha = L.shaft_alpha + rnd.random(0.15);
            if (r) r->draw_sprite_ext(shaft, 0, px, py, sc, sc, 0, rt::kWhite, alpha);
        }
        if (r) r->set_blend(before);
    }
}

void paint_sewers(Ctx& k) {
    if (!k.r) return;
    k.r->shader_set("passthrough");
    const bool first = k.room == "sewers1";
    // In sewers1 the offset is the view's own, which pins the tiles to the world; in other rooms
    // of this world they drift at half the guicontrol's movement.
    k.r->draw_sprite_tiled(k.spr("bgsewers"), 0, first ? -k.vx : -k.gx / 2, first ? -k.vy : -k.gy / 2);
    k.r->shader_reset();
}

void paint_hell(Ctx& k) {
    if (!k.r) return;
    rt::Renderer& r = *k.r;
    fill_rect(r, 0, 0, 720, 352, rt::kBlack, 1);
    r.shader_set("passthrough");
    // R is the distance from the view's top to the room's bottom; the divisors 11, 33 and 40 make
    // the later bands move less. With R = 330, frame 4 lies at y 30, and in hell2, where the shift
    // counts twice for it, at -146.
    const double R = k.H - k.vy, kk = k.room == "hell2" ? -88 : 0;
    const int bg = k.spr("hellbg");
    const double ani = k.gc.hellani;
    auto at = [&](double frame, double y) { r.draw_sprite_ext(bg, frame, 0, y, 1, 1, 0, rt::kWhite, 1); };
    at(5, R / 11 - 176 + 2 * kk);
    at(4, R / 11 + 2 * kk);
    at(2, R / 33 + 132 + kk);
    at(3, R / 33 - 44 + kk);
    // draw_pass counts hellani from 0 to a little past 3, so this row alternates between frames 10
    // and 11 while the next line steps through frames 6 to 9.
    tile_row(r, bg, 10 + std::floor(ani / 2), 0, R / 33 - 8 + kk, 1, rt::kWhite, 1, k.e.sprites);
    at(6 + std::floor(ani), R / 33 - 8 + kk);
    at(12, R / 33 + 168 + kk);
    at(1, R / 40 + kk);
    at(0, R / 40 + 176 + kk);
    at(0, R / 40 + 352 + kk);
    r.shader_reset();
}

void paint_tutorial(Ctx& k) {
    if (!k.r) return;
    fill_rect(*k.r, 0, 0, 720, 352, rt::rgb(10, 10, 10), 1);
    const int stars = k.spr("bgstars");
    struct L {
        double x, y, scale;
    };
    // The smallest stars shift a full pixel for each pixel of gx and the full-sized ones a
    // quarter. The x offset runs against gx, the y offset with gy.
    const L layers[] = {{-k.gx, k.gy + 96, 0.25}, {-k.gx / 2, k.gy / 2 + 48, 0.5}, {-k.gx / 3, k.gy / 3 + 16, 0.75},
                        {-k.gx / 4, k.gy / 4, 1}};
    for (const L& l : layers) k.r->draw_sprite_tiled_ext(stars, 0, l.x, l.y, l.scale, l.scale, rt::kWhite, 1);
}

void box_debris(Ctx& k) {
    rt::Engine& e = k.e;
    // Makes, moves and removes the falling debris as well as drawing it, so this part has to run
    // without a renderer too.
    rt::Kind* kind = kind_for<boxbg>(e);
    if (!kind) return;
    // A new piece starts 176 pixels above the view, somewhere across twice its width. Below the
    // frame-rate gate or at the cap none is made, and no random value is taken.
    if (k.F > kBoxDebrisMakeFps && e.count(kind) < kBoxDebrisCap)
        e.create(kind, k.vx + e.random.random(2 * k.vw), k.vy - 176);
    const double grav = glob().grav;
    for (rt::Instance* i : e.instances_of(kind)) {
        if (!i->alive()) continue;
        auto& b = static_cast<boxbg&>(*i);
        // Each piece is carried along by the view's movement since its last pass, so it keeps its
        // place on the backdrop when the camera moves. viewx and viewy must be updated right
        // after, or the same movement would be added again.
        b.x += k.vx - b.viewx;
        b.y += k.vy - b.viewy;
        b.viewx = k.vx;
        b.viewy = k.vy;
        // Larger pieces fall faster: the step grows in proportion to image_xscale.
        b.y += grav * b.image_xscale * 15;
        if (b.y > k.vy + 352) {
            e.destroy(b);
            continue;
        }
        b.image_angle += b.rot;
        if (!k.r) continue;
        // Turns world positions into surface positions, moved by half a view. In a 360 wide view
        // the starting range of 0 to 720 becomes -180 to 540, so pieces can appear past both
        // edges.
        const double dx = b.x - (k.vx + 180), dy = b.y - (k.vy + 88);
        k.r->draw_sprite_ext(b.sprite_index, 0, dx, dy, b.image_xscale, b.image_yscale, b.image_angle, rt::kWhite, 1);
        k.r->set_flash(rt::kBlack);
        // A black copy over the piece darkens the small ones more: a scale of 0.5 gives alpha
        // 0.75, and from 1.5 upward it stays at 0.25.
        k.r->draw_sprite_ext(b.sprite_index, 0, dx, dy, b.image_xscale, b.image_yscale, b.image_angle, rt::kBlack,
                             0.25 + std::max(0.75 - b.image_xscale / 2, 0.0));
        k.r->clear_flash();
    }
}

void paint_box(Ctx& k) {
    rt::Renderer* r = k.r;
    rt::Random& rnd = k.e.random;
    const int bg = k.spr("bgbox");
    const double x = -k.gx / 2, y = -k.gy / 2 - k.c;
    // Tiles two frames at scale 1 and at -1. The plain round takes no random values; the tinted
    // round takes a colour and then an alpha for each copy, the alpha reaching up to 0.2 when
    // levelsurvd is 4.
    auto four = [&](bool tinted) {
        for (double s : {1.0, -1.0})
            for (double f : {0.0, 1.0}) {
                const rt::Colour c = tinted ? random_colour(rnd) : rt::kWhite;
                const double a = tinted ? rnd.random(0.05 * glob().levelsurvd) : 1;
                if (r) r->draw_sprite_tiled_ext(bg, f, x, y, s, s, c, a);
            }
    };
    four(false);
    four(true);
    box_debris(k);
    // Comes after the debris, so the vignette covers it as well as the tiles.
    const rt::Colour tint = random_colour(rnd);
    const double alpha = 0.8 + rnd.random(0.1);
    if (r) r->draw_sprite_ext(k.spr("vignette"), 0, 0, 0, 1, 1, 0, tint, alpha);
}

void paint_city1(Ctx& k) {
    if (!k.r) return;
    rt::Renderer& r = *k.r;
    gamecontrol& gc = k.gc;
    const double x = gc.x, y = gc.y, H = k.H, vy = k.vy;
    // Base height of the strips. With H = 1800 and both y and vy at 110, y0 is 136 and the first
    // strip's top is 136 - 110 + 100 = 126, so it shows; the second one's is about 302 and it is
    // skipped.
    const double y0 = H / 9 - 64;
    const bool repaint = k.F > kCityLayersFps;
    r.draw_sprite(k.spr("titlebgs"), 0, 0, 0);
    const int strips = k.spr("citystrips");
    struct Strip {
        int* surface;
        double frame, from, top;
    };
    const Strip list[] = {{&gc.bg1, 0, -x / 1.35, y0 - vy + y / 1.1},
                          {&gc.bg2, 1, -x / 2, y0 + 184 - vy + y / 1.2},
                          {&gc.bg3, 2, -x / 3, y0 + 360 - vy + y / 1.3}};
    for (const Strip& s : list) {
        // A strip is 176 high, so outside these bounds no part of it would land on the surface.
        if (!(s.top > -176 && s.top < 176)) continue;
        *s.surface = ensure(r, *s.surface, 360, 176);
        // Runs while backdrop has bgsurf as its target, so the drawing below relies on the reset
        // going back to bgsurf. At kCityLayersFps or less the strip's last painting is reused.
        if (repaint && r.surface_set_target(*s.surface)) {
            r.clear(rt::kBlack, 0);
            tile_row(r, strips, s.frame, s.from, 0, 1, rt::kWhite, 1, k.e.sprites);
            r.surface_reset_target();
        }
        r.draw_surface(*s.surface, 0, s.top);
        // Continues the lowest strip downward in flat grey, so that no gap opens under it.
        if (s.frame == 2) fill_rect(r, 0, s.top + 176, kSurfaceW, s.top + 640, rt::rgb(80, 80, 80), 1);
    }
    gc.bg4 = ensure(r, gc.bg4, 360, 176);
    if (repaint && r.surface_set_target(gc.bg4)) {
        r.clear(rt::kBlack, 0);
        const int sky = k.spr("skyline");
        tile_row(r, sky, 0, k.c, 0, 1, rt::kWhite, 1, k.e.sprites);
        tile_row(r, sky, 1, k.c, 0, 1, rt::kWhite, 1, k.e.sprites);
        r.surface_reset_target();
    }
    const int sil = k.spr("silhouette");
    auto quad = [&](double top, double bottom, rt::Colour c, double a) {
        // The sprite call takes no colour of its own, so the current one is swapped for the quad
        // and put back afterwards.
        const rt::Colour oc = r.colour();
        r.set_colour(c);
        r.draw_sprite_pos(sil, 0, 0, top, kSurfaceW, top, kSurfaceW, bottom, 0, bottom, a);
        r.set_colour(oc);
    };
    // Silhouettes: the quad in the flat colour, and the skyline surface flattened to it.
    r.set_flash(rt::kBlack);
    quad(0, H / 9 - 232 - vy + y / 1.2, rt::kBlack, 1);
    // The scale of -2 draws the 176 high surface upward over 352 pixels, from H / 9 + 120 to H / 9
    // - 232, which is where the quad above ends. The scale of -1.5 mirrors it leftward from x 360.
    // Quad and skyline share their edge, so their numbers have to change together.
    r.draw_surface_ext(gc.bg4, 360, H / 9 + 120 - vy + y / 1.2, -1.5, -2, 0, rt::kBlack, 1);
    r.set_flash(rt::rgb(128, 128, 128));
    quad(0, H / 9 + 120 - vy + y / 1.3, rt::rgb(128, 128, 128), 0.5);
    // Same join as above: 472 - 352 = 120, the lower edge of the grey quad.
    r.draw_surface_ext(gc.bg4, 0, H / 9 + 472 - vy + y / 1.3, 2, -2, 0, rt::rgb(128, 128, 128), 0.5);
    r.clear_flash();
    quad(H, H / 9 + 240 - vy + y / 1.2, rt::kWhite, 0.6);
    // Drawn upright this time: 64 + 176 = 240 puts its foot on the white quad's edge.
    r.draw_surface_ext(gc.bg4, 0, H / 9 + 64 - vy + y / 1.2, 1.5, 1, 0, rt::kWhite, 0.6);
}

void paint_cityboss(Ctx& k) {
    if (!k.r) return;
    rt::Renderer& r = *k.r;
    const int bg = k.spr("bgfinalboss");
    const float t = static_cast<float>(game_millis(k.e) * 0.01);
    r.draw_sprite_ext(bg, 0, 0, 0, 1, 1, 0, rt::kWhite, 1);
    // The plain picture is already down; two hazed copies go over it with different first phases,
    // the second at alpha 0.3. The shader is reset before the skyline, which is drawn without
    // haze.
    select_haze(r, 1.0f / (3 * 480), 1.0f / (3 * 704), t, 20);
    r.draw_sprite_ext(bg, 0, 0, 0, 1, 1, 0, rt::kWhite, 1);
    select_haze(r, 1.0f / 2222, 1.0f / (3 * 704), t, 20);
    r.draw_sprite_ext(bg, 0, 0, 0, 1, 1, 0, rt::kWhite, 0.3);
    r.shader_reset();
    const int sky = k.spr("skyline");
    tile_row(r, sky, 0, -2 * k.c / 3, 176, 1, rt::kWhite, 0.3, k.e.sprites);
    tile_row(r, sky, 1, -2 * k.c / 3, 176, 1, rt::kWhite, 0.3, k.e.sprites);
}

void paint_finalboss(Ctx& k) {
    rt::Engine& e = k.e;
    rt::Renderer* r = k.r;
    rt::Random& rnd = e.random;
    rt::Instance* guy = first_named(e, pending::guyboss);
    rt::Instance* mind = first_named(e, pending::guymind);
    // Until the boss is visible and both the mind and a savecontroller exist, nothing is painted
    // and no random values are taken.
    if (!guy || !guy->visible || !mind || !first_for<savecontroller>(e)) return;
    const double start = real_field(*mind, "hpstart").value_or(0);
    // A mind without a starting health shows the wires only, not a division by zero.
    const double w = start > 0 ? rt::clamp(real_field(*mind, "hp").value_or(0) / start, 0, 1) : 1;
    const double clk = game_clock(e);
    const rt::Colour pattern = random_colour(rnd);
    if (r) {
        r->shader_set("passthrough");
        r->draw_sprite_tiled_ext(k.spr("fbpattern"), clk, 0, 0, 1, 1, pattern, 1);
    }
    auto centred = [&](const char* name, double frame, double scale, double alpha) {
        // Takes two scales and an angle, in that order, before the renderer is looked at; a base
        // scale of 4 therefore varies between 4 and 5 from frame to frame.
        const double s1 = scale + rnd.random(1), s2 = scale + rnd.random(1);
        const double angle = rnd.random(360);
        if (r) r->draw_sprite_ext(k.spr(name), frame, 180, 88, s1, s2, angle, rt::kWhite, alpha);
    };
    centred("fleshbg", 0, 4, 1 - w);
    centred("wiresbg", 0, 4, w);
    const int layers = k.spr("fblayers");
    auto four = [&](double aw, double aflesh) {
        if (!r) return;
        r->draw_sprite_tiled_ext(layers, 0, clk, 0, 1, 1, rt::kWhite, aw);
        r->draw_sprite_tiled_ext(layers, 1, -clk, clk / 2, 1, 1, rt::kWhite, aw);
        r->draw_sprite_tiled_ext(layers, 2, clk / 2, -clk, 1, 1, rt::kWhite, aflesh);
        r->draw_sprite_tiled_ext(layers, 3, -clk / 3, -clk / 3, 1, 1, rt::kWhite, aflesh);
    };
    four(w, 1 - w);
    // A single player gets a second, fainter round on top. It takes extra random values, so the
    // stream differs with the number of players.
    if (glob().players == 1) {
        const rt::BlendMode before = r ? r->blend() : rt::BlendMode::normal;
        // A draw from 0 to 2 makes this round additive about half the time and normal otherwise.
        const bool added = !(rnd.random(2) < 1);
        if (r) r->set_blend(added ? rt::BlendMode::add : rt::BlendMode::normal);
        const double flesh_frame = whole_count(rnd.random(2));
        centred("fleshbg", flesh_frame, 3, 1 - w);
        const double wires_frame = whole_count(rnd.random(2));
        centred("wiresbg", wires_frame, 3, w);
        // The two alphas add up to 0.4: with w at 0.25 the wire layers get 0.1 and the flesh
        // layers 0.3.
        four(0.4 * w, 0.4 - 0.4 * w);
        if (r) r->set_blend(before);
    }
    if (r) r->shader_reset();
}

void paint_backdrop(Ctx& k) {
    // Room names are tested before the world, so these three rooms get their own picture whatever
    // their world is. Where nothing matches, the surface stays as transparent as backdrop cleared
    // it.
    const std::string& world = glob().world;
    if (k.room == "city1") paint_city1(k);
    else if (k.room == "cityboss") paint_cityboss(k);
    else if (k.room == "finalboss") paint_finalboss(k);
    else if (world == "howtozwomp") paint_tutorial(k);
    else if (world == "box") paint_box(k);
    else if (world == "sewers") paint_sewers(k);
    else if (world == "jungle") paint_jungle(k);
    else if (world == "hell") paint_hell(k);
}

void backdrop(Ctx& k) {
    rt::Renderer* r = k.r;
    gamecontrol& gc = k.gc;
    const double ms = glob().murderstreak;
    if (r) gc.bgsurf = ensure(*r, gc.bgsurf, static_cast<int>(k.vw), static_cast<int>(k.vh));
    // Without a screen the backdrop is painted as if into its surface.
    if (k.F > kBackdropRepaintFps && (!r || r->surface_set_target(gc.bgsurf))) {
        if (r) r->clear(rt::kBlack, 0);
        paint_backdrop(k);
        if (r) {
            r->shader_reset();
            r->surface_reset_target();
        }
    }
    const bool normal_view = k.vw == 360 && k.vh == 176;
    // The centre and resolution handed to the shader are fixed for a 360 x 176 view, so other view
    // sizes go without blur. The blur grows with the streak: an offset of 0.1 at 10.
    if (r && ms > 5 && k.F >= kStreakBlurFps && normal_view) {
        r->shader_set("radialblur");
        r->shader_set_uniform(gc.u_time, static_cast<float>(game_millis(k.e) * 1000 * 0.04));
        r->shader_set_uniform(gc.u_mouse_pos, 180, 88);
        r->shader_set_uniform(gc.u_resolution, 360, 176);
        r->shader_set_uniform(gc.u_radial_blur_offset, static_cast<float>(0.01 * ms));
        r->shader_set_uniform(gc.u_radial_brightness, 1);
    }
    // Taken even with no streak and no renderer, which keeps the number of random values the same.
    const Wobble w = backdrop_wobble(k.e.random, ms, k.e.view);
    // The boss picture is built from partly transparent layers, so black is laid under the surface
    // first.
    if (r && k.room == "finalboss" && any_named(k.e, pending::guymind))
        fill_rect(*r, k.vx, k.vy, k.vx + k.vw, k.vy + k.vh, rt::kBlack, 1);
    if (r)
        draw_surface_center_ext_ext(*r, gc.bgsurf, w.cx, w.cy, w.xscale, w.yscale, w.angle, w.angle, w.angle,
                                    rt::kWhite, 1);
    // The box world gets a second, tinted copy added at the same place, so it needs the same
    // Wobble; a fresh one would shift the two apart.
    if (glob().world == "box") {
        const rt::Colour tint = random_colour(k.e.random);
        if (r) {
            const rt::BlendMode before = r->blend();
            r->set_blend(rt::BlendMode::add);
            draw_surface_center_ext_ext(*r, gc.bgsurf, w.cx, w.cy, w.xscale, w.yscale, w.angle, w.angle, w.angle,
                                        tint, 0.05 * glob().levelsurvd);
            r->set_blend(before);
        }
    }
    // A blur set above has to last over both copies, and ends here so that the coins and later
    // kinds are not drawn with it.
    if (r) r->shader_reset();
}

// ---------------------------------------------------------------- on others' behalf

void forest_boss(Ctx& k) {
    // The cannons are plain drawing and are skipped without a renderer; the tank's share is called
    // either way, with the null renderer passed on.
    if (k.r)
        for (rt::Instance* c : instances_for<bosscannon1>(k.e)) draw_as_is(*k.r, *c, c->image_alpha);
    bosstank1::run_draw(k.pass());
}

// The fires, shields and lava of the additive layer. The lava pools are drawn here until their kind
// is built.
void fires(Ctx& k) {
    rt::Renderer* r = k.r;
    rt::Random& rnd = k.e.random;
    for (const rt::Kind* kind : {kind_for<molotovfire>(k.e), kind_for<enemymolotovfire>(k.e)}) {
        // A kind that cannot be found counts as having no instances.
        for (rt::Instance* f : kind ? k.e.instances_of(kind) : std::vector<rt::Instance*>{}) {
            if (r) draw_as_is(*r, *f, f->image_alpha);
            // Stands outside the renderer check because it is also given the random stream; the
            // plava loop below takes its random value without a renderer for the same reason.
            fire_glow(r, rnd, *f);
        }
    }
    const PassDraw d = k.pass();
    fireshield::run_draw(d);
    lava::run_draw(d);
    for (rt::Instance* l : instances_for<plava>(k.e)) {
        if (r) draw_as_is(*r, *l, 0.2);
        lava::draw_shaken(d, *l, l->sprite_index, l->image_index, 0, 0.3 + rnd.random(0.3));
    }
}

}  // namespace

// Takes six random values whatever ms is. s is shared by both scales, so the picture grows and
// shrinks as a whole. For a streak of 10 in a 360 wide view, s lies within 0.2 of 0, the rest of
// xscale between 1.071 and 1.077, the angle within 5 degrees and the centre within 10 pixels of
// the view's.
Wobble backdrop_wobble(rt::Random& rnd, double ms, const rt::View& v) {
    Wobble w;
    const double s = -0.02 * ms + rnd.random(0.04 * ms);
    w.xscale = s + (v.w - 0.1 * (ms + rnd.random(2 * ms))) * 0.003;
    w.yscale = s + (v.h - 0.1 * (ms + rnd.random(2 * ms))) * 0.006;
    w.angle = -0.5 * ms + rnd.random(ms);
    w.cx = v.x + v.w / 2 - ms + rnd.random(2 * ms);
    w.cy = v.y + v.h / 2 - ms + rnd.random(2 * ms);
    return w;
}


void draw_pass(rt::Engine& e, gamecontrol& gc) {
    const rt::View& v = e.view;
    // Advances before the finished2 test, so the hell animation keeps running while nothing is
    // drawn yet.
    if (glob().world == "hell") gc.hellani = gc.hellani < 3 ? gc.hellani + 0.3 : 0;
    rt::Renderer* r = renderer(e);
    if (gc.finished2 != 1) return;
    const rt::Instance* cam = first_for<guicontrol>(e);
    // k refers to gc.room_ and to the engine instead of copying them, so it must not outlive this
    // call.
    Ctx k{e, r, gc, gc.room_, cam ? cam->x : v.x, cam ? cam->y : v.y, v.x, v.y, v.w, v.h, gc.clock(),
          static_cast<double>(e.room_height), e.fps_real};
    if (gc.room_ != "test") backdrop(k);
    const PassDraw d = k.pass();
    coin::run_draw(d);
    fadeout::run_draw(d);
    jumpthrupf::run_draw(d);
    catarm::run_draw(d);
    smokeparticle::run_draw(d);
    // From here to the reset below, blood, the forest boss, fires and the charge and gravity
    // specks are drawn with this shader set; the sparks come after the reset.
    if (r) r->shader_set("passthrough");
    bloodpart::run_draw(d);
    if (gc.room_ == "forestboss") forest_boss(k);
    // Fires and the specks after them add their light to what is beneath, so opaque kinds belong
    // above this line.
    if (r) r->set_blend(rt::BlendMode::add);
    fires(k);
    chargeparticle::run_draw(d);
    boxgravpart::run_draw(d);
    if (r) r->shader_reset();
    // The whole sparks pass is skipped at a low frame rate, not just its drawing.
    if (k.F > kSparksFps) minichargeparticle::run_draw(d);
    if (!r) return;
    // Puts blend mode and alpha back, or whatever is drawn after this pass would inherit the
    // additive mode.
    r->set_blend(rt::BlendMode::normal);
    r->set_alpha(1);
}

void gamecontrol::on_draw() { draw_pass(eng(), *this); }

// Looks the blur's uniforms up once, for backdrop to set each time it blurs. The surface ids are
// overwritten without freeing, so call free_surfaces before running this again.
void gamecontrol::make_surfaces() {
    rt::Renderer* r = renderer(eng());
    if (!r) return;
    const int blur = r->shader_find("radialblur");
    u_time = r->shader_uniform(blur, "time");
    u_mouse_pos = r->shader_uniform(blur, "mouse_pos");
    u_resolution = r->shader_uniform(blur, "resolution");
    u_radial_blur_offset = r->shader_uniform(blur, "radial_blur_offset");
    u_radial_brightness = r->shader_uniform(blur, "radial_brightness");
    bgsurf = r->surface_create(static_cast<int>(eng().view.w), static_cast<int>(eng().view.h));
    // The four extra surfaces are used by paint_city1 alone, so other rooms do without them.
    if (room_ == "city1") {
        bg1 = r->surface_create(360, 176);
        bg2 = r->surface_create(360, 176);
        bg3 = r->surface_create(360, 176);
        bg4 = r->surface_create(360, 176);
    }
}

void gamecontrol::free_surfaces() {
    rt::Renderer* r = renderer(eng());
    // -1 stands for no surface, so a second call frees nothing twice; the ids are dropped even
    // when there is no renderer.
    for (int* s : {&bgsurf, &bg1, &bg2, &bg3, &bg4}) {
        if (r && *s >= 0) r->surface_free(*s);
        *s = -1;
    }
}

}  // namespace zw
