// The HUD's parts at their places in the screen composition: the murder-streak display and the
// extra-lives text, the player panels on the HUD layer, the boss bar and the box's map and clock
// panel. Each draws on the 720 x 352 layout with the shader the composition has selected.
//
// Everything the panels change from frame to frame (the scroll, the wobble, the panel angle, the
// slot glides, the random draws, a used-up ammo kind leaving the wheel) changes whether or not
// there is a renderer, so a headless run without pictures steps as a drawn one does.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "enemies/hell/neckmanhead.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "players/cats.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/core/text.hpp"
#include "view/guicontrol.hpp"
#include "view/hud_lookups.hpp"
#include "view/hud_rules.hpp"

namespace zw {

namespace {

constexpr double kLayerH = 352;
constexpr double kPanelFloorFps = 15;  // below it the panels stand still and the last layer shows

struct WeaponLook {
    std::string_view id;
    int frame;
    const char* letter;
};
constexpr std::array<WeaponLook, 6> kWeapons = {{
    {"pistol", 1, "P"}, {"subm", 2, "SM"}, {"shotgun", 3, "S"},
    {"flak", 4, "F"},   {"gatling", 5, "M"}, {"tyriant", 6, "T"},
}};

constexpr std::array<const char*, 14> kAmmoLetters = {"GN", "D", "E", "G", "M", "B", "W",
                                                      "L",  "C", "F", "S", "BM", "SP", "I"};

// The visible wheel slots in drawing order: slot 4 lies under slot 3 at the same home and shows
// through while slot 3 glides in; slots 6 and 14 wait just outside the panel.
struct SlotLook {
    double WheelSlots::*x;
    double WheelSlots::*y;
    bool ammo;
    int slot;     // in the wheel
    double scale;
    bool dark;    // drawn again in black at opacity 0.3 over itself
    double turn;  // times the panel angle
};
constexpr std::array<SlotLook, 10> kSlotLooks = {{
    {&WheelSlots::xwiv, &WheelSlots::ywiv, false, 4, 0.8, true, 0},
    {&WheelSlots::xwiii, &WheelSlots::ywiii, false, 3, 0.8, true, 0},
    {&WheelSlots::xwii, &WheelSlots::ywii, false, 2, 0.9, true, 0},
    {&WheelSlots::xwi, &WheelSlots::ywi, false, 1, 1, false, -1.5},
    {&WheelSlots::xwvi, &WheelSlots::ywvi, false, 6, 1, true, 0},
    {&WheelSlots::xaiv, &WheelSlots::yaiv, true, 4, 0.8, true, 0},
    {&WheelSlots::xaiii, &WheelSlots::yaiii, true, 3, 0.8, true, 0},
    {&WheelSlots::xaii, &WheelSlots::yaii, true, 2, 0.9, true, 0},
    {&WheelSlots::xai, &WheelSlots::yai, true, 1, 1, false, 1.5},
    {&WheelSlots::xaxiv, &WheelSlots::yaxiv, true, 14, 1, true, 0},
}};

struct Point {
    double x, y;
};

// A wheel binding's socket frame of `gui` and where its prompt stands.
struct PromptLook {
    double PlayerGlobals::*binding;
    int socket;
    Point at;
};

// What tells the two panels apart: player 2's is player 1's mirrored to the bottom of the layer,
// with a few differences of its own.
struct PanelLook {
    const char* wheel_sprite;
    const char* ammo_sprite;
    const char* powerups;
    int upgrade_player;
    double rect_top;
    std::array<int, 3> rect_rgb, circle_rgb;
    int circle_frame;
    Point circle;
    Point money_shadow, money;
    bool money_jitters;
    double money_angle;
    Point powerups_shadow, picture_shadow, picture, powerups_at;
    Point lives;
    bool tilde_in_tutorial;
    int name_frame;
    Point name;
    double name_angle;
    int health_frame;
    double health_y;
    double text_dy;                  // wheel texts stand this far below (+) or above (-) a slot
    std::array<int, 3> ammo_text_order;
    bool skip_nothing;               // ammo slots other than 1 are left out while they hold "nothing"
    int sockets_frame;
    Point sockets;
    std::array<PromptLook, 4> prompts;
};

const std::array<PanelLook, 2> kPanels = {{
    {"guiwpnsi", "guiamosi", "zappowerups", 1, 0, {22, 70, 22}, {37, 116, 37}, 0, {0, 0},
     {41, 41}, {35, 35}, false, 45,
     {3, 3}, {0, 0}, {-3, -3}, {0, 0},
     {17, 5}, true, 0, {63, 60}, 45, 0, 0, 9, {1, 2, 3}, true, 1, {0, 0},
     {{{&PlayerGlobals::gslcwpnl, 2, {11, 113}},
       {&PlayerGlobals::gslcwpnr, 3, {33, 113}},
       {&PlayerGlobals::gslcamou, 4, {113, 11}},
       {&PlayerGlobals::gslcamod, 5, {113, 33}}}}},
    {"guiwpnsii", "guiamosii", "roadkillpowerups", 2, 282, {95, 9, 0}, {140, 13, 0}, 1, {0, 352},
     {41, 311}, {35, 317}, true, -45,
     {3, 349}, {0, 282}, {-3, 285}, {0, 352},
     {18, 342}, false, 6, {62, 293}, -45, 3, 313, -9, {3, 2, 1}, false, 7, {0, 224},
     {{{&PlayerGlobals::gslcwpnl, 8, {11, 239}},
       {&PlayerGlobals::gslcwpnr, 9, {33, 239}},
       {&PlayerGlobals::gslcamou, 10, {113, 341}},
       {&PlayerGlobals::gslcamod, 11, {113, 319}}}}},
}};

// The colour channels of a panel's rectangle and circle: a base and a fresh random(min(ms, 255))
// each, capped at 255.
rt::Colour jittered(rt::Random& rnd, const std::array<int, 3>& base, double ms) {
    const double spread = std::min(ms, 255.0);
    int c[3];
    for (int i = 0; i < 3; ++i) c[i] = std::min(255, static_cast<int>(base[static_cast<std::size_t>(i)] + rnd.random(spread)));
    return rt::rgb(c[0], c[1], c[2]);
}

// Keeps the caller's text state for as long as it lives.
class TextKeeper {
public:
    explicit TextKeeper(rt::Renderer* r) : r_(r) {
        if (!r_) return;
        font_ = r_->font();
        halign_ = r_->halign();
        valign_ = r_->valign();
        colour_ = r_->colour();
        alpha_ = r_->alpha();
        blend_ = r_->blend();
    }
    ~TextKeeper() {
        if (!r_) return;
        r_->set_font(font_);
        r_->set_halign(halign_);
        r_->set_valign(valign_);
        r_->set_colour(colour_);
        r_->set_alpha(alpha_);
        r_->set_blend(blend_);
    }
    TextKeeper(const TextKeeper&) = delete;
    TextKeeper& operator=(const TextKeeper&) = delete;

private:
    rt::Renderer* r_;
    const rt::Font* font_ = nullptr;
    rt::HAlign halign_{};
    rt::VAlign valign_{};
    rt::Colour colour_ = rt::kWhite;
    double alpha_ = 1;
    rt::BlendMode blend_{};
};

}  // namespace

// ---------------------------------------------------------------- rules

double glide_step(double v, double home, double up, double down) {
    if (v < home) v += up;
    if (v > home) v -= down;
    return v;
}

int weapon_icon(std::string_view weapon) {
    for (const WeaponLook& w : kWeapons)
        if (w.id == weapon) return w.frame;
    return 0;
}

const char* weapon_letter(std::string_view weapon) {
    for (const WeaponLook& w : kWeapons)
        if (w.id == weapon) return w.letter;
    return "";
}

const char* ammo_letter(int frame) {
    return frame >= 1 && frame < static_cast<int>(kAmmoLetters.size()) ? kAmmoLetters[static_cast<std::size_t>(frame)] : "GN";
}

std::string ammo_slot_text(std::string_view letter, double count) {
    return std::string(letter) + "#" + (count == 0 ? std::string(" x~") : " x" + rt::number_text(count));
}

std::string money_text(double money) { return "$" + rt::number_text_fixed(money, 2); }

HealthGauge health_gauge(double hp) {
    if (hp < 1) return {false, rt::clamp(36 * hp, 0, 64)};
    return {true, rt::clamp(36 * (hp - 1), 0, 64)};
}

std::vector<WheelPrompt> wheel_prompts(const PlayerGlobals& p, int player) {
    std::vector<WheelPrompt> out;
    for (const PromptLook& pl : kPanels[player == 0 ? 0 : 1].prompts) {
        const double code = p.*pl.binding;
        if (code != -1) out.push_back({pl.socket, getbuttonprompt(code), pl.at.x, pl.at.y});
    }
    return out;
}

bool panel_shown(bool body, bool shop, double lives, bool live) { return (body || shop) && lives > 0 && live; }

bool leftmost_cat_share(const rt::Engine& e, double& share) {
    const rt::Instance* vp = cat_body(e, 0);
    const rt::Instance* rk = cat_body(e, 1);
    const rt::Instance* cat = vp && rk ? (vp->x < rk->x ? vp : rk) : (vp ? vp : rk);
    if (!cat || e.view.w <= 0) return false;
    share = (cat->x - e.view.x) / e.view.w;
    return true;
}

double hud_layer_opacity(const rt::Engine& e) {
    double share = 0;
    // A cat left of the view (a respawn, a jump of the view) fades the layer no further than 0.2.
    const double a = leftmost_cat_share(e, share) ? std::max(0.0, std::min(0.8, 2 * share)) : 0.8;
    return 0.2 + a;
}

double streak_opacity(const rt::Engine& e) {
    double share = 0;
    return leftmost_cat_share(e, share) ? std::min(1.0, std::max(0.65, 2 * share)) : 1;
}

double streak_share(double timer, double mdmai, double mdmaii) {
    double ich = 100;
    if (mdmai == 1) ich *= 1.2;
    if (mdmaii == 1) ich *= 1.2;
    return std::max(0.0, timer) / ich;
}

int streak_copies(double murderstreak) { return whole_count(std::min(murderstreak * 0.25, 10.0)); }

int extra_lives_total(double murderstreak) {
    const int n = static_cast<int>(std::floor(std::max(0.0, murderstreak) / 15));
    return n * (n + 1) / 2;
}

double boss_bar_height(std::string_view room, double hp, double full) {
    double h = -1;
    if (room == "forestboss") h = 352.0 / 6000 * hp;
    else if (room == "cityboss") h = 352.0 / 15000 * hp;
    else if (room == "sewersboss" || room == "hellboss") h = full != 0 ? 352.0 / full * hp : 0;
    else return -1;
    // A boss overkilled while it dies keeps its object at negative health: the bar stays empty
    // rather than reaching down into the screen's margin.
    return rt::clamp(h, 0, kLayerH);
}

// ---------------------------------------------------------------- the panels

void guicontrol::hud_panels(rt::Renderer* r) {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    const double ms = g.murderstreak;

    // 1, 2. The scroll and the wobble, every frame.
    upx -= 1 + ms;
    upy -= 1 + ms;
    if (shakedir == 1) {
        if (shake < 15) shake += 0.25;
        else shakedir = -1;
    }
    if (shakedir == -1) {
        if (shake > -15) shake -= 0.25;
        else shakedir = 1;
    }

    if (e.fps_real >= kPanelFloorFps) {
        TextKeeper keep(r);
        const bool target = r && r->surface_set_target(gsurf);
        rt::Renderer* layer = target ? r : nullptr;
        if (layer) layer->clear(rt::kBlack, 0);
        const int players = g.players == 2 ? 2 : 1;
        for (int p = 0; p < players; ++p) panel(layer, p);
        if (target) r->surface_reset_target();
    }

    // Laying the layer over the screen, also when it kept its last contents.
    if (!r || e.view.port_w != 360) return;
    if (const char* filter = colour_filter(g.acmode)) r->shader_set(filter);
    r->draw_surface_ext(gsurf, 0, 0, 1.1, 1, 0, rt::kWhite, hud_layer_opacity(e));
    r->shader_reset();
}

void guicontrol::panel(rt::Renderer* r, int player) {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    GameGlobals& g = glob();
    PlayerGlobals& pg = g.p[static_cast<std::size_t>(player)];
    const PanelLook& look = kPanels[static_cast<std::size_t>(player)];
    const double ms = g.murderstreak;
    rt::Instance* gc = first_for<gamecontrol>(e);
    const bool live = gc && real_field(*gc, "finished2").value_or(0) == 1;
    rt::Instance* body = cat_body(e, player);

    // 1. The upgrade picture, tiled afresh every frame from the scroll origin.
    int& upsurf = player == 0 ? vpusurf : rkusurf;
    const int upspr = player == 0 ? vpuspr : rkuspr;
    const double upscale = 1 + rnd.random(ms * 0.01);
    if (r && r->surface_set_target(upsurf)) {
        r->clear(rt::kBlack, 0);
        if (upspr >= 0) r->draw_sprite_tiled_ext(upspr, 0, upx, player == 0 ? upy : -upy, upscale, upscale, rt::kWhite, 1);
        r->surface_reset_target();
    }

    // 2.
    if (!panel_shown(body != nullptr, traits_.world == "shop", pg.live, live)) return;
    panelangle += 1 + ms;

    // 3. The corner and its turning circle.
    const rt::Colour rect = jittered(rnd, look.rect_rgb, ms);
    const rt::Colour circle = jittered(rnd, look.circle_rgb, ms);
    if (r) {
        r->set_colour(rect);
        r->draw_rectangle(0, look.rect_top, 70, look.rect_top + 70, false);
        r->set_colour(rt::kWhite);
        const int circ = sprite_id(e, "guicirc");
        if (circ >= 0) {
            r->set_flash(circle);
            r->draw_sprite_ext(circ, look.circle_frame, look.circle.x, look.circle.y, 1, 1, panelangle, rt::kWhite, 1);
            r->clear_flash();
        }
    }

    // 4. The money, always as wide; its shadow shakes, and player 2's text with it.
    const std::string money = money_text(pg.money);
    const Point shadow = {look.money_shadow.x + rnd.random(ms), look.money_shadow.y + rnd.random(ms)};
    Point text = look.money;
    if (look.money_jitters) text = {look.money.x + rnd.random(ms), look.money.y + rnd.random(ms)};
    const double sign = rnd.choose({-1.0, 1.0});
    const double money_angle = look.money_angle + shake + sign * rnd.random(ms);
    const rt::Font* f1 = font(g.font1);
    const rt::Font* af = font(g.amofont);
    double money_scale = 1;
    if (r && f1) {
        r->set_font(f1);
        r->set_halign(rt::HAlign::center);
        r->set_valign(rt::VAlign::middle);
        const double w = r->string_width(money);
        if (w > 0) money_scale = kMoneyWidth / w;
        r->set_colour(rt::kBlack);
        r->set_alpha(0.6);
        r->draw_text_transformed(shadow.x, shadow.y, money, money_scale, money_scale, money_angle);
        r->set_alpha(1);
    }

    // 5. The power-ups the player owns, over their shadows.
    if (r) {
        const int pu = sprite_id(e, look.powerups);
        if (pu >= 0) r->draw_sprite_ext(pu, 0, look.powerups_shadow.x, look.powerups_shadow.y, 1, 1, 0, rt::kBlack, 0.6);
        r->draw_surface_ext(upsurf, look.picture_shadow.x, look.picture_shadow.y, 1, 1, 0, rt::kBlack, 0.6);
        r->draw_surface_ext(upsurf, look.picture.x, look.picture.y, 1, 1, 0, rt::kWhite, 1);
        if (pu >= 0) r->draw_sprite_ext(pu, 0, look.powerups_at.x, look.powerups_at.y, 1, 1, 0, rt::kWhite, 1);
    }

    // 6, 7. Lives, then the money text itself.
    if (r) {
        if (af) {
            r->set_font(af);
            r->set_halign(rt::HAlign::left);
            r->set_valign(rt::VAlign::top);
            r->set_colour(rt::kWhite);
            const bool tilde = look.tilde_in_tutorial && traits_.world == "howtozwomp";
            r->draw_text(look.lives.x, look.lives.y, tilde ? std::string("~") : rt::number_text(pg.live));
        }
        if (f1) {
            r->set_font(f1);
            r->set_halign(rt::HAlign::center);
            r->set_valign(rt::VAlign::middle);
            r->set_colour(rt::kBlack);
            r->draw_text_transformed(text.x, text.y, money, money_scale, money_scale, money_angle);
        }
    }

    // 8. The frame and the name.
    const int gui = sprite_id(e, "gui");
    if (r) {
        if (gui >= 0) r->draw_sprite_ext(gui, look.name_frame, 0, player == 0 ? 0 : 224, 1, 1, 0, rt::kWhite, 1);
        if (f1) {
            r->set_colour(rt::kWhite);
            r->draw_text_transformed(look.name.x, look.name.y, pg.name, 1.2, 1.2, look.name_angle);
        }
    }

    // 9. Health.
    const int gh = sprite_id(e, "guihealth");
    if (r && body && gh >= 0) {
        const HealthGauge gauge = health_gauge(real_field(*body, "hp").value_or(2));
        const double top = look.health_y;
        r->draw_sprite_ext(gh, look.health_frame, 110, top, 1, 1, 0, rt::kWhite, 1);
        if (gauge.first_whole) r->draw_sprite_ext(gh, look.health_frame + 1, 110, top, 1, 1, 0, rt::kWhite, 1);
        const int part_frame = look.health_frame + (gauge.first_whole ? 2 : 1);
        const rt::SpriteInfo* info = e.sprites ? e.sprites->info(gh) : nullptr;
        const double w = info ? info->width : 0;
        if (gauge.part > 0) r->draw_sprite_part(gh, part_frame, 0, 2, w, gauge.part, 110, top + 2);
    }

    // 10. Every slot one step home.
    WheelSlots& s = slots[static_cast<std::size_t>(player)];
    const WheelSlots& home = kWheelHome[static_cast<std::size_t>(player)];
    for (const SlotLook& sl : kSlotLooks) {
        const double upx_step = sl.ammo ? 2 : 4, downx_step = sl.ammo ? 1 : 4;
        const double upy_step = sl.ammo ? 4 : 2, downy_step = sl.ammo ? 4 : 1;
        s.*sl.x = glide_step(s.*sl.x, home.*sl.x, upx_step, downx_step);
        s.*sl.y = glide_step(s.*sl.y, home.*sl.y, upy_step, downy_step);
    }

    // 11. The icons; the ammo lookup may drop a used-up kind from the wheel at once.
    const int wsprite = sprite_id(e, look.wheel_sprite), asprite = sprite_id(e, look.ammo_sprite);
    for (const SlotLook& sl : kSlotLooks) {
        int frame = 0;
        if (sl.ammo) {
            const std::string id = pg.amo.get(sl.slot).text();
            if (look.skip_nothing && sl.slot != 1 && id == "nothing") continue;
            frame = amofind(pg, id);
        } else {
            frame = weapon_icon(pg.wpn.get(sl.slot).text());
        }
        const int spr = sl.ammo ? asprite : wsprite;
        if (!r || spr < 0) continue;
        const double x = s.*sl.x, y = s.*sl.y, angle = sl.turn * panelangle;
        r->draw_sprite_ext(spr, frame, x, y, sl.scale, sl.scale, angle, rt::kWhite, 1);
        if (sl.dark) r->draw_sprite_ext(spr, frame, x, y, sl.scale, sl.scale, angle, rt::kBlack, 0.3);
    }

    // 12. The sockets and the prompts of bound wheel actions.
    if (r && gui >= 0) {
        r->draw_sprite_ext(gui, look.sockets_frame, look.sockets.x, look.sockets.y, 1, 1, 0, rt::kWhite, 1);
        const int bp = sprite_id(e, "buttonprompts");
        for (const WheelPrompt& wp : wheel_prompts(pg, player)) {
            r->draw_sprite_ext(gui, wp.socket, look.sockets.x, look.sockets.y, 1, 1, 0, rt::kWhite, 1);
            if (bp >= 0) r->draw_sprite_ext(bp, wp.prompt, wp.x, wp.y, 1, 1, 0, rt::kWhite, 1);
        }
    }

    // 13. Letters and counts, read from the wheel after the lookups.
    if (r && af) {
        r->set_font(af);
        r->set_halign(rt::HAlign::left);
        r->set_valign(rt::VAlign::top);
        r->set_colour(rt::kWhite);
        const std::array<std::pair<double WheelSlots::*, double WheelSlots::*>, 3> wslots = {
            {{&WheelSlots::xwi, &WheelSlots::ywi}, {&WheelSlots::xwii, &WheelSlots::ywii}, {&WheelSlots::xwiii, &WheelSlots::ywiii}}};
        const std::array<std::pair<double WheelSlots::*, double WheelSlots::*>, 3> aslots = {
            {{&WheelSlots::xai, &WheelSlots::yai}, {&WheelSlots::xaii, &WheelSlots::yaii}, {&WheelSlots::xaiii, &WheelSlots::yaiii}}};
        for (int k = 0; k < 3; ++k) {
            const auto [xf, yf] = wslots[static_cast<std::size_t>(k)];
            r->draw_text(s.*xf + 9, s.*yf + look.text_dy, weapon_letter(pg.wpn.get(k + 1).text()));
        }
        for (const int k : look.ammo_text_order) {
            const std::string id = pg.amo.get(k).text();
            if (id == "nothing") continue;
            const double* count = ammo_count(pg, id);
            const double rounds = count ? *count : 0;
            const auto [xf, yf] = aslots[static_cast<std::size_t>(k - 1)];
            r->draw_text(s.*xf + 9, s.*yf + look.text_dy, ammo_slot_text(ammo_letter(ammo_icon(pg, id)), rounds));
        }
    }
    if (r) r->set_colour(rt::kWhite);
}

// ---------------------------------------------------------------- the streak and the boss

namespace {

rt::Colour any_colour(rt::Random& rnd) { return random_rgb(rnd, 255, 255, 255); }

}  // namespace

// The gauge of a running streak: a flame and the streak's number that shrink as the streak timer
// runs out, over ghost copies of its word. Drawn before the panels.
void guicontrol::hud_streak_display(rt::Renderer* r) {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    const GameGlobals& g = glob();
    const double ms = g.murderstreak;
    rt::Instance* gc = first_for<gamecontrol>(e);
    if (!gc || !(ms > 1)) return;
    TextKeeper keep(r);
    const double a = streak_opacity(e);
    const double t = streak_share(gc->alarm[gamecontrol::kStreak], g.p[0].mdma, g.p[1].mdma);
    const rt::Font* f1 = font(g.font1);

    if (r) {
        r->set_blend(rt::BlendMode::add);
        const int fire = sprite_id(e, "fire2big");
        if (fire >= 0) r->draw_sprite_ext(fire, gc->image_index, 0, 176, 4 * t, 3 * t, -90, rt::kWhite, a - 0.4);
        if (f1) {
            r->set_font(f1);
            r->set_halign(rt::HAlign::left);
            r->set_valign(rt::VAlign::middle);
        }
    }
    const rt::Colour ghost = random_rgb(rnd, 127, 66, 66);
    if (r) {
        r->set_colour(ghost);
        r->set_alpha(a);
    }
    for (int i = streak_copies(ms); i > 0; --i) {
        const double x = 16 + random_swing(rnd, 16, 32), y = 176 + random_swing(rnd, 16, 32);
        const double sx = 2 + rnd.random(1), sy = 2 + rnd.random(1);
        const double angle = random_swing(rnd, 20, 40);
        if (r && f1) r->draw_text_transformed(x, y, "MURDERSTREAK", sx, sy, angle);
    }
    const rt::Colour red = rt::rgb(static_cast<int>(rnd.random(255)), 0, 0);
    const double x = 16 - rnd.random(8), y = 152 + rnd.random(48);
    const double sy = 1 + rnd.random(0.2), angle = random_swing(rnd, 2, 4);
    if (r && f1) {
        r->set_blend(rt::BlendMode::normal);
        r->set_colour(red);
        r->draw_text_transformed(x, y, "MURDERSTREAK", 2, sy, angle);
        r->draw_text_transformed(64, 176, rt::number_text(ms), 10 * t, 10 * t, 0);
    }
    if (r) r->set_alpha(1);
}

// How many lives the streak has earned each player, while it lasts from its 15th kill.
void guicontrol::hud_extra_lives(rt::Renderer* r) {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    const GameGlobals& g = glob();
    if (!(g.murderstreak >= 15)) return;
    TextKeeper keep(r);
    const rt::Colour c1 = any_colour(rnd), c2 = any_colour(rnd), c3 = any_colour(rnd), c4 = any_colour(rnd);
    const double nsx = 8 + rnd.random(3), nsy = 8 + rnd.random(3), nangle = rnd.random(45);
    const double wsx = 2 + rnd.random(2), wsy = 2 + rnd.random(2), wangle = rnd.random(20);
    const double alpha = 0.75 + rnd.random(0.2);
    const rt::Font* f1 = font(g.font1);
    if (!r || !f1) return;
    r->set_font(f1);
    r->set_halign(rt::HAlign::center);
    r->set_valign(rt::VAlign::middle);
    const std::string lives = std::to_string(extra_lives_total(g.murderstreak)) + "!";
    r->draw_text_general(540, 264, lives, -1, -1, nsx, nsy, nangle, c1, c2, c3, c4, alpha);
    // The leading line break puts the words one line below the anchor.
    r->draw_text_general(540, 264, "#EXTRA LIVES!!!", -1, -1, wsx, wsy, wangle, c3, c2, c1, c4, alpha);
}

// The boss's health as a red bar up the screen's right edge, in the boss rooms that have one.
void guicontrol::hud_boss_bar(rt::Renderer& r) {
    rt::Engine& e = eng();
    rt::Instance* boss = nullptr;
    const char* full_field = nullptr;
    if (room_ == "forestboss") boss = first_named(e, rt::kind_of<forestkronkle>()->name);
    else if (room_ == "sewersboss") boss = first_named(e, pending::cowboss), full_field = "maxhp";
    else if (room_ == "hellboss") boss = first_for<neckmanhead>(e), full_field = "orhp";
    else if (room_ == "cityboss") boss = first_named(e, pending::flappybirdguy);
    if (!boss) return;
    const double hp = real_field(*boss, "hp").value_or(0);
    const double full = full_field ? real_field(*boss, full_field).value_or(0) : 0;
    const double h = boss_bar_height(room_, hp, full);
    if (h <= 0) return;
    const rt::Colour before = r.colour();
    r.set_colour(0xFF0000);
    r.draw_rectangle(710, kLayerH - h, 720, kLayerH, false);
    r.set_colour(before);
}

void guicontrol::box_map_panel(rt::Renderer&) {}

}  // namespace zw
