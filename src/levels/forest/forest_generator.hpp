#pragma once
// The forest zone's generator chains: forest1 (gfi1, gfi2, gfi3), forest2 (gfii1, gfii2, gfii3) and
// the forest boss room (gfb1, gfb2). Each script ends by running the next.
#include "runtime/core/engine.hpp"

namespace zw {

void gfi1(rt::Engine& e);
void gfi2(rt::Engine& e);
void gfi3(rt::Engine& e);
void gfii1(rt::Engine& e);
void gfii2(rt::Engine& e);
void gfii3(rt::Engine& e);
void gfb1(rt::Engine& e);
void gfb2(rt::Engine& e);

// Retry bounds of the two loops that draw until they succeed. A room too narrow for its pit budget,
// or whose terrain leaves no free enemy spot, would otherwise never finish starting; past the bound
// the level simply has fewer pits or enemies.
constexpr int kMaxPitDraws = 10000;
constexpr int kMaxWalkPasses = 20000;

}  // namespace zw
