#include "runtime/gfx/transform.hpp"

#include <cmath>

namespace rt {
namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Exact values at the quarter turns keep axis-aligned drawing free of rounding seams.
void sin_cos(double degrees, double& s, double& c) {
    // fmod gives back any angle within a turn as it stands.
    double r = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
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

namespace {
// No turn about x or y and no depth: the transform moves, scales and turns within the plane.
bool flat(const std::array<double, 12>& m) {
    return m[2] == 0 && m[6] == 0 && m[8] == 0 && m[9] == 0 && m[10] == 1 && m[11] == 0;
}
}  // namespace

Transform Transform::then(const Transform& n) const {
    if (n.m[0] == 1 && n.m[1] == 0 && n.m[4] == 0 && n.m[5] == 1 && flat(n.m) && flat(m)) {
        // Followed by a move within the plane alone (a view that neither scales nor turns): the
        // sums below with their terms that multiply a zero left out, which changes at most a
        // zero's sign.
        Transform r = *this;
        r.m[3] += n.m[3];
        r.m[7] += n.m[7];
        return r;
    }
    Transform r;
    if (flat(m) && flat(n.m)) {
        // Almost every product drawing makes. The same sums as below for the x and y rows, in the
        // same order; the depth row stays the plain one (at most a zero's sign differs from the
        // full product, which no point or pixel can show).
        const std::array<double, 12>& a = m;
        const std::array<double, 12>& b = n.m;
        for (int i = 0; i < 2; ++i) {
            const double b0 = b[i * 4], b1 = b[i * 4 + 1], b2 = b[i * 4 + 2];
            r.m[i * 4 + 0] = b0 * a[0] + b1 * a[4] + b2 * a[8];
            r.m[i * 4 + 1] = b0 * a[1] + b1 * a[5] + b2 * a[9];
            r.m[i * 4 + 2] = b0 * a[2] + b1 * a[6] + b2 * a[10];
            r.m[i * 4 + 3] = b0 * a[3] + b1 * a[7] + b2 * a[11] + b[i * 4 + 3];
        }
        return r;
    }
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
