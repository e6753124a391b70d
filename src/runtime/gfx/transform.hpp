#pragma once
// A 3-D affine transform for flat pictures. Everything drawn lies in the plane z = 0 and is seen
// straight on, without perspective, so a turn about x or y foreshortens a picture and the depth it
// gains is dropped when the point reaches the target.
#include <array>

namespace rt {

struct Point {
    double x = 0, y = 0;
};

class Transform {
public:
    // Row-major 3 x 4: x' = m[0] x + m[1] y + m[2] z + m[3], and so on for y' and z'.
    std::array<double, 12> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

    static Transform translation(double dx, double dy, double dz = 0);
    static Transform scaling(double sx, double sy, double sz = 1);
    // Angles in degrees. The turn about z is a sprite's rotation: counter-clockwise on screen with
    // y pointing down.
    static Transform rotation_z(double degrees);
    static Transform rotation_x(double degrees);
    static Transform rotation_y(double degrees);

    // The transform that applies this one first and `next` after it.
    Transform then(const Transform& next) const;
    Point apply(double x, double y) const { return {m[0] * x + m[1] * y + m[3], m[4] * x + m[5] * y + m[7]}; }
    bool is_identity() const;
};

}  // namespace rt
