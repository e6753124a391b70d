// Quick routes for draws that cover whole pictures (blurred backdrops, posterized and recoloured
// tilings) must paint exactly what the general pipeline paints: each case is drawn with the vector
// kernels and shortcuts, with the portable kernels, and with neither, and every pixel compared.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "runtime/gfx/renderer.hpp"

namespace rt {
namespace {

Image random_picture(std::mt19937& g, int w, int h) {
    Image img(w, h);
    for (Pixel& p : img.pixels) {
        const int kind = static_cast<int>(g() % 4);
        const int a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(g() % 256);
        p = premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), a);
    }
    return img;
}

enum class Way { quick, portable, general };

using Draw = std::function<void(Renderer&)>;

// Draws into a fresh screen the way given, over the sprites of `bank`; returns the screen's hash.
std::uint64_t paint(Way way, int w, int h, const Draw& draw, const SpriteBank& bank) {
    const bool vector = use_vector_kernels(way == Way::quick);
    const bool shortcuts = use_shortcuts(way != Way::general);
    Renderer r(bank, w, h);
    r.clear(rgb(30, 50, 70), 1);
    draw(r);
    const std::uint64_t hash = image_hash(r.screen());
    use_shortcuts(shortcuts);
    use_vector_kernels(vector);
    return hash;
}

void expect_same_every_way(int w, int h, const Draw& draw, const std::string& what, const SpriteBank& bank = {}) {
    const std::uint64_t quick = paint(Way::quick, w, h, draw, bank);
    EXPECT_EQ(quick, paint(Way::portable, w, h, draw, bank)) << what << ": vector against portable";
    EXPECT_EQ(quick, paint(Way::general, w, h, draw, bank)) << what << ": against the general pipeline";
}

// A backdrop-sized picture blurred where it lies (upright, unscaled: row by row, taps that meet on
// one texel merged), from whole and half pixels, running off every edge so that taps are held to
// the picture's rows and columns; blurs narrow and wide, their taps a fraction of a pixel apart
// (several on one texel) or pixels apart; the same picture scaled takes the pixel-by-pixel way.
TEST(WholePicturePaths, BlurredBackdropsMatchThePixelByPixelBlur) {
    std::mt19937 g(404);
    const Image picture = random_picture(g, 360, 176);
    struct Blur {
        float sigma, size;
    };
    const Blur blurs[] = {{0.001f + 2.5f * 0.4f / 2, 1.0f / 512}, {0.6f, 1.0f / 512}, {1.1f, 1.0f / 360},
                          {2.5f, 1.0f / 200}, {4.0f, 1.0f / 64},    {0.9f, 1.0f / 1024}};
    struct Place {
        double x, y, xs, ys;
    };
    const Place places[] = {{0, 0, 1, 1},   {7, 3, 1, 1},   {-5, -2, 1, 1},  {30.5, 10, 1, 1},
                            {-200, 100, 1, 1}, {300, -150, 1, 1}, {12, 8, 1.5, 1}, {2, 2, -1, 1}};
    for (const Blur& b : blurs)
        for (const Place& p : places) {
            auto draw = [&](Renderer& r) {
                const int s = r.surface_create(picture.width, picture.height);
                *r.surface_image(s) = picture;
                const int blur = r.shader_find("gaussblur");
                r.shader_set(blur);
                r.shader_set_uniform(r.shader_uniform(blur, "sigma"), b.sigma);
                r.shader_set_uniform(r.shader_uniform(blur, "blurSize"), b.size);
                r.draw_surface_ext(s, p.x, p.y, p.xs, p.ys, 0, kWhite, 1);
                r.draw_surface_ext(s, p.x + 1, p.y + 40, p.xs, p.ys, 0, rgb(200, 255, 90), 0.6);
                r.shader_reset();
            };
            expect_same_every_way(380, 200, draw,
                                  "sigma " + std::to_string(b.sigma) + " size " + std::to_string(b.size) + " at " +
                                      std::to_string(p.x) + ", " + std::to_string(p.y));
        }
}

// Posterizing looks up each opacity's levels once: every opacity with every channel value, at
// several level counts one after another in one renderer (the looked-up levels must follow the
// count), tinted and not.
TEST(WholePicturePaths, PosterizedPixelsOfEveryOpacityMatchTheFormula) {
    Image picture(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) picture.at(c, a) = (Pixel(a) << 24) | (Pixel(c) << 16) | (Pixel(255 - c) << 8) | Pixel(c ^ a);
    auto draw = [&](Renderer& r) {
        const int s = r.surface_create(256, 256);
        *r.surface_image(s) = picture;
        const int shader = r.shader_find("vbposterize");
        for (int levels : {3, 7, 3, 255, 2}) {
            r.shader_set(shader);
            r.shader_set_uniform(r.shader_uniform(shader, "levels"), static_cast<float>(levels));
            r.draw_surface_ext(s, 0, 0, 1, 1, 0, kWhite, 1);
            r.draw_surface_ext(s, 260, 0, 1, 1, 0, rgb(255, 128, 60), 0.7);
            r.shader_reset();
        }
    };
    expect_same_every_way(520, 256, draw, "posterize");
}

// A tiling that covers its picture many times over is recoloured once (tint, colour filter, flat
// colour) and then only blended: every blend with each such stage alone and together, tilings
// smaller than their picture too, scaled and from half pixels.
TEST(WholePicturePaths, RecolouredTilingsMatchTheStagedPipeline) {
    std::mt19937 g(77);
    const Image small = random_picture(g, 13, 9), large = random_picture(g, 90, 70);
    struct Stages {
        const char* name;
        Colour colour;
        double alpha;
        const char* shader;
        bool flash;
    };
    const Stages stages[] = {{"tint", rgb(200, 100, 250), 0.8, nullptr, false},
                             {"white tint", kWhite, 0.5, nullptr, false},
                             {"posterize", kWhite, 1, "vbposterize", false},
                             {"tinted posterize", rgb(120, 140, 200), 1, "vbposterize", false},
                             {"greyscale", kWhite, 1, "greyscale", false},
                             {"invert", rgb(255, 0, 90), 0.9, "invert", false},
                             {"flash", kWhite, 1, nullptr, true},
                             {"all", rgb(90, 200, 30), 0.7, "swaprwithb", true},
                             {"plain", kWhite, 1, "passthrough", false}};
    for (const Stages& st : stages)
        for (int blend = 0; blend < 3; ++blend)
            for (const Image* picture : {&small, &large}) {
                SpriteBank bank;
                SpriteInfo info;
                info.name = "tile";
                info.width = picture->width;
                info.height = picture->height;
                const int sprite = bank.add(info, {*picture});
                auto draw = [&](Renderer& r) {
                    r.set_blend(blend == 0 ? BlendMode::normal : blend == 1 ? BlendMode::add : BlendMode::opaque);
                    if (st.shader) r.shader_set(st.shader);
                    if (st.flash) r.set_flash(rgb(250, 40, 10));
                    r.draw_sprite_tiled_ext(sprite, 0, -3.5, 2, 1, 1, st.colour, st.alpha);
                    r.draw_sprite_tiled_ext(sprite, 0, 10, 0.5, 1.5, 2, st.colour, st.alpha);
                };
                expect_same_every_way(140, 100, draw,
                                      std::string(st.name) + ", blend " + std::to_string(blend) + ", picture " +
                                          std::to_string(picture->width),
                                      bank);
            }
}

}  // namespace
}  // namespace rt
