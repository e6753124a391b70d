#pragma once
// The transforms drawing makes almost always: moves, scales and turns within the plane, with no
// turn about x or y and no depth. Such a transform is its x and y rows, six numbers, and two of
// them compose into the same six numbers as Transform::then gives, without the products of the
// zeros and ones the depth row stands for.
#include "runtime/gfx/transform.hpp"

namespace rt {

struct FlatMap {
    // Transform::m's entries of the same index: x' = m0 x + m1 y + m3, y' = m4 x + m5 y + m7.
    double m0 = 1, m1 = 0, m3 = 0, m4 = 0, m5 = 1, m7 = 0;

    // Whether `t` is flat; if it is, `out` takes its x and y rows.
    static bool of(const Transform& t, FlatMap& out) {
        const auto& m = t.m;
        if (!(m[2] == 0 && m[6] == 0 && m[8] == 0 && m[9] == 0 && m[10] == 1 && m[11] == 0)) return false;
        out = FlatMap{m[0], m[1], m[3], m[4], m[5], m[7]};
        return true;
    }
    // The flat transform of these rows.
    Transform transform() const {
        Transform t;
        t.m[0] = m0;
        t.m[1] = m1;
        t.m[3] = m3;
        t.m[4] = m4;
        t.m[5] = m5;
        t.m[7] = m7;
        return t;
    }
    bool is_identity() const { return m0 == 1 && m1 == 0 && m3 == 0 && m4 == 0 && m5 == 1 && m7 == 0; }
    // This map first and `n` after it: the x and y rows of Transform::then of the two. Each
    // number is the same sum but for the terms that multiply a zero of the depth row, which change
    // at most a zero's sign.
    FlatMap then(const FlatMap& n) const {
        // Transform::then's two ways, each with the products of the depth row's zeros left out.
        if (n.m0 == 1 && n.m1 == 0 && n.m4 == 0 && n.m5 == 1) return FlatMap{m0, m1, m3 + n.m3, m4, m5, m7 + n.m7};
        return FlatMap{n.m0 * m0 + n.m1 * m4, n.m0 * m1 + n.m1 * m5, n.m0 * m3 + n.m1 * m7 + n.m3,
                       n.m4 * m0 + n.m5 * m4, n.m4 * m1 + n.m5 * m5, n.m4 * m3 + n.m5 * m7 + n.m7};
    }
    Point apply(double x, double y) const { return {m0 * x + m1 * y + m3, m4 * x + m5 * y + m7}; }
};

}  // namespace rt
