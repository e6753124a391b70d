/*
 * Turns keys, pad buttons and stick tilt into menu moves and choices. Each query tolerates a null
 * input and a pad that is not there, so the callers need no checks of their own. The caller owns
 * the stick latches and must pass the same ones on every step, as they are the only memory between
 * steps.
 */
#include "game/menu_input.hpp"

#include <algorithm>

namespace zw {

bool pad_connected(const rt::Input* in, int slot) { return in && slot >= 0 && in->connected(slot); }

// The 0 for an absent pad counts as a stick at rest, so pulling the pad out re-arms the latches.
double pad_axis(const rt::Input* in, double cont, int code) {
    const int slot = pad_slot(cont);
    return pad_connected(in, slot) ? in->axis(slot, code) : 0;
}

bool pad_pressed(const rt::Input* in, double cont, int code) {
    const int slot = pad_slot(cont);
    return pad_connected(in, slot) && in->pressed(slot, code);
}

bool key_pressed(const rt::Input* in, rt::Key k) { return in && in->key_pressed(k); }
bool key_held(const rt::Input* in, rt::Key k) { return in && in->key_held(k); }

namespace {

// One direction: its key, its d-pad button, and the stick's side (-1 or 1) on the axis given.
bool one_move(const rt::Input* in, double cont, bool keys, rt::Key key, int dpad, double axis, double side,
              double& latch) {
    // Only the stick needs the latch. For up (side -1), an axis of -0.5 gives 0.5 and moves once;
    // -0.3 on the next step does nothing, as the latch is now 0. A key or d-pad move clears it
    // too.
    const bool moved = (keys && key_pressed(in, key)) || pad_pressed(in, cont, dpad) || (axis * side > 0 && latch == 1);
    if (moved) latch = 0;
    return moved;
}

}  // namespace

MenuMoves read_menu_moves(const rt::Input* in, double cont, StickLatches& l, bool grid, bool rearm_moved, bool keys) {
    MenuMoves m;
    const double v = pad_axis(in, cont, rt::pad::axis_left_v);
    m.up = one_move(in, cont, keys, rt::Key::w, rt::pad::dpad_up, v, -1, l.up);
    m.down = one_move(in, cont, keys, rt::Key::s, rt::pad::dpad_down, v, 1, l.down);
    if (v == 0) {
        if (rearm_moved || !m.up) l.up = 1;
        if (rearm_moved || !m.down) l.down = 1;
    }
    // Without the grid, the left and right latches stay as they were.
    if (!grid) return m;
    const double h = pad_axis(in, cont, rt::pad::axis_left_h);
    m.left = one_move(in, cont, keys, rt::Key::a, rt::pad::dpad_left, h, -1, l.left);
    m.right = one_move(in, cont, keys, rt::Key::d, rt::pad::dpad_right, h, 1, l.right);
    if (h == 0) {
        if (rearm_moved || !m.left) l.left = 1;
        if (rearm_moved || !m.right) l.right = 1;
    }
    return m;
}

double axis_with_keys(const rt::Input* in, double stick, rt::Key negative, rt::Key positive) {
    // Both keys together cancel out. A stick at 0.4 with the positive key gives 1.4, clamped to 1;
    // at -0.5 it gives 0.5.
    const double keys = (key_held(in, positive) ? 1.0 : 0.0) - (key_held(in, negative) ? 1.0 : 0.0);
    return std::clamp(stick + keys, -1.0, 1.0);
}

bool menu_confirm(const rt::Input* in, double cont) {
    return key_pressed(in, rt::Key::space) || pad_pressed(in, cont, rt::pad::face1);
}

bool menu_back(const rt::Input* in, double cont) { return pad_pressed(in, cont, rt::pad::face2); }

}  // namespace zw
