#pragma once
// What liquid does to the cats and the dropped cigar (speed held, bubbles left behind), and the
// room particle pass that moves, shrinks and removes the particles, calling each particle kind's
// share in run/particles.cpp. The run controller runs the first every begin step and the second
// on alarm 10.
#include <string_view>

#include "runtime/core/engine.hpp"

namespace zw {

// The cats fall no faster than this in liquid, and rise no faster than the other.
constexpr double kLiquidFall = 3, kLiquidRise = -5;
// Below this measured rate no bubbles are made; below kParticlesLow every particle is cleared.
constexpr double kBubblesFps = 30, kParticlesLow = 25;

void liquid_pass(rt::Engine& e, std::string_view room, std::string_view world);
void particle_pass(rt::Engine& e, std::string_view room, std::string_view world);

}  // namespace zw
