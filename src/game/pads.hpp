#pragma once
// Pads into play input: which slot each player's pad is in, the sticks with the game's own dead
// zones, and the nine action key states. The run controller calls these once per frame; the front
// end gives the pad slots the same way.
#include <string>

#include "game/globals.hpp"
#include "runtime/input/input.hpp"

namespace zw {

// Slots counted for play: three on the console, two elsewhere.
inline int counted_pad_slots(bool console) { return console ? 3 : 2; }

// Gives each player a pad slot from the pads connected now. With two players and one pad, that
// pad is player 2's. Cases without a rule keep the slots as they were. `input` may be null.
void assign_pad_slots(const rt::Input* input, bool console, double players, PlayerGlobals& p1,
                      PlayerGlobals& p2);

// One left-stick axis: small tilts are ignored and light ones snap to a walk.
double shape_left_axis(double v);
// The right stick as a whole: the inner quarter is ignored and the rest rescaled to reach 1.
void shape_right_stick(double x, double y, double& out_x, double& out_y);

// The state of one binding on one pad this frame; an unbound action (or a code that is no
// button) is "off".
const std::string& key_state(const rt::Input& input, int slot, double binding);

// Reads the player's pad (slot `cont`) into its sticks and nine key states. A pad that is not
// there leaves every state "off" and the sticks at rest.
void read_player_pad(const rt::Input* input, PlayerGlobals& pl);

}  // namespace zw
