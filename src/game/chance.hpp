#pragma once
// The draw notation the level rules and the kinds' chances are written in, over the game's one
// seeded random source.
#include "runtime/core/random.hpp"
#include "runtime/gfx/image.hpp"

namespace zw {

// A roll of n: the ceiling of a uniform real below n, so 1 .. n (0 only when the real is exactly 0).
double roll(rt::Random& r, double n);
// A 1-in-n chance: a roll of n comes out as 1 (probability 1/n, capped at 1).
bool one_in(rt::Random& r, double n);
// Every count drawn as a random real (copies, puffs, sparks) is made whole by cutting the fraction
// off; "1 to 4 copies" is then 1 + whole_count(random(4)).
inline int whole_count(double n) { return n > 0 ? static_cast<int>(n) : 0; }

// A colour of three draws below the bounds, each made whole by cutting the fraction off, drawn red
// first. The arguments of one call are evaluated in no set order, so three draws written as one
// call's arguments would give other colours on another compiler, and a replay would differ.
rt::Colour random_rgb(rt::Random& r, double red, double green, double blue);
// -random(down) + random(up), drawn in that order (the two sides of a sum have no set order either).
double random_swing(rt::Random& r, double down, double up);
// Any colour: each channel 0 to 255.
inline rt::Colour random_colour(rt::Random& r) { return random_rgb(r, 256, 256, 256); }

}  // namespace zw
