#pragma once
// How the menus outside play read player 1: keys and pad buttons act once per press, and the left
// stick acts once per push, through a latch per direction that is armed again only once the stick
// reads exactly 0 (inside the pad's dead zone). There is no auto-repeat. The start-up screens and
// the title menus read their input through these, so the two cannot drift apart.
#include "runtime/input/input.hpp"

namespace zw {

// A pad slot held in a global (-1 for none) as the slot it names.
inline int pad_slot(double cont) { return cont < 0 ? -1 : static_cast<int>(cont); }
bool pad_connected(const rt::Input* in, int slot);
// 0 for a pad that is not there.
double pad_axis(const rt::Input* in, double cont, int code);
bool pad_pressed(const rt::Input* in, double cont, int code);
bool key_pressed(const rt::Input* in, rt::Key k);
bool key_held(const rt::Input* in, rt::Key k);

// One step's moves of a cursor.
struct MenuMoves {
    bool up = false, down = false, left = false, right = false;
};

// A player's four stick latches, 1 while armed.
struct StickLatches {
    double up = 1, down = 1, left = 1, right = 1;
};

// Up is W, the d-pad's up or the stick pushed up with its latch armed; down, left and right
// likewise with S, A, D. A move clears its direction's latch. `grid` adds left and right.
// When `rearm_moved` is false, a direction that moved in this step keeps its latch cleared even
// if the stick reads 0; otherwise every latch of an axis at rest is armed again. Without `keys` only
// the pad is read (a second player has no keyboard).
MenuMoves read_menu_moves(const rt::Input* in, double cont, StickLatches& latches, bool grid, bool rearm_moved,
                          bool keys = true);

// A stick's value with a key pair held as the stick at full travel, within -1 and 1.
double axis_with_keys(const rt::Input* in, double stick, rt::Key negative, rt::Key positive);

// Confirm is Space or the pad's O; back is the pad's second face button (no key).
bool menu_confirm(const rt::Input* in, double cont);
bool menu_back(const rt::Input* in, double cont);

}  // namespace zw
