// The shop screen, painted whole every frame from the shop's fields at fixed room coordinates (the
// view stands at the room's left edge): the drifting pattern, the panel and title, each player's
// done marker and grid, the scene with its actors in a jittering surface, the merchant's offers and
// the countdown. The done toggles have run before any of it (shopcontrol::on_draw).
#include <string>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "run/gamecontrol.hpp"
#include "shop/merchantcatshop.hpp"
#include "shop/shopcats.hpp"
#include "shop/shopcontrol.hpp"
#include "shop/shoppuke.hpp"
#include "view/hud_lookups.hpp"

namespace zw {

namespace {

// The pattern's name is the art's own; the design names the scene's backdrop `bgshop`.
constexpr const char* kPattern = "shoppattern";
constexpr rt::Colour kTitleInk = rt::rgb(35, 35, 35);
// Scene actors stand in the surface at their room x less this.
constexpr double kSceneShift = 62;
constexpr double kSceneX = 150;

struct Side {
    double marker_y, prompt_y;
    double done_prompt, shopping_prompt;  // shopprompts frames
    double turn;                          // the first glow's direction of turning
    double row_y[3];                      // the grid's rows
    double cell, lit_cell;                // shopgui frame of cell k: these + k
    double overlay;
    rt::Colour offer_dark, offer_bright;
    double offer_dark_y, offer_bright_y;
};

constexpr Side kSides[2] = {
    {65, 71, 1, 3, 5, {11, 34, 57}, 5, 23, 4, rt::rgb(22, 70, 22), rt::rgb(74, 232, 74), 29, 29},
    {112, 118, 2, 4, -5, {117, 140, 163}, 14, 32, 5, rt::rgb(95, 9, 0), rt::rgb(220, 0, 0), 105, 107},
};
constexpr double kMarkerX = 275, kPromptX = 331;
constexpr double kColumnX[3] = {301, 324, 347};

// The icon frame of a slot's value: 0 to 53 for an item, 55 "locked", 56 "nothing"; -1 for
// anything else, which shows no icon.
int icon_frame(const std::string& slot) {
    if (slot == kLocked) return 55;
    if (slot == kNothing) return 56;
    return find_item_subimage(slot);
}

void put(rt::Renderer& r, int s, double frame, double x, double y, double scale = 1, double angle = 0,
            double alpha = 1) {
    if (s >= 0) r.draw_sprite_ext(s, frame, x, y, scale, scale, angle, rt::kWhite, alpha);
}

void draw_actor(rt::Renderer& r, const rt::Instance& a) {
    if (a.sprite_index >= 0)
        r.draw_sprite_ext(a.sprite_index, a.image_index, a.x - kSceneShift, a.y, a.image_xscale, a.image_yscale, 0,
                          rt::kWhite, 1);
}

}  // namespace

shopcontrol::Looks shopcontrol::draw_looks() {
    rt::Random& rnd = eng().random;
    const GameGlobals& g = glob();
    Looks l;
    for (std::size_t i = 0; i < 2; ++i)
        if (g.p[i].live > 0 && p[i].fin == 1) {
            l.glows[i][0] = 0.6 + rnd.random(0.1);
            l.glows[i][1] = 0.2 + rnd.random(0.1);
        }
    l.scene_angle = -1 + rnd.random(2);
    l.scene_tint = random_rgb(rnd);
    for (std::size_t i = 0; i < 2; ++i) {
        if (p[i].fin != 0) continue;
        Looks::Offer& o = l.offers[i];
        o.dark_dx = rnd.random(6);
        o.dark_dy = rnd.random(6);
        o.bright_dx = rnd.random(2);
        o.bright_dy = rnd.random(2);
    }
    if (p[0].fin == 1 && p[1].fin == 1 && alarm[kLeave] > 0) {
        Looks::Countdown& c = l.countdown;
        c.colour = random_rgb(rnd);
        c.x = 176 + rnd.random(8);
        c.y = 84 + rnd.random(8);
        c.xscale = 6 + rnd.random(1);
        c.yscale = 7 + rnd.random(1);
        c.angle = -30 + rnd.random(60);
        c.steady_angle = -3 + rnd.random(6);
    }
    return l;
}

void shopcontrol::paint(rt::Renderer& r, const Looks& looks) {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    DrawStateKeeper keep(r);
    TextStateKeeper keep_text(r);
    const rt::Font* sf = font(g.shopfont);
    const int gui = sprite_id(e, "shopgui"), prompts = sprite_id(e, "shopprompts");

    // The pattern, the panel, the title and the corner prompt.
    scrolling_rows(r, sprite_id(e, kPattern), n, n + 12, n, 4, rt::kWhite, 1);
    put(r, gui, 0, 0, 0);
    put(r, gui, 1, 0, 0);
    r.set_font(sf);
    r.set_colour(kTitleInk);
    r.set_halign(rt::HAlign::left);
    r.set_valign(rt::VAlign::middle);
    if (sf) r.draw_text(3, 89, rmname);
    r.set_colour(rt::kWhite);
    put(r, prompts, 0, 358, 89);

    // Done markers: the done prompt between two glows turning opposite ways, or the shopping one.
    const int ray = sprite_id(e, "smlrayfx");
    for (int i = 0; i < 2; ++i) {
        const Side& s = kSides[i];
        if (g.p[static_cast<std::size_t>(i)].live <= 0) continue;
        if (p[static_cast<std::size_t>(i)].fin == 1) {
            r.set_blend(rt::BlendMode::add);
            put(r, ray, 0, kMarkerX, s.marker_y, 1.25, s.turn * n, looks.glows[static_cast<std::size_t>(i)][0]);
            r.set_blend(rt::BlendMode::normal);
            put(r, prompts, s.done_prompt, kPromptX, s.prompt_y);
            r.set_blend(rt::BlendMode::add);
            put(r, ray, 0, kMarkerX, s.marker_y, 1.25, -s.turn * n, looks.glows[static_cast<std::size_t>(i)][1]);
            r.set_blend(rt::BlendMode::normal);
        } else {
            put(r, prompts, s.shopping_prompt, kPromptX, s.prompt_y);
        }
    }

    // Grids: icons (the one under the cursor bright, larger and turning), cell frames, overlay.
    const int icons = sprite_id(e, "shopitems"), dimmed = sprite_id(e, "shopitemsds");
    for (int i = 0; i < 2; ++i) {
        const Side& s = kSides[i];
        const ShopPlayer& sp = p[static_cast<std::size_t>(i)];
        if (g.p[static_cast<std::size_t>(i)].live <= 0) continue;
        for (int k = 1; k <= 9; ++k) {
            const int frame = icon_frame(sp.slot(k));
            if (frame < 0) continue;
            const double x = kColumnX[(k - 1) % 3], y = s.row_y[(k - 1) / 3];
            if (k == sp.cursor) put(r, icons, frame, x, y, 1.2, 2 * n);
            else put(r, dimmed, frame, x, y);
        }
        for (int k = 1; k <= 9; ++k) put(r, gui, (k == sp.cursor ? s.lit_cell : s.cell) + k, 0, 0);
        put(r, gui, s.overlay, 0, 0);
    }

    // The scene: drawn whole into its own surface, laid over a black backdrop, jittering.
    if (!r.surface_exists(box)) box = make_cleared_surface(&r, kBoxW, kBoxH);
    if (r.surface_set_target(box)) {
        r.clear(rt::kBlack, 0);
        put(r, sprite_id(e, "bgshop"), 0, 0, 0);
        if (const rt::Instance* m = first_for<merchantcatshop>(e)) draw_actor(r, *m);
        const rt::Instance* gc = first_for<gamecontrol>(e);
        const double backing_frame = gc ? gc->image_index : 0;
        for (int number = 1; number <= 2; ++number) {
            const rt::Kind* k = shopcat_kind(e, number);
            const auto* cat = k ? dynamic_cast<const shopcat*>(e.first(k)) : nullptr;
            if (!cat) continue;
            put(r, sprite_id(e, cat->backing_sprite()), backing_frame, cat->x - 23, cat->y + 20, 2);
            draw_actor(r, *cat);
        }
        for (const rt::Instance* puke : instances_for<shoppuke>(e)) draw_actor(r, *puke);
        r.surface_reset_target();
    }
    r.set_colour(rt::kBlack);
    r.draw_rectangle(40, 0, 260, 180, false);
    r.set_colour(rt::kWhite);
    draw_surface_center_rotate(r, box, kSceneX, e.view.h / 2, looks.scene_angle, 1, 1, looks.scene_tint, 1);

    // The merchant's offers, a dark copy shaken hard under a bright one shaken a little.
    r.set_halign(rt::HAlign::center);
    r.set_valign(rt::VAlign::middle);
    const double mid = e.room_width / 2;
    for (int i = 0; i < 2; ++i) {
        const Side& s = kSides[i];
        const ShopPlayer& sp = p[static_cast<std::size_t>(i)];
        if (sp.fin != 0 || !sf) continue;
        const Looks::Offer& o = looks.offers[static_cast<std::size_t>(i)];
        r.set_colour(s.offer_dark);
        r.draw_text_ext(mid - 35 + o.dark_dx, s.offer_dark_y + o.dark_dy, sp.offer, 8, 96);
        r.set_colour(s.offer_bright);
        r.draw_text_ext(mid - 33 + o.bright_dx, s.offer_bright_y + o.bright_dy, sp.offer, 8, 96);
    }

    // The countdown's seconds, a large faint copy shaking behind a steady one.
    if (p[0].fin == 1 && p[1].fin == 1 && alarm[kLeave] > 0 && sf) {
        const std::string secs = std::to_string(countdown_seconds(alarm[kLeave]));
        const Looks::Countdown& c = looks.countdown;
        r.set_colour(c.colour);
        r.set_alpha(0.4);
        r.draw_text_transformed(c.x, c.y, secs, c.xscale, c.yscale, c.angle);
        r.set_alpha(1);
        r.draw_text_transformed(180, 88, secs, 5, 6, c.steady_angle);
    }
    r.set_alpha(1);
}

}  // namespace zw
