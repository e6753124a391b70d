#include <gtest/gtest.h>

#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace {

using namespace rt;

int red(Pixel p) { return (p >> 16) & 255; }
int green(Pixel p) { return (p >> 8) & 255; }
int blue(Pixel p) { return p & 255; }

// The level a channel snaps to: the nearest of `levels` evenly spaced values from 0 to 255.
int snapped(int c, int levels) {
    const int steps = levels - 1;
    return (c * steps + 127) / 255 * 255 / steps;
}

TEST(Posterize, EveryOpaqueChannelValueSnapsToItsNearestLevelAndHalfOpaqueOnesStayCovered) {
    SpriteBank bank;
    Renderer r(bank, 256, 2);
    const int shader = r.shader_find("vbposterize");
    for (int levels : {2, 3, 5, 16, 255}) {
        SCOPED_TRACE(levels);
        r.clear(0, 1);
        r.shader_set(shader);
        r.shader_set_uniform(r.shader_uniform(shader, "levels"), static_cast<float>(levels));
        for (int c = 0; c < 256; ++c) {
            r.set_colour(rgb(c, 255 - c, c / 2));
            r.set_alpha(1);
            r.draw_rectangle(c, 0, c, 0, false);
            r.set_alpha(0.5);
            r.draw_rectangle(c, 1, c, 1, false);
        }
        r.shader_reset();
        for (int c = 0; c < 256; ++c) {
            const Pixel p = r.screen().at(c, 0);
            ASSERT_EQ(red(p), snapped(c, levels)) << c;
            ASSERT_EQ(green(p), snapped(255 - c, levels)) << c;
            ASSERT_EQ(blue(p), snapped(c / 2, levels)) << c;
            // Half covering over black: at most half the opaque level, give or take rounding.
            const Pixel h = r.screen().at(c, 1);
            ASSERT_LE(red(h), snapped(c, levels) / 2 + 2) << c;
        }
    }
}

}  // namespace
