#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "runtime/gfx/renderer.hpp"

namespace rt {
namespace {

int red(Pixel p) { return (p >> 16) & 255; }
int green(Pixel p) { return (p >> 8) & 255; }
int blue(Pixel p) { return p & 255; }
int alpha(Pixel p) { return p >> 24; }

// A bank with hand-made pictures, so that tests know every texel.
struct Scene {
    SpriteBank bank;
    int solid = -1;   // 4 x 4 opaque (200, 100, 50)
    int halves = -1;  // 4 x 2: left half red, right half blue
    int ghost = -1;   // 2 x 1: half-transparent red, opaque green
    int corners = -1; // 2 x 2: red, green / blue, white
    Scene() {
        Image s(4, 4, premultiply(rgb(200, 100, 50), 255));
        solid = bank.add(info("solid", 4, 4), {s});
        Image h(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) h.at(x, y) = premultiply(x < 2 ? rgb(255, 0, 0) : rgb(0, 0, 255), 255);
        halves = bank.add(info("halves", 4, 2), {h});
        Image g(2, 1);
        g.at(0, 0) = premultiply(rgb(255, 0, 0), 128);
        g.at(1, 0) = premultiply(rgb(0, 255, 0), 255);
        ghost = bank.add(info("ghost", 2, 1), {g});
        Image c(2, 2);
        c.at(0, 0) = premultiply(rgb(255, 0, 0), 255);
        c.at(1, 0) = premultiply(rgb(0, 255, 0), 255);
        c.at(0, 1) = premultiply(rgb(0, 0, 255), 255);
        c.at(1, 1) = premultiply(rgb(255, 255, 255), 255);
        corners = bank.add(info("corners", 2, 2), {c});
    }
    static SpriteInfo info(const char* name, int w, int h) {
        SpriteInfo i;
        i.name = name;
        i.width = w;
        i.height = h;
        return i;
    }
};

TEST(Renderer, FlatColourOverrideKeepsEachPixelsOpacityUntilCleared) {
    Scene sc;
    Renderer r(sc.bank, 8, 4);
    r.clear(0, 0);
    r.set_flash(rgb(255, 255, 255));
    r.draw_sprite(sc.ghost, 0, 0, 0);
    EXPECT_EQ(r.screen().at(0, 0), premultiply(rgb(255, 255, 255), 128));  // white, still half seen
    EXPECT_EQ(r.screen().at(1, 0), 0xFFFFFFFFu);
    r.draw_sprite(sc.ghost, 0, 2, 0);  // still in force for the next drawing
    EXPECT_EQ(r.screen().at(3, 0), 0xFFFFFFFFu);
    r.clear_flash();
    r.draw_sprite(sc.ghost, 0, 4, 0);
    EXPECT_EQ(r.screen().at(5, 0), premultiply(rgb(0, 255, 0), 255));
    EXPECT_EQ(r.screen().at(4, 0), premultiply(rgb(255, 0, 0), 128));
    // Shapes take the flat colour too.
    r.set_flash(rgb(255, 0, 0));
    r.set_colour(rgb(0, 0, 255));
    r.draw_rectangle(0, 2, 7, 3, false);
    EXPECT_EQ(r.screen().at(3, 2), premultiply(rgb(255, 0, 0), 255));
}

TEST(Renderer, AdditiveBlendingAddsAndSaturates) {
    Scene sc;
    Renderer r(sc.bank, 4, 4);
    r.clear(rgb(100, 200, 0), 1);
    r.set_blend(BlendMode::add);
    r.draw_sprite(sc.solid, 0, 0, 0);
    EXPECT_EQ(r.screen().at(1, 1), premultiply(rgb(255, 255, 50), 255));
    // Half opacity adds half the colour.
    r.clear(rgb(0, 0, 0), 1);
    r.draw_sprite_ext(sc.solid, 0, 0, 0, 1, 1, 0, kWhite, 0.5);
    Pixel p = r.screen().at(2, 2);
    EXPECT_NEAR(red(p), 100, 1);
    EXPECT_NEAR(green(p), 50, 1);
    EXPECT_NEAR(blue(p), 25, 1);
    EXPECT_EQ(alpha(p), 255);
}

TEST(Renderer, AlphaBlendingOffCopiesColourAndIgnoresOpacity) {
    Scene sc;
    Renderer r(sc.bank, 4, 2);
    r.clear(rgb(0, 0, 255), 1);
    r.set_blend(BlendMode::opaque);
    r.draw_sprite_ext(sc.ghost, 0, 0, 0, 1, 1, 0, kWhite, 0.25);
    // The green texel replaces the blue background at full strength despite the 0.25 opacity.
    EXPECT_EQ(r.screen().at(1, 0), 0xFF00FF00u);
    // The half-transparent red texel becomes an opaque pixel with no blue left under it.
    EXPECT_EQ(alpha(r.screen().at(0, 0)), 255);
    EXPECT_EQ(blue(r.screen().at(0, 0)), 0);
    EXPECT_EQ(red(r.screen().at(0, 0)), 128);
    // A transparent surface copied this way shows black, not what was under it.
    int s = r.surface_create(4, 2);
    r.draw_surface(s, 0, 0);
    EXPECT_EQ(r.screen().at(3, 1), 0xFF000000u);
}

TEST(Renderer, FourCornerRectangleShadesFromEachCorner) {
    Scene sc;
    Renderer r(sc.bank, 32, 32);
    r.clear(0, 1);
    r.draw_rectangle_colour(0, 0, 31, 31, rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255),
                            rgb(255, 255, 255), false);
    Pixel tl = r.screen().at(0, 0), tr = r.screen().at(31, 0), br = r.screen().at(31, 31),
          bl = r.screen().at(0, 31);
    EXPECT_GT(red(tl), 240);
    EXPECT_LT(green(tl) + blue(tl), 20);
    EXPECT_GT(green(tr), 240);
    EXPECT_LT(red(tr) + blue(tr), 20);
    EXPECT_GT(blue(br), 240);
    EXPECT_LT(red(br) + green(br), 20);
    EXPECT_GT(red(bl) + green(bl) + blue(bl), 720);
    // Every pixel of the rectangle is covered, corners included, and nothing else.
    for (Pixel p : r.screen().pixels) EXPECT_EQ(alpha(p), 255);
    Renderer r2(sc.bank, 34, 34);
    r2.clear(0, 0);
    r2.draw_rectangle_colour(1, 1, 32, 32, 1, 2, 3, 4, false);
    int covered = 0;
    for (Pixel p : r2.screen().pixels) covered += alpha(p) == 255;
    EXPECT_EQ(covered, 32 * 32);
}

TEST(Renderer, ProportionalTextBreaksAtHashAndKeepsEscapedHash) {
    Scene sc;
    Renderer r(sc.bank, 64, 32);
    Font f = Font::from_strip(pixel_glyph_strip("IW#", 1, kWhite, false), "IW#", 2);
    r.set_font(&f);
    // 'I' is 3 pixels wide and 'W' 5: proportional, with 2 pixels between characters.
    EXPECT_EQ(r.string_width("II"), 3 + 2 + 3);
    EXPECT_EQ(r.string_width("IW"), 3 + 2 + 5);
    EXPECT_EQ(r.string_width("I#WW"), 5 + 2 + 5);
    EXPECT_EQ(r.string_height("I#W"), 14);
    EXPECT_EQ(r.string_height("I\\#W"), 7);
    EXPECT_EQ(r.string_width("I\\#W"), 3 + 2 + 5 + 2 + 5);
    auto lines = r.text_lines("I\\#W#I", -1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "I#W");
    EXPECT_EQ(lines[1], "I");

    r.clear(0, 0);
    r.draw_text(0, 0, "I#W");
    // 'I' on the first line: its stem in column 1; 'W' on the second line, starting at y 7.
    EXPECT_EQ(r.screen().at(1, 3), 0xFFFFFFFFu);
    EXPECT_EQ(alpha(r.screen().at(0, 10)), 255);
    EXPECT_EQ(alpha(r.screen().at(4, 3)), 0);
    // Centred text sits around its x; a wrap width puts words on their own lines.
    EXPECT_EQ(r.text_lines("WW WW", 12).size(), 2u);
    r.clear(0, 0);
    r.set_halign(HAlign::center);
    r.draw_text(32, 0, "W");  // 5 wide: pixel centres 29.5 .. 33.5
    EXPECT_EQ(alpha(r.screen().at(29, 0)), 255);
    EXPECT_EQ(alpha(r.screen().at(33, 0)), 255);
    EXPECT_EQ(alpha(r.screen().at(28, 0)), 0);
    EXPECT_EQ(alpha(r.screen().at(34, 0)), 0);
}

TEST(Renderer, TextWithFourCornerColoursShadesAcrossTheText) {
    Scene sc;
    Renderer r(sc.bank, 64, 16);
    Font f = Font::from_strip(pixel_glyph_strip("H", 2, kWhite, false), "H", 1);
    r.set_font(&f);
    r.clear(0, 0);
    r.draw_text_colour(0, 0, "HHHH", rgb(255, 0, 0), rgb(0, 0, 255), rgb(0, 0, 255), rgb(255, 0, 0), 1);
    Pixel left = r.screen().at(0, 6), right = r.screen().at(r.string_width("HHHH") - 1, 6);
    EXPECT_GT(red(left), 200);
    EXPECT_GT(blue(right), 200);
}

// The centred surface drawing with three rotations: move the centre to the origin, scale, turn
// about x, y and z, move to the point.
void draw_centred_3axis(Renderer& r, int surf, double x, double y, double xs, double ys, double ax,
                        double ay, double az) {
    r.transform_push();
    r.transform_identity();
    r.transform_translate(-r.surface_width(surf) / 2.0, -r.surface_height(surf) / 2.0);
    r.transform_scale(xs, ys);
    r.transform_rotate_x(ax);
    r.transform_rotate_y(ay);
    r.transform_rotate_z(az);
    r.transform_translate(x, y);
    r.draw_surface(surf, 0, 0);
    r.transform_pop();
}

struct Extent {
    int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
};
Extent covered(const Image& img) {
    Extent e;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (alpha(img.at(x, y))) {
                e.x0 = std::min(e.x0, x); e.y0 = std::min(e.y0, y);
                e.x1 = std::max(e.x1, x); e.y1 = std::max(e.y1, y);
            }
    return e;
}

TEST(Renderer, SurfaceTurnedAboutThreeAxesWithMirroredXScale) {
    Scene sc;
    Renderer r(sc.bank, 64, 64);
    int surf = r.surface_create(16, 8);
    r.surface_set_target(surf);
    r.draw_sprite_stretched(sc.halves, 0, 0, 0, 16, 8);  // left red, right blue
    r.surface_reset_target();

    // Mirrored, not turned: blue on the left now.
    r.clear(0, 0);
    draw_centred_3axis(r, surf, 32, 32, -1, 1, 0, 0, 0);
    Extent e = covered(r.screen());
    EXPECT_EQ(e.x0, 24); EXPECT_EQ(e.x1, 39); EXPECT_EQ(e.y0, 28); EXPECT_EQ(e.y1, 35);
    EXPECT_EQ(r.screen().at(25, 30), premultiply(rgb(0, 0, 255), 255));
    EXPECT_EQ(r.screen().at(38, 30), premultiply(rgb(255, 0, 0), 255));

    // A turn of 60 degrees about y halves the width (no perspective, depth flattened).
    r.clear(0, 0);
    draw_centred_3axis(r, surf, 32, 32, -1, 1, 0, 60, 0);
    e = covered(r.screen());
    EXPECT_EQ(e.x1 - e.x0 + 1, 8);
    EXPECT_EQ(e.y1 - e.y0 + 1, 8);
    EXPECT_EQ(blue(r.screen().at(e.x0, 32)), 255);
    // About x, the height halves.
    r.clear(0, 0);
    draw_centred_3axis(r, surf, 32, 32, -1, 1, 60, 0, 0);
    e = covered(r.screen());
    EXPECT_EQ(e.x1 - e.x0 + 1, 16);
    EXPECT_EQ(e.y1 - e.y0 + 1, 4);
    // All three at 90: about x flattens the picture to nothing.
    r.clear(0, 0);
    draw_centred_3axis(r, surf, 32, 32, -1, 1, 90, 90, 90);
    EXPECT_EQ(covered(r.screen()).x1, -1);
    // x 60, y 60, z 90: the quarter turn about z stands the picture up, its height (8 x cos 60)
    // now across; the turn about y acts on the depth the turn about x gave, so the picture leans
    // into a parallelogram taller than the 16 x cos 60 = 8 of a plain y turn.
    r.clear(0, 0);
    draw_centred_3axis(r, surf, 32, 32, -1, 1, 60, 60, 90);
    e = covered(r.screen());
    EXPECT_EQ(e.x1 - e.x0 + 1, 4);
    EXPECT_GE(e.y1 - e.y0 + 1, 11);
    EXPECT_LE(e.y1 - e.y0 + 1, 14);
    // Deterministic: drawing again gives the same picture.
    std::uint64_t h = image_hash(r.screen());
    r.clear(0, 0);
    draw_centred_3axis(r, surf, 32, 32, -1, 1, 60, 60, 90);
    EXPECT_EQ(image_hash(r.screen()), h);
    // The transform the caller had is back.
    EXPECT_TRUE(r.transform().is_identity());
}

TEST(Renderer, QuadStretchPutsTheFramesCornersOnTheFourPoints) {
    Scene sc;
    Renderer a(sc.bank, 32, 32), b(sc.bank, 32, 32);
    a.clear(0, 0);
    b.clear(0, 0);
    // On a rectangle the quad is the plain stretch.
    a.draw_sprite_pos(sc.corners, 0, 4, 4, 20, 4, 20, 28, 4, 28, 1);
    b.draw_sprite_stretched(sc.corners, 0, 4, 4, 16, 24);
    EXPECT_EQ(image_hash(a.screen()), image_hash(b.screen()));
    // On a trapezoid each corner of the frame lands near its point.
    a.clear(0, 0);
    a.draw_sprite_pos(sc.corners, 0, 10, 2, 22, 2, 30, 30, 2, 30, 1);
    EXPECT_EQ(a.screen().at(11, 3), premultiply(rgb(255, 0, 0), 255));
    EXPECT_EQ(a.screen().at(20, 3), premultiply(rgb(0, 255, 0), 255));
    EXPECT_EQ(a.screen().at(28, 29), premultiply(rgb(255, 255, 255), 255));
    EXPECT_EQ(a.screen().at(3, 29), premultiply(rgb(0, 0, 255), 255));
    EXPECT_EQ(alpha(a.screen().at(3, 3)), 0);  // outside the trapezoid
    // Nothing painted twice along the diagonal: half opacity everywhere inside.
    a.clear(0, 0);
    a.draw_sprite_pos(sc.solid, 0, 10, 2, 22, 2, 30, 30, 2, 30, 0.5);
    for (Pixel p : a.screen().pixels) EXPECT_TRUE(alpha(p) == 0 || alpha(p) == 128) << alpha(p);
}

TEST(Renderer, ColourFiltersTreatEveryPixel) {
    Scene sc;
    struct Case {
        const char* shader;
        int r, g, b;
    } cases[] = {
        {"passthrough", 200, 100, 50},     {"swaprwithb", 50, 100, 200},
        {"swapgwithb", 200, 50, 100},      {"greyscale", 124, 124, 124},
        {"invert", 55, 155, 205},          {"heathaze", 200, 100, 50},
        {"heathaze_rb", 50, 100, 200},     {"heathaze_gb", 200, 50, 100},
        {"heathaze_gs", 124, 124, 124},    {"heathaze_invert", 55, 155, 205},
        {"no such shader", 200, 100, 50},
    };
    for (const Case& c : cases) {
        Renderer r(sc.bank, 4, 4);
        r.clear(0, 0);
        int id = r.shader_find(c.shader);
        r.shader_set(c.shader);
        if (id >= 0) {
            int loc = r.shader_uniform(id, "uPhase");
            if (loc >= 0) r.shader_set_uniform(loc, 1.5f / 4, 0.5f / 4, 123.0f, 24.0f);
        }
        r.draw_sprite(sc.solid, 0, 0, 0);
        r.shader_reset();
        Pixel p = r.screen().at(1, 2);
        EXPECT_EQ(red(p), c.r) << c.shader;
        EXPECT_EQ(green(p), c.g) << c.shader;
        EXPECT_EQ(blue(p), c.b) << c.shader;
        EXPECT_EQ(alpha(p), 255) << c.shader;
    }
}

TEST(Renderer, HeatHazeShiftsThePictureAndStillLeavesItInPlace) {
    Scene sc;
    Renderer r(sc.bank, 64, 64);
    int surf = r.surface_create(64, 64);
    r.surface_set_target(surf);
    for (int x = 0; x < 64; x += 2) {
        r.set_colour(x % 4 ? kWhite : kBlack);
        r.draw_rectangle(x, 0, x + 1, 63, false);
    }
    r.surface_reset_target();
    r.draw_surface(surf, 0, 0);
    std::uint64_t plain = image_hash(r.screen());
    int haze = r.shader_find("heathaze");
    r.shader_set(haze);
    r.shader_set_uniform(r.shader_uniform(haze, "uPhase"), 1.5f / 64, 0.5f / 64, 7.0f, 6.0f);
    r.draw_surface(surf, 0, 0);
    EXPECT_NE(image_hash(r.screen()), plain);
    // The uniform stays with the shader: selecting it again gives the same picture.
    std::uint64_t once = image_hash(r.screen());
    r.shader_reset();
    r.shader_set("heathaze");
    r.draw_surface(surf, 0, 0);
    EXPECT_EQ(image_hash(r.screen()), once);
    // A variant takes the location found on heathaze.
    int rb = r.shader_find("heathaze_rb");
    EXPECT_EQ(r.shader_uniform(rb, "uPhase"), r.shader_uniform(haze, "uPhase"));
}

TEST(Renderer, RadialBlursAndBlurSmearAndPosterizeQuantises) {
    Scene sc;
    Renderer r(sc.bank, 32, 32);
    int surf = r.surface_create(32, 32);
    r.surface_set_target(surf);
    r.clear(kBlack, 1);
    r.set_colour(kWhite);
    r.draw_rectangle(15, 0, 16, 31, false);  // a bright bar down the middle
    r.surface_reset_target();
    auto spread = [&](const char* name, auto&& set_uniforms) {
        r.clear(0, 0);
        r.shader_set(name);
        set_uniforms(r.shader_find(name));
        r.draw_surface(surf, 0, 0);
        r.shader_reset();
        int lit = 0;
        for (Pixel p : r.screen().pixels) lit += red(p) > 0;
        return lit;
    };
    int plain = spread("none", [](int) {});
    int streak = spread("radialblur", [&](int s) {
        r.shader_set_uniform(r.shader_uniform(s, "mouse_pos"), 0, 16);
        r.shader_set_uniform(r.shader_uniform(s, "resolution"), 32, 32);
        r.shader_set_uniform(r.shader_uniform(s, "radial_blur_offset"), 0.4f);
        r.shader_set_uniform(r.shader_uniform(s, "radial_brightness"), 1);
    });
    int rad = spread("radblur", [&](int s) {
        r.shader_set_uniform(r.shader_uniform(s, "radial_blur"), 0.4f);
        r.shader_set_uniform(r.shader_uniform(s, "radial_bright"), 1.5f);
        r.shader_set_uniform(r.shader_uniform(s, "radial_origin"), 1, 0.5f);
    });
    int blur = spread("gaussblur", [&](int s) {
        r.shader_set_uniform(r.shader_uniform(s, "sigma"), 1.5f);
        r.shader_set_uniform(r.shader_uniform(s, "blurSize"), 1.0f / 32);
    });
    EXPECT_EQ(plain, 64);
    EXPECT_GT(streak, plain);
    EXPECT_GT(rad, plain);
    EXPECT_GT(blur, plain);

    // Posterize: a mid grey snaps to one of the levels.
    r.clear(rgb(0, 0, 0), 1);
    r.shader_set("vbposterize");
    r.shader_set_uniform(r.shader_uniform(r.shader_find("vbposterize"), "levels"), 3);
    r.set_colour(rgb(100, 200, 20));
    r.draw_rectangle(0, 0, 3, 3, false);
    r.shader_reset();
    Pixel p = r.screen().at(1, 1);
    EXPECT_EQ(red(p), 127);
    EXPECT_EQ(green(p), 255);
    EXPECT_EQ(blue(p), 0);
}

TEST(Renderer, SurfacesStackAsTargetsAndSurviveBeingLost) {
    Scene sc;
    Renderer r(sc.bank, 8, 8);
    r.clear(0, 1);
    int a = r.surface_create(4, 4), b = r.surface_create(2, 2);
    EXPECT_TRUE(r.surface_exists(a));
    EXPECT_EQ(r.surface_create(0, 5), -1);
    ASSERT_TRUE(r.surface_set_target(a));
    r.clear(rgb(255, 0, 0), 1);
    ASSERT_TRUE(r.surface_set_target(b));
    r.clear(rgb(0, 255, 0), 1);
    r.surface_reset_target();
    r.draw_surface(b, 0, 0);  // back on a
    r.surface_reset_target();
    r.surface_reset_target();  // the screen is never popped
    r.draw_surface(a, 4, 4);
    EXPECT_EQ(r.screen().at(4, 4), 0xFF00FF00u);
    EXPECT_EQ(r.screen().at(7, 7), 0xFFFF0000u);
    EXPECT_EQ(r.screen().at(0, 0), 0xFF000000u);

    // Copy into a sprite, then lose everything: the sprite stays, the surfaces are gone, and
    // drawing with or into them does nothing.
    int spr = r.sprite_from_surface(sc.bank, a, 0, 0, 4, 4, 0, 0, "copied");
    ASSERT_GE(spr, 0);
    ASSERT_TRUE(r.surface_set_target(a));
    r.lose_all_surfaces();
    EXPECT_FALSE(r.surface_exists(a));
    EXPECT_FALSE(r.surface_exists(b));
    r.clear(rgb(0, 0, 255), 1);
    r.draw_sprite(sc.solid, 0, 0, 0);
    r.surface_reset_target();
    EXPECT_FALSE(r.surface_set_target(a));
    r.draw_surface(a, 0, 0);
    EXPECT_EQ(r.screen().at(0, 0), 0xFF000000u);
    r.draw_sprite(spr, 0, 0, 0);
    EXPECT_EQ(r.screen().at(0, 0), 0xFF00FF00u);  // what the surface held at its corner
    EXPECT_EQ(r.screen().at(3, 3), 0xFFFF0000u);
    // A re-created surface gets a fresh id and a transparent start.
    int c = r.surface_create(4, 4);
    EXPECT_NE(c, a);
    EXPECT_EQ(r.surface_image(c)->at(0, 0), 0u);
    r.surface_resize(c, 6, 3);
    EXPECT_EQ(r.surface_width(c), 6);
    EXPECT_EQ(r.surface_height(c), 3);
}

TEST(Renderer, ViewDrawsOnlyIntoItsPort) {
    Scene sc;
    Renderer r(sc.bank, 8, 8);
    int surf = r.surface_create(40, 20);
    View v;
    v.x = 100; v.y = 50; v.w = 20; v.h = 10;
    v.port_x = 10; v.port_y = 5; v.port_w = 20; v.port_h = 10;
    ASSERT_TRUE(r.begin_view(v, surf));
    r.set_colour(kWhite);
    r.draw_rectangle(0, 0, 1000, 1000, false);  // the whole room
    r.draw_sprite(sc.solid, 0, 100, 50);        // the view's top-left corner
    r.end_view();
    const Image& img = *r.surface_image(surf);
    int touched = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (alpha(img.at(x, y))) {
                ++touched;
                EXPECT_TRUE(x >= 10 && x < 30 && y >= 5 && y < 15) << x << "," << y;
            }
    EXPECT_EQ(touched, 200);
    EXPECT_EQ(img.at(10, 5), premultiply(rgb(200, 100, 50), 255));
    EXPECT_FALSE(r.begin_view(v, 999));
}

TEST(Renderer, SpriteOriginScaleMirrorRotationAndTiling) {
    Scene sc;
    SpriteInfo i = Scene::info("centred", 4, 2);
    i.xorig = 2;
    i.yorig = 1;
    int spr = sc.bank.add(i, {sc.bank.frame(sc.halves, 0)[0]});
    Renderer r(sc.bank, 16, 16);
    r.clear(0, 0);
    r.draw_sprite_ext(spr, 0, 8, 8, -2, 2, 0, kWhite, 1);  // mirrored, doubled, about the origin
    Extent e = covered(r.screen());
    EXPECT_EQ(e.x0, 4); EXPECT_EQ(e.x1, 11); EXPECT_EQ(e.y0, 6); EXPECT_EQ(e.y1, 9);
    EXPECT_EQ(blue(r.screen().at(4, 6)), 255);
    r.clear(0, 0);
    r.draw_sprite_ext(spr, 0, 8, 8, 1, 1, 90, kWhite, 1);  // a quarter turn counter-clockwise
    e = covered(r.screen());
    EXPECT_EQ(e.x1 - e.x0 + 1, 2);
    EXPECT_EQ(e.y1 - e.y0 + 1, 4);
    EXPECT_EQ(red(r.screen().at(e.x0, e.y1)), 255);  // the left (red) half now points down
    // Tiling covers the whole target.
    r.clear(0, 0);
    r.draw_sprite_tiled(sc.solid, 0, 3, -1);
    for (Pixel p : r.screen().pixels) EXPECT_EQ(alpha(p), 255);
    // Colour blend multiplies.
    r.clear(0, 0);
    r.draw_sprite_ext(sc.solid, 0, 0, 0, 1, 1, 0, rgb(255, 0, 128), 1);
    EXPECT_EQ(r.screen().at(0, 0), premultiply(rgb(200, 0, 25), 255));
}

TEST(Renderer, CirclesFollowThePrecisionAndShadeCentreToEdge) {
    Scene sc;
    Renderer r(sc.bank, 64, 64);
    r.set_circle_precision(8);
    r.clear(0, 0);
    r.draw_circle_colour(32, 32, 24, rgb(255, 0, 0), rgb(0, 0, 255), false);
    EXPECT_GT(red(r.screen().at(32, 32)), 230);
    Pixel edge = r.screen().at(32 + 22, 32);
    EXPECT_GT(blue(edge), 200);
    // With 8 segments the edge between two corners is flat: a point at 0.97 r half way between
    // corners lies outside, where a smooth circle would cover it.
    double a = 3.14159265358979 / 8;
    int px = static_cast<int>(32 + 0.97 * 24 * std::cos(a)), py = static_cast<int>(32 + 0.97 * 24 * std::sin(a));
    EXPECT_EQ(alpha(r.screen().at(px, py)), 0);
    r.set_circle_precision(64);
    r.clear(0, 0);
    r.draw_circle(32, 32, 24, false);
    EXPECT_EQ(alpha(r.screen().at(px, py)), 255);
    // Lines with width.
    r.clear(0, 0);
    r.draw_line_width(10, 10, 50, 10, 5);

    {
        Extent e = covered(r.screen());
        EXPECT_EQ(e.y1 - e.y0 + 1, 5);
        EXPECT_EQ(e.x0, 10);
        EXPECT_EQ(e.x1, 50);
    }
}

TEST(Renderer, TransformStackAndStateHelpersRestoreWhatTheCallerHad) {
    Scene sc;
    Renderer r(sc.bank, 8, 8);
    r.transform_translate(2, 3);
    r.transform_push();
    r.transform_scale(2, 2);
    r.transform_rotate_z(30);
    r.transform_pop();
    Point p = r.transform().apply(1, 1);
    EXPECT_DOUBLE_EQ(p.x, 3);
    EXPECT_DOUBLE_EQ(p.y, 4);
    r.transform_pop();  // popping past the bottom gives the identity, never a crash
    EXPECT_TRUE(r.transform().is_identity());
    // Rotation is counter-clockwise on screen: a point to the right goes up.
    r.transform_rotate_z(90);
    p = r.transform().apply(1, 0);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, -1, 1e-12);
}

TEST(Renderer, GuiLayerCalibrationFillsNinetyPercentCentred) {
    GuiLayer g = calibrated_gui(800, 450, 720, 352, 0, 0, 0, 0);
    EXPECT_NEAR(g.offset_x + 720 * g.scale_x, 800 - g.offset_x, 1e-9);
    EXPECT_NEAR(g.offset_y + 352 * g.scale_y, 450 - g.offset_y, 1e-9);
    SpriteBank bank;
    Renderer r(bank, 800, 450);
    r.set_gui_layer(g);
    r.begin_gui();
    r.clear(0, 1);
    r.set_colour(kWhite);
    r.draw_rectangle(0, 0, 719, 351, false);
    r.end_gui();
    Extent e = covered([&] {
        Image copy = r.screen();
        for (Pixel& px : copy.pixels) px = red(px) ? px : 0;
        return copy;
    }());
    EXPECT_EQ(e.x0, 40);
    EXPECT_EQ(e.x1, 759);
    EXPECT_EQ(e.y0, 22);  // the layer spans 22.5 .. 427.5: rows whose centres lie inside
    EXPECT_EQ(e.y1, 426);
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

TEST(Renderer, TilingMatchesCopiesLaidSideBySide) {
    Scene sc;
    struct Case { double x, y, xs, ys; Colour c; double a; } cases[] = {
        {0, 0, 1, 1, kWhite, 1}, {3, -1, 1, 1, rgb(200, 0, 0), 0.5}, {-7, 5, 2, 2, kWhite, 1}, {1, 2, -1, 1, kWhite, 1}};
    for (const Case& c : cases) {
        Renderer tiled(sc.bank, 20, 12), copies(sc.bank, 20, 12);
        tiled.clear(0, 0);
        copies.clear(0, 0);
        tiled.draw_sprite_tiled_ext(sc.corners, 0, c.x, c.y, c.xs, c.ys, c.c, c.a);
        // The same by hand: every copy that can touch the picture.
        double tw = 2 * std::fabs(c.xs), th = 2 * std::fabs(c.ys);
        for (double ty = c.y - 10 * th; ty < 12 + th; ty += th)
            for (double tx = c.x - 20 * tw; tx < 20 + tw; tx += tw)
                copies.draw_sprite_part_ext(sc.corners, 0, 0, 0, 2, 2, c.xs < 0 ? tx + tw : tx, ty, c.xs, c.ys, c.c, c.a);
        EXPECT_EQ(image_hash(tiled.screen()), image_hash(copies.screen())) << c.x << "," << c.y << " scale " << c.xs;
    }
}

// A frame that shows nothing may be left out of a tiling only where it would change no pixel: a
// clear frame in normal or additive blending. Opaque blending still paints, and so does a frame of
// light without opacity (premultiplied, it adds its colour under "over").
TEST(Renderer, TilingAFrameThatShowsNothingPaintsWhatItsCopiesPaint) {
    SpriteBank bank;
    const Image clear(3, 2);
    Image light(3, 2);
    light.at(1, 1) = 0x00203040u;
    const int clear_frame = bank.add(Scene::info("clear", 3, 2), {clear});
    const int light_frame = bank.add(Scene::info("light", 3, 2), {light});
    struct Case {
        int sprite;
        BlendMode blend;
        bool flash;
    } cases[] = {{clear_frame, BlendMode::normal, false}, {clear_frame, BlendMode::add, true},
                 {clear_frame, BlendMode::opaque, false}, {clear_frame, BlendMode::opaque, true},
                 {light_frame, BlendMode::normal, false}, {light_frame, BlendMode::add, false},
                 {light_frame, BlendMode::normal, true}};
    for (const Case& c : cases) {
        Renderer tiled(bank, 11, 7), copies(bank, 11, 7);
        for (Renderer* r : {&tiled, &copies}) {
            r->clear(rgb(90, 60, 30), 0.5);
            r->set_blend(c.blend);
            if (c.flash) r->set_flash(rgb(250, 0, 120));
        }
        tiled.draw_sprite_tiled_ext(c.sprite, 0, 1, -1, 1, 1, rgb(200, 255, 100), 0.7);
        for (double ty = -1 - 2 * 4; ty < 7 + 2; ty += 2)
            for (double tx = 1 - 3 * 5; tx < 11 + 3; tx += 3)
                copies.draw_sprite_part_ext(c.sprite, 0, 0, 0, 3, 2, tx, ty, 1, 1, rgb(200, 255, 100), 0.7);
        EXPECT_EQ(image_hash(tiled.screen()), image_hash(copies.screen()))
            << (c.sprite == clear_frame ? "clear" : "light") << " blend " << static_cast<int>(c.blend) << " flash "
            << c.flash;
    }
}

TEST(Renderer, EngineDrawsInstancesThroughTheDrawSink) {
    Scene sc;
    Renderer r(sc.bank, 8, 8);
    r.clear(0, 0);
    DrawSink& sink = r;
    sink.draw_sprite_ext(sc.solid, 0, 2, 2, 1, 1, 0, 0xFFFFFF, 1);
    sink.draw_sprite_ext(-1, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);   // no sprite: nothing, no crash
    sink.draw_sprite_ext(999, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(r.screen().at(2, 2), premultiply(rgb(200, 100, 50), 255));
    EXPECT_EQ(r.screen().at(1, 1), 0u);
    EXPECT_EQ(r.screen().at(5, 5), premultiply(rgb(200, 100, 50), 255));
    // Sprite parts keep the drawn position of the part's corner.
    r.clear(0, 0);
    r.draw_sprite_part(sc.corners, 0, 1, 1, 1, 1, 4, 4);
    EXPECT_EQ(r.screen().at(4, 4), premultiply(rgb(255, 255, 255), 255));
    EXPECT_EQ(r.screen().at(5, 4), 0u);
}

TEST(Renderer, ScreenshotWritesThePictureAsPng) {
    Scene sc;
    Renderer r(sc.bank, 16, 8);
    r.clear(rgb(10, 20, 30), 1);
    r.draw_sprite(sc.corners, 0, 3, 3);
    std::string path = ::testing::TempDir() + "zwomp_shot_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(write_png(r.screen(), path));
    Image back;
    ASSERT_TRUE(read_png(path, back));
    EXPECT_EQ(image_hash(back), image_hash(r.screen()));
    std::remove(path.c_str());
    EXPECT_FALSE(write_png(r.screen(), "/nonexistent-dir/shot.png"));
    EXPECT_FALSE(write_png(Image(), path));
}

TEST(Renderer, RightAlignedWrappedTextAndSizes) {
    Scene sc;
    Renderer r(sc.bank, 64, 32);
    Font f = Font::from_strip(pixel_glyph_strip("AB", 1, kWhite, false), "AB", 1);
    r.set_font(&f);
    // Unknown characters and blanks take the space width (half the widest glyph, rounded up).
    EXPECT_EQ(f.space_width(), 3);
    EXPECT_EQ(r.string_width("A B"), 5 + 1 + 3 + 1 + 5);
    EXPECT_EQ(r.string_width_ext("AA BB AB", -1, 12), 11);
    EXPECT_EQ(r.string_height_ext("AA BB AB", 10, 12), 30);
    r.clear(0, 0);
    r.set_halign(HAlign::right);
    r.set_valign(VAlign::bottom);
    r.draw_text_ext(60, 30, "AB#A", 9, -1);
    // Two lines of 9 end at y 30: the first starts at 12, the second at 21; both end at x 60.
    EXPECT_GT(alpha(r.screen().at(59, 27)), 0);   // 'A' of the second line, bottom-right foot
    EXPECT_GT(alpha(r.screen().at(55, 27)), 0);
    EXPECT_EQ(alpha(r.screen().at(54, 27)), 0);
    EXPECT_EQ(alpha(r.screen().at(59, 28)), 0);   // the rest of the 9-unit line is blank
    EXPECT_GT(alpha(r.screen().at(55, 12)), 0);   // 'B' of the first line
    EXPECT_GT(alpha(r.screen().at(49, 13)), 0);   // its 'A', 11 pixels from the right edge
    EXPECT_EQ(alpha(r.screen().at(48, 13)), 0);
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

TEST(Renderer, NonsenseNumbersDrawNothingAndNeverCrash) {
    Scene sc;
    Renderer r(sc.bank, 16, 16);
    r.clear(0, 0);
    const double nan = std::nan(""), inf = 1.0 / 0.0;
    r.draw_sprite_ext(sc.solid, nan, 4, 4, 1, 1, 0, kWhite, 1);  // a NaN frame is frame 0
    EXPECT_EQ(alpha(r.screen().at(5, 5)), 255);
    r.clear(0, 0);
    r.draw_sprite_ext(sc.solid, 0, nan, 4, 1, 1, 0, kWhite, 1);
    r.draw_sprite_ext(sc.solid, 0, 4, 4, inf, 1, 0, kWhite, 1);
    r.draw_sprite_ext(sc.solid, 0, 4, 4, 1, 1, nan, kWhite, 1);
    r.draw_sprite_ext(sc.solid, 0, 4, 4, 1, 1, 0, kWhite, nan);
    r.draw_sprite_ext(sc.solid, 0, 4, 4, 1e-30, 1e30, 0, kWhite, 1);
    r.draw_sprite_tiled_ext(sc.solid, 0, nan, 0, 1, 1, kWhite, 1);
    r.draw_sprite_tiled_ext(sc.solid, 0, 0, 0, 1e-9, 1e-9, kWhite, 1);
    r.draw_circle(8, 8, nan, false);
    r.draw_line_width(0, 0, 10, 10, inf);
    r.draw_sprite_pos(sc.solid, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);  // all corners on one point
    r.draw_sprite_stretched(sc.solid, 0, 0, 0, 0, 0);
    r.transform_scale(0, 0);
    r.draw_sprite(sc.solid, 0, 4, 4);
    r.transform_identity();
    r.surface_resize(-3, 10, 10);
    r.draw_surface(12345, 0, 0);
    for (Pixel p : r.screen().pixels) EXPECT_EQ(alpha(p), 0);
    // Far outside the target: clipped away.
    r.draw_sprite_ext(sc.solid, 0, 1e9, -1e9, 1, 1, 0, kWhite, 1);
    r.draw_rectangle(-1e9, -1e9, -1e8, -1e8, false);
    for (Pixel p : r.screen().pixels) EXPECT_EQ(alpha(p), 0);
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

// A frame with wide transparent margins drawn scaled, turned, tinted and additive: drawing only its
// visible area paints exactly what drawing the whole frame paints.
TEST(Renderer, ASpriteWithTransparentMarginsDrawsTheSameAsItsWholeFrame) {
    SpriteBank bank;
    Image pic(40, 30);
    for (int y = 9; y < 14; ++y)
        for (int x = 17; x < 25; ++x) pic.at(x, y) = premultiply(rgb(10 * x, 8 * y, 200), 255 - 9 * (x - 17));
    SpriteInfo si;
    si.name = "margins";
    si.width = 40;
    si.height = 30;
    si.frames = 1;
    si.xorig = 5;
    si.yorig = 7;
    const int s = bank.add(si, {pic});
    const auto area = bank.visible_area(s, 0);
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->left, 17);
    EXPECT_EQ(area->top, 9);
    EXPECT_EQ(area->right, 25);
    EXPECT_EQ(area->bottom, 14);
    const struct {
        double xs, ys, angle;
        BlendMode blend;
    } cases[] = {{1, 1, 0, BlendMode::normal}, {2, 1.5, 0, BlendMode::normal}, {1.2, 1.2, 33, BlendMode::normal},
                 {-1, 2, 170, BlendMode::add}, {0.7, -0.9, 271, BlendMode::normal}};
    // Shaders that recolour each texel on its own leave a clear texel clear, so they keep the
    // margins out too.
    const char* shaders[] = {nullptr, "passthrough", "greyscale", "invert", "vbposterize", "swaprwithb"};
    for (const char* shader : shaders)
    for (const auto& c : cases) {
        Renderer r(bank, 64, 64);
        r.clear(rgb(30, 60, 90), 1);
        r.set_blend(c.blend);
        if (shader) r.shader_set(shader);
        r.draw_sprite_ext(s, 0, 31.5, 29, c.xs, c.ys, c.angle, rgb(250, 200, 150), 0.8);
        Renderer whole(bank, 64, 64);
        whole.clear(rgb(30, 60, 90), 1);
        whole.set_blend(c.blend);
        if (shader) whole.shader_set(shader);
        const Transform local = Transform::translation(-5, -7)
                                    .then(Transform::scaling(c.xs, c.ys))
                                    .then(Transform::rotation_z(c.angle))
                                    .then(Transform::translation(31.5, 29));
        whole.draw_image(pic, 0, 0, 40, 30, local, rgb(250, 200, 150), 0.8);
        EXPECT_EQ(image_hash(r.screen()), image_hash(whole.screen())) << c.angle << " " << (shader ? shader : "");
    }
    // A frame with nothing visible draws nothing at all.
    const int empty = bank.add(si, {Image(40, 30)});
    EXPECT_EQ(bank.visible_area(empty, 0)->right, 0);
}

// A circle or an ellipse paints the polygon of its corners (cx + rx cos, cy + ry sin) taken through
// the view as any point is: filled in one colour, or shaded from its centre, under views that
// move, zoom and turn, at every precision.
TEST(Renderer, CirclesAreThePolygonsOfTheirCornersTakenThroughTheView) {
    SpriteBank bank;
    std::mt19937 g(2031);
    std::uniform_real_distribution<double> U(0, 1);
    struct ViewCase {
        const char* what;
        double x, y, zoom, angle;
    };
    const ViewCase views[] = {{"no view", 0, 0, 0, 0}, {"a moved view", 13.25, -7.5, 1, 0},
                              {"a zoomed view", 3.3, 9.1, 1.7, 0}, {"a turned view", -4, 2.5, 0.8, 33.5}};
    const int precisions[] = {4, 12, 24, 64};
    for (const ViewCase& vc : views) {
        View view;
        view.port_w = 160;
        view.port_h = 120;
        view.x = vc.x;
        view.y = vc.y;
        view.w = vc.zoom > 0 ? 160 / vc.zoom : 160;
        view.h = vc.zoom > 0 ? 120 / vc.zoom : 120;
        view.angle = vc.angle;
        // The view's map as begin_view makes it.
        Transform m;
        if (vc.zoom > 0) {
            m = Transform::translation(-view.x, -view.y)
                    .then(Transform::scaling(view.port_w / view.w, view.port_h / view.h))
                    .then(Transform::translation(view.port_x, view.port_y));
            if (view.angle != 0)
                m = m.then(Transform::translation(-80, -60))
                        .then(Transform::rotation_z(-view.angle))
                        .then(Transform::translation(80, 60));
        }
        for (int k = 0; k < 40; ++k) {
            const int n = precisions[k % 4];
            const double cx = 10 + U(g) * 140, cy = 10 + U(g) * 100, rx = U(g) * (k % 3 ? 30 : 2), ry = k % 2 ? rx : U(g) * 25;
            const Colour centre = rgb(int(g() % 256), int(g() % 256), int(g() % 256));
            const Colour edge = k % 3 == 1 ? centre : rgb(int(g() % 256), int(g() % 256), int(g() % 256));
            const double alpha = k % 4 == 0 ? 1 : U(g);
            Renderer r(bank, 160, 120);
            r.clear(rgb(30, 60, 90), 1);
            r.set_circle_precision(n);
            r.set_alpha(alpha);
            if (vc.zoom > 0) r.begin_view(view, -1);
            const double x1 = cx - rx, y1 = cy - ry, x2 = cx + rx, y2 = cy + ry;
            r.draw_ellipse_colour(x1, y1, x2, y2, centre, edge, false);
            // The centre and radii as the ellipse takes them from its box.
            const double ex = (x1 + x2) / 2, ey = (y1 + y2) / 2, erx = std::fabs(x2 - x1) / 2, ery = std::fabs(y2 - y1) / 2;
            if (vc.zoom > 0) r.end_view();

            Image want(160, 120, premultiply(rgb(30, 60, 90), 255));
            RasterState st;
            st.target = &want;
            st.clip = ClipRect{0, 0, 160, 120};
            RasterVertex v[64];
            for (int j = 0; j < n; ++j) {
                const double a = 2 * 3.14159265358979323846 * j / n;
                const Point p = m.apply(ex + erx * std::cos(a), ey + ery * std::sin(a));
                v[j] = RasterVertex{p.x, p.y, 0, 0, edge, alpha};
            }
            if (centre == edge) {
                fill_convex(st, v, n, nullptr, false);
            } else {
                const Point c = m.apply(ex, ey);
                for (int j = 0; j < n; ++j) {
                    const RasterVertex tri[3] = {{c.x, c.y, 0, 0, centre, alpha}, v[j], v[(j + 1) % n]};
                    fill_convex(st, tri, 3, nullptr, true);
                }
            }
            ASSERT_TRUE(r.screen().pixels == want.pixels) << vc.what << ", circle " << k << " of " << n << " corners";
        }
    }
}

}  // namespace
}  // namespace rt
