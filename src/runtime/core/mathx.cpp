#include "runtime/core/mathx.hpp"

#include <cmath>

namespace rt {

// Exact values at the quarter turns, so that a move "straight up" does not drift sideways by
// 1e-16 and later miss a pixel-exact collision test.
double dcos(double deg) {
    const double w = wrap_angle(deg);
    if (w == 0) return 1;
    if (w == 90 || w == 270) return 0;
    if (w == 180) return -1;
    return std::cos(degtorad(w));
}
double dsin(double deg) {
    const double w = wrap_angle(deg);
    if (w == 0 || w == 180) return 0;
    if (w == 90) return 1;
    if (w == 270) return -1;
    return std::sin(degtorad(w));
}

double lengthdir_x(double len, double dir) { return len * dcos(dir); }
double lengthdir_y(double len, double dir) { return -len * dsin(dir); }

double point_direction(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0;
    return wrap_angle(radtodeg(std::atan2(-(y2 - y1), x2 - x1)));
}

double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

double wrap_angle(double deg) {
    // Most angles are already in range, and fmod leaves those exactly as they are.
    if (deg >= 0 && deg < 360.0) return deg;
    double w = std::fmod(deg, 360.0);
    if (w < 0) w += 360.0;
    if (w >= 360.0) w -= 360.0;
    return w;
}

double angle_difference(double a, double b) {
    double d = wrap_angle(b - a);
    if (d > 180) d -= 360;
    return d;
}

double round_half_away(double v) { return std::round(v); }

}  // namespace rt
