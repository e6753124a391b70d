#include "startup/warningcon.hpp"

#include <algorithm>

#include "game/calibration_screen.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/text.hpp"
#include "runtime/input/input.hpp"
#include "runtime/io/console.hpp"
#include "game/menu_input.hpp"
#include "startup/savefile.hpp"

namespace zw {

namespace {

constexpr double kDeadZone = 0.5;
constexpr double kSavedShown = 3, kSavedStep = 0.1;

}  // namespace

void warningcon::on_create() {
    alarm[kStartAlarm] = 1;
    surface = make_view_surface(eng());
}

void warningcon::on_alarm(int n) {
    if (n == kStartAlarm) {
        if (glob().firsttime == 1) menu = "picture";
        else mode = kShowing;
    } else if (n == kHoldAlarm) {
        mode = kFading;
    }
}

// Only the keyboard skips, and only once the warning runs: the keys that answer the first-run
// screens must not also cut the warning short.
void warningcon::on_key_any() {
    if (mode != kWaiting) eng().next_room();
}

void warningcon::assign_pad() {
    const rt::Input* in = eng().input;
    PlayerGlobals& p1 = glob().p[0];
    PlayerGlobals& p2 = glob().p[1];
    int slot = -1;
    if (eng().console && eng().console->is_console()) {
        // Slot 1 is player 1's on the console; without a pad there the first pad found answers,
        // or a player whose pad sits in another slot and has no keyboard could never get past.
        if (pad_connected(in, 1)) slot = 1;
        else
            for (int s = 0; s < 3 && slot < 0; ++s)
                if (pad_connected(in, s)) slot = s;
    } else {
        if (pad_connected(in, 0)) slot = 0;
        else if (pad_connected(in, 1)) slot = 1;
    }
    if (slot < 0) return;
    p1.cont = slot;
    p2.cont = -1;
}

void warningcon::on_step() {
    saved = std::max(0.0, saved - kSavedStep);
    assign_pad();
    if (rt::Input* in = eng().input)
        for (const PlayerGlobals& p : glob().p)
            if (p.cont >= 0) in->set_deadzone(static_cast<int>(p.cont), kDeadZone);
    if (menu == "picture") calibrate();
    else if (menu == "postscores") question();
}

// A tick is not started again while it still sounds; a confirmation always sounds.
void warningcon::tick(const char* sound, bool again) {
    rt::Mixer* audio = eng().audio;
    if (!audio) return;
    const int s = audio->bank().find(sound);
    if (s >= 0 && (again || !audio->is_sound_playing(s))) audio->play(s, 1, false);
}

void warningcon::calibrate() {
    const rt::Input* in = eng().input;
    GameGlobals& g = glob();
    const double cont = g.p[0].cont;
    const double v = axis_with_keys(in, pad_axis(in, cont, rt::pad::axis_left_v), rt::Key::w, rt::Key::s);
    const double h = axis_with_keys(in, pad_axis(in, cont, rt::pad::axis_left_h), rt::Key::a, rt::Key::d);
    const double rv = pad_axis(in, cont, rt::pad::axis_right_v);
    const double rh = pad_axis(in, cont, rt::pad::axis_right_h);
    g.screeny = std::clamp(g.screeny + 2 * v, -kShiftY, kShiftY);
    g.screenx = std::clamp(g.screenx + 2 * h, -kShiftX, kShiftX);
    g.screenys = std::clamp(g.screenys + 0.01 * rv, -kScaleOffset, kScaleOffset);
    g.screenxs = std::clamp(g.screenxs + 0.01 * rh, -kScaleOffset, kScaleOffset);
    for (double value : {v, h, rv, rh}) {
        if (value < 0) tick("amoslc");
        if (value > 0) tick("wpnslc");
    }
    if (pad_pressed(in, cont, rt::pad::face4)) {
        tick("menuconfirm", true);
        g.screenx = g.screeny = g.screenxs = g.screenys = 0;
    }
    if (menu_confirm(in, cont)) {
        tick("menuconfirm", true);
        menu = "postscores";
        option = 1;
        save_game(eng());
        saved = kSavedShown;
    }
}

void warningcon::question() {
    const rt::Input* in = eng().input;
    GameGlobals& g = glob();
    const double cont = g.p[0].cont;
    StickLatches latches{uplatch, downlatch};
    const MenuMoves m = read_menu_moves(in, cont, latches, false, true);
    uplatch = latches.up;
    downlatch = latches.down;
    if (m.up) {
        tick("amoslc");
        option = option <= 1 ? 2 : option - 1;
    }
    if (m.down) {
        tick("wpnslc");
        option = option >= 2 ? 1 : option + 1;
    }
    if (menu_confirm(in, cont)) {
        tick("menuconfirm", true);
        g.postscores = option == 1 ? 1 : 0;
        menu = "none";
        mode = kShowing;
        save_game(eng());
        saved = kSavedShown;
    }
}

// The fade runs here rather than in the drawing, so that the room is left on time even when
// nothing is drawn. Steps of 0.01 do not add up to exactly 0 or 1 in binary, so the opacity is
// snapped to the end it comes within half a step of.
void warningcon::on_end_step() {
    if (mode == kShowing) {
        const bool first = !hold_armed;
        alpha = std::min(1.0, alpha + kFadeStep);
        if (alpha > 1 - kFadeStep / 2) alpha = 1;
        if (first) {
            hold_armed = true;
            alarm[kHoldAlarm] = kHoldFrames;
        }
    } else if (mode == kFading) {
        alpha = std::max(0.0, alpha - kFadeStep);
        if (alpha < kFadeStep / 2) alpha = 0;
        if (alpha <= 0) eng().next_room();
    }
}


// What the room's view shows. Nothing else lives in this room, so the controller paints the view's
// picture itself, into its own surface, which the GUI draw then lays into the calibrated screen.
void warningcon::on_draw() {
    rt::Renderer* r = renderer(eng());
    if (!r) return;
    if (!r->surface_exists(surface)) surface = make_view_surface(eng());
    if (!r->surface_set_target(surface)) return;
    r->clear(rt::kBlack, 0);
    const rt::SpriteBank* bank = sprite_bank(eng());
    const GameGlobals& g = glob();
    DrawStateKeeper keep(*r);
    r->transform_identity();
    r->set_alpha(1);
    r->set_blend(rt::BlendMode::normal);
    if (menu == "postscores") {
        draw_sprite_named(*r, bank, "postscoresmenu", 0, 0, 0);
        draw_sprite_named(*r, bank, "settingsops", option == 1 ? 17 : 16, 180, 118);
        draw_sprite_named(*r, bank, "settingsops", option == 2 ? 19 : 18, 180, 139);
    } else if (menu == "picture") {
        draw_calibration_screen(*r, bank, g);
    }
    // The surface holds the view's picture, so its corner is the view's corner.
    draw_sprite_named(*r, bank, "saved", 0, 0, 0, std::min(saved, 1.0));
    r->surface_reset_target();
}

void warningcon::on_draw_gui() {
    const bool warning = mode != kWaiting;
    if (warning) {
        shake = random_tremble(eng().random, 1, 0.5, 10);
    }

    rt::Renderer* r = renderer(eng());
    if (!r) return;
    if (!r->surface_exists(surface)) surface = make_view_surface(eng());
    const GameGlobals& g = glob();
    DrawStateKeeper keep(*r);
    CalibratedScreen screen(*r, g);
    r->transform_identity();
    r->set_blend(rt::BlendMode::normal);
    r->set_alpha(1);

    const rt::View& v = eng().view;
    r->draw_surface_stretched_ext(surface, 0, 32, v.port_w, v.port_h - 64, rt::kWhite, 1);
    if (warning) {
        r->clear(rt::kBlack);
        if (const rt::Font* f = font(g.font1)) {
            r->set_font(f);
            r->set_halign(rt::HAlign::center);
            r->set_valign(rt::VAlign::middle);
            r->set_colour(shake.colour);
            r->set_alpha(alpha);
            r->draw_text_transformed(180, 88, kSeizureWarning, shake.xscale, shake.yscale, shake.angle);
            r->set_alpha(1);
        }
    }
    // The paper at its own size on this layout is twice its size on a layout of half the scale.
    draw_paper(*r, sprite_bank(eng()), paper_frame(g), 1, 0.25);
}

void warningcon::on_room_end() { free_surface(eng(), surface); }
void warningcon::on_destroy() { free_surface(eng(), surface); }

void warningcon::fields(rt::FieldSink& f) const {
    f.add("alpha", alpha);
    f.add("mode", mode);
    f.add("menu", menu);
    f.add("option", option);
    f.add("saved", saved);
    f.add("uplatch", uplatch);
    f.add("downlatch", downlatch);
    f.add("hold", alarm[kHoldAlarm]);
}

RT_KIND(warningcon, rt::Instance);

}  // namespace zw
