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
    static bool of(const Transform& t, FlatMap& out);
    // The flat transform of these rows.
    Transform transform() const;
    bool is_identity() const { return m0 == 1 && m1 == 0 && m3 == 0 && m4 == 0 && m5 == 1 && m7 == 0; }
    // This map first and `next` after it: the x and y rows of Transform::then of the two. Each
    // number is the same sum but for the terms that multiply a zero of the depth row, which change
    // at most a zero's sign.
    FlatMap then(const FlatMap& next) const;
    Point apply(double x, double y) const { return {m0 * x + m1 * y + m3, m4 * x + m5 * y + m7}; }
};

}  // namespace rt
