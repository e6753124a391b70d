#include "screens/gameovercontrol.hpp"

#include <cmath>
#include <optional>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "game/menu_input.hpp"
#include "game/pass_draw.hpp"
#include "run/cosmetic.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/core/text.hpp"
#include "runtime/io/console.hpp"
#include "screens/gameover_tips.hpp"
#include "screens/run_reset.hpp"

namespace zw {

namespace {

constexpr int kHissPriority = 99, kMenuPriority = 50, kRecordPriority = 99;
constexpr double kHissGain = 0.5, kHissRiseMs = 190;
// The room's layout, 360 x 176.
constexpr double kWidth = 360, kHeight = 176;
constexpr double kScoreX = 1, kScoreY1 = 80, kScoreY2 = 89;
constexpr double kTipY = 168;
constexpr double kRetryY = 128, kQuitY = 146;
// Where the online record text stands, and the celebration with it.
constexpr double kOnlineX = 260, kOnlineY = 80;

constexpr rt::Colour kTextureGrey = rt::rgb(187, 187, 187);
constexpr rt::Colour kTextureLight = rt::rgb(254, 254, 254);
constexpr rt::Colour kRed = rt::rgb(255, 0, 0);
constexpr rt::Colour kTipRed = rt::rgb(176, 0, 0);

const char* const kTextures = "gameovertextures";

bool is_console(const rt::Engine& e) { return e.console && e.console->is_console(); }

}  // namespace

std::string score_line(const std::string& name, double money, double levels, double score) {
    return name + ": $" + rt::number_text(money) + " X " + rt::number_text(levels) + " LEVELS = $" +
           rt::number_text(score);
}

void gameovercontrol::on_create() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    option = 1;
    black = 1;
    p1up = p1down = 1;
    p1score = g.p[0].money * g.levelsurvd;
    p2score = g.p[1].money * g.levelsurvd;

    if (rt::Mixer* audio = e.audio) {
        audio->stop_all();
        if (const rt::SoundHandle hiss = play_sound(e, "static", kHissPriority, true)) {
            audio->set_gain(hiss, 0, 0);
            audio->set_gain(hiss, kHissGain, kHissRiseMs);
        }
    }
    clear_run_records(g);
    if (rt::Input* in = e.input)
        for (const PlayerGlobals& p : g.p)
            if (p.cont >= 0) in->set_deadzone(pad_slot(p.cont), kDeadZone);
    vsurf = make_view_target(e);

    nr = 0;
    tipx = kTipStart;
    // The room the run was lost in is the one that ended last.
    const savecontroller* sc = e.first<savecontroller>();
    const int lost = sc ? static_cast<int>(sc->lastroom) : -1;
    const std::string lost_room = lost >= 0 && lost < e.rooms().size() ? e.rooms().at(lost).name : "";
    tip = choose_tip(e.random, e.room_name() == "boxgameover" ? ScoreMode::endless : ScoreMode::campaign, lost_room);

    cancel = 0;
    gotten = 0;
    perc = 0;
    if (g.internet == 1 && is_console(e) && g.postscores == 1) start_exchange();
    else {
        cancel = 1;
        perc = 100;
    }
}

// Stands in for the comparison with the online boards, which comes with them: until then the
// screen goes on as a game without an exchange does.
void gameovercontrol::start_exchange() {
    cancel = 1;
    perc = 100;
}

void gameovercontrol::release() { release_view_target(eng(), vsurf); }

// ---------------------------------------------------------------- the menu

void gameovercontrol::on_step() {
    menu_input();
}

void gameovercontrol::menu_input() {
    rt::Engine& e = eng();
    const rt::Input* in = e.input;
    const double cont = glob().p[0].cont;
    // A move clears its latch; the stick at rest arms it again, unless it moved this frame.
    StickLatches latches{p1up, p1down};
    const MenuMoves m = read_menu_moves(in, cont, latches, false, false);
    p1up = latches.up;
    p1down = latches.down;
    if (m.up) {
        play_sound(e, "amoslc", kMenuPriority);
        option = option <= 1 ? 2 : option - 1;
    }
    if (m.down) {
        play_sound(e, "wpnslc", kMenuPriority);
        option = option >= 2 ? 1 : option + 1;
    }
    if (menu_confirm(in, cont)) {
        play_sound(e, "menuconfirm", kMenuPriority);
        // While the comparison runs the first press only cancels it.
        if (cancel == 0) {
            cancel = 1;
            return;
        }
        if (option == 1) retry();
        else if (option == 2) quit();
        return;
    }
    if (is_console(e) && perc >= 100 && nr == 1) {
        nr = 0;
        e.create<cosmstockexplosion>(kOnlineX, kOnlineY);
        play_sound(e, "highonlinerecord", kRecordPriority);
    }
}

void gameovercontrol::retry() {
    rt::Engine& e = eng();
    reset_run(glob(), RunReset::retry);
    if (e.audio) e.audio->stop_all();
    // A lost tutorial starts the campaign: the tutorial is never retried from here.
    e.goto_room(e.room_name() == "boxgameover" ? "box" : "forest1");
}

void gameovercontrol::quit() {
    rt::Engine& e = eng();
    reset_run(glob(), RunReset::quit);
    if (e.audio) e.audio->stop_all();
    e.goto_room("title");
}

// No sprite drives it, so the frame counter that scrolls the backdrop is kept here.
void gameovercontrol::on_end_step() { image_index += 1; }

// ---------------------------------------------------------------- the room layer

namespace {

void draw_picture(rt::Renderer& r, int sprite, double frame, double x, double y, rt::Colour c, double alpha) {
    if (sprite >= 0) r.draw_sprite_ext(sprite, frame, x, y, 1, 1, 0, c, alpha);
}

// Frames 3 and 4 of the texture strip, tiled across the view from x.
void draw_textures(rt::Renderer& r, int strip, double x, rt::Colour c, double alpha) {
    if (strip < 0) return;
    r.draw_sprite_tiled_ext(strip, 3, x, 0, 1, 1, c, alpha);
    r.draw_sprite_tiled_ext(strip, 4, x, 0, 1, 1, c, alpha);
}

}  // namespace

// The fade, the tip's scroll and the menu's going live happen here, as part of the drawing; they
// and the random draws run with or without a renderer, so a headless run keeps step with a window.
void gameovercontrol::on_draw() {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    rt::Renderer* r = renderer(e);
    if (r && !r->surface_exists(vsurf)) vsurf = make_view_target(e);
    if (black > 0) {
        black -= kFadeStep;
        // Steps of 0.01 do not add up to exactly 0 in binary; the cover is gone at the last step.
        if (black < kFadeStep / 2) black = 0;
    }
    Flicker f;
    f.light_yscale = 1.5 + rnd.random(0.25);
    f.light_angle = 43 + rnd.random(4);
    f.light_alpha = 0.6 + rnd.random(0.1);
    f.cover_alpha = 0.5 + rnd.random(0.2);
    if (r) {
        DrawStateKeeper keep(*r);
        TextStateKeeper text(*r);
        r->transform_identity();
        draw_backdrop(*r, f);
        draw_texts(*r);
    }
    scroll_tip();
    if (perc < 100 && cancel == 0) {
        Tremble t;
        t.colour = random_rgb(rnd);
        t.xscale = t.yscale = 2 + rnd.random(1);
        t.angle = -20 + rnd.random(40);
        if (r) draw_front(*r, &t);
    } else {
        cancel = 1;
        if (r) draw_front(*r, nullptr);
    }
}

void gameovercontrol::draw_backdrop(rt::Renderer& r, const Flicker& f) {
    const rt::Engine& e = eng();
    const double C = image_index;
    const int strip = sprite_id(e, kTextures);
    const int bg = sprite_id(e, "gameoverbg");
    r.set_alpha(1);
    r.set_blend(rt::BlendMode::normal);
    fill_rect(r, 0, 0, kWidth, kHeight, rt::kBlack, 1);
    r.shader_set("vbposterize");
    draw_textures(r, strip, -C / 2, kTextureGrey, 1);
    draw_picture(r, bg, 1, 0, 0, rt::kWhite, 1);
    r.set_blend(rt::BlendMode::add);
    if (const int light = sprite_id(e, "golightsource"); light >= 0)
        r.draw_sprite_ext(light, 0, 228, 0, 1, f.light_yscale, f.light_angle, rt::kWhite, f.light_alpha);
    draw_textures(r, strip, C / 1.5, kTextureLight, 0.8);
    r.set_blend(rt::BlendMode::normal);
    draw_picture(r, bg, 0, 0, 0, kRed, 1);
    r.shader_reset();
    draw_picture(r, bg, 2, 0, 0, rt::kWhite, f.cover_alpha);
}

void gameovercontrol::draw_texts(rt::Renderer& r) {
    const GameGlobals& g = glob();
    const rt::Font* shop = font(g.shopfont);
    if (!shop) return;
    r.set_font(shop);
    r.set_halign(rt::HAlign::left);
    r.set_valign(rt::VAlign::top);
    r.set_alpha(1);
    r.set_colour(kRed);
    r.draw_text(kScoreX, kScoreY1, score_line(g.p[0].name, g.p[0].money, g.levelsurvd, p1score));
    if (g.players == 2) r.draw_text(kScoreX, kScoreY2, score_line(g.p[1].name, g.p[1].money, g.levelsurvd, p2score));
    r.set_colour(kTipRed);
    r.draw_text(tipx, kTipY, tip_ticker());
}

std::string gameovercontrol::tip_ticker() const { return "TIP: " + rt::string_upper(tip); }

// The ticker runs leftwards a unit a frame until it has left the view, and enters again from the
// right edge. Without a renderer there are no fonts to measure, and it counts as no width.
void gameovercontrol::scroll_tip() {
    double width = 0;
    if (rt::Renderer* r = renderer(eng()); r && font(glob().shopfont)) {
        TextStateKeeper text(*r);
        r->set_font(font(glob().shopfont));
        width = r->string_width(tip_ticker());
    }
    if (tipx > -width) tipx -= 1;
    else tipx = kWidth;
}

// Over the cover: the comparison's progress while it runs (`shake` its look this frame), else the
// menu.
void gameovercontrol::draw_front(rt::Renderer& r, const Tremble* shake) {
    const rt::Engine& e = eng();
    DrawStateKeeper keep(r);
    TextStateKeeper text(r);
    r.transform_identity();
    r.set_blend(rt::BlendMode::normal);
    fill_rect(r, 0, 0, kWidth, kHeight, rt::kBlack, black);
    if (!shake) {
        const int ops = sprite_id(e, "gameoverops");
        draw_picture(r, ops, option == 1 ? 1 : 0, 0, kRetryY, rt::kWhite, 1);
        draw_picture(r, ops, option == 2 ? 3 : 2, 0, kQuitY, rt::kWhite, 1);
        return;
    }
    const rt::Font* shop = font(glob().shopfont);
    if (!shop) return;
    r.set_font(shop);
    r.set_halign(rt::HAlign::center);
    r.set_valign(rt::VAlign::middle);
    r.set_alpha(1);
    r.set_colour(shake->colour);
    r.draw_text(kWidth / 2, 64, "COMPARING TO ONLINE SCORES...");
    r.draw_text_transformed(kWidth / 2, kHeight / 2, rt::number_text(std::round(perc)) + "%", shake->xscale,
                            shake->yscale, shake->angle);
    r.draw_text(kWidth / 2, kHeight - 64, "PRESS O TO CANCEL");
}

// ---------------------------------------------------------------- the GUI layer

void gameovercontrol::on_draw_gui() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (!r) return;
    if (!r->surface_exists(vsurf)) vsurf = make_view_target(e);
    compose_view_screen(e, *r, vsurf, 0);
}

void gameovercontrol::fields(rt::FieldSink& f) const {
    f.add("option", option);
    f.add("p1up", p1up);
    f.add("p1down", p1down);
    f.add("p1score", p1score);
    f.add("p2score", p2score);
    f.add("black", black);
    f.add("tip", tip);
    f.add("tipx", tipx);
    f.add("cancel", cancel);
    f.add("gotten", gotten);
    f.add("perc", perc);
    f.add("nr", nr);
}

RT_KIND(gameovercontrol, rt::Instance);

}  // namespace zw
