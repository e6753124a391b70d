#pragma once
// The title room's backdrop and intro: blurred layers that breathe with a wandering wind, light
// shafts, the hero pacing on his sign, the intro logo that opens the main menu, the two launch
// animations that start a run, the title music kept alive, and the GUI layer's composite (filter,
// calibration, fade-in, paper). The menus (mmcontrol) draw over it.
#include <string>

#include "runtime/audio/mixer.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

// The wind's random walk, one step: both rules in order, so a turn made by the first is taken by
// the second in the same step. `Draws` gives whole(n), a whole number from 1 to n, and below(x),
// a real from 0 up to x; the game passes its random source, tests a script.
template <class Draws>
void wind_walk(double& wind, double& windir, Draws& d) {
    if (windir == 1) {
        if (wind < 1) {
            if (d.whole(5) == 1) {
                if (d.whole(4) == 1) windir = -1;
                else wind -= 0.05;
            } else {
                wind += 0.05 + d.below(0.05);
            }
        } else {
            windir = -1;
        }
    }
    if (windir == -1) {
        if (wind > 0) {
            if (d.whole(5) == 1) {
                if (d.whole(4) == 1) windir = 1;
                else wind += 0.05;
            } else {
                wind -= 0.05 + d.below(0.05);
            }
        } else {
            windir = 1;
        }
    }
}

// The frame of the hero and of the figure beside the sign for a wind strength: a stronger wind
// bends them further, frame 0 to 3.
double wind_frame(double wind);

class fxcontrol : public rt::Instance {
public:
    // alarms
    static constexpr int kTurnAlarm = 0, kRiseAlarm = 1, kLandAlarm = 2, kSignAlarm = 3, kSmokeAlarm = 4,
                         kSpinAlarm = 5;
    // the logo's frames: animating up to kLogoLast, moving into place, landed
    static constexpr double kLogoLast = 227, kLogoMoving = 228, kLogoLanded = 229;
    static constexpr double kLogoX = 300, kLogoY = 56;
    static constexpr double kLandFrames = 60;
    static constexpr double kLaunchTop = -90;  // the hero's height at which the campaign launch explodes

    double titfram = 0;
    double titx = 180, tity = 88;
    double suba = 0;
    double titlebga = 1;
    double wind = 0, windir = 1;
    double black = 1;
    double vpx = 190, vpy = 141, vpr = 0, vpxs = 0, vpys = 0;
    double vpdir = -1;
    double ani = 0, anii = 0;
    double scroll = 0;  // the animation counter that drives the parallax, 3 x wind a frame
    int wsurf = -1, vsurf = -1;
    rt::SoundHandle windsound = 0;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_draw() override;
    void on_draw_gui() override;
    void on_room_end() override { release(); }
    void on_destroy() override { release(); }
    void fields(rt::FieldSink& f) const override;

    // What the menu does to cut the intro short: the logo put where its move ends, the cover gone,
    // and the landing 60 frames on.
    void skip_intro();
    // The intro's own timeline, one frame of it (run in the draw event after the logo is drawn).
    void advance_logo();

private:
    void wind_step();
    void keep_music();
    void sign_walk();
    void draw_backdrop();
    void launch_triggers();
    void draw_logo();
    void make_view_surface();
    void release();
};

}  // namespace zw
