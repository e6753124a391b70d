// Cost of the texts that crowd the heaviest frames, in the game's own fonts: damage numbers as the
// deaths scene draws them (each a faint shadow and a face, turned a little, onto the world-sized
// picture through a view), the streak gauge's ghost copies of its word (scaled, turned, additive)
// and the extra lives in four corner colours, large and turned, in the GUI layer.
// `bench_text numbers` (or `ghost`, `lives`) draws that group alone, for a profiler, and
// TEXT_FRAMES=N draws N frames instead of 200 (a slow profiler needs fewer).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "runtime/core/text.hpp"
#include "runtime/gfx/renderer.hpp"
#include "startup/fonts.hpp"

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    bench::Game game(800, 450);
    rt::Renderer& r = game.kit.renderer;
    zw::build_fonts(game.e);
    const rt::Font* numbers_font = zw::font(zw::glob().amofont);
    const rt::Font* word_font = zw::font(zw::glob().font1);
    if (!numbers_font || !word_font) {
        std::printf("text: the game's fonts are missing\n");
        return 1;
    }
    const int world = r.surface_create(360, 176);
    rt::View view;
    view.x = 1000;
    view.y = 400;
    view.w = view.port_w = 360;
    view.h = view.port_h = 176;

    std::mt19937 g(7);
    std::uniform_real_distribution<double> U(0, 1);
    struct Number {
        double x, y, counter;
        std::string text;
    };
    std::vector<Number> numbers(2400);
    // Explosions take 10 hp a frame: most numbers read the same.
    for (Number& n : numbers) {
        const double x = view.x + U(g) * 360, y = view.y + U(g) * 176, counter = -20 + U(g) * 40;
        const double dam = U(g) < 0.85 ? 10 : std::round(1 + U(g) * 30);
        n = {x, y, counter, rt::number_text(dam)};
    }
    struct Ghost {
        double x, y, sx, sy, angle;
    };
    std::vector<Ghost> ghosts(10);
    for (Ghost& c : ghosts) {
        const double x = U(g) * 32, y = 160 + U(g) * 32, sx = 2 + U(g), sy = 2 + U(g), angle = U(g) * 40 - 20;
        c = {x, y, sx, sy, angle};
    }

    struct Group {
        const char* name;
        std::function<void()> draw;
        double ms = 0;
        int frames = 0;
    };
    Group groups[] = {
        {"2,400 damage numbers, shadow and face",
         [&] {
             r.begin_view(view, world);
             r.set_font(numbers_font);
             r.set_halign(rt::HAlign::center);
             r.set_valign(rt::VAlign::middle);
             r.set_colour(rt::kWhite);
             for (Number& n : numbers) {
                 n.counter += 1;
                 r.set_alpha(0.5);
                 r.draw_text_transformed(n.x - 1, n.y - 1, n.text, 1, 1, (n.counter - 1) * 0.5);
                 r.set_alpha(0.8);
                 r.draw_text_transformed(n.x, n.y, n.text, 1, 1, n.counter * 0.5);
                 if (n.counter > 20) n.counter -= 40;
             }
             r.end_view();
         }},
        {"10 ghost copies of the streak's word and the word itself",
         [&] {
             r.begin_gui();
             r.set_font(word_font);
             r.set_halign(rt::HAlign::left);
             r.set_valign(rt::VAlign::middle);
             r.set_blend(rt::BlendMode::add);
             r.set_colour(rt::rgb(180, 60, 60));
             r.set_alpha(0.7);
             for (const Ghost& c : ghosts) r.draw_text_transformed(c.x, c.y, "MURDERSTREAK", c.sx, c.sy, c.angle);
             r.set_blend(rt::BlendMode::normal);
             r.set_colour(rt::rgb(200, 0, 0));
             r.draw_text_transformed(12, 170, "MURDERSTREAK", 2, 1.1, 1.5);
             r.end_gui();
         }},
        {"extra lives in corner colours",
         [&] {
             r.begin_gui();
             r.set_font(word_font);
             r.set_halign(rt::HAlign::center);
             r.set_valign(rt::VAlign::middle);
             const rt::Colour c1 = rt::rgb(250, 20, 90), c2 = rt::rgb(30, 240, 60), c3 = rt::rgb(40, 50, 230),
                              c4 = rt::rgb(240, 220, 20);
             r.draw_text_general(540, 264, "10!", -1, -1, 9.3, 9.7, 21, c1, c2, c3, c4, 0.85);
             r.draw_text_general(540, 264, "#EXTRA LIVES!!!", -1, -1, 2.6, 3.1, 8, c3, c2, c1, c4, 0.85);
             r.end_gui();
         }},
    };
    const int kFrames = std::getenv("TEXT_FRAMES") ? std::atoi(std::getenv("TEXT_FRAMES")) : 200;
    for (int f = 0; f < kFrames; ++f) {
        for (Group& group : groups) {
            if (!only.empty() && std::string(group.name).find(only) == std::string::npos) continue;
            r.reset_state();
            r.surface_set_target(world);
            r.clear(rt::rgb(40, 60, 30), 1);
            r.surface_reset_target();
            const auto t0 = bench::Clock::now();
            group.draw();
            group.ms += std::chrono::duration<double, std::milli>(bench::Clock::now() - t0).count();
            ++group.frames;
        }
    }
    for (const Group& group : groups)
        if (group.frames) std::printf("%s: %.3f ms a frame\n", group.name, group.ms / group.frames);
    return 0;
}
