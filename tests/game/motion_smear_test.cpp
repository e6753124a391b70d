#include <gtest/gtest.h>

#include "game/drawing.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace {

int white_dot(rt::SpriteBank& bank) {
    rt::SpriteInfo info;
    info.name = "dot";
    info.width = 6;
    info.height = 6;
    return bank.add(info, {rt::Image(6, 6, rt::premultiply(rt::rgb(255, 255, 255), 255))});
}

// A fast object moving from P to C leaves its sprite stretched over the side its heading points
// to: the smear lies beside the path, a sprite's width and height out, on that side only.
TEST(MotionSmear, TheSmearLiesOnTheSideOfThePathItsHeadingPointsTo) {
    rt::SpriteBank bank;
    const int dot = white_dot(bank);
    const struct {
        const char* name;
        double heading;
        double px, py, cx, cy;
        int side_x, side_y;  // where the smear lies from the path: -1, 0 or 1 on each axis
    } kCases[] = {
        {"0 to 90", 45, 20, 40, 40, 20, 1, 1},
        {"90 to 180", 135, 40, 40, 20, 20, 1, -1},
        {"180 to 270", 225, 40, 20, 20, 40, -1, -1},
        {"270 to 360", 315, 20, 20, 40, 40, -1, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        rt::Renderer r(bank, 64, 64);
        r.clear(0, 0);
        zw::draw_motion_smear(r, dot, 0, c.px, c.py, c.cx, c.cy, 6, 6, c.heading, 1);
        const double mx = (c.px + c.cx) / 2, my = (c.py + c.cy) / 2;
        auto lit = [&](double x, double y) { return (r.screen().at(static_cast<int>(x), static_cast<int>(y)) >> 24) > 0; };
        EXPECT_TRUE(lit(mx + 3 * c.side_x, my + 3 * c.side_y)) << "beside the path, on its side";
        EXPECT_FALSE(lit(mx - 3 * c.side_x, my - 3 * c.side_y)) << "nothing on the other side";
    }
}

// Straight up, between the first and second quarters: both quarters' smears, one reaching a height
// past the end of the path, the other past its start.
TEST(MotionSmear, AHeadingOnAnAxisDrawsTheSmearsOfBothNeighbouringQuarters) {
    rt::SpriteBank bank;
    const int dot = white_dot(bank);
    rt::Renderer r(bank, 64, 64);
    r.clear(0, 0);
    zw::draw_motion_smear(r, dot, 0, 30, 50, 30, 10, 6, 6, 90, 1);  // straight up
    auto lit = [&](int x, int y) { return (r.screen().at(x, y) >> 24) > 0; };
    EXPECT_TRUE(lit(33, 30));
    EXPECT_TRUE(lit(33, 7)) << "above the end";
    EXPECT_TRUE(lit(33, 53)) << "below the start";
    EXPECT_FALSE(lit(27, 30));
}

}  // namespace
