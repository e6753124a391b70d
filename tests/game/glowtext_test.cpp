/*
 * Draws text glows and surfaces on a small black canvas and judges them by the pixels and the
 * renderer state they leave. Canvas bundles the renderer with its font and makes a two-coloured
 * test surface, and lit_box reduces the screen to the rectangle of pixels that are not black. Most
 * position checks compare such rectangles, so the screen has to be cleared between two drawings
 * that are measured apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/glowtext.hpp"
#include "runtime/core/random.hpp"
#include "runtime/gfx/font.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace {

// All four edges are inclusive. The start values are inside out, so the first lit pixel sets every
// edge; on an all-black screen they stay as they are, with left greater than right.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
};

// The box of the screen's pixels that are not black.
Box lit_box(const rt::Image& img) {
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (rt::unpremultiply(img.at(x, y)) != rt::kBlack) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// The order of the members matters: r is built from bank, so bank must come first. The font is
// handed to the renderer by address, so it has to stay in place while r draws with it.
struct Canvas {
    rt::SpriteBank bank;
    rt::Renderer r{bank, 64, 48};
    rt::Font font = rt::Font::from_strip(rt::pixel_glyph_strip("HI", 1, rt::kWhite, false), "HI", 1);
    Canvas() {
        r.set_font(&font);
        r.clear(rt::kBlack);
    }
    // A w x h surface, its left half red and its right half blue.
    int halves(int w, int h) {
        // The surface is known by its number, and its pixels are reached through surface_image.
        // With a width of 8, columns 0 to 3 are red and 4 to 7 blue, which lets a test tell a
        // mirrored picture from a plain one.
        const int s = r.surface_create(w, h);
        rt::Image& img = *r.surface_image(s);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.at(x, y) = rt::premultiply(x < w / 2 ? 0xFF0000 : 0x0000FF, 255);
        return s;
    }
};

TEST(DrawingHelpers, EveryHelperLeavesTheCallersColourOpacityBlendingAndTransform) {
    Canvas c;
    rt::Random random(7);
    const int s = c.halves(8, 6);
    const std::vector<std::pair<const char*, std::function<void(rt::Renderer&)>>> helpers = {
        {"glow", [](rt::Renderer& r) { zw::draw_string_glow(r, 10, 10, "HI", rt::kWhite); }},
        {"glow ext", [](rt::Renderer& r) { zw::draw_string_glow_ext(r, 10, 10, "HI#HI", rt::kWhite, 9, 20); }},
        {"glow ext transformed",
         [](rt::Renderer& r) { zw::draw_string_glow_ext_transformed(r, 10, 10, "HI", 0xFF00FF, 2, 1, 30, -1, -1); }},
        {"glow shake",
         [&](rt::Renderer& r) { zw::draw_string_glow_transformed_shake(r, random, 10, 10, "HI", 0xFFFF00, 2, 2, 10); }},
        {"surface centred", [&](rt::Renderer& r) { zw::draw_surface_center_ext(r, s, 20, 20, -1, 2, 45, 0xFF8080, 0.5); }},
        {"surface centred 3-d",
         [&](rt::Renderer& r) { zw::draw_surface_center_ext_ext(r, s, 20, 20, 1, 1, 40, 40, 40, rt::kWhite, 1); }},
        {"surface rotated", [&](rt::Renderer& r) { zw::draw_surface_center_rotate(r, s, 20, 20, 90, 1, 1, rt::kWhite, 1); }},
        {"missing surface", [](rt::Renderer& r) { zw::draw_surface_center_ext(r, 999, 20, 20, 1, 1, 0, rt::kWhite, 1); }},
    };
    // All helpers share one canvas, so the state is set up anew for each and one helper's
    // leftovers cannot affect the next.
    for (const auto& [name, helper] : helpers) {
        SCOPED_TRACE(name);
        // The colour, opacity and blending are unusual on purpose of the check: a helper that put
        // back common defaults such as white and full opacity, and not what it found, would fail.
        c.r.set_colour(0x123456);
        c.r.set_alpha(0.37);
        c.r.set_blend(rt::BlendMode::opaque);
        c.r.transform_identity();
        c.r.transform_rotate_z(15);
        c.r.transform_translate(3, 4);
        c.r.transform_push();
        // Scaling after the push makes the current transform differ from the saved one, so the
        // check after the pop can tell the two apart.
        c.r.transform_scale(2, 2);
        const rt::Transform before = c.r.transform();
        helper(c.r);
        EXPECT_EQ(c.r.colour(), 0x123456u);
        EXPECT_EQ(c.r.alpha(), 0.37);
        EXPECT_EQ(c.r.blend(), rt::BlendMode::opaque);
        EXPECT_EQ(c.r.transform().m, before.m);
        // The caller's own push is still the one on top of the stack.
        c.r.transform_pop();
        // A helper that pushed and did not pop would leave its own saved copy on top, and the pop
        // would then bring back the same matrix as before.
        EXPECT_NE(c.r.transform().m, before.m);
    }
}

TEST(DrawingHelpers, ACentredSurfaceHasItsCentreOnThePointAndMirrorsAboutIt) {
    struct Case {
        double xscale;
        rt::Colour left, right;  // what shows at the picture's left and right edge
    };
    // Mirroring swaps the two edge colours but must leave the box where it is, so both cases
    // expect the same rectangle.
    const Case cases[] = {{1, 0xFF0000, 0x0000FF}, {-1, 0x0000FF, 0xFF0000}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.xscale);
        Canvas c;
        const int s = c.halves(8, 6);
        // A caller's transform does not move the surface: its place is built from the identity.
        c.r.transform_translate(11, 13);
        zw::draw_surface_center_ext(c.r, s, 20, 30, k.xscale, 1, 0, rt::kWhite, 1);
        // For the 8 by 6 surface at (20, 30) the corner is (20 - 4, 30 - 3) = (16, 27). The far
        // edges are inclusive, hence 16 + 8 - 1 = 23 and 27 + 6 - 1 = 32.
        const Box want{16, 27, 23, 32};  // corner at (x - w/2, y - h/2)
        EXPECT_EQ(lit_box(c.r.screen()), want);
        EXPECT_EQ(rt::unpremultiply(c.r.screen().at(16, 29)), k.left);
        EXPECT_EQ(rt::unpremultiply(c.r.screen().at(23, 29)), k.right);
    }
}

TEST(DrawingHelpers, TurnedSurfacesStayOnTheirCentre) {
    Canvas c;
    const int s = c.halves(8, 6);
    // A quarter turn about the centre: 6 wide and 8 high, still centred on (20, 30).
    zw::draw_surface_center_rotate(c.r, s, 20, 30, 90, 1, 1, rt::kWhite, 1);
    // With the sides exchanged the corner is (20 - 3, 30 - 4) = (17, 26), and the last pixel is
    // (17 + 6 - 1, 26 + 8 - 1) = (22, 33).
    EXPECT_EQ(lit_box(c.r.screen()), (Box{17, 26, 22, 33}));
    // Turning about x by 60 degrees halves the height without perspective; z turns it flat.
    c.r.clear(rt::kBlack);
    zw::draw_surface_center_ext_ext(c.r, s, 20, 30, 1, 1, 60, 0, 0, rt::kWhite, 1);
    // The cosine of 60 degrees is 0.5, so the height of 6 becomes 3 and spans 28.5 to 31.5 around
    // y = 30. That lights the three rows 28 to 30, while the width stays at 8.
    EXPECT_EQ(lit_box(c.r.screen()), (Box{16, 28, 23, 30}));
}

TEST(DrawingHelpers, AWhiteGlowUnderDarkTextIsALightHaloThreePixelsWide) {
    Canvas c;
    // The text is dark grey and not black, since lit_box could not see black text on the black
    // screen.
    c.r.set_colour(rt::rgb(35, 35, 35));
    c.r.draw_text(20, 20, "H");
    const Box text = lit_box(c.r.screen());
    c.r.clear(rt::kBlack);
    zw::draw_string_glow(c.r, 20, 20, "H", rt::kWhite);
    c.r.draw_text(20, 20, "H");
    const Box glow = lit_box(c.r.screen());
    // The plain text was measured alone first, so the growth on each side is the glow's own reach.
    EXPECT_EQ(glow, (Box{text.left - 3, text.top - 3, text.right + 3, text.bottom + 3}));
    // Where the copies overlap beside the letter the halo is lighter than the letter itself.
    int lightest = 0;
    for (int y = glow.top; y <= glow.bottom; ++y)
        for (int x = glow.left; x <= glow.right; ++x) {
            // Everything inside the letter's box is skipped, so the brightness below comes from
            // the halo alone.
            if (x >= text.left && x <= text.right && y >= text.top && y <= text.bottom) continue;
            const rt::Colour p = rt::unpremultiply(c.r.screen().at(x, y));
            // A white glow must stay neutral where it fades, so its red and blue parts are equal.
            EXPECT_EQ(rt::colour_red(p), rt::colour_blue(p));
            lightest = std::max(lightest, rt::colour_red(p));
        }
    EXPECT_GT(lightest, 35);
}

TEST(DrawingHelpers, AShakingGlowShiversAroundSteadyTextWithinItsScale) {
    Canvas c;
    // One generator with a fixed seed serves both passes: the run repeats exactly, yet the second
    // glow takes later draws than the first.
    rt::Random random(3);
    c.r.draw_text(20, 20, "H");
    const Box text = lit_box(c.r.screen());
    std::vector<rt::Image> shots;
    for (int i = 0; i < 2; ++i) {
        c.r.clear(rt::kBlack);
        zw::draw_string_glow_transformed_shake(c.r, random, 20, 20, "H", rt::kWhite, 1, 1, 0);
        const Box b = lit_box(c.r.screen());
        // At scale 1 the glow may reach at most 4 pixels past the letter on each side, whatever
        // was drawn at random.
        EXPECT_GE(b.left, text.left - 4);
        EXPECT_LE(b.right, text.right + 4);
        EXPECT_GE(b.top, text.top - 4);
        EXPECT_LE(b.bottom, text.bottom + 4);
        // The screen is stored as a copy, because the next pass clears and redraws it.
        shots.push_back(c.r.screen());
    }
    EXPECT_NE(rt::image_hash(shots[0]), rt::image_hash(shots[1]));
}

}  // namespace
