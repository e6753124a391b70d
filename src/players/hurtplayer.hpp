#pragma once
// How hazards, enemies, shots and bosses hit a player.
#include <string_view>

#include "runtime/core/engine.hpp"

namespace zw {

// Hits the player whose body kind is named (`voltpug` or `roadkillcat`), from the caller: a cat that
// stands still is thrown away from the caller's x. Any other name, or a player without a body,
// does nothing.
void hurtplayer(rt::Instance& caller, std::string_view body_kind);

}  // namespace zw
