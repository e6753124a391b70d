#include "startup/internetcheck.hpp"

#include "runtime/audio/mixer.hpp"
#include "runtime/io/runtime_settings.hpp"
#include "startup/fonts.hpp"
#include "startup/globals.hpp"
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
    text = kCheckingText;
    alarm[kTimeoutAlarm] = kTimeoutFrames;

    give_start_up_state(e);
}

void internetcheck::on_http(const rt::HttpAnswer& answer) {
    if (answer.id == probe) {
        if (answer.ok && answer.http_status == 200) {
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
    rt::Random& r = eng().random;
    const auto channel = [&r] { return static_cast<std::uint32_t>(r.irandom(255)); };
    const std::uint32_t red = channel(), green = channel(), blue = channel();
    colour = (red << 16) | (green << 8) | blue;
    xscale = 0.75 + r.random(0.25);
    yscale = 0.75 + r.random(0.25);
    angle = -5 + r.random(10);
}

void internetcheck::fields(rt::FieldSink& f) const {
    f.add("probe", probe);
    f.add("text", text);
    f.add("timeout", alarm[kTimeoutAlarm]);
    f.add("leave", alarm[kLeaveAlarm]);
}

RT_KIND(internetcheck, rt::Instance);

}  // namespace zw
