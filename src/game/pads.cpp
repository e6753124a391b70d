/*
 * Assigns pad slots to the two players and turns a player's pad into stick values and action key
 * states. The slot chosen at assignment is stored in the player's globals, and each later read
 * starts from it, so assignment has to come first. Stick shaping and button lookup keep no state
 * of their own.
 */
#include "game/pads.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/core/mathx.hpp"
#include "runtime/input/input_event.hpp"

namespace zw {

namespace {

bool connected(const rt::Input* input, int slot) { return input && input->connected(slot); }

int slot_of(double cont) { return cont < 0 ? -1 : static_cast<int>(cont); }

// Pairs the field holding an action's button code with the field receiving its state, so one loop
// serves every action and both players.
struct Action {
    double PlayerGlobals::*binding;
    std::string PlayerGlobals::*state;
};
constexpr Action kActions[] = {
    {&PlayerGlobals::gshoot, &PlayerGlobals::shootkey},
    {&PlayerGlobals::grun, &PlayerGlobals::runkey},
    {&PlayerGlobals::gjump, &PlayerGlobals::jumpkey},
    {&PlayerGlobals::gslcwpnr, &PlayerGlobals::slcwpnrkey},
    {&PlayerGlobals::gslcamod, &PlayerGlobals::slcamodkey},
    {&PlayerGlobals::gslcwpnl, &PlayerGlobals::slcwpnlkey},
    {&PlayerGlobals::gslcamou, &PlayerGlobals::slcamoukey},
    {&PlayerGlobals::glockon, &PlayerGlobals::lockonkey},
    {&PlayerGlobals::gswitchtarget, &PlayerGlobals::switchtargetkey},
};

}  // namespace

void assign_pad_slots(const rt::Input* input, bool console, double players, PlayerGlobals& p1,
                      PlayerGlobals& p2) {
    // Pads in slots past this count are ignored, even when connected.
    const int slots = counted_pad_slots(console);
    int n = 0;
    for (int s = 0; s < slots; ++s) n += connected(input, s) ? 1 : 0;
    // Any player count other than exactly 2 follows the single-player rules.
    const bool two = players == 2;
    if (console) {
        if (two && n == 1) {
            if (connected(input, 0)) { p1.cont = -1; p2.cont = 0; }
            else if (connected(input, 1)) { p1.cont = -1; p2.cont = 1; }
        } else if (two && n == 2) {
            p1.cont = 1; p2.cont = 2;
        } else if (!two) {
            if (connected(input, 1)) { p1.cont = 1; p2.cont = -1; }
            else if (connected(input, 2)) { p1.cont = 2; p2.cont = -1; }
        }
    } else {
        if (two && n == 1) {
            p1.cont = -1;
            // Only two slots are counted here, so a lone pad that is not in slot 0 must be in slot
            // 1.
            p2.cont = connected(input, 0) ? 0 : 1;
        } else if (two && n == 2) {
            p1.cont = 0; p2.cont = 1;
        } else if (!two) {
            if (connected(input, 0)) { p1.cont = 0; p2.cont = -1; }
            else if (connected(input, 1)) { p1.cont = 1; p2.cont = -1; }
        }
    }
}

double shape_left_axis(double v) {
    // The sign is kept: -0.2 gives 0, -0.4 gives -0.6, and -0.8 passes unchanged.
    const double a = std::fabs(v);
    if (a < 0.25) return 0;
    if (a < 0.6) return 0.6 * rt::sign(v);
    return v;
}

void shape_right_stick(double x, double y, double& out_x, double& out_y) {
    // Both axes get the same factor, taken from the tilt's length, so the direction is kept. A
    // tilt of (0.5, 0) has factor 0.25 / 0.75, about 0.33, and comes out near (0.17, 0).
    const double r = std::sqrt(x * x + y * y);
    // Square-gated sticks reach past a length of 1 in their corners; the scale stops at 1 so that
    // the corners aim no harder than the edges.
    const double m = std::clamp((r - 0.25) / 0.75, 0.0, 1.0);
    out_x = x * m;
    out_y = y * m;
}

const std::string& key_state(const rt::Input& input, int slot, double binding) {
    // The negated range test also turns away NaN, and the floor test turns away fractions, so the
    // cast below sees only whole codes in range.
    if (!(binding >= rt::pad::first_button && binding <= rt::pad::last_button) || binding != std::floor(binding))
        return kKeyOff;
    const int code = static_cast<int>(binding);
    // The edges are tested before the held state, so a button that is both pressed and held
    // reports as pressed.
    if (input.pressed(slot, code)) return kKeyPressed;
    if (input.released(slot, code)) return kKeyReleased;
    if (input.held(slot, code)) return kKeyOn;
    return kKeyOff;
}

void read_player_pad(const rt::Input* input, PlayerGlobals& pl) {
    const int slot = slot_of(pl.cont);
    // The negative slot is tested first, so the input is never asked about slot -1.
    if (slot < 0 || !connected(input, slot)) {
        for (const Action& a : kActions) pl.*a.state = kKeyOff;
        // A pad pulled out must not leave its last tilt in force: the cat would walk on alone.
        pl.gpxl = pl.gpyl = pl.gpxr = pl.gpyr = 0;
        return;
    }
    shape_right_stick(input->axis(slot, rt::pad::axis_right_h), input->axis(slot, rt::pad::axis_right_v),
                      pl.gpxr, pl.gpyr);
    pl.gpxl = shape_left_axis(input->axis(slot, rt::pad::axis_left_h));
    pl.gpyl = shape_left_axis(input->axis(slot, rt::pad::axis_left_v));
    for (const Action& a : kActions) pl.*a.state = key_state(*input, slot, pl.*a.binding);
}

}  // namespace zw
