#include "game/chance.hpp"

#include <cmath>

namespace zw {

double roll(rt::Random& r, double n) { return std::ceil(r.random(n)); }

bool one_in(rt::Random& r, double n) { return roll(r, n) == 1; }

}  // namespace zw
