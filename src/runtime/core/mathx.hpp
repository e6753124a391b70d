#pragma once
// Angles are in degrees, counter-clockwise, with y growing downward.
namespace rt {

constexpr double kPi = 3.14159265358979323846;
inline double degtorad(double d) { return d * kPi / 180.0; }
inline double radtodeg(double r) { return r * 180.0 / kPi; }

double dcos(double deg);
double dsin(double deg);
double lengthdir_x(double len, double dir);
double lengthdir_y(double len, double dir);
double point_direction(double x1, double y1, double x2, double y2);  // in [0, 360)
double point_distance(double x1, double y1, double x2, double y2);
// Signed difference from a to b in (-180, 180].
double angle_difference(double a, double b);
double wrap_angle(double deg);  // into [0, 360)

// The one rounding rule of the game: to nearest, halves away from zero.
double round_half_away(double v);
inline double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
inline double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace rt
