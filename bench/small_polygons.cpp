// Cost of the small draws that crowd the heaviest frames, onto a world-sized surface: damage
// numbers (turned one-line texts), the explosions' coloured copies (turned, tinted, additive),
// coins (upright, small), turned shots and smoke puffs (small filled circles). Each group is timed with small polygons drawn in one
// pass and row by row, frames taking turns, so both figures see the same load on the machine.
// `bench_small_polygons one-pass` (or `row-by-row`) draws every frame one way, for a profiler.
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "placeholder_sprites.hpp"
#include "runtime/gfx/font.hpp"
#include "runtime/gfx/placeholder.hpp"
#include "runtime/gfx/raster.hpp"
#include "runtime/gfx/renderer.hpp"

namespace {

using bench::make_sprite;

// One record serves all the groups, and each reads just the fields it needs. The value field
// becomes the printed number, the sprite frame or the puff's radius, depending on the group.
struct Thing {
    double x, y, angle;
    rt::Colour colour;
    double alpha;
    int value;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    rt::SpriteBank bank;
    const int glow = make_sprite(bank, "explosion", 32, 32, 10, "ellipse", rt::rgb(255, 160, 60));
    const int coin = make_sprite(bank, "coin", 16, 16, 8, "ellipse", rt::rgb(250, 210, 40));
    const int shot = make_sprite(bank, "bullet", 8, 4, 1, "bar", rt::rgb(255, 255, 160));
    const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?:$-";
    const rt::Font font = rt::Font::from_strip(rt::pixel_glyph_strip(glyphs, 1, rt::kWhite, true), glyphs, 1);
    rt::Renderer r(bank, 800, 450);
    // The size matches the ranges used for x and y in things(); change them together, or draws
    // miss the surface or leave part of it bare.
    const int world = r.surface_create(360, 176);

    // The fixed seed makes repeated runs of one build draw the same scene, so their times can be
    // compared.
    std::mt19937 g(5);
    std::uniform_real_distribution<double> U(0, 1);
    auto things = [&](int n) {
        std::vector<Thing> v(static_cast<std::size_t>(n));
        // Angles fall between -30 and 30, alpha between 0.55 and 0.8, and value is a whole number
        // from 1 to 120.
        for (Thing& t : v)
            t = {U(g) * 360, U(g) * 176, U(g) * 60 - 30, rt::rgb(int(U(g) * 256), int(U(g) * 256), int(U(g) * 256)),
                 0.55 + U(g) * 0.25, 1 + int(U(g) * 120)};
        return v;
    };
    // All five lists draw from the one generator in this order, so changing a count also changes
    // the things in the lists after it.
    const auto numbers = things(2000), copies = things(600), coins = things(2000), shots = things(500),
               puffs = things(2000);
    // Converted ahead of time so that the timed draw does not include it; texts[i] belongs to
    // numbers[i].
    std::vector<std::string> texts;
    for (const Thing& t : numbers) texts.push_back(std::to_string(t.value));

    struct Group {
        const char* name;
        std::function<void()> draw;
        // Index 0 holds the one-pass figures and index 1 the row-by-row ones, as chosen by way in
        // the frame loop.
        double ms[2] = {0, 0};
        int frames[2] = {0, 0};
    };
    Group groups[] = {
        {"2,000 damage numbers, each drawn twice turned",
         [&] {
             r.set_font(&font);
             for (std::size_t i = 0; i < numbers.size(); ++i) {
                 const Thing& t = numbers[i];
                 r.set_alpha(0.5);
                 // A fainter copy, one pixel up and left and half a degree off, goes down first,
                 // and the stronger one covers it.
                 r.draw_text_transformed(t.x - 1, t.y - 1, texts[i], 1, 1, t.angle - 0.5);
                 r.set_alpha(0.8);
                 r.draw_text_transformed(t.x, t.y, texts[i], 1, 1, t.angle);
             }
         }},
        {"600 explosion copies, turned, tinted, additive",
         [&] {
             r.set_blend(rt::BlendMode::add);
             // The remainder keeps the frame within the ten made for this sprite: value 37 shows
             // frame 7.
             for (const Thing& t : copies) r.draw_sprite_ext(glow, t.value % 10, t.x, t.y, 1, 1, t.angle, t.colour, t.alpha);
         }},
        {"2,000 coins, upright",
         [&] {
             for (const Thing& t : coins) r.draw_sprite_ext(coin, t.value % 8, t.x, t.y, 1, 1, 0, rt::kWhite, 1);
         }},
        {"500 shots, turned",
         [&] {
             // Six times the angle widens -30..30 to -180..180, so shots point in all directions.
             for (const Thing& t : shots) r.draw_sprite_ext(shot, 0, t.x, t.y, 1, 1, t.angle * 6, rt::kWhite, 1);
         }},
        {"2,000 smoke puffs, filled circles",
         [&] {
             for (const Thing& t : puffs) {
                 r.set_colour(t.colour);
                 // Value 1 gives a radius of 0.05 and value 120 gives 4.55, so the radius is never
                 // zero.
                 r.draw_circle(t.x, t.y, 4.5 * (t.value - 1) / 119.0 + 0.05, false);
             }
             r.set_colour(rt::kWhite);
         }},
    };
    constexpr int kFrames = 200;
    // Keeps the earlier setting so that it can be put back after the loop; the loop itself sets
    // the mode anew for each frame.
    const bool was = rt::use_one_pass_polygons(true);
    for (int f = 0; f < kFrames; ++f) {
        // Without a recognised argument even frames go one way and odd frames the other, 100 each;
        // with one, all 200 go the same way.
        const int way = only == "one-pass" ? 0 : only == "row-by-row" ? 1 : f % 2;
        rt::use_one_pass_polygons(way == 0);
        for (Group& group : groups) {
            // The groups leave their alpha or blend mode set, for example additive after the
            // explosions, so each one starts from a reset state.
            r.reset_state();
            r.surface_set_target(world);
            r.clear(rt::rgb(40, 60, 30), 1);
            // The clock starts after the clear, so only the group's own drawing is counted.
            const auto t0 = bench::Clock::now();
            group.draw();
            group.ms[way] += std::chrono::duration<double, std::milli>(bench::Clock::now() - t0).count();
            ++group.frames[way];
            r.surface_reset_target();
        }
    }
    rt::use_one_pass_polygons(was);
    // When one way was forced, the other has no frames; dividing by at least 1 prints 0.000 for it
    // instead of 0/0.
    for (const Group& group : groups)
        std::printf("%s: %.3f ms in one pass, %.3f ms row by row\n", group.name,
                    group.ms[0] / std::max(1, group.frames[0]), group.ms[1] / std::max(1, group.frames[1]));
    return 0;
}
