#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "runtime/gfx/raster.hpp"
#include "runtime/gfx/renderer.hpp"

namespace rt {
namespace {

// Frames of the shapes whose clear texels count: clear margins, holes, rows with gaps and clear
// rows, light without opacity (seen in additive blending), a frame with nothing at all and one
// with every texel set.
std::vector<Image> random_frames(std::mt19937& rng, int w, int h, int count) {
    std::vector<Image> frames;
    for (int f = 0; f < count; ++f) {
        Image img(w, h);
        const int kind = f % 5;
        if (kind == 4) {
            if (f % 2 == 1) img.fill(premultiply(rgb(90, 140, 200), 230));
            frames.push_back(std::move(img));
            continue;
        }
        std::uniform_int_distribution<int> col(0, w - 1), row(0, h - 1), byte(0, 255);
        const int blobs = 1 + f % 4;
        for (int b = 0; b < blobs; ++b) {
            const int x0 = col(rng), x1 = col(rng), y0 = row(rng), y1 = row(rng);
            const int a = byte(rng), r = byte(rng), g = byte(rng), bl = byte(rng);
            for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
                for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
                    if (kind == 1 && (x + y) % 3 == 0) continue;  // holes
                    if (kind == 2 && y % 4 == 1) continue;        // clear rows
                    img.at(x, y) = premultiply(rgb(r, g, bl), a);
                }
        }
        if (kind == 3) {
            const int y = row(rng);
            for (int x = col(rng); x < w; x += 3) img.at(x, y) = 0x00203040u;  // light, no opacity
        }
        frames.push_back(std::move(img));
    }
    return frames;
}

struct Draw {
    int sprite;
    double frame, x, y, xs, ys, angle;
    Colour colour;
    double alpha;
    BlendMode blend;
    const char* shader;  // null: none
    bool flash;
};

// One scene: a patterned target, then the draws through a view whose port clips them.
Image paint(const SpriteBank& bank, const View& view, double world_turn, const std::vector<Draw>& draws) {
    Renderer r(bank, 120, 90);
    r.clear(rgb(40, 70, 100), 1);
    r.set_colour(rgb(200, 30, 60));
    r.set_alpha(0.5);
    for (int k = 0; k < 6; ++k) r.draw_rectangle(k * 20, k * 9, k * 20 + 14, k * 9 + 40, false);
    r.set_alpha(1);
    r.begin_view(view, -1);
    r.transform_rotate_z(world_turn);
    for (const Draw& d : draws) {
        r.set_blend(d.blend);
        if (d.shader) r.shader_set(d.shader);
        else r.shader_reset();
        if (d.flash) r.set_flash(rgb(250, 240, 10));
        else r.clear_flash();
        r.draw_sprite_ext(d.sprite, d.frame, d.x, d.y, d.xs, d.ys, d.angle, d.colour, d.alpha);
    }
    r.end_view();
    return r.screen();
}

// Leaving out the pictures wholly beside the clip paints the same pixels as handing every draw to
// the rasteriser, whatever the scale, mirror, turn, blending, shader, flat colour and clip,
// through the vector and the portable kernels.
TEST(SpriteDrawSkips, PaintTheSamePixelsAsRasterisingEveryDraw) {
    std::mt19937 rng(20261228);
    SpriteBank bank;
    const struct { int w, h, frames; } sizes[] = {{24, 18, 10}, {7, 31, 5}, {300, 12, 5}, {1, 1, 5}, {64, 64, 10}};
    std::vector<int> sprites;
    for (const auto& z : sizes) {
        SpriteInfo info;
        info.name = "s" + std::to_string(sprites.size());
        info.width = z.w;
        info.height = z.h;
        info.xorig = z.w / 3;
        info.yorig = z.h / 2;
        sprites.push_back(bank.add(info, random_frames(rng, z.w, z.h, z.frames)));
    }
    const double scales[] = {1, 1, 1, 2, 0.5, 1.5, -1, 3.25, -0.75, 0.3};
    const double angles[] = {0, 0, 0, 0, 90, 180, 270, 33.3, -12};
    const char* shaders[] = {nullptr, nullptr, nullptr, "greyscale", "invert", "vbposterize", "swaprwithb", "heathaze"};
    const BlendMode blends[] = {BlendMode::normal, BlendMode::normal, BlendMode::add, BlendMode::opaque};
    const double turns[] = {0, 0, 0, 90, 7.5};
    std::uniform_real_distribution<double> pos(-40, 160), unit(0, 1);
    std::uniform_int_distribution<int> pick(0, 1 << 20), port(0, 100);
    const auto any = [&](const auto& table) {
        return table[static_cast<std::size_t>(pick(rng)) % std::size(table)];
    };
    int compared = 0;
    for (int scene = 0; scene < 120; ++scene) {
        View view;
        const int px0 = port(rng) % 60, py0 = port(rng) % 45;
        view.port_x = px0;
        view.port_y = py0;
        view.port_w = 1 + port(rng) % (120 - px0);
        view.port_h = 1 + port(rng) % (90 - py0);
        view.x = scene % 3 == 0 ? 0 : pos(rng) / 4;
        view.y = scene % 3 == 0 ? 0 : pos(rng) / 4;
        // The view's room area at the port's size, or a zoom of it.
        const double zoom = scene % 4 == 0 ? 1 : scene % 4 == 1 ? 2 : scene % 4 == 2 ? 0.5 : 1.25;
        view.w = view.port_w / zoom;
        view.h = view.port_h / zoom;
        const double turn = any(turns);
        std::vector<Draw> draws;
        for (int k = 0; k < 12; ++k) {
            Draw d{};
            d.sprite = any(sprites);
            d.frame = pick(rng) % 10;
            d.x = pos(rng);
            d.y = pos(rng) * 0.75;
            if (k % 2 == 0) {  // on whole pixels, as most of the game's sprites are
                d.x = std::floor(d.x);
                d.y = std::floor(d.y);
            }
            d.xs = any(scales);
            d.ys = k % 3 == 0 ? d.xs : any(scales);
            d.angle = any(angles);
            d.colour = k % 2 ? kWhite : rgb(pick(rng) & 255, pick(rng) & 255, pick(rng) & 255);
            d.alpha = k % 3 ? 1 : unit(rng);
            d.blend = any(blends);
            d.shader = any(shaders);
            d.flash = k % 7 == 3;
            draws.push_back(d);
        }
        const Image fast = paint(bank, view, turn, draws);
        const bool skips = Renderer::use_skips(false);
        const Image every = paint(bank, view, turn, draws);
        Renderer::use_skips(skips);
        const bool vector = use_vector_kernels(false);
        const bool shortcuts = use_shortcuts(false);
        const Image portable = paint(bank, view, turn, draws);
        Renderer::use_skips(false);
        const Image portable_every = paint(bank, view, turn, draws);
        Renderer::use_skips(skips);
        use_shortcuts(shortcuts);
        use_vector_kernels(vector);
        ASSERT_EQ(fast.pixels, every.pixels) << "scene " << scene;
        ASSERT_EQ(portable.pixels, portable_every.pixels) << "scene " << scene;
        ASSERT_EQ(fast.pixels, portable.pixels) << "scene " << scene;
        compared += fast.pixels != Renderer(bank, 120, 90).screen().pixels;
    }
    EXPECT_GT(compared, 100);  // the scenes show something
}

// With painting off, a sprite draw marks the screen as not what painting everything would have
// left exactly when it reaches the placing of pixels, as it always did: never for a sprite that is
// not there or a frame with nothing visible, always for one that would be placed, inside the clip
// or not.
TEST(SpriteDrawSkips, UnpaintedDrawsLeaveTheScreenBehindOnlyWhereTheyWouldHavePlacedPixels) {
    SpriteBank bank;
    SpriteInfo info;
    info.name = "dot";
    info.width = 4;
    info.height = 4;
    Image dot(4, 4), light(4, 4);
    dot.at(2, 1) = 0xFFFFFFFFu;
    light.at(1, 1) = 0x00102030u;
    const int s = bank.add(info, {dot, Image(4, 4), light});
    const struct {
        const char* what;
        int sprite;
        double frame, x;
        BlendMode blend;
        bool behind;
    } cases[] = {
        {"no such sprite", 99, 0, 10, BlendMode::normal, false},
        {"a frame with nothing visible", s, 1, 10, BlendMode::normal, false},
        {"light without opacity", s, 2, 10, BlendMode::add, false},
        {"a visible frame", s, 0, 10, BlendMode::normal, true},
        {"a visible frame beside the clip", s, 0, -500, BlendMode::normal, true},
        {"a clear frame, opaque", s, 1, 10, BlendMode::opaque, true},
    };
    for (const auto& c : cases) {
        Renderer r(bank, 32, 32);
        r.set_paint(Renderer::Paint::none);
        r.set_blend(c.blend);
        r.draw_sprite_ext(c.sprite, c.frame, c.x, 10, 1, 1, 0, kWhite, 1);
        EXPECT_EQ(!r.screen_exact(), c.behind) << c.what;
        r.set_paint(Renderer::Paint::all);
        EXPECT_EQ(r.screen().pixels, Renderer(bank, 32, 32).screen().pixels) << c.what;
    }
}

}  // namespace
}  // namespace rt
