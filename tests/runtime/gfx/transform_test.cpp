#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>

#include "runtime/gfx/flat_map.hpp"
#include "runtime/gfx/transform.hpp"

namespace rt {
namespace {

// The product written out in full: `a` first, then `b`.
Transform product(const Transform& a, const Transform& b) {
    Transform r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i * 4 + j] = b.m[i * 4] * a.m[j] + b.m[i * 4 + 1] * a.m[4 + j] + b.m[i * 4 + 2] * a.m[8 + j] +
                             (j == 3 ? b.m[i * 4 + 3] : 0.0);
    return r;
}

// Draws compose a placing with the view that follows it; a view that only moves is the common
// one and is composed without the full product. Whatever comes after, in the plane or out of it,
// the entries are the product's (a zero may differ in sign only, which == does not see).
TEST(Transform, ComposingGivesTheFullProductWhateverFollows) {
    std::mt19937 g(11);
    std::uniform_real_distribution<double> U(-400, 400);
    // A sprite's or a text's placing, now and then with its depth scaled away or turned out of
    // the plane as the transform stack can leave it.
    const auto placing = [&](int it) {
        const double sx = U(g) / 50, sy = U(g) / 50, angle = U(g), x = U(g), y = U(g);
        const Transform t = Transform::scaling(sx, sy, it % 7 == 3 ? 0 : 1)
                                .then(Transform::rotation_z(angle))
                                .then(Transform::translation(x, y));
        return it % 5 == 0 ? t.then(Transform::rotation_x(U(g))) : t;
    };
    int checked = 0;
    for (int it = 0; it < 400; ++it) {
        const double dx = U(g), dy = U(g);
        Transform shear_x = Transform::translation(dx, dy), shear_y = shear_x;
        shear_x.m[1] = 0.25;
        shear_y.m[4] = -0.5;
        const Transform followers[] = {
            shear_x,
            shear_y,
            Transform::translation(dx, dy),
            Transform::translation(0, 0),
            Transform::translation(dx, dy, 3),                                // a move out of the plane
            Transform::scaling(1, 1.5).then(Transform::translation(dx, dy)),  // the rows scaled one at a time
            Transform::scaling(0.5, 1).then(Transform::translation(dx, dy)),
            Transform::rotation_z(U(g)).then(Transform::translation(dx, dy)),
            Transform::rotation_x(30).then(Transform::translation(dx, dy)),
            Transform::rotation_y(U(g)),
        };
        const Transform first = placing(it);
        for (const Transform& next : followers) {
            const Transform got = first.then(next), want = product(first, next);
            for (int k = 0; k < 12; ++k) {
                // Out of the plane a turn keeps the full product's depth row; within it the depth
                // row stays the plain one.
                if (k >= 8) continue;
                EXPECT_EQ(got.m[k], want.m[k]) << "entry " << k << " of draw " << it;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 400 * 10 * 8);
}

// A turn within one turn either way is worked out from the angle as it stands; the quarter turns
// stay exact however they are written.
TEST(Transform, TurnsAboutZGiveTheSameSinesWithinATurnAndBeyond) {
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    struct Case {
        double degrees, s, c;
    };
    const Case cases[] = {
        {0, 0, 1},     {-0.0, 0, 1},  {90, 1, 0},      {-90, -1, 0},     {180, 0, -1},     {-180, 0, -1},
        {270, -1, 0},  {-270, 1, 0},  {360, 0, 1},     {-360, 0, 1},     {720, 0, 1},      {-450, -1, 0},
        {450, 1, 0},   {1080.5, std::sin(0.5 * kRad), std::cos(0.5 * kRad)},
        {359.5, std::sin(359.5 * kRad), std::cos(359.5 * kRad)},
        {-0.25, std::sin(359.75 * kRad), std::cos(359.75 * kRad)},
        {12.5, std::sin(12.5 * kRad), std::cos(12.5 * kRad)},
        {-359.5, std::sin(0.5 * kRad), std::cos(0.5 * kRad)},
    };
    for (const Case& c : cases) {
        const Transform t = Transform::rotation_z(c.degrees);
        EXPECT_EQ(t.m[0], c.c) << c.degrees;
        EXPECT_EQ(t.m[1], c.s) << c.degrees;
        EXPECT_EQ(t.m[4], -c.s) << c.degrees;
        EXPECT_EQ(t.m[5], c.c) << c.degrees;
    }
    EXPECT_TRUE(std::isnan(Transform::rotation_z(NAN).m[0]));
    EXPECT_TRUE(std::isnan(Transform::rotation_z(INFINITY).m[1]));
}

// A flat transform's x and y rows compose into the numbers Transform::then gives for the whole
// transforms, whatever they hold: turns, mirrors, scales to nothing, moves alone, and numbers that
// are not finite (a zero may differ in sign only, which == does not see).
TEST(Transform, FlatMapsComposeToTheNumbersOfTheWholeTransforms) {
    std::mt19937 g(31);
    std::uniform_real_distribution<double> U(-400, 400);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 1e-300, 1e300, inf, -inf, nan};
    const auto any_special = [&] { return specials[g() % std::size(specials)]; };
    const auto flat = [&](int kind) {
        switch (kind) {
            case 0: return Transform::scaling(U(g) / 50, U(g) / 50).then(Transform::rotation_z(U(g))).then(
                    Transform::translation(U(g), U(g)));
            case 1: return Transform::translation(U(g), U(g));
            case 2: return Transform{};
            case 3: return Transform::scaling(g() % 3 == 0 ? 0.0 : U(g) / 50, -U(g) / 50);
            case 4: return Transform::rotation_z(90.0 * (g() % 4)).then(Transform::translation(U(g), U(g)));
            default: {
                Transform t;
                for (int k : {0, 1, 3, 4, 5, 7}) t.m[static_cast<std::size_t>(k)] = g() % 4 == 0 ? any_special() : U(g);
                return t;
            }
        }
    };
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    int checked = 0;
    for (int it = 0; it < 3000; ++it) {
        const Transform a = flat(static_cast<int>(g() % 6)), b = flat(static_cast<int>(g() % 6));
        FlatMap fa, fb;
        ASSERT_TRUE(FlatMap::of(a, fa) && FlatMap::of(b, fb));
        EXPECT_EQ(fa.is_identity(), a.is_identity()) << "pair " << it;
        const Transform want = a.then(b), got = fa.then(fb).transform();
        for (int k = 0; k < 12; ++k) {
            if (k % 4 == 2 || k >= 8) {
                EXPECT_EQ(got.m[static_cast<std::size_t>(k)], Transform{}.m[static_cast<std::size_t>(k)]);
                continue;
            }
            EXPECT_TRUE(same(got.m[static_cast<std::size_t>(k)], want.m[static_cast<std::size_t>(k)]))
                << "entry " << k << " of pair " << it << ": " << got.m[static_cast<std::size_t>(k)] << " against "
                << want.m[static_cast<std::size_t>(k)];
            ++checked;
        }
        const Point p = fa.apply(3.25, -7.5), q = a.apply(3.25, -7.5);
        EXPECT_TRUE(same(p.x, q.x) && same(p.y, q.y)) << "pair " << it;
    }
    EXPECT_EQ(checked, 3000 * 6);
    // Out of the plane a transform is not flat.
    FlatMap f;
    EXPECT_FALSE(FlatMap::of(Transform::rotation_x(30), f));
    EXPECT_FALSE(FlatMap::of(Transform::rotation_y(-12), f));
    EXPECT_FALSE(FlatMap::of(Transform::translation(1, 2, 3), f));
    EXPECT_FALSE(FlatMap::of(Transform::scaling(2, 2, 0), f));
}

}  // namespace
}  // namespace rt
