// The renderer's quick routes (vector kernels, shortcuts for common draws) must paint exactly what
// the general pipeline paints. Each test draws the same random scene both ways and compares every
// pixel of every target.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/gfx/raster.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/span_avx2.hpp"

namespace rt {
namespace {

// Pictures with every kind of texel: fully transparent, opaque, partly transparent, random
// premultiplied colours; odd sizes so that spans end at every lane of a vector.
// With `runs` the texels come in runs (up to 20 long) of one kind instead, so that whole vectors
// of opaque or of transparent texels occur, as they do in real art.
SpriteBank random_bank(std::mt19937& g, bool runs = false) {
    SpriteBank bank;
    const int sizes[][2] = {{1, 1}, {7, 5}, {24, 24}, {33, 17}, {9, 40}, {70, 3}, {16, 16}};
    int k = 0;
    for (const auto& s : sizes) {
        std::vector<Image> frames;
        for (int f = 0; f < 2; ++f) {
            Image img(s[0], s[1]);
            int left = 0, run_kind = 0;
            for (Pixel& p : img.pixels) {
                if (runs && left-- <= 0) {
                    left = static_cast<int>(g() % 20);
                    run_kind = static_cast<int>(g() % 3);
                }
                int kind = runs ? run_kind : static_cast<int>(g() % 4);
                int a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(g() % 256);
                p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), a);
            }
            frames.push_back(std::move(img));
        }
        SpriteInfo i;
        i.name = "s" + std::to_string(k++);
        i.width = s[0];
        i.height = s[1];
        i.xorig = s[0] / 3;
        i.yorig = s[1] / 2;
        bank.add(i, std::move(frames));
    }
    return bank;
}

// A picture of random premultiplied colours, one texel in `clear_one_in` wholly clear and the
// others half opaque, half partly transparent.
Image random_picture(std::mt19937& g, int w, int h, unsigned clear_one_in) {
    Image picture(w, h);
    for (Pixel& p : picture.pixels) {
        const int a = g() % clear_one_in == 0 ? 0 : g() % 2 ? 255 : static_cast<int>(g() % 256);
        p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), a);
    }
    return picture;
}

struct Scene {
    std::mt19937 g{2024};
    SpriteBank bank = random_bank(g);
    Font font = Font::from_strip(pixel_glyph_strip("AB1!", 2, kWhite, true), "AB1!", 1);
};

// Draws `count` random calls into the renderer's screen and two surfaces; the same seed gives the
// same calls. Returns a hash over all three pictures.
std::uint64_t draw_random(Renderer& r, const Scene& sc, unsigned seed, int count) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> U(0, 1);
    auto pick = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    int small = r.surface_create(61, 37), big = r.surface_create(150, 90);
    r.surface_set_target(big);
    r.clear(rgb(10, 80, 160), 0.7);
    r.surface_reset_target();
    const char* shaders[] = {"passthrough", "greyscale", "heathaze", "radialblur", "vbposterize", "invert"};
    auto scale = [&] {
        const double s[] = {1, 1, 1, 2, 3, -1, -2, 0.5, 1.5, 0.75};
        return pick(4) == 0 ? U(g) * 3 - 1 : s[pick(10)];
    };
    auto angle = [&] {
        const double a[] = {0, 0, 0, 90, 180, 270, 45};
        return pick(3) == 0 ? U(g) * 720 - 360 : a[pick(7)];
    };
    for (int it = 0; it < count; ++it) {
        r.reset_state();
        r.set_font(&sc.font);
        int target = pick(3);
        if (target == 1) r.surface_set_target(small);
        if (target == 2) r.surface_set_target(big);
        if (pick(5) == 0) r.transform_translate(pick(40) / 4.0, pick(40) / 4.0);
        if (pick(8) == 0) r.transform_scale(scale(), scale());
        int blend = pick(5);
        r.set_blend(blend < 3 ? BlendMode::normal : blend == 3 ? BlendMode::add : BlendMode::opaque);
        if (pick(8) == 0) r.set_flash(rgb(pick(256), pick(256), pick(256)));
        if (pick(6) == 0) {
            int sh = r.shader_find(shaders[pick(6)]);
            r.shader_set(sh);
            r.shader_set_uniform(r.shader_uniform(sh, "uPhase"), 0.01f, 0.02f, float(U(g) * 10), 4);
            r.shader_set_uniform(r.shader_uniform(sh, "mouse_pos"), 30, 20);
            r.shader_set_uniform(r.shader_uniform(sh, "resolution"), 60, 40);
            r.shader_set_uniform(r.shader_uniform(sh, "radial_blur_offset"), 0.05f);
            r.shader_set_uniform(r.shader_uniform(sh, "radial_brightness"), 1);
        }
        Colour col = pick(2) ? kWhite : rgb(pick(256), pick(256), pick(256));
        double al = pick(2) ? 1.0 : U(g);
        r.set_colour(col);
        r.set_alpha(al);
        int s = pick(7);
        double x = pick(220) - 30, y = pick(140) - 30;
        if (pick(2)) { x += U(g); y += U(g); }
        double frame = pick(3);
        switch (pick(10)) {
            case 0: case 1: case 2: r.draw_sprite_ext(s, frame, x, y, scale(), scale(), angle(), col, al); break;
            case 3: r.draw_sprite(s, frame, x, y); break;
            case 4: r.draw_sprite_part_ext(s, frame, pick(8) - 1, pick(8) - 1, pick(40), pick(40), x, y, scale(), scale(), col, al); break;
            case 5: r.draw_sprite_stretched_ext(s, frame, x, y, pick(90) + U(g), pick(60), col, al); break;
            case 6: if (pick(3) == 0) r.draw_sprite_tiled_ext(s, frame, x, y, scale(), scale(), col, al); break;
            case 7: r.draw_surface_ext(target == 2 ? small : big, x, y, scale(), scale(), angle(), col, al); break;
            case 8:
                if (pick(2)) r.draw_text_colour(x, y, "AB1!#BA", rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), col, al);
                else r.draw_text_transformed(x, y, "B1A", scale(), scale(), angle());
                break;
            case 9:
                if (pick(2)) r.draw_rectangle_colour(x, y, x + pick(80), y + pick(50), rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), col, false);
                else r.draw_circle_colour(x, y, pick(40), col, rgb(0, 0, 255), false);
                break;
        }
        if (target != 0) r.surface_reset_target();
    }
    std::uint64_t h = image_hash(r.screen());
    h = h * 31 + image_hash(*r.surface_image(small));
    return h * 31 + image_hash(*r.surface_image(big));
}

TEST(FastPaths, VectorKernelsPaintExactlyWhatThePortableKernelsPaint) {
    Scene sc;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        bool was = use_vector_kernels(true);
        Renderer vec(sc.bank, 200, 120);
        std::uint64_t a = draw_random(vec, sc, seed, 1500);
        use_vector_kernels(false);
        Renderer portable(sc.bank, 200, 120);
        std::uint64_t b = draw_random(portable, sc, seed, 1500);
        use_vector_kernels(was);
        EXPECT_EQ(a, b) << "seed " << seed;
    }
}

TEST(FastPaths, VectorKernelsPaintArtWithOpaqueAndEmptyStretchesAsThePortableOnesDo) {
    Scene sc;
    sc.bank = random_bank(sc.g, true);
    for (unsigned seed : {11u, 12u, 13u}) {
        bool was = use_vector_kernels(true);
        Renderer vec(sc.bank, 200, 120);
        std::uint64_t a = draw_random(vec, sc, seed, 1500);
        use_vector_kernels(false);
        Renderer portable(sc.bank, 200, 120);
        std::uint64_t b = draw_random(portable, sc, seed, 1500);
        use_vector_kernels(was);
        EXPECT_EQ(a, b) << "seed " << seed;
    }
}

// Shaded overlays near full opacity: whole vectors of shaded texels that are opaque, or one step
// short of it, or wholly clear, over a picture of every kind of pixel.
// What `draw` paints over the ground, without the vector kernels and with them.
std::array<Image, 2> painted_both_ways(const Image& ground, const std::function<void(Renderer&)>& draw) {
    std::array<Image, 2> painted;
    for (int vector = 0; vector < 2; ++vector) {
        const bool was = use_vector_kernels(vector == 1);
        SpriteBank bank;
        Renderer r(bank, ground.width, ground.height);
        r.screen() = ground;
        draw(r);
        painted[static_cast<std::size_t>(vector)] = r.screen();
        use_vector_kernels(was);
    }
    return painted;
}

TEST(FastPaths, ShadedOverlaysAtOpacitiesNearOneAndZeroMatchThePortableKernels) {
    struct Case {
        double alpha;
        Colour c1, c2, c3, c4;
    };
    const Case cases[] = {
        {1, kWhite, rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)},
        {255.0 / 256, kWhite, rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)},
        {254.0 / 256, kWhite, kWhite, rgb(250, 250, 250), kWhite},
        {0.999, rgb(1, 2, 3), rgb(200, 100, 50), kWhite, 0},
        {10.667, rgb(93, 184, 42), rgb(146, 16, 211), 0, kWhite},
        {1.0 / 512, kWhite, rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)},
        {0.4, rgb(146, 16, 211), rgb(93, 184, 42), rgb(7, 7, 7), kWhite},
        // Factors on either side of 128, where a shaded white channel is one less than its factor,
        // and none at all.
        {0.5, kWhite, rgb(128, 129, 127), rgb(0, 255, 128), rgb(255, 1, 254)},
        {129.0 / 256, kWhite, rgb(255, 0, 0), rgb(129, 128, 130), rgb(0, 0, 255)},
        {0.75, rgb(171, 170, 172), kWhite, 0, rgb(255, 0, 255)},
        {0, kWhite, kWhite, kWhite, kWhite},
        {1.0 / 256, kWhite, 0, kWhite, 0},
    };
    std::mt19937 g(77);
    Image ground(203, 117);
    for (Pixel& p : ground.pixels) p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), int(g() % 256));
    for (const Case& c : cases) {
        const auto painted = painted_both_ways(ground, [&](Renderer& r) {
            r.set_alpha(c.alpha);
            r.draw_rectangle_colour(-3, 2, 205, 110, c.c1, c.c2, c.c3, c.c4, false);
            r.draw_rectangle_colour(17, -5, 60, 40, c.c1, c.c1, c.c2, c.c2, false);
            // A ring's triangles from its centre colour to its edge's, partly off the picture.
            r.draw_circle_colour(150, 70, 61.5, c.c3, c.c4, false);
        });
        EXPECT_EQ(image_hash(painted[0]), image_hash(painted[1])) << "opacity " << c.alpha;
    }
}

// Shaded overlays over a ground of every colour and opacity, at each of the 257 opacities a draw
// can take (each blends the ground in its own way): the same pixels with and without the vector
// kernels.
TEST(FastPaths, ShadedOverlaysAtEveryOpacityMatchThePortableKernels) {
    std::mt19937 g(255);
    Image ground(64, 24);
    for (Pixel& p : ground.pixels) p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), int(g() % 256));
    // Every channel value under every opacity: the ground's texels run through all 256 of each.
    for (std::size_t i = 0; i < 256; ++i) ground.pixels[i] = premultiply(rgb(int(i), int(255 - i), int(i * 7 % 256)), 255);
    for (int k = 0; k <= 256; ++k) {
        const auto painted = painted_both_ways(ground, [&](Renderer& r) {
            r.set_alpha(k / 256.0);
            r.draw_rectangle_colour(-1, -1, 65, 25, kWhite, rgb(250, 240, 230), rgb(128, 129, 127), rgb(200, 255, 210),
                                    false);
        });
        EXPECT_EQ(image_hash(painted[0]), image_hash(painted[1])) << "opacity " << k << " / 256";
    }
}

TEST(FastPaths, ShortcutsPaintExactlyWhatTheStagedPipelinePaints) {
    Scene sc;
    for (bool vector : {true, false}) {
        bool was_vector = use_vector_kernels(vector);
        for (unsigned seed : {5u, 6u, 7u}) {
            Renderer quick(sc.bank, 200, 120);
            std::uint64_t a = draw_random(quick, sc, seed, 1500);
            bool was = use_shortcuts(false);
            Renderer staged(sc.bank, 200, 120);
            std::uint64_t b = draw_random(staged, sc, seed, 1500);
            use_shortcuts(was);
            EXPECT_EQ(a, b) << "seed " << seed << (vector ? " with" : " without") << " vector kernels";
        }
        use_vector_kernels(was_vector);
    }
}

TEST(FastPaths, BlurredSpritesDrawnRowByRowMatchThePixelByPixelBlur) {
    // Unscaled blurred draws read whole row stretches per tap where no tap is clamped; the ends of
    // a row, the picture's edges, clamped taps and scaled draws go pixel by pixel. Both must agree.
    Scene sc;
    const double sigmas[] = {0.3, 0.7, 1.2, 2.5};
    const double sizes[] = {1.0 / 512, 1.0 / 64, 1.0 / 8, 0.5};
    for (double sigma : sigmas)
        for (double size : sizes) {
            std::uint64_t h[2];
            for (int k = 0; k < 2; ++k) {
                bool was = use_shortcuts(k == 0);
                Renderer r(sc.bank, 90, 60);
                r.clear(rgb(20, 40, 60), 1);
                const int blur = r.shader_find("gaussblur");
                r.shader_set(blur);
                r.shader_set_uniform(r.shader_uniform(blur, "sigma"), static_cast<float>(sigma));
                r.shader_set_uniform(r.shader_uniform(blur, "blurSize"), static_cast<float>(size));
                for (int s = 0; s < 7; ++s) {
                    r.draw_sprite(s, s % 2, s * 11 - 4, s * 7 - 3);
                    r.draw_sprite(s, 0, s * 9 + 0.5, 30.25);
                    r.draw_sprite_ext(s, 1, 40, 40, 1.5, 1, 0, kWhite, 0.7);
                }
                h[k] = image_hash(r.screen());
                use_shortcuts(was);
            }
            EXPECT_EQ(h[0], h[1]) << "sigma " << sigma << ", size " << size;
        }
}

TEST(FastPaths, TilingRowsThatEndOnThePicturesEdgeMatchTheStagedPipeline) {
    // A row of a tiling may end exactly on the last column of the picture, or one past it; both
    // must take the right texels. Targets as wide as what is left of the picture's row, origins on
    // whole, half and quarter pixels.
    Scene sc;
    const int sprite = 1;  // 7 x 5
    for (double frac : {0.0, 0.5, 0.25})
        for (int off = 0; off < 7; ++off)
            for (int width : {7 - off, 8 - off, 14 - off}) {
                if (width <= 0) continue;
                std::uint64_t h[2];
                for (int k = 0; k < 2; ++k) {
                    bool was = use_shortcuts(k == 0);
                    Renderer r(sc.bank, width, 6);
                    r.clear(0, 0);
                    r.draw_sprite_tiled_ext(sprite, 0, 2 - off - frac, 0, 1, 1, kWhite, 1);  // its origin is 2 px in
                    r.draw_sprite_tiled_ext(sprite, 1, 2 - off - frac, 2, 1, 1, rgb(250, 100, 0), 0.5);
                    h[k] = image_hash(r.screen());
                    use_shortcuts(was);
                }
                EXPECT_EQ(h[0], h[1]) << "offset " << off << " + " << frac << ", width " << width;
            }
}

TEST(FastPaths, ScaledTilingsWrapOnTheSameColumnsWithAndWithoutVectorKernels) {
    // Stretched, shrunk and mirrored copies repeating across a target, from origins on and between
    // pixels: each row wraps round the picture at many places.
    Scene sc;
    const double scales[] = {0.5, 0.6, 0.8, 1.2, 1.5, 2.0, 3.7, -0.75, -1.3, 0.13};
    for (int sprite : {1, 3, 5})
        for (double xs : scales)
            for (double x : {0.0, 3.25, -17.5}) {
                std::uint64_t h[2];
                for (int k = 0; k < 2; ++k) {
                    bool was = use_vector_kernels(k == 0);
                    Renderer r(sc.bank, 203, 9);
                    r.clear(0, 0);
                    r.draw_sprite_tiled_ext(sprite, 0, x, 1, xs, 1, kWhite, 1);
                    r.draw_sprite_tiled_ext(sprite, 1, -x, 0.5, xs, 0.5, rgb(250, 100, 0), 0.5);
                    h[k] = image_hash(r.screen());
                    use_vector_kernels(was);
                }
                EXPECT_EQ(h[0], h[1]) << "sprite " << sprite << ", scale " << xs << ", origin " << x;
            }
}

// The distorting shaders over a picture the size of the game's world picture, drawn upright,
// scaled, turned and mirrored, as the vortex, the backdrop and the streak's haze draw them: every
// blur centre (inside, on the edge, far outside), strength (either way, up to the limit) and
// brightness, and haze phases of every size. The vector kernels must give the portable pixels.
TEST(FastPaths, RadialBlurAndHeatHazeOnLargePicturesMatchThePortableKernels) {
    std::mt19937 g(99);
    Image picture(360, 176);
    for (Pixel& p : picture.pixels) {
        const int a = g() % 3 == 0 ? 255 : static_cast<int>(g() % 256);
        p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), a);
    }
    struct Placement {
        double x, y, xs, ys, angle;
    };
    const Placement placements[] = {{0, 0, 1, 1, 0},       {20.5, 10.25, 2.2, 2.5, 0}, {300, 200, 1.3, 1.1, 33},
                                    {380, 10, -1, 1, 0},   {5, 240, 1, -1.5, 180},     {200, 120, 0.6, 0.6, -71}};
    struct Radial {
        const char* shader;
        float cu, cv, strength, brightness;
    };
    // radialblur takes its centre in pixels of a 360 x 176 reference, radblur in texture units.
    const Radial radials[] = {{"radialblur", 180, 88, 0.05f, 1},     {"radialblur", 0, 0, 0.5f, 1.7f},
                              {"radialblur", 360, 176, 4, 0.5f},     {"radialblur", -500, 900, -4, 1},
                              {"radblur", 0.5f, 0.5f, 0.3f, 1.2f},   {"radblur", 3.5f, -2, 2.5f, 16},
                              {"radblur", 0.1f, 0.9f, -0.75f, 0.01f}};
    const float hazes[][4] = {{0.01f, 0.02f, 0, 4}, {0.004f, 0.003f, 123.5f, 8}, {0.2f, 0.1f, -7, 0.5f},
                              {0.0f, 0.05f, 1e4f, 40}};
    auto draw = [&](bool vector, const std::function<void(Renderer&)>& select) {
        const bool was = use_vector_kernels(vector);
        SpriteBank bank;
        Renderer r(bank, 420, 260);
        const int s = r.surface_create(picture.width, picture.height);
        *r.surface_image(s) = picture;
        r.clear(rgb(5, 10, 20), 1);
        std::uint64_t h = 0;
        for (const Placement& p : placements) {
            select(r);
            r.draw_surface_ext(s, p.x, p.y, p.xs, p.ys, p.angle, kWhite, 1);
            r.shader_reset();
            h = h * 31 + image_hash(r.screen());
        }
        use_vector_kernels(was);
        return h;
    };
    for (const Radial& rad : radials) {
        auto select = [&](Renderer& r) {
            const int sh = r.shader_find(rad.shader);
            r.shader_set(sh);
            if (std::string(rad.shader) == "radialblur") {
                r.shader_set_uniform(r.shader_uniform(sh, "mouse_pos"), rad.cu, rad.cv);
                r.shader_set_uniform(r.shader_uniform(sh, "resolution"), 360, 176);
                r.shader_set_uniform(r.shader_uniform(sh, "radial_blur_offset"), rad.strength);
                r.shader_set_uniform(r.shader_uniform(sh, "radial_brightness"), rad.brightness);
            } else {
                r.shader_set_uniform(r.shader_uniform(sh, "radial_origin"), rad.cu, rad.cv);
                r.shader_set_uniform(r.shader_uniform(sh, "radial_blur"), rad.strength);
                r.shader_set_uniform(r.shader_uniform(sh, "radial_bright"), rad.brightness);
            }
        };
        EXPECT_EQ(draw(true, select), draw(false, select))
            << rad.shader << " centre " << rad.cu << ", " << rad.cv << " strength " << rad.strength;
    }
    for (const auto& hz : hazes)
        for (const char* shader : {"heathaze", "heathaze_gs"}) {
            auto select = [&](Renderer& r) {
                const int sh = r.shader_find(shader);
                r.shader_set(sh);
                r.shader_set_uniform(r.shader_uniform(sh, "uPhase"), hz[0], hz[1], hz[2], hz[3]);
            };
            EXPECT_EQ(draw(true, select), draw(false, select)) << shader << " phase " << hz[2] << " waves " << hz[3];
        }
}

// Hazed draws one after another, each amplitude changing on its own or not at all: a draw paints
// what it paints after a quite different haze, whatever the draw before it kept for reuse.
TEST(FastPaths, EachHazedDrawPaintsItsOwnHazeWhateverTheDrawBeforeIt) {
    std::mt19937 g(31);
    Image picture(120, 70);
    for (Pixel& p : picture.pixels) p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), 255);
    struct Haze {
        float au, av, phase, waves;
    };
    const Haze first{0.02f, 0.03f, 1, 6};
    const Haze seconds[] = {{0.02f, 0.03f, 1, 6},  {0.02f, 0.07f, 1, 6}, {0.05f, 0.03f, 1, 6},
                            {0.02f, 0.03f, 2.5f, 6}, {0.02f, 0.03f, 1, 9}, {0.04f, 0.01f, 3, 2}};
    const Haze apart{0.3f, 0.2f, 5, 3};
    for (const Haze& second : seconds) {
        SpriteBank bank;
        Renderer r(bank, 160, 100);
        const int s = r.surface_create(picture.width, picture.height);
        *r.surface_image(s) = picture;
        const int scratch = r.surface_create(160, 100);
        const auto hazed = [&](const Haze& hz, double x, double y, double scale, double angle) {
            const int sh = r.shader_find("heathaze");
            r.shader_set(sh);
            r.shader_set_uniform(r.shader_uniform(sh, "uPhase"), hz.au, hz.av, hz.phase, hz.waves);
            r.draw_surface_ext(s, x, y, scale, scale, angle, kWhite, 1);
            r.shader_reset();
        };
        std::uint64_t h[2];
        for (int way = 0; way < 2; ++way) {
            r.clear(rgb(5, 10, 20), 1);
            for (const auto& [x, y, scale, angle] : {std::tuple{3.0, 4.0, 1.0, 0.0}, std::tuple{10.5, 2.25, 1.25, 0.0},
                                                     std::tuple{80.0, 20.0, 0.6, 17.0}}) {
                hazed(first, x, y, scale, angle);
                if (way == 1) {
                    // A haze quite unlike both in between, drawn elsewhere.
                    r.surface_set_target(scratch);
                    hazed(apart, 0, 0, 1, 0);
                    r.surface_reset_target();
                }
                hazed(second, x, y, scale, angle);  // over the first: the same columns, other tables
            }
            h[way] = image_hash(r.screen());
        }
        EXPECT_EQ(h[0], h[1]) << "second haze " << second.au << ", " << second.av << " phase " << second.phase
                              << " waves " << second.waves;
    }
}

// Hazed and blurred pictures laid opaque: zoomed past the target as the world picture is, turned
// by a hair or a quarter, mirrored, tinted or flashed, into the screen, into a surface, and into
// the very surface they are taken from (which changes under the draw). Each must paint what the
// staged pipeline paints, with and without the vector kernels.
TEST(FastPaths, DistortedPicturesLaidOpaqueMatchTheStagedPipeline) {
    std::mt19937 g(41);
    const Image picture = random_picture(g, 120, 70, 3);
    struct Shader {
        const char* name;
        std::function<void(Renderer&, int)> set;
    };
    const Shader shaders[] = {
        {"heathaze", [](Renderer& r, int sh) { r.shader_set_uniform(r.shader_uniform(sh, "uPhase"), 0.02f, 0.01f, 7.5f, 40); }},
        {"heathaze_gs", [](Renderer& r, int sh) { r.shader_set_uniform(r.shader_uniform(sh, "uPhase"), 0.05f, 0.03f, -2, 3); }},
        {"radialblur",
         [](Renderer& r, int sh) {
             r.shader_set_uniform(r.shader_uniform(sh, "mouse_pos"), 180, 88);
             r.shader_set_uniform(r.shader_uniform(sh, "resolution"), 360, 176);
             r.shader_set_uniform(r.shader_uniform(sh, "radial_blur_offset"), 1.2f);
             r.shader_set_uniform(r.shader_uniform(sh, "radial_brightness"), 1);
         }},
        {"gaussblur",
         [](Renderer& r, int sh) {
             r.shader_set_uniform(r.shader_uniform(sh, "sigma"), 0.8f);
             r.shader_set_uniform(r.shader_uniform(sh, "blurSize"), 1.0f / 64);
         }}};
    struct Placement {
        double x, y, xs, ys, angle;
    };
    const Placement placements[] = {{80, 50, 2.2, 1.4, 0}, {80, 50, 3.1, 2.6, 4.5},  {150, 10, -1.5, 1, -0.3},
                                    {20, 90, 1, -1.2, 90}, {-10, -5, 0.7, 0.9, 0}};
    struct Look {
        Colour colour;
        double alpha;
        bool flash;
    };
    const Look looks[] = {{kWhite, 1, false}, {kWhite, 0.4, false}, {rgb(200, 90, 255), 1, false}, {kWhite, 1, true}};
    enum Into { screen, surface, itself };
    for (const bool vector : {true, false})
        for (const Shader& shader : shaders)
            for (const Placement& p : placements)
                for (const Look& look : looks)
                    for (const Into into : {screen, surface, itself}) {
                        std::uint64_t h[2];
                        for (int k = 0; k < 2; ++k) {
                            const bool was_vector = use_vector_kernels(vector);
                            const bool was = use_shortcuts(k == 0);
                            SpriteBank bank;
                            Renderer r(bank, 160, 100);
                            const int s = r.surface_create(picture.width, picture.height);
                            *r.surface_image(s) = picture;
                            const int other = r.surface_create(90, 60);
                            r.clear(rgb(40, 20, 10), 1);
                            if (into != screen) r.surface_set_target(into == surface ? other : s);
                            const int sh = r.shader_find(shader.name);
                            r.shader_set(sh);
                            shader.set(r, sh);
                            r.set_blend(BlendMode::opaque);
                            if (look.flash) r.set_flash(rgb(30, 200, 90));
                            r.draw_surface_ext(s, p.x, p.y, p.xs, p.ys, p.angle, look.colour, look.alpha);
                            r.shader_reset();
                            r.surface_reset_target();
                            h[k] = image_hash(r.screen()) * 31 + image_hash(*r.surface_image(other)) * 7 +
                                   image_hash(*r.surface_image(s));
                            use_shortcuts(was);
                            use_vector_kernels(was_vector);
                        }
                        EXPECT_EQ(h[0], h[1]) << shader.name << " at " << p.x << ", " << p.y << " scaled " << p.xs
                                              << " x " << p.ys << " turned " << p.angle << ", look " << &look - looks
                                              << ", into " << into << (vector ? " with" : " without")
                                              << " vector kernels";
                    }
}

// The hazed fetch straight from its definition, on spans of every length up to and past the
// stretches the vector kernel looks its shifts up in, turned every way, running off the picture,
// with the row's phase standing still or not and the opacity set or not: the same texels, and
// nothing stored past the span.
TEST(FastPaths, HazedSpansOfEveryLengthFetchTheTexelsOfTheDefinition) {
    if (!avx2::available()) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 g(2718);
    Image picture(37, 23);
    for (Pixel& p : picture.pixels) p = g();
    std::int32_t tab_u[1024], tab_v[1024];
    for (int k = 0; k < 1024; ++k) {
        tab_u[k] = static_cast<std::int32_t>(g() % (6 << 16)) - (3 << 16);
        tab_v[k] = static_cast<std::int32_t>(g() % (4 << 16)) - (2 << 16);
    }
    const auto steps = [&](int spread) { return static_cast<std::int32_t>(g() % (2u * spread)) - spread; };
    for (const int n : {1, 7, 8, 9, 100, 255, 256, 257, 263, 512, 600})
        for (int trial = 0; trial < 40; ++trial) {
            const std::int32_t u = steps(50 << 16), v = steps(30 << 16);
            const std::int32_t du = steps(3 << 16) / n + steps(1 << 15), dv = trial % 4 == 0 ? 0 : steps(2 << 16) / n;
            const std::uint32_t pv = g(), dpv = trial % 3 == 0 ? 0u : g(), pu = g(), dpu = g();
            const std::uint32_t alpha = trial % 2 ? 0xFF000000u : 0u;
            std::vector<Pixel> want(static_cast<std::size_t>(n) + 8, 0x12345678u), got = want;
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::uint32_t>(i);
                const int iu = std::clamp((u + du * i + tab_u[((pv + dpv * k) >> 16) & 1023u]) >> 16, 0, picture.width - 1);
                const int iv = std::clamp((v + dv * i + tab_v[((pu + dpu * k) >> 16) & 1023u]) >> 16, 0, picture.height - 1);
                want[static_cast<std::size_t>(i)] = picture.pixels[static_cast<std::size_t>(iv * picture.width + iu)] | alpha;
            }
            avx2::fetch_haze(picture.pixels.data(), picture.width, picture.height, u, v, du, dv, n, got.data(), tab_u,
                             tab_v, pv, dpv, pu, dpu, alpha);
            ASSERT_EQ(got, want) << n << " texels from " << u << ", " << v << " by " << du << ", " << dv
                                 << (dpv == 0 ? ", the row's phase standing" : "") << (alpha ? ", opaque" : "");
        }
}

// Stretched pictures whose target rows fall on the same picture row several times over, wider
// than a chunk of a span and cut by the clip, in every blend, tinted or not, from origins on and
// between pixels, and turned by a hair (rows then start at drifting texel positions).
TEST(FastPaths, StretchedPicturesMatchTheStagedPipelineRowForRow) {
    std::mt19937 g(7);
    const Image picture = random_picture(g, 150, 90, 4);
    struct Stretch {
        double x, y, xs, ys, angle;
    };
    const Stretch stretches[] = {{0, 0, 4.3, 2.5, 0},        {-3.5, 1.25, 2, 2, 0},      {10.75, -7.5, 3.7, 1.15, 0},
                                 {600, 30, -2.2, 2.56, 0},   {20, 250, 2.2, -3, 0},      {5.5, 5.5, 2.5, 2.5, 0.0001},
                                 {30, 10, 0.7, 3.3, 0},      {0.5, 0.5, 1, 4, 0}};
    for (const Stretch& st : stretches)
        for (int blend = 0; blend < 3; ++blend)
            for (bool tinted : {false, true}) {
                std::uint64_t h[2];
                for (int k = 0; k < 2; ++k) {
                    const bool was = use_shortcuts(k == 0);
                    SpriteBank bank;
                    Renderer r(bank, 640, 260);
                    const int s = r.surface_create(picture.width, picture.height);
                    *r.surface_image(s) = picture;
                    r.clear(rgb(40, 20, 10), 1);
                    r.set_blend(blend == 0 ? BlendMode::normal : blend == 1 ? BlendMode::add : BlendMode::opaque);
                    r.draw_surface_ext(s, st.x, st.y, st.xs, st.ys, st.angle, tinted ? rgb(200, 120, 255) : kWhite,
                                       tinted ? 0.6 : 1);
                    h[k] = image_hash(r.screen());
                    use_shortcuts(was);
                }
                EXPECT_EQ(h[0], h[1]) << "at " << st.x << ", " << st.y << " scaled " << st.xs << " x " << st.ys
                                      << " turned " << st.angle << ", blend " << blend << (tinted ? ", tinted" : "");
            }
}

// Draws one text both ways, each on a fresh picture, and counts the pixels that differ.
struct TextDraw {
    const Font* font;
    HAlign ha;
    VAlign va;
    BlendMode blend;
    bool flash;
    Colour flash_colour, colour;
    double alpha, x, y, xs, ys, angle;
    const char* text;
    const char* shader;  // null for none
};

int text_pixels_differing(const TextDraw& d, int* inked) {
    SpriteBank bank;
    Image out[2];
    for (int k = 0; k < 2; ++k) {
        const bool was = Renderer::use_text_runs(k == 0);
        Renderer r(bank, 120, 80);
        r.clear(rgb(30, 60, 90), 1);
        r.set_font(d.font);
        r.set_halign(d.ha);
        r.set_valign(d.va);
        r.set_blend(d.blend);
        if (d.flash) r.set_flash(d.flash_colour);
        r.set_colour(d.colour);
        r.set_alpha(d.alpha);
        if (d.shader) r.shader_set(d.shader);
        r.draw_text_transformed(d.x, d.y, d.text, d.xs, d.ys, d.angle);
        out[k] = r.screen();
        Renderer::use_text_runs(was);
    }
    int differ = 0;
    for (std::size_t i = 0; i < out[0].pixels.size(); ++i) {
        differ += out[0].pixels[i] != out[1].pixels[i];
        *inked += out[1].pixels[i] != out[1].pixels[0];
    }
    return differ;
}

// Random draws of every alignment, several lines, spaces and characters the font lacks, in every
// blend, flat colour and opacity, with a font whose glyphs are spaced apart and one whose glyphs
// touch. `turned` adds any angle, mirroring and odd scales.
template <class Check>
void random_text_draws(bool turned, int count, Check check) {
    const Font spaced = Font::from_strip(pixel_glyph_strip("AB1!", 2, kWhite, true), "AB1!", 1);
    const Font touching = Font::from_strip(pixel_glyph_strip("0123456789.", 1, kWhite, false), "0123456789.", 0);
    const Font* fonts[] = {&spaced, &touching};
    const char* texts[] = {"1", "AB1!", "B A", "1?A", "AB#1!", "10", "7.5", "123 456", "", "##1"};
    const double fractions[] = {0, 0.5, 0.25, 0.75};
    std::mt19937 g(turned ? 77 : 78);
    std::uniform_real_distribution<double> U(0, 1);
    auto pick = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    for (int it = 0; it < count; ++it) {
        TextDraw d{};
        d.font = fonts[pick(2)];
        d.ha = static_cast<HAlign>(pick(3));
        d.va = static_cast<VAlign>(pick(3));
        const int blend = pick(4);
        d.blend = blend < 2 ? BlendMode::normal : blend == 2 ? BlendMode::add : BlendMode::opaque;
        d.flash = pick(8) == 0;
        d.flash_colour = rgb(pick(256), pick(256), pick(256));
        d.colour = pick(2) ? kWhite : rgb(pick(256), pick(256), pick(256));
        d.alpha = pick(2) ? 1.0 : U(g);
        d.text = texts[pick(10)];
        // Now and then through a shader that recolours texel by texel.
        const char* shaders[] = {nullptr, nullptr, nullptr, "passthrough", "greyscale", "invert", "swaprwithb"};
        d.shader = shaders[it % 7];
        const double scales[] = {1, 1, 1, -1, 2, 1.5, 0.5, 3};
        if (turned) {
            d.x = pick(130) - 10 + U(g);
            d.y = pick(90) - 10 + U(g);
            d.xs = pick(2) ? scales[pick(8)] : U(g) * 4 - 2;
            d.ys = pick(2) ? scales[pick(8)] : U(g) * 4 - 2;
            d.angle = U(g) * 720 - 360;
        } else {
            const bool whole = pick(2);
            d.x = pick(130) - 10 + (whole ? fractions[pick(4)] : U(g));
            d.y = pick(90) - 10 + (whole ? fractions[pick(4)] : U(g));
            // Mirrored on a half pixel, a pixel centre on the edge between two glyphs goes to the
            // one on its right on screen, which is the earlier glyph: drawn glyph by glyph, that
            // glyph's last column shows twice and the next one's first not at all, while a line's
            // picture shows both. So mirrored text is only checked turned.
            d.xs = scales[pick(3) ? pick(3) : 4 + pick(4)];
            d.ys = scales[pick(3) ? pick(3) : 4 + pick(4)];
            d.angle = 0;
        }
        check(d, it);
    }
}

TEST(FastPaths, UprightTextDrawnALineAtATimeMatchesTextDrawnGlyphByGlyphExactly) {
    int inked = 0;
    random_text_draws(false, 1500, [&](const TextDraw& d, int it) {
        EXPECT_EQ(text_pixels_differing(d, &inked), 0)
            << "draw " << it << " of \"" << d.text << "\" at " << d.x << ", " << d.y << " scaled " << d.xs << " x " << d.ys;
    });
    EXPECT_GT(inked, 50000);  // the draws did paint
}

TEST(FastPaths, TurnedTextDrawnALineAtATimeDiffersFromGlyphByGlyphInARarePixelAtMost) {
    // A line's picture is mapped from other corners than its glyphs' are, so a pixel centre lying
    // within rounding of a glyph's edge may fall the other way. A glyph out of place would change
    // many pixels.
    constexpr int kDraws = 1500;
    int draws_differing = 0, inked = 0;
    random_text_draws(true, kDraws, [&](const TextDraw& d, int it) {
        const int differ = text_pixels_differing(d, &inked);
        EXPECT_LE(differ, 1) << "draw " << it << " of \"" << d.text << "\" at " << d.x << ", " << d.y << " turned " << d.angle;
        draws_differing += differ > 0;
    });
    EXPECT_GT(inked, 50000);
    EXPECT_LE(draws_differing, kDraws / 100);
}


// Many small draws of one kind of state: turned, scaled and mirrored sprites and sprite parts at
// sub-pixel positions, partly off the target, their edges falling between texels; turned text;
// small untextured rectangles and circles. Returns a hash over the screen and a surface.
struct SmallDrawState {
    const char* name;
    BlendMode blend;
    bool tinted, flash;
};
std::uint64_t draw_small_polygons(Renderer& r, const Scene& sc, const SmallDrawState& state, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> U(0, 1);
    auto pick = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    const int surface = r.surface_create(47, 29);
    r.surface_set_target(surface);
    r.clear(rgb(200, 40, 90), 0.6);
    r.surface_reset_target();
    r.clear(rgb(30, 60, 20), 1);
    for (int it = 0; it < 900; ++it) {
        r.reset_state();
        r.set_font(&sc.font);
        const bool on_surface = pick(4) == 0;
        if (on_surface) r.surface_set_target(surface);
        r.set_blend(state.blend);
        if (state.flash) r.set_flash(rgb(pick(256), pick(256), pick(256)));
        const Colour col = state.tinted ? rgb(pick(256), pick(256), pick(256)) : kWhite;
        const double al = state.tinted ? U(g) * 1.2 : 1.0;
        r.set_colour(col);
        r.set_alpha(al);
        const double x = U(g) * 220 - 10, y = U(g) * 140 - 10;
        const double xs = (0.3 + U(g) * 1.7) * (pick(4) == 0 ? -1 : 1);
        const double ys = (0.3 + U(g) * 1.7) * (pick(4) == 0 ? -1 : 1);
        const double angle = pick(5) == 0 ? 90.0 * pick(4) : U(g) * 720 - 360;
        const int s = pick(7);
        switch (pick(6)) {
            case 0: case 1: r.draw_sprite_ext(s, pick(2), x, y, xs, ys, angle, col, al); break;
            case 2:
                r.draw_sprite_part_ext(s, pick(2), pick(6) - 2, pick(6) - 2, pick(30) + 1, pick(30) + 1, x, y, xs, ys,
                                       col, al);
                break;
            case 3: r.draw_text_transformed(x, y, pick(2) ? "B1A" : "1!", xs, ys, angle); break;
            case 4:
                r.transform_rotate_z(angle);
                r.transform_translate(x, y);
                r.draw_rectangle(0, 0, U(g) * 40, U(g) * 40, false);
                break;
            case 5: r.draw_circle(x, y, U(g) * 25, false); break;
        }
        if (on_surface) r.surface_reset_target();
    }
    r.reset_state();
    r.draw_surface_ext(surface, 3, 5, 1, 1, 0, kWhite, 1);
    return image_hash(r.screen()) * 31 + image_hash(*r.surface_image(surface));
}

TEST(FastPaths, SmallPolygonsDrawnInOnePassMatchTheRowByRowPipeline) {
    const SmallDrawState states[] = {
        {"over", BlendMode::normal, false, false},    {"over tinted", BlendMode::normal, true, false},
        {"over flashed", BlendMode::normal, false, true}, {"over tinted flashed", BlendMode::normal, true, true},
        {"add", BlendMode::add, false, false},        {"add tinted", BlendMode::add, true, false},
        {"add tinted flashed", BlendMode::add, true, true}, {"opaque", BlendMode::opaque, false, false},
        {"opaque tinted", BlendMode::opaque, true, false}, {"opaque flashed", BlendMode::opaque, false, true},
    };
    for (bool runs : {false, true}) {
        Scene sc;
        sc.bank = random_bank(sc.g, runs);
        for (const SmallDrawState& state : states) {
            for (unsigned seed : {31u, 32u}) {
                Renderer one_pass(sc.bank, 200, 120);
                const std::uint64_t a = draw_small_polygons(one_pass, sc, state, seed);
                const bool was = use_one_pass_polygons(false);
                Renderer row_by_row(sc.bank, 200, 120);
                const std::uint64_t b = draw_small_polygons(row_by_row, sc, state, seed);
                use_one_pass_polygons(was);
                EXPECT_EQ(a, b) << state.name << ", seed " << seed << (runs ? ", art in runs" : "");
            }
        }
    }
    // And among every other kind of draw.
    Scene sc;
    for (unsigned seed : {41u, 42u, 43u}) {
        Renderer one_pass(sc.bank, 200, 120);
        const std::uint64_t a = draw_random(one_pass, sc, seed, 1500);
        const bool was = use_one_pass_polygons(false);
        Renderer row_by_row(sc.bank, 200, 120);
        const std::uint64_t b = draw_random(row_by_row, sc, seed, 1500);
        use_one_pass_polygons(was);
        EXPECT_EQ(a, b) << "random scene, seed " << seed;
    }
}

// Small draws whose rows end in the last pixels of the target's rows, down to its very last pixel,
// and upright ones read where they lie up to the picture's last texel: the one pass must change
// nothing past a row's end and read nothing past either picture, and paint what row by row paints.
TEST(FastPaths, SmallPolygonsAtTheEndsOfTheTargetAndThePictureMatchTheRowByRowPipeline) {
    const SmallDrawState states[] = {
        {"over", BlendMode::normal, false, false},   {"over tinted", BlendMode::normal, true, false},
        {"add tinted", BlendMode::add, true, false}, {"add flashed", BlendMode::add, false, true},
        {"opaque", BlendMode::opaque, false, false}, {"opaque tinted flashed", BlendMode::opaque, true, true},
    };
    const auto draw = [](Renderer& r, const Scene& sc, const SmallDrawState& state) {
        std::mt19937 g(9);
        std::uniform_real_distribution<double> U(0, 1);
        const int surface = r.surface_create(37, 23);
        for (int target = 0; target < 2; ++target) {
            const int w = target == 0 ? r.screen().width : 37, h = target == 0 ? r.screen().height : 23;
            for (int it = 0; it < 400; ++it) {
                r.reset_state();
                if (target == 1) r.surface_set_target(surface);
                r.set_blend(state.blend);
                if (state.flash) r.set_flash(rgb(int(g() % 256), int(g() % 256), int(g() % 256)));
                const Colour col = state.tinted ? rgb(int(g() % 256), int(g() % 256), int(g() % 256)) : kWhite;
                const double al = state.tinted ? 0.3 + U(g) * 0.7 : 1.0;
                const int s = static_cast<int>(g() % 7);
                const SpriteInfo& info = *sc.bank.info(s);
                // The picture's bottom-right texel on or beyond the target's bottom-right pixel.
                const double x = w - 1 - info.width + info.xorig + static_cast<int>(g() % 9);
                const double y = h - 1 - info.height + info.yorig + static_cast<int>(g() % 5);
                const bool turned = g() % 3 == 0;
                r.draw_sprite_ext(s, static_cast<int>(g() % 2), x + (turned ? U(g) : 0), y, 1, 1,
                                  turned ? U(g) * 40 - 20 : 0, col, al);
                if (target == 1) r.surface_reset_target();
            }
        }
        r.reset_state();
        return image_hash(r.screen()) * 31 + image_hash(*r.surface_image(surface));
    };
    for (bool runs : {false, true}) {
        Scene sc;
        sc.bank = random_bank(sc.g, runs);
        for (const SmallDrawState& state : states) {
            for (int screen_w : {61, 64}) {
                Renderer one_pass(sc.bank, screen_w, 41);
                const std::uint64_t a = draw(one_pass, sc, state);
                const bool was = use_one_pass_polygons(false);
                Renderer row_by_row(sc.bank, screen_w, 41);
                const std::uint64_t b = draw(row_by_row, sc, state);
                use_one_pass_polygons(was);
                EXPECT_EQ(a, b) << state.name << ", screen " << screen_w << " wide" << (runs ? ", art in runs" : "");
            }
        }
    }
}

// A sprite's placing (origin, scale, turn, position) is written out rather than multiplied, and a
// world transform or projection that is the identity is left out: the pixels must be those of the
// picture drawn through the four products composed and a world transform that is the identity in
// the plane but is multiplied in (it scales only depth), on the screen, in views and on surfaces.
TEST(FastPaths, SpritesPlacedWithoutTheProductsPaintWhatTheComposedTransformsPaint) {
    Scene sc;
    const auto draw = [&](Renderer& r, bool composed, unsigned seed) {
        std::mt19937 g(seed);
        std::uniform_real_distribution<double> U(0, 1);
        const int surface = r.surface_create(53, 31);
        View view;
        view.x = 7.5;
        view.y = -3;
        view.w = 90;
        view.h = 60;
        view.port_x = 10;
        view.port_y = 5;
        view.port_w = 150;
        view.port_h = 100;
        for (int it = 0; it < 1500; ++it) {
            r.reset_state();
            const int target = static_cast<int>(g() % 4);
            if (target == 1) r.surface_set_target(surface);
            if (target == 2) r.begin_view(view, -1);
            if (target == 3) {
                view.angle = U(g) * 40 - 20;
                r.begin_view(view, surface);
                view.angle = 0;
            }
            if (composed) r.transform_set(Transform::scaling(1, 1, 0.5));
            r.set_blend(g() % 3 == 0 ? BlendMode::opaque : g() % 2 ? BlendMode::add : BlendMode::normal);
            const int s = static_cast<int>(g() % 7);
            const double frame = static_cast<double>(g() % 2);
            const double x = U(g) * 220 - 30, y = U(g) * 140 - 30;
            const double xs = g() % 3 == 0 ? 1 : (U(g) * 2.5 - 0.5) * (g() % 4 == 0 ? -1 : 1);
            const double ys = g() % 3 == 0 ? 1 : (U(g) * 2.5 - 0.5) * (g() % 4 == 0 ? -1 : 1);
            const double angle = g() % 3 == 0 ? 90.0 * (g() % 4) : U(g) * 720 - 360;
            const Colour col = g() % 2 ? kWhite : rgb(int(g() % 256), int(g() % 256), int(g() % 256));
            const double al = g() % 2 ? 1.0 : U(g);
            if (composed) {
                const SpriteInfo& info = *sc.bank.info(s);
                const Image& img = *sc.bank.frame(s, frame);
                r.draw_image(img, 0, 0, img.width, img.height,
                             Transform::translation(-info.xorig, -info.yorig)
                                 .then(Transform::scaling(xs, ys))
                                 .then(Transform::rotation_z(angle))
                                 .then(Transform::translation(x, y)),
                             col, al);
            } else {
                r.draw_sprite_ext(s, frame, x, y, xs, ys, angle, col, al);
            }
            if (target != 0) r.surface_reset_target();
        }
        return image_hash(r.screen()) * 31 + image_hash(*r.surface_image(surface));
    };
    for (unsigned seed : {51u, 52u, 53u}) {
        Renderer placed(sc.bank, 200, 120), composed(sc.bank, 200, 120);
        EXPECT_EQ(draw(placed, false, seed), draw(composed, true, seed)) << "seed " << seed;
    }
}


TEST(FastPaths, RowsScaledWithoutATurnFetchTheTexelsThePortableKernelsFetch) {
    // Shrunk by up to two, a row's texels are picked from loaded runs of the picture's row; near
    // the row's end, mirrored, or shrunk more, they are gathered one by one. Every scale and start
    // must give the portable kernels' texels, up to the picture's last column.
    std::mt19937 g(77);
    SpriteBank bank;
    for (int w : {5, 16, 17, 23, 40, 333}) {
        Image img(w, 3);
        for (Pixel& p : img.pixels) p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), int(g() % 256));
        SpriteInfo i;
        i.name = "w" + std::to_string(w);
        i.width = w;
        i.height = 3;
        bank.add(i, {img});
    }
    const double scales[] = {0.45, 0.5, 0.5001, 0.6, 0.75, 0.999, 1.001, 1.2, 1.7, 1.99, 2.0, 2.01, 3.0, -0.7, -1.5};
    const bool was_one_pass = use_one_pass_polygons(false);
    for (double xs : scales) {
        for (int sprite = 0; sprite < bank.size(); ++sprite) {
            std::uint64_t hashes[2];
            for (int k = 0; k < 2; ++k) {
                const bool was = use_vector_kernels(k == 0);
                Renderer r(bank, 400, 90);
                for (int row = 0; row < 30; ++row) {
                    // Starts off the target's left edge, mid-pixel, and across it.
                    const double x = (row % 10) * 7.3 - 20 + (xs < 0 ? 150 : 0);
                    r.draw_sprite_ext(sprite, 0, x, row * 3, xs, 1, 0, kWhite, 1);
                }
                hashes[k] = image_hash(r.screen());
                use_vector_kernels(was);
            }
            EXPECT_EQ(hashes[0], hashes[1]) << "scale " << xs << ", picture " << bank.info(sprite)->width << " wide";
        }
    }
    use_one_pass_polygons(was_one_pass);
}

// Polygons handed straight to the rasteriser, in one pass and row by row: corners on pixel
// centres, on pixel edges and a hair either side of them, off the target's top-left, across the
// clip's and the target's edges; slivers and polygons with no area, large ones; turned,
// quarter-turned and upright rectangles, mirrored ones, triangles and five-sided ones with a
// corner on an edge; each textured and flat, tinted or flashed, and in every blending. The one
// pass must cover the same pixels and pick the same texels.
// A set of draws made into a fresh target of w x h (every pixel one ground colour) in one pass and
// again row by row, from the same seed: both pictures' hashes, and how many pixels the draws changed.
struct DrawnBothWays {
    std::uint64_t one_pass = 0, row_by_row = 0;
    int changed = 0;
};
DrawnBothWays drawn_both_ways(int w, int h, unsigned seed, const std::function<void(Image&, std::mt19937&)>& draw) {
    DrawnBothWays out;
    for (int pass = 0; pass < 2; ++pass) {
        Image target(w, h);
        for (Pixel& p : target.pixels) p = 0x80402010u;
        std::mt19937 g(seed);
        const bool was = use_one_pass_polygons(pass == 0);
        draw(target, g);
        use_one_pass_polygons(was);
        (pass == 0 ? out.one_pass : out.row_by_row) = image_hash(target);
        if (pass == 0)
            for (Pixel p : target.pixels) out.changed += p != 0x80402010u;
    }
    return out;
}

TEST(FastPaths, PolygonsWalkedInOnePassCoverThePixelsAndTexelsOfTheRowByRowWalk) {
    std::mt19937 art(313);
    Image tex(13, 11);
    for (Pixel& p : tex.pixels) p = premultiply(rgb(int(art() % 256), int(art() % 256), int(art() % 256)), int(art() % 256));
    struct Case {
        const char* name;
        double (*corner)(std::mt19937&);  // where the first corner lies within a pixel
        double (*size)(std::mt19937&);    // a side's length
        double (*turn)(std::mt19937&);    // radians
    };
    const Case cases[] = {
        {"anywhere", [](std::mt19937& g) { return (g() % 4096) / 4096.0; }, [](std::mt19937& g) { return 1 + (g() % 2000) / 100.0; },
         [](std::mt19937& g) { return (g() % 6283) / 1000.0; }},
        {"on pixel centres", [](std::mt19937&) { return 0.5; }, [](std::mt19937& g) { return 1.0 + static_cast<double>(g() % 20); },
         [](std::mt19937& g) { return 1.5707963267948966 * static_cast<double>(g() % 4); }},
        {"on pixel edges", [](std::mt19937&) { return 0.0; }, [](std::mt19937& g) { return 0.5 + 0.5 * static_cast<double>(g() % 40); },
         [](std::mt19937& g) { return g() % 2 ? 0.0 : (g() % 6283) / 1000.0; }},
        {"a hair beside pixel centres", [](std::mt19937& g) { return g() % 2 ? 0.5 + 1e-9 : 0.5 - 1e-9; },
         [](std::mt19937& g) { return 1.0 + static_cast<double>(g() % 20) + (g() % 2 ? 1e-9 : -1e-9); },
         [](std::mt19937& g) { return g() % 2 ? 0.0 : (g() % 6283) / 1000.0; }},
        {"slivers", [](std::mt19937& g) { return (g() % 4096) / 4096.0; }, [](std::mt19937& g) { return g() % 2 ? 0.3 : 30.0; },
         [](std::mt19937& g) { return (g() % 6283) / 1000.0; }},
        {"no area", [](std::mt19937& g) { return (g() % 4096) / 4096.0; }, [](std::mt19937& g) { return g() % 2 ? 0.0 : 12.0; },
         [](std::mt19937& g) { return (g() % 6283) / 1000.0; }},
        {"large", [](std::mt19937& g) { return (g() % 4096) / 4096.0; }, [](std::mt19937& g) { return 40 + (g() % 20000) / 100.0; },
         [](std::mt19937& g) { return g() % 4 ? (g() % 6283) / 1000.0 : 1.5707963267948966 * static_cast<double>(g() % 4); }},
    };
    const BlendMode blends[] = {BlendMode::normal, BlendMode::add, BlendMode::opaque};
    constexpr int kW = 300, kH = 220;
    const ClipRect clips[] = {{0, 0, kW, kH}, {5, 3, 237, 129}, {-10, -10, kW + 100, kH + 100}};
    for (const Case& c : cases) {
        const DrawnBothWays both = drawn_both_ways(kW, kH, 99, [&](Image& target, std::mt19937& g) {
            for (int it = 0; it < 1500; ++it) {
                const double x0 = static_cast<int>(g() % (kW + 60)) - 30 + c.corner(g);
                const double y0 = static_cast<int>(g() % (kH + 50)) - 25 + c.corner(g);
                const double w = c.size(g) * (g() % 4 == 0 ? -1 : 1), h = c.size(g);
                const double a = c.turn(g), cs = std::cos(a), sn = std::sin(a);
                // A rectangle's corners turned about the first; a triangle keeps three of them, five
                // sides add the middle of the top edge.
                const double px[5] = {0, w / 2, w, w, 0}, py[5] = {0, 0, 0, h, h};
                const int n = 3 + static_cast<int>(g() % 3);
                const int pick[3][5] = {{0, 2, 3}, {0, 2, 3, 4}, {0, 1, 2, 3, 4}};
                // Texels the size of pixels put texel edges on pixel edges, where a position
                // rounded the other way picks the neighbour.
                const double su = g() % 2 ? 1.0 : 13 / w, sv = g() % 2 ? 1.0 : 11 / h;
                RasterVertex v[5];
                const Colour tint = g() % 2 ? kWhite : rgb(int(g() % 256), int(g() % 256), int(g() % 256));
                const double alpha = g() % 2 ? 1.0 : (g() % 100) / 99.0;
                for (int i = 0; i < n; ++i) {
                    const int k = pick[n - 3][i];
                    v[i] = RasterVertex{x0 + cs * px[k] - sn * py[k], y0 + sn * px[k] + cs * py[k], px[k] * su, py[k] * sv,
                                        tint, alpha};
                    if (!std::isfinite(v[i].u)) v[i].u = 0;
                    if (!std::isfinite(v[i].v)) v[i].v = 0;
                }
                RasterState st;
                st.target = &target;
                st.clip = clips[g() % 3];
                st.blend = blends[g() % 3];
                st.flash = g() % 5 == 0;
                st.flash_colour = rgb(10, 250, 130);
                fill_convex(st, v, n, g() % 4 ? &tex : nullptr, false);
            }
        });
        EXPECT_EQ(both.one_pass, both.row_by_row) << c.name;
        if (std::string(c.name) != "no area") {
            EXPECT_GT(both.changed, 1000) << c.name;
        }
    }
}

// Convex polygons whose corners all lie on pixel centres, so that rows start and end exactly on a
// corner and a chain turns onto its next edge on a row's very centre: kites, slanted four-sided
// shapes, shapes with two upright sides and triangles, textured and flat, drawn in one pass and row
// by row.
TEST(FastPaths, PolygonsTurningOnRowCentresCoverTheSamePixelsAndTexelsInOnePass) {
    std::mt19937 art(515);
    const Image tex = random_picture(art, 9, 14, 4);
    struct Shape {
        const char* name;
        int corners;
        // Offsets of the corners from the first one, in whole pixels, clockwise or not.
        std::array<int, 8> (*offsets)(std::mt19937&);
    };
    const Shape shapes[] = {
        {"kites", 4,
         [](std::mt19937& g) {
             const int w = 1 + static_cast<int>(g() % 20), up = 1 + static_cast<int>(g() % 20),
                       down = 1 + static_cast<int>(g() % 20), shift = static_cast<int>(g() % 9) - 4;
             return std::array<int, 8>{0, 0, w, up, shift, up + down, -w, up};
         }},
        {"slanted", 4,
         [](std::mt19937& g) {
             const int a = 1 + static_cast<int>(g() % 25), b = 1 + static_cast<int>(g() % 25),
                       c = 1 + static_cast<int>(g() % 12), d = 1 + static_cast<int>(g() % 12);
             return std::array<int, 8>{0, 0, a, c, a - d, c + b, -d, b};
         }},
        // Two upright sides of different heights, so the rows between the upright stretches' ends
        // keep their ends while one side turns on a row centre.
        {"upright sides", 4,
         [](std::mt19937& g) {
             const int a = 1 + static_cast<int>(g() % 25), c = static_cast<int>(g() % 21) - 10,
                       b = 1 + static_cast<int>(g() % 25), d = std::max(1, c + b + static_cast<int>(g() % 21) - 10);
             return std::array<int, 8>{0, 0, a, c, a, c + b, 0, d};
         }},
        {"triangles", 3,
         [](std::mt19937& g) {
             const int a = 1 + static_cast<int>(g() % 30), b = 1 + static_cast<int>(g() % 30),
                       c = static_cast<int>(g() % 41) - 20;
             return std::array<int, 8>{0, 0, a, b, c, b + 1 + static_cast<int>(g() % 20), 0, 0};
         }},
    };
    const BlendMode blends[] = {BlendMode::normal, BlendMode::add, BlendMode::opaque};
    constexpr int kW = 160, kH = 120;
    for (const Shape& shape : shapes) {
        const DrawnBothWays both = drawn_both_ways(kW, kH, 7, [&](Image& target, std::mt19937& g) {
            for (int it = 0; it < 3000; ++it) {
                const std::array<int, 8> o = shape.offsets(g);
                const double x0 = static_cast<int>(g() % (kW + 20)) - 10 + 0.5, y0 = static_cast<int>(g() % (kH + 20)) - 30 + 0.5;
                const bool reversed = g() % 2;
                // The picture mapped onto the box of the corners, scaled or pixel for pixel.
                const double su = g() % 2 ? 1.0 : 0.37, sv = g() % 2 ? 1.0 : 0.61;
                RasterVertex v[4];
                for (int i = 0; i < shape.corners; ++i) {
                    const int k = reversed ? shape.corners - 1 - i : i;
                    v[i] = RasterVertex{x0 + o[static_cast<std::size_t>(2 * k)], y0 + o[static_cast<std::size_t>(2 * k + 1)],
                                        (o[static_cast<std::size_t>(2 * k)] + 20) * su, o[static_cast<std::size_t>(2 * k + 1)] * sv,
                                        g() % 2 ? kWhite : rgb(200, 120, 40), g() % 3 ? 1.0 : 0.6};
                }
                for (int i = 1; i < shape.corners; ++i) {
                    v[i].colour = v[0].colour;
                    v[i].alpha = v[0].alpha;
                }
                RasterState st;
                st.target = &target;
                st.clip = {0, 0, kW, kH};
                st.blend = blends[g() % 3];
                fill_convex(st, v, shape.corners, g() % 4 ? &tex : nullptr, false);
            }
        });
        EXPECT_EQ(both.one_pass, both.row_by_row) << shape.name;
    }
}

// Polygons of many corners and few rows (the circles of smoke and sparks, a few pixels across and
// of up to 64 corners), and polygons whose top and bottom are flat edges of several corners, where
// the walk must start from the first highest corner and stop at the first lowest: drawn in one pass
// and row by row, flat and textured, either way round.
TEST(FastPaths, ManyCorneredPolygonsCoverTheSamePixelsAndTexelsInOnePass) {
    std::mt19937 art(616);
    const Image tex = random_picture(art, 11, 9, 4);
    struct Case {
        const char* name;
        double (*radius)(std::mt19937&);
        // The turn of the first corner: anywhere, or half a side, which puts a flat edge at the top
        // and one at the bottom of a polygon whose corners come in fours.
        double (*turn)(std::mt19937&, int corners);
        bool on_centres;  // corners rounded to pixel centres: rows through corners, ties in height
    };
    const Case cases[] = {
        {"small, turned anywhere", [](std::mt19937& g) { return 0.2 + (g() % 4000) / 1000.0; },
         [](std::mt19937& g, int) { return (g() % 6283) / 1000.0; }, false},
        {"small, flat top and bottom", [](std::mt19937& g) { return 0.2 + (g() % 4000) / 1000.0; },
         [](std::mt19937&, int corners) { return 3.141592653589793 / corners; }, false},
        {"on pixel centres", [](std::mt19937& g) { return 1.0 + static_cast<double>(g() % 12); },
         [](std::mt19937& g, int corners) { return g() % 2 ? 0.0 : 3.141592653589793 / corners; }, true},
        {"larger", [](std::mt19937& g) { return 4 + (g() % 26000) / 1000.0; },
         [](std::mt19937& g, int) { return (g() % 6283) / 1000.0; }, false},
    };
    const BlendMode blends[] = {BlendMode::normal, BlendMode::add, BlendMode::opaque};
    constexpr int kW = 150, kH = 110;
    for (const Case& c : cases) {
        const DrawnBothWays both = drawn_both_ways(kW, kH, 23, [&](Image& target, std::mt19937& g) {
            std::uniform_real_distribution<double> U(0, 1);
            for (int it = 0; it < 2500; ++it) {
                const int corners = 4 * (1 + static_cast<int>(g() % 16)) - (g() % 4 == 0 ? static_cast<int>(g() % 2) : 0);
                const double cx = U(g) * (kW + 20) - 10, cy = U(g) * (kH + 20) - 10;
                const double r = c.radius(g), turn = c.turn(g, corners);
                const bool reversed = g() % 2;
                const Colour tint = g() % 2 ? kWhite : rgb(int(g() % 256), int(g() % 256), int(g() % 256));
                const double alpha = g() % 3 ? 1.0 : 0.3 + U(g) * 0.6;
                std::array<RasterVertex, 64> v;
                for (int i = 0; i < corners; ++i) {
                    const double a = turn + 6.283185307179586 * (reversed ? corners - i : i) / corners;
                    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
                    if (c.on_centres) {
                        x = std::floor(x) + 0.5;
                        y = std::floor(y) + 0.5;
                    }
                    v[static_cast<std::size_t>(i)] = RasterVertex{x, y, (x - cx + r) * 0.7, (y - cy + r) * 0.45, tint, alpha};
                }
                RasterState st;
                st.target = &target;
                st.clip = {0, 0, kW, kH};
                st.blend = blends[g() % 3];
                st.flash = g() % 6 == 0;
                st.flash_colour = rgb(240, 20, 200);
                // Rounded corners may fall on a line: the map of such a polygon is left undrawn either way.
                fill_convex(st, v.data(), corners, g() % 3 ? nullptr : &tex, false);
            }
        });
        EXPECT_EQ(both.one_pass, both.row_by_row) << c.name;
        EXPECT_GT(both.changed, 2000) << c.name;
    }
}

// Small polygons whose texel coordinates lie near, past and far past the values the one pass's
// 32-bit positions hold, in u, in v or both, and steeply mapped ones: those the one pass must not
// take go row by row, where positions are held to the fixed point's range, and the pixels match
// either way.
TEST(FastPaths, SmallPolygonsMappedFarOutMatchTheRowByRowPipeline) {
    std::mt19937 art(88);
    const Image tex = random_picture(art, 7, 5, 4);
    struct Case {
        const char* name;
        double u, v;  // where the mapping puts the polygon's first corner, before a random spread
        double spread;
    };
    const Case cases[] = {
        {"near the limit", 15990, 15990, 40},   {"u past it", 30000, 3, 20000},
        {"v past it", 3, 30000, 20000},         {"both past it", 30000, 30000, 20000},
        {"u below it", -30000, 3, 20000},       {"v below it", 3, -30000, 20000},
        {"far past", 1e6, -1e6, 1e6},
    };
    const BlendMode blends[] = {BlendMode::normal, BlendMode::add, BlendMode::opaque};
    constexpr int kW = 120, kH = 90;
    for (const Case& c : cases) {
        const DrawnBothWays both = drawn_both_ways(kW, kH, 5, [&](Image& target, std::mt19937& g) {
            std::uniform_real_distribution<double> U(0, 1);
            for (int it = 0; it < 1500; ++it) {
                const double x0 = U(g) * kW, y0 = U(g) * kH, w = 1 + U(g) * 30, h = 1 + U(g) * 30;
                const double a = g() % 2 ? 0.0 : U(g) * 6.283185307179586, cs = std::cos(a), sn = std::sin(a);
                const double u0 = c.u + (U(g) - 0.5) * c.spread, v0 = c.v + (U(g) - 0.5) * c.spread;
                // Texels per pixel, up to past the one pass's step limit of 128.
                const double su = g() % 3 ? 1.0 : U(g) * 140, sv = g() % 3 ? 1.0 : U(g) * 900;
                const double px[4] = {0, w, w, 0}, py[4] = {0, 0, h, h};
                RasterVertex v[4];
                for (int i = 0; i < 4; ++i)
                    v[i] = RasterVertex{x0 + cs * px[i] - sn * py[i], y0 + sn * px[i] + cs * py[i], u0 + px[i] * su,
                                        v0 + py[i] * sv, kWhite, 1};
                RasterState st;
                st.target = &target;
                st.clip = {0, 0, kW, kH};
                st.blend = blends[g() % 3];
                fill_convex(st, v, 4, &tex, false);
            }
        });
        EXPECT_EQ(both.one_pass, both.row_by_row) << c.name;
        EXPECT_GT(both.changed, 1000) << c.name;
    }
}

// A polygon with any one corner that is not a point (NaN or an infinity, in x or in y, first or
// last or between) draws nothing, in one pass or row by row, flat or textured.
TEST(FastPaths, PolygonsWithACornerThatIsNotAPointDrawNothing) {
    std::mt19937 art(17);
    const Image tex = random_picture(art, 8, 8, 4);
    // The pixels a polygon of `corners` corners round (20, 20) paints with corner k's x (coord 0)
    // or y set to `bad` (k < 0: none).
    const auto painted = [&](int corners, int k, int coord, double bad, const Image* picture) {
        Image target(40, 40);
        RasterState st;
        st.target = &target;
        st.clip = {0, 0, 40, 40};
        std::array<RasterVertex, 24> v;
        for (int i = 0; i < corners; ++i) {
            const double a = 6.283185307179586 * i / corners;
            v[static_cast<std::size_t>(i)] = RasterVertex{20 + 9 * std::cos(a), 20 + 9 * std::sin(a), 4 + 3 * std::cos(a),
                                                          4 + 3 * std::sin(a)};
        }
        if (k >= 0) (coord == 0 ? v[static_cast<std::size_t>(k)].x : v[static_cast<std::size_t>(k)].y) = bad;
        fill_convex(st, v.data(), corners, picture, false);
        int count = 0;
        for (Pixel p : target.pixels) count += p != 0;
        return count;
    };
    const double bad[] = {std::nan(""), 1.0 / 0.0, -1.0 / 0.0};
    for (bool one_pass : {true, false}) {
        const bool was = use_one_pass_polygons(one_pass);
        for (int corners : {3, 4, 5, 24}) {
            for (const Image* picture : {static_cast<const Image*>(nullptr), &tex}) {
                const std::string what = std::to_string(corners) + " corners" + (picture ? ", textured" : "") +
                                         (one_pass ? ", one pass" : ", row by row");
                EXPECT_GT(painted(corners, -1, 0, 0, picture), 50) << what << ", every corner a point";
                for (int k = 0; k < corners; ++k)
                    for (double b : bad)
                        for (int coord = 0; coord < 2; ++coord)
                            EXPECT_EQ(painted(corners, k, coord, b, picture), 0)
                                << what << ", corner " << k << " " << (coord ? "y" : "x") << " = " << b;
            }
        }
        use_one_pass_polygons(was);
    }
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

// Pictures and shading mapped so steeply that the texel positions and shading factors of a
// polygon's pixels run up to, across and far past the ends of the 16.16 range, where each is held
// to the range's end: rows drawn by the quick route must take every texel and factor the staged
// pipeline takes, on either side of the range's ends and across them within a row.
TEST(FastPaths, TexelPositionsAndShadingNearAndPastTheFixedPointRangeMatchTheStagedPipeline) {
    std::mt19937 art(71);
    Image tex(9, 7);
    for (Pixel& p : tex.pixels) p = premultiply(rgb(int(art() % 256), int(art() % 256), int(art() % 256)), int(art() % 256));
    struct Case {
        const char* name;
        double at_left, at_right;  // the texel position (or factor scale) at the polygon's ends
    };
    const Case cases[] = {
        {"well inside", -200, 300},          {"up to the end", 29000, 32760},    {"across the end", 30000, 34000},
        {"across both ends", -40000, 40000}, {"far past", 1e6, 3e6},             {"just inside the bound", 29990, 29999},
        {"negative far", -5e7, -4e4},
    };
    for (const Case& c : cases) {
        std::uint64_t hashes[2];
        for (int way = 0; way < 2; ++way) {
            const bool was = use_shortcuts(way == 0);
            Image target(260, 90);
            for (Pixel& p : target.pixels) p = 0xFF204060u;
            std::mt19937 g(5);
            for (int it = 0; it < 60; ++it) {
                RasterState st;
                st.target = &target;
                st.clip = {0, 0, 260, 90};
                st.blend = it % 3 == 0 ? BlendMode::add : BlendMode::normal;
                const double x0 = static_cast<double>(g() % 40) - 10 + (g() % 8) / 8.0, y0 = static_cast<double>(g() % 40);
                const double w = 120 + static_cast<double>(g() % 140), h = 3 + static_cast<double>(g() % 40);
                const bool shaded = it % 4 == 1;
                const double lean = it % 5 == 0 ? 0.001 * static_cast<double>(g() % 7) : 0;  // a hair of turn
                RasterVertex v[4] = {{x0, y0, c.at_left, 0, kWhite, 1}, {x0 + w, y0 + lean * w, c.at_right, 0, kWhite, 1},
                                     {x0 + w, y0 + h, c.at_right, 6.5, kWhite, 1}, {x0, y0 + h, c.at_left, 6.5, kWhite, 1}};
                if (shaded) {
                    // Colours given at three corners nearly in line: on the fourth, far from that
                    // line, the factors' continuation reaches about the case's numbers, while
                    // the texels are taken from the picture's own width.
                    v[2].y = y0 + lean * w + h / std::max(1.0, std::fabs(c.at_right));
                    v[1].u = v[2].u = 8.5;
                    v[0].u = v[3].u = 0;
                    v[2].v = 0;
                    v[0].colour = rgb(255, 0, 40);
                    v[1].colour = rgb(0, 255, 200);
                    v[2].colour = rgb(30, 60, 255);
                    v[1].alpha = 0.4;
                }
                fill_convex(st, v, 4, it % 6 == 2 ? nullptr : &tex, shaded, it % 7 == 3);
            }
            hashes[way] = image_hash(target);
            use_shortcuts(was);
        }
        EXPECT_EQ(hashes[0], hashes[1]) << c.name;
    }
}

// Untextured shapes of one colour at every opacity, over pixels of every opacity on the screen and
// on a surface, cut by the clip and by the target's edges, rows of every length: one colour laid
// over each row must paint what white texels tinted and blended paint.
TEST(FastPaths, ShapesOfOneColourPaintWhatTintedWhiteTexelsPaint) {
    struct Shade {
        const char* name;
        Colour colour;
        double alpha;
    };
    const Shade shades[] = {{"red, faint", rgb(255, 0, 0), 0.05}, {"white, half", kWhite, 0.5},
                            {"grey, nearly opaque", rgb(128, 128, 128), 0.996}, {"opaque blue", rgb(0, 0, 255), 1},
                            {"dark, a hair", rgb(3, 2, 1), 0.002}, {"odd", rgb(201, 77, 130), 0.37}};
    for (const Shade& sh : shades) {
        std::uint64_t hashes[2];
        for (int way = 0; way < 2; ++way) {
            const bool was = use_shortcuts(way == 0);
            std::mt19937 g(17);
            SpriteBank bank;
            Renderer r(bank, 203, 97);
            const int surface = r.surface_create(61, 45);
            for (int target = 0; target < 2; ++target) {
                if (target == 1) r.surface_set_target(surface);
                Image& img = target == 0 ? r.screen() : *r.surface_image(surface);
                for (Pixel& p : img.pixels) p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), int(g() % 256));
                r.set_colour(sh.colour);
                r.set_alpha(sh.alpha);
                for (int it = 0; it < 40; ++it) {
                    const double x = static_cast<double>(g() % 260) - 30 + (g() % 4) / 4.0, y = static_cast<double>(g() % 130) - 20;
                    if (it % 3 == 0) r.draw_circle(x, y, 1 + static_cast<double>(g() % 90), false);
                    else r.draw_rectangle(x, y, x + static_cast<double>(g() % 300), y + static_cast<double>(g() % 60), false);
                }
                if (target == 1) r.surface_reset_target();
            }
            hashes[way] = image_hash(r.screen()) * 31 + image_hash(*r.surface_image(surface));
            use_shortcuts(was);
        }
        EXPECT_EQ(hashes[0], hashes[1]) << sh.name;
    }
}

// The definitions the blending kernels are held to, channel by channel: a channel c times k / 256
// rounded, and premultiplied "over" with the destination's share rounded as c (255 - a) / 255.
std::uint32_t channel(Pixel p, int shift) { return (p >> shift) & 255u; }
Pixel scaled_by_definition(Pixel p, const std::array<std::uint32_t, 4>& k) {  // k of a, r, g, b
    Pixel out = 0;
    for (int c = 0; c < 4; ++c) out |= ((channel(p, 24 - 8 * c) * k[static_cast<std::size_t>(c)] + 128u) >> 8) << (24 - 8 * c);
    return out;
}
Pixel over_by_definition(Pixel p, Pixel q) {
    const std::uint32_t ia = 255u - (p >> 24);
    Pixel kept = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t x = channel(q, shift) * ia;
        kept |= ((x + 128u + (x >> 8)) >> 8) << shift;
    }
    return p + kept;
}

// A ground whose first stretch runs every channel through all 256 values, the rest random.
std::vector<Pixel> every_channel_ground(std::mt19937& g, int n) {
    std::vector<Pixel> ground(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < ground.size(); ++i)
        ground[i] = i < 256 ? static_cast<Pixel>(i * 0x01010101u) ^ static_cast<Pixel>((i * 37 % 256) << 8) : g();
    return ground;
}

// Spans tinted by every factor, alone and blended, and spans of one colour at every opacity: the
// pixels of the definitions, at every length up to past a few vectors and over every channel
// value. Guard words after each span must stay as they are.
TEST(FastPaths, TintedSpansAndSpansOfOneColourGiveTheDefinitionsPixels) {
    if (!avx2::available()) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 g(4099);
    constexpr Pixel kGuard = 0x5A5A5A5Au;
    const std::vector<Pixel> ground = every_channel_ground(g, 301);
    std::vector<Pixel> texels(ground.size());
    for (Pixel& p : texels) p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), int(g() % 256));
    const auto guarded = [&](const std::vector<Pixel>& v, int n) {
        std::vector<Pixel> out(v.begin(), v.begin() + n);
        out.resize(static_cast<std::size_t>(n) + 8, kGuard);
        return out;
    };
    const auto lengths = {1, 5, 8, 13, 16, 64, 255, 301};
    for (std::uint32_t k = 0; k <= 256; ++k) {
        const std::array<std::uint32_t, 4> f = {k, 256 - k, (k * 7) % 257, k / 2};
        for (const int n : lengths) {
            // Every channel value meets every factor only in the long spans; the short ones start
            // at a different pixel for each factor.
            const int from = n < 256 ? static_cast<int>(k % 40) : 0;
            std::vector<Pixel> b = guarded(std::vector<Pixel>(ground.begin() + from, ground.end()), n), want = b;
            for (int i = 0; i < n; ++i) want[static_cast<std::size_t>(i)] = scaled_by_definition(b[static_cast<std::size_t>(i)], f);
            avx2::scale4(b.data(), n, f[0], f[1], f[2], f[3]);
            ASSERT_EQ(b, want) << "scaled by " << f[0] << ", " << f[1] << ", " << f[2] << ", " << f[3] << ", " << n << " long";

            std::vector<Pixel> d = guarded(std::vector<Pixel>(ground.begin() + from, ground.end()), n);
            want = d;
            for (int i = 0; i < n; ++i) {
                const auto at = static_cast<std::size_t>(i);
                want[at] = over_by_definition(scaled_by_definition(texels[at], f), d[at]);
            }
            avx2::scale4_over(d.data(), texels.data(), n, f[0], f[1], f[2], f[3]);
            ASSERT_EQ(d, want) << "tinted by " << f[0] << ", " << f[1] << ", " << f[2] << ", " << f[3] << ", " << n << " long";
        }
    }
    for (int a = 0; a < 256; ++a)
        for (const Pixel colour : {premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), a),
                                   premultiply(kWhite, a), premultiply(0, a)})
            for (const int n : lengths) {
                const int from = n < 256 ? a % 40 : 0;
                std::vector<Pixel> d = guarded(std::vector<Pixel>(ground.begin() + from, ground.end()), n), want = d;
                for (int i = 0; i < n; ++i) want[static_cast<std::size_t>(i)] = over_by_definition(colour, d[static_cast<std::size_t>(i)]);
                avx2::colour_over(d.data(), n, colour);
                ASSERT_EQ(d, want) << std::hex << "colour " << colour << std::dec << ", " << n << " long";
            }
}

// Untextured shaded spans at one opacity, their colour factors stepping up or down from either
// side of 128 (where a shaded white channel is one less than its factor) or across it: the pixels
// of white texels shaded and blended by the definitions, wherever the kernel takes the span.
TEST(FastPaths, ShadedWhiteSpansGiveTheDefinitionsPixels) {
    if (!avx2::available()) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 g(8191);
    const std::vector<Pixel> ground = every_channel_ground(g, 608);
    int taken = 0, taken_across = 0;
    for (int trial = 0; trial < 6000; ++trial) {
        const int n = trial % 3 == 0 ? 1 + static_cast<int>(g() % 24) : 1 + static_cast<int>(g() % 600);
        const int opacity = trial % 5 == 0 ? 256 : static_cast<int>(g() % 257);
        const std::int32_t ma = (opacity << 16) + static_cast<std::int32_t>(g() % 65536);
        // Each colour factor from a start within 0..opacity to an end within it.
        const auto factor = [&](std::int32_t& m, std::int32_t& d) {
            const int lo = trial % 4 == 1 ? std::min(opacity, 129) : 0, hi = trial % 4 == 2 ? std::min(opacity, 128) : opacity;
            const int span = std::max(hi - lo, 0);
            const std::int64_t first = (static_cast<std::int64_t>(lo + static_cast<int>(g() % (span + 1))) << 16) +
                                       static_cast<std::int64_t>(g() % 65536);
            const std::int64_t last = (static_cast<std::int64_t>(lo + static_cast<int>(g() % (span + 1))) << 16) +
                                      static_cast<std::int64_t>(g() % 65536);
            m = static_cast<std::int32_t>(first);
            d = n > 1 ? static_cast<std::int32_t>((last - first) / (n - 1)) : 0;
        };
        std::int32_t mr, mg, mb, dr, dg, db;
        factor(mr, dr);
        factor(mg, dg);
        factor(mb, db);
        const auto from = ground.begin() + static_cast<long>(g() % 8);
        std::vector<Pixel> d(from, from + n);
        d.resize(static_cast<std::size_t>(n) + 8, 0x5A5A5A5Au);
        std::vector<Pixel> want = d;
        const std::int32_t a = std::min(std::max(ma >> 16, 0), 256);
        bool across = false;
        for (int i = 0; i < n; ++i) {
            const auto shade = [&](std::int32_t m, std::int32_t step) {
                const std::int32_t k = std::min(std::max((m + step * i) >> 16, 0), a);
                across = across || (k > 128) != (std::min(std::max(m >> 16, 0), a) > 128);
                return static_cast<std::uint32_t>(255 * k + 128) >> 8;
            };
            const Pixel texel = (static_cast<std::uint32_t>(255 * a + 128) >> 8) << 24 | shade(mr, dr) << 16 |
                                shade(mg, dg) << 8 | shade(mb, db);
            want[static_cast<std::size_t>(i)] = over_by_definition(texel, d[static_cast<std::size_t>(i)]);
        }
        if (!avx2::gouraud_over_white(d.data(), n, ma, mr, mg, mb, 0, dr, dg, db)) continue;
        ++taken;
        taken_across += across;
        ASSERT_EQ(d, want) << "opacity " << opacity << ", " << n << " long, factors " << mr << " + " << dr << ", " << mg
                           << " + " << dg << ", " << mb << " + " << db;
    }
    // Both ways of the kernel were tried often.
    EXPECT_GT(taken, 3000);
    EXPECT_GT(taken_across, 300);
}

}  // namespace
}  // namespace rt
