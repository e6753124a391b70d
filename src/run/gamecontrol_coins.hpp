#pragma once
// The coin pass: every coin's motion, the magnet pull toward the cats and the pick-up into money,
// preceded by the co-op rescue of a cat stuck in terrain. The run controller runs it on alarm 8;
// the kinds it works on (coins, cats, terrain, liquids, lava, forest fire) are reached by name.
#include "runtime/core/engine.hpp"

namespace zw {

// At this many coins, landing coins stop dead instead of bouncing.
constexpr int kCoinBounceLimit = 500;

// Moves v toward 0 by `step` and stops at 0: a slow speed never turns round.
double toward_zero(double v, double step);

// One coin pass. The re-arming of the alarm is the caller's.
void coin_pass(rt::Engine& e);

}  // namespace zw
