/*
 * Holds the out-of-line angle, distance and rounding arithmetic.
 */
#include "runtime/core/mathx.hpp"

#include <cmath>

namespace rt {

namespace detail {
double cos_of(double deg) { return std::cos(degtorad(deg)); }
double sin_of(double deg) { return std::sin(degtorad(deg)); }
}  // namespace detail

// Negating the y difference makes up the screen 90; coinciding points give 0.
double point_direction(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0;
    return wrap_angle(radtodeg(std::atan2(-(y2 - y1), x2 - x1)));
}

double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

// From 350 to 10 gives 20, from 10 to 350 gives -20.
double angle_difference(double a, double b) {
    double d = wrap_angle(b - a);
    if (d > 180) d -= 360;
    return d;
}

double round_half_away(double v) { return std::round(v); }

}  // namespace rt
