#include "runtime/gfx/transform.hpp"

#include <cmath>

namespace rt {
namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Exact values at the quarter turns keep axis-aligned drawing free of rounding seams.
void sin_cos(double degrees, double& s, double& c) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    if (r == 0) { s = 0; c = 1; return; }
    if (r == 90) { s = 1; c = 0; return; }
    if (r == 180) { s = 0; c = -1; return; }
    if (r == 270) { s = -1; c = 0; return; }
    s = std::sin(r * kDegToRad);
    c = std::cos(r * kDegToRad);
}
}  // namespace

Transform Transform::translation(double dx, double dy, double dz) {
    Transform t;
    t.m[3] = dx;
    t.m[7] = dy;
    t.m[11] = dz;
    return t;
}

Transform Transform::scaling(double sx, double sy, double sz) {
    Transform t;
    t.m[0] = sx;
    t.m[5] = sy;
    t.m[10] = sz;
    return t;
}

Transform Transform::rotation_z(double degrees) {
    double s, c;
    sin_cos(degrees, s, c);
    Transform t;
    t.m[0] = c; t.m[1] = s;
    t.m[4] = -s; t.m[5] = c;
    return t;
}

Transform Transform::rotation_x(double degrees) {
    double s, c;
    sin_cos(degrees, s, c);
    Transform t;
    t.m[5] = c; t.m[6] = -s;
    t.m[9] = s; t.m[10] = c;
    return t;
}

Transform Transform::rotation_y(double degrees) {
    double s, c;
    sin_cos(degrees, s, c);
    Transform t;
    t.m[0] = c; t.m[2] = s;
    t.m[8] = -s; t.m[10] = c;
    return t;
}

Transform Transform::then(const Transform& n) const {
    Transform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double v = n.m[i * 4 + 0] * m[0 * 4 + j] + n.m[i * 4 + 1] * m[1 * 4 + j] +
                       n.m[i * 4 + 2] * m[2 * 4 + j];
            if (j == 3) v += n.m[i * 4 + 3];
            r.m[i * 4 + j] = v;
        }
    }
    return r;
}

bool Transform::is_identity() const { return m == Transform{}.m; }

}  // namespace rt
