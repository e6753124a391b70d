/*
 * Draws random numbers from the caller's source, one per statement, so the order of draws is
 * fixed.
 */
#include "game/chance.hpp"

#include <cmath>

namespace zw {

double roll(rt::Random& r, double n) { return std::ceil(r.random(n)); }

// With n = 4, reals above 0 and up to 1 round up to 1.
bool one_in(rt::Random& r, double n) { return roll(r, n) == 1; }

double random_swing(rt::Random& r, double down, double up) {
    const double less = r.random(down);
    return -less + r.random(up);
}

rt::Colour random_rgb(rt::Random& r, double red, double green, double blue) {
    const int cr = static_cast<int>(r.random(red));
    const int cg = static_cast<int>(r.random(green));
    const int cb = static_cast<int>(r.random(blue));
    return rt::rgb(cr, cg, cb);
}

}  // namespace zw
