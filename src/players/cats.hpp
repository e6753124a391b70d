#pragma once
// The two cats as the rest of the game finds them: player 1's body `voltpug`, player 2's
// `roadkillcat`, and their respawn capsules, which belong with the players' death and respawn and
// are reached by name.
#include "runtime/core/engine.hpp"

namespace zw {

// Player 1's (0) or player 2's (1) body, null when it does not exist or is asleep.
rt::Instance* cat_body(const rt::Engine& e, int player);
// The respawn capsule of a player, null when there is none.
rt::Instance* cat_capsule(const rt::Engine& e, int player);
// Sets a body's `hp`; anything that is not a cat's body is left alone.
void set_cat_hp(rt::Instance& body, double hp);

}  // namespace zw
