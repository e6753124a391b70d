// The pause's life cycle and its menu: the room put to sleep and woken again, the resume keys, and
// the four screens.
#include "screens/pause.hpp"

#include <algorithm>

#include "frontend/fullscreen_key.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/menu_input.hpp"
#include "game/pads.hpp"
#include "players/cats.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/input/input.hpp"
#include "runtime/io/console.hpp"
#include "startup/savecontroller.hpp"
#include "startup/savefile.hpp"
#include "view/guicontrol.hpp"

namespace zw {

namespace {

constexpr double kArmFrames = 2;
constexpr double kSavedShown = 3;
constexpr double kShiftX = 180, kShiftY = 88, kScaleLimit = 0.3;
constexpr double kOffsetStep = 4, kOffsetStepShared = 2, kScaleStep = 0.01;
constexpr double kVolumeSteps = 40;  // full tilt crosses a volume's range in this many steps
constexpr int kMenuSoundPriority = 50, kMusicPriority = 99;

bool console(const rt::Engine& e) { return e.console && e.console->is_console(); }

void menu_sound(rt::Engine& e, const char* name) { play_sound(e, name, kMenuSoundPriority); }

// A tick while a value changes, not started again while it still sounds. The sounds the pause
// itself paused stand still unheard: a tick that was playing when the game paused would otherwise
// silence every tick of that pause.
void tick(rt::Engine& e, double value) {
    if (value == 0 || !e.audio) return;
    const int s = e.audio->bank().find(value < 0 ? "amoslc" : "wpnslc");
    if (s >= 0 && !e.audio->is_sound_audible(s)) e.audio->play(s, kMenuSoundPriority, false);
}

// One setting moved by a stick value at `step` per unit of tilt, held within its bounds, with its
// tick. A stick at rest changes nothing and stays silent.
void adjust(rt::Engine& e, double& setting, double value, double step, double low, double high, bool ticks) {
    if (value == 0) return;
    setting = std::clamp(setting + value * step, low, high);
    if (ticks) tick(e, value);
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void pause::on_create() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    if (e.audio) e.audio->pause_all();
    vw = e.view.w;
    vh = e.view.h;
    e.view.w = 360;
    e.view.h = 176;
    const bool vp = cat_body(e, 0) != nullptr, rk = cat_body(e, 1) != nullptr;
    pl = vp && rk ? "both" : rk ? "rk" : vp ? "vp" : g.players == 2 ? "both" : "vp";
    // Read while the mind is awake: asleep it answers no query, and the picture shows the room as
    // it stood when the game paused.
    mind = mind_reading(e);
    e.deactivate_all(this);
    if (rt::Kind* sc = kind_for<savecontroller>(e)) e.activate_kind(sc);
    ok = 0;
    alarm[kArm] = kArmFrames;
    vsurf = make_view_surface(e);
    set_dead_zones(kDeadZone);
    menu = "main";
    option = 1;
    saved = 0;
    p1up = p1down = p2up = p2down = 1;
}

void pause::on_alarm(int n) {
    if (n == kArm) ok = 1;
}

// Every pad slot the game counts, not only the two players' present ones: a pad that comes back in
// another slot while the pause is up reads with the pause's dead zone as well.
void pause::set_dead_zones(double dz) {
    rt::Engine& e = eng();
    if (!e.input) return;
    for (int s = 0; s < counted_pad_slots(console(e)); ++s) e.input->set_deadzone(s, dz);
}

void pause::resume() {
    rt::Engine& e = eng();
    if (e.audio)
        if (const int s = e.audio->bank().find("bgpaused"); s >= 0) e.audio->stop_sound(s);
    bgpaused_ = 0;
    e.view.w = vw;
    e.view.h = vh;
    if (e.audio) e.audio->resume_all();
    e.activate_all();
    // Our renderer keeps no texture cache, so there is nothing to drop here.
    destroy();
}

// The world catches up at once: far instances are parked and the ground around the view is
// brought back and repainted, as if the room had never slept.
void pause::on_destroy() {
    rt::Engine& e = eng();
    free_surface(e, vsurf);
    set_dead_zones(0);
    if (rt::Instance* gc = first_for<gamecontrol>(e)) e.perform(*gc, rt::Ev::alarm, gamecontrol::kParking);
    if (rt::Instance* gui = first_for<guicontrol>(e)) e.perform(*gui, rt::Ev::alarm, guicontrol::kRedraw);
}

void pause::quit() {
    rt::Engine& e = eng();
    if (e.audio) e.audio->stop_all();
    bgpaused_ = 0;
    e.restart_game();
}

void pause::on_room_end() {
    free_surface(eng(), vsurf);
    set_dead_zones(0);
}

// ---------------------------------------------------------------- every step

void pause::on_step() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    // The run controller sleeps, so nothing else follows the pads while the pause is up: a pad
    // plugged back into another slot, or a two-player game whose remaining pad went to player 2,
    // would leave the pause to key M alone, and a console may have no keyboard.
    assign_pad_slots(e.input, console(e), g.players, g.p[0], g.p[1]);
    if (ok == 1) {
        music();
        if (resume_pressed()) {
            resume();
            return;
        }
        serve_fullscreen_key(e);
    }
    if (e.audio) e.audio->set_master_gain(g.mastervol);

    // Under "both" each pad takes its turn; the keyboard is read in the first turn only, so a key
    // press counts once a step whatever the tag.
    Turn turns[2];
    int n = 0;
    if (pl == "rk") {
        turns[n++] = {g.p[1].cont, &p1up, &p1down, true, kOffsetStep};
    } else if (pl == "both") {
        turns[n++] = {g.p[0].cont, &p1up, &p1down, true, kOffsetStepShared};
        turns[n++] = {g.p[1].cont, &p2up, &p2down, false, kOffsetStep};
    } else {
        turns[n++] = {g.p[0].cont, &p1up, &p1down, true, kOffsetStep};
    }
    for (int i = 0; i < n; ++i)
        if (handle_screen(turns[i]) || !alive()) break;
}

void pause::music() {
    rt::Mixer* a = eng().audio;
    if (!a) return;
    const int s = a->bank().find("bgpaused");
    if (s < 0) return;
    if (!a->is_sound_playing(s)) bgpaused_ = a->play(s, kMusicPriority, true);
    if (bgpaused_ && a->is_playing(bgpaused_)) a->set_gain(bgpaused_, glob().musicvol, 0);
}

bool pause::resume_pressed() const {
    const rt::Input* in = eng().input;
    const GameGlobals& g = glob();
    if (key_pressed(in, rt::Key::m)) return true;
    if (pl == "vp") return key_pressed(in, rt::Key::enter) || pad_pressed(in, g.p[0].cont, rt::pad::start);
    if (pl == "rk") return pad_pressed(in, g.p[1].cont, rt::pad::start);
    return false;
}

// ---------------------------------------------------------------- the screens

int pause::cursor(const Turn& t, int rows) {
    StickLatches latches{*t.up, *t.down};
    const MenuMoves m = read_menu_moves(eng().input, t.cont, latches, false, false, t.keys);
    *t.up = latches.up;
    *t.down = latches.down;
    if (m.up) {
        menu_sound(eng(), "amoslc");
        option = option <= 1 ? rows : option - 1;
        return -1;
    }
    if (m.down) {
        menu_sound(eng(), "wpnslc");
        option = option >= rows ? 1 : option + 1;
        return 1;
    }
    return 0;
}

bool pause::confirm(const Turn& t) const {
    const rt::Input* in = eng().input;
    return (t.keys && key_pressed(in, rt::Key::space)) || pad_pressed(in, t.cont, rt::pad::face1);
}

void pause::leave_to_main(double row, bool save) {
    menu = "main";
    option = row;
    if (!save) return;
    saved = kSavedShown;
    save_game(eng());
}

bool pause::handle_screen(const Turn& t) {
    rt::Engine& e = eng();
    if (menu == "main") {
        if (cursor(t, 4) != 0) return true;
        if (!confirm(t)) return false;
        menu_sound(e, "menuconfirm");
        if (option == 1) {
            resume();
        } else if (option == 2) {
            menu = "picture";
            option = 1;
        } else if (option == 3) {
            menu = "audio";
            option = 1;
        } else if (option == 4) {
            menu = "quit";
            option = 2;  // "no" first: a stray press never ends the run
        }
        return true;
    }
    if (menu == "quit") {
        if (cursor(t, 2) != 0) return true;
        if (!confirm(t)) return false;
        menu_sound(e, "menuconfirm");
        if (option == 1) quit();
        else leave_to_main(4, false);
        return true;
    }
    if (menu == "audio") {
        bool done = false;
        audio_screen(t, done);
        return done;
    }
    if (menu == "picture") return picture_screen(t);
    return false;
}

// Both pads work the volumes under "both"; a cursor move or the back row ends the step's handling
// as on the other screens, so two pads pushed at once move the cursor one row, not two.
void pause::audio_screen(const Turn& t, bool& done) {
    rt::Engine& e = eng();
    const rt::Input* in = e.input;
    GameGlobals& g = glob();
    const int moved = cursor(t, 3);
    double h = pad_axis(in, t.cont, rt::pad::axis_left_h);
    if (t.keys) h = axis_with_keys(in, h, rt::Key::a, rt::Key::d);
    if (option == 1) {
        adjust(e, g.musicvol, h, 1 / kVolumeSteps, 0, 1, false);
    } else if (option == 2) {
        adjust(e, g.mastervol, h, 1 / kVolumeSteps, 0, 1, true);
    } else if (option == 3 && confirm(t)) {
        menu_sound(e, "menuconfirm");
        leave_to_main(3, true);
        done = true;
        return;
    }
    done = moved != 0;
}

bool pause::picture_screen(const Turn& t) {
    rt::Engine& e = eng();
    const rt::Input* in = e.input;
    GameGlobals& g = glob();
    double v = pad_axis(in, t.cont, rt::pad::axis_left_v), h = pad_axis(in, t.cont, rt::pad::axis_left_h);
    if (t.keys) {
        v = axis_with_keys(in, v, rt::Key::w, rt::Key::s);
        h = axis_with_keys(in, h, rt::Key::a, rt::Key::d);
    }
    adjust(e, g.screeny, v, t.offset, -kShiftY, kShiftY, true);
    adjust(e, g.screenx, h, t.offset, -kShiftX, kShiftX, true);
    adjust(e, g.screenys, pad_axis(in, t.cont, rt::pad::axis_right_v), kScaleStep, -kScaleLimit, kScaleLimit, true);
    adjust(e, g.screenxs, pad_axis(in, t.cont, rt::pad::axis_right_h), kScaleStep, -kScaleLimit, kScaleLimit, true);
    if (pad_pressed(in, t.cont, rt::pad::face4)) {
        menu_sound(e, "menuconfirm");
        g.screenx = g.screeny = g.screenxs = g.screenys = 0;
        return true;  // saved only when the screen is left
    }
    if (!confirm(t)) return false;
    menu_sound(e, "menuconfirm");
    leave_to_main(2, true);
    return true;
}

void pause::fields(rt::FieldSink& f) const {
    f.add("pl", pl);
    f.add("menu", menu);
    f.add("option", option);
    f.add("ok", ok);
    f.add("saved", saved);
    f.add("vw", vw);
    f.add("vh", vh);
    f.add("vsurf", vsurf);
    f.add("p1up", p1up);
    f.add("p1down", p1down);
    f.add("p2up", p2up);
    f.add("p2down", p2down);
}

RT_KIND(pause, rt::Instance);

}  // namespace zw
