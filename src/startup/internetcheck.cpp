#include "startup/internetcheck.hpp"

#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/io/runtime_settings.hpp"
#include "startup/fonts.hpp"
#include "startup/savefile.hpp"

namespace zw {

void give_start_up_state(rt::Engine& e) {
    reset_globals(GlobalGroups::saved);
    // The save file replaces the saved groups' defaults; the run state comes after it, so that
    // no file can hand back lives, items, weapons, ammo or money.
    load_game(e);
    reset_globals(GlobalGroups::run_state);
    build_fonts(e);
    if (e.audio) e.audio->set_master_gain(glob().mastervol);
}

void internetcheck::on_create() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    g.internet = 0;
    // One request per start of the game and no retry: the answer only decides whether the online
    // score features are offered.
    static const rt::RuntimeSettings kDefaults;
    probe = e.http_get((e.settings ? *e.settings : kDefaults).probe_url);
    surface = make_view_surface(eng());
    text = kCheckingText;
    alarm[kTimeoutAlarm] = kTimeoutFrames;

    give_start_up_state(e);
}

void internetcheck::on_http(const rt::HttpAnswer& answer) {
    if (answer.id == probe) {
        const bool reached = answer.ok && answer.http_status == 200;
        // The HTTP client gives up after as long as the time-out waits, so an unreachable network
        // fails just after the time-out has already said so: that failure is stale and neither
        // replaces the time-out text nor puts the departure back. A late success still counts.
        if (!reached && text == kTimeoutText) return;
        if (reached) {
            glob().internet = 1;
            text = kSuccessText;
        } else {
            // A later failure after a success changes only the text: the network was reached.
            text = kNoInternetText;
        }
    }
    // Any answer at all puts the departure 60 frames after it.
    alarm[kLeaveAlarm] = kLeaveFrames;
}

void internetcheck::on_alarm(int n) {
    if (n == kTimeoutAlarm) {
        if (text != kCheckingText) return;
        text = kTimeoutText;
        glob().internet = 0;
        alarm[kLeaveAlarm] = kLeaveFrames;
    } else if (n == kLeaveAlarm) {
        eng().next_room();
    }
}


void internetcheck::on_draw_gui() {
    shake = random_tremble(eng().random, 0.75, 0.25, 5);

    rt::Renderer* r = renderer(eng());
    if (!r) return;
    if (!r->surface_exists(surface)) surface = make_view_surface(eng());
    const GameGlobals& g = glob();
    CalibratedScreen screen(*r, g);
    r->set_font(font(g.font1));
    r->set_halign(rt::HAlign::center);
    r->set_valign(rt::VAlign::middle);
    r->set_colour(shake.colour);
    if (r->font()) r->draw_text_transformed(180, 88, text, shake.xscale, shake.yscale, shake.angle);
    // Frame 0 of the paper texture over the whole screen; at its own size on this layout, which
    // is what twice its size on a layout of half the scale comes to.
    draw_paper(*r, sprite_bank(eng()), 0, 1, 0.25);
}

void internetcheck::on_room_end() { free_surface(eng(), surface); }
void internetcheck::on_destroy() { free_surface(eng(), surface); }

void internetcheck::fields(rt::FieldSink& f) const {
    f.add("probe", probe);
    f.add("text", text);
    f.add("timeout", alarm[kTimeoutAlarm]);
    f.add("leave", alarm[kLeaveAlarm]);
}

RT_KIND(internetcheck, rt::Instance);

}  // namespace zw
