#pragma once
// Angles are in degrees, counter-clockwise, with y growing downward.
#include <cmath>

namespace rt {

constexpr double kPi = 3.14159265358979323846;
inline double degtorad(double d) { return d * kPi / 180.0; }
inline double radtodeg(double r) { return r * 180.0 / kPi; }

// Into [0, 360). Most angles are already in range, and fmod leaves those exactly as they are.
inline double wrap_angle(double deg) {
    if (deg >= 0 && deg < 360.0) return deg;
    double w = std::fmod(deg, 360.0);
    if (w < 0) w += 360.0;
    if (w >= 360.0) w -= 360.0;
    return w;
}

namespace detail {
// Out of line, so that the compiler never fuses a cosine and a sine of one angle into one call,
// whose last bit may differ.
double cos_of(double deg);
double sin_of(double deg);
}  // namespace detail

// Exact values at the quarter turns, so that a move "straight up" does not drift sideways by
// 1e-16 and later miss a pixel-exact collision test.
inline double dcos(double deg) {
    const double w = wrap_angle(deg);
    if (w == 0) return 1;
    if (w == 90 || w == 270) return 0;
    if (w == 180) return -1;
    return detail::cos_of(w);
}
inline double dsin(double deg) {
    const double w = wrap_angle(deg);
    if (w == 0 || w == 180) return 0;
    if (w == 90) return 1;
    if (w == 270) return -1;
    return detail::sin_of(w);
}
// Called for every falling instance every frame: inline.
inline double lengthdir_x(double len, double dir) { return len * dcos(dir); }
inline double lengthdir_y(double len, double dir) { return -len * dsin(dir); }
double point_direction(double x1, double y1, double x2, double y2);  // in [0, 360)
double point_distance(double x1, double y1, double x2, double y2);
// Signed difference from a to b in (-180, 180].
double angle_difference(double a, double b);

// The one rounding rule of the game: to nearest, halves away from zero.
double round_half_away(double v);
inline double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
inline double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace rt
