// Worst-case frame of the software renderer, headless: full backdrop layers with heat haze, the
// streak radial blur, 2,000 sprites, an additive glow layer, the ground cache, and the GUI-layer
// composition with haze, HUD texts and the paper texture. Prints milliseconds per frame, per phase,
// and the ratio to a plain copy of the screen image.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/gfx/renderer.hpp"

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

int make_sprite(rt::SpriteBank& bank, const char* name, int w, int h, int frames, const char* shape,
                rt::Colour c) {
    rt::SpriteInfo i;
    i.name = name;
    i.width = w;
    i.height = h;
    i.xorig = w / 2;
    i.yorig = h / 2;
    rt::SpriteLook look;
    look.colour = c;
    look.shape = shape;
    look.letters = std::string(name).substr(0, 2);
    return bank.add(i, rt::make_placeholder(look, w, h, frames));
}

}  // namespace

int main() {
    rt::SpriteBank bank;
    int sky = make_sprite(bank, "sky", 360, 176, 1, "rect", rt::rgb(90, 140, 220));
    int clouds = make_sprite(bank, "clouds", 360, 176, 1, "ellipse", rt::rgb(230, 230, 240));
    int trees = make_sprite(bank, "trees", 360, 176, 4, "triangle", rt::rgb(30, 110, 40));
    int shaft = make_sprite(bank, "shaft", 64, 176, 1, "bar", rt::rgb(255, 250, 200));
    int enemy = make_sprite(bank, "zombi", 24, 24, 4, "ellipse", rt::rgb(120, 200, 90));
    int glow = make_sprite(bank, "explosion", 32, 32, 10, "ellipse", rt::rgb(255, 160, 60));
    int paper = make_sprite(bank, "paptex", 360, 176, 1, "rect", rt::rgb(230, 220, 200));
    int streak = make_sprite(bank, "streakpattern", 32, 32, 12, "diamond", rt::rgb(200, 40, 40));

    rt::Renderer r(bank, 800, 450);
    rt::Font font = rt::Font::from_strip(
        rt::pixel_glyph_strip("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?:$-", 2, rt::kWhite, true),
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?:$-", 2);
    r.set_font(&font);
    r.set_circle_precision(8);

    int bgsurf = r.surface_create(360, 176);
    int vsurf = r.surface_create(360, 176);
    int bsurf = r.surface_create(720, 352);
    int gsurf = r.surface_create(206, 352);
    int grsurf = r.surface_create(1086, 528);
    r.surface_set_target(grsurf);
    for (int y = 0; y < 528; y += 16)
        for (int x = 0; x < 1086; x += 16)
            if ((x * 7 + y * 3) % 5 == 0) {
                r.set_colour(rt::rgb(90, 70, 50));
                r.draw_rectangle(x, y, x + 15, y + 15, false);
            }
    r.surface_reset_target();

    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> U(0, 1);
    struct Thing { double x, y, a, s; int f; };
    std::vector<Thing> things(2000), glows(300);
    for (auto& t : things) t = {U(rng) * 360, U(rng) * 176, U(rng) * 360, 0.6 + U(rng), int(U(rng) * 4)};
    for (auto& t : glows) t = {U(rng) * 360, U(rng) * 176, U(rng) * 360, 1 + U(rng), int(U(rng) * 10)};

    const int haze = r.shader_find("heathaze");
    const int uphase = r.shader_uniform(haze, "uPhase");
    const int blur = r.shader_find("radialblur");
    rt::View view;
    view.enabled = true;

    const char* phases[] = {"backdrop", "radial blur", "2000 sprites", "glow", "ground cache", "gui"};
    double phase_ms[6] = {};
    const int kFrames = 30;
    auto frame = [&](int n) {
        auto t = Clock::now();
        int c = n;
        double ms = 20;
        r.reset_state();
        // 1. backdrop layers into bgsurf, trees twice (plain, then haze), light shafts additive
        r.surface_set_target(bgsurf);
        r.clear(0, 0);
        r.draw_sprite_tiled(sky, 0, 0, 0);
        r.draw_sprite_tiled(clouds, 0, -c * 0.5, 0);
        const double scales[3] = {0.6, 0.8, 1.0};
        for (int k = 0; k < 3; ++k) {
            r.draw_sprite_tiled_ext(trees, 3 - k, -c * (k + 1), 57 - 30 * k, scales[k], scales[k], rt::kWhite, 1);
            r.shader_set(haze);
            r.shader_set_uniform(uphase, 1.0f / (480 * (k + 1)), 1.0f / (704 * (k + 1)), float(c), 20);
            r.draw_sprite_tiled_ext(trees, 3 - k, -c * (k + 1), 57 - 30 * k, scales[k], scales[k], rt::kWhite, 1);
            r.shader_reset();
            r.set_blend(rt::BlendMode::add);
            for (int j = 0; j < 3; ++j)
                r.draw_sprite_ext(shaft, 0, 100 + 80 * k + j * 4, 88, 1.2 * (k + 1), 1, 0, rt::kWhite, 0.4);
            r.set_blend(rt::BlendMode::normal);
        }
        r.surface_reset_target();
        phase_ms[0] += ms_since(t);
        // 2. the view: the backdrop wobbling through the streak radial blur
        t = Clock::now();
        r.begin_view(view, vsurf);
        r.clear(0, 0);
        r.shader_set(blur);
        r.shader_set_uniform(r.shader_uniform(blur, "mouse_pos"), 180, 88);
        r.shader_set_uniform(r.shader_uniform(blur, "resolution"), 360, 176);
        r.shader_set_uniform(r.shader_uniform(blur, "radial_blur_offset"), 0.01f * ms);
        r.shader_set_uniform(r.shader_uniform(blur, "radial_brightness"), 1);
        r.transform_push();
        r.transform_identity();
        r.transform_translate(-180, -88);
        r.transform_scale(1.08, 1.056);
        r.transform_rotate_x(3);
        r.transform_rotate_y(3);
        r.transform_rotate_z(3);
        r.transform_translate(180, 88);
        r.set_blend(rt::BlendMode::opaque);
        r.draw_surface(bgsurf, 0, 0);
        r.set_blend(rt::BlendMode::normal);
        r.transform_pop();
        r.shader_reset();
        phase_ms[1] += ms_since(t);
        // 3. sprites
        t = Clock::now();
        for (auto& s : things)
            r.draw_sprite_ext(enemy, s.f + c / 4, s.x, s.y, s.s, s.s, s.a + c, rt::kWhite, 1);
        phase_ms[2] += ms_since(t);
        // 4. additive glow under the pass-through shader
        t = Clock::now();
        r.set_blend(rt::BlendMode::add);
        r.shader_set("passthrough");
        for (auto& s : glows) r.draw_sprite_ext(glow, s.f + c, s.x, s.y, s.s, s.s, s.a, rt::kWhite, 0.6);
        r.shader_reset();
        r.set_blend(rt::BlendMode::normal);
        r.end_view();
        phase_ms[3] += ms_since(t);
        // 5. ground cache over the world
        t = Clock::now();
        r.surface_set_target(vsurf);
        r.draw_surface_part(grsurf, 360 + (c % 16), 176, 360, 176, 0, 0);
        r.surface_reset_target();
        phase_ms[4] += ms_since(t);
        // 6. GUI composition
        t = Clock::now();
        r.surface_set_target(bsurf);
        r.clear(0, 1);
        r.draw_rectangle_colour(0, 0, 720, 352, rt::rgb(255, 0, 0), rt::rgb(0, 255, 0), rt::rgb(0, 0, 255), rt::rgb(255, 255, 0), false);
        for (int k = 0; k < 7; ++k)
            r.draw_sprite_tiled_ext(streak, c, (k % 2 ? 5 : -5) * c, 32 * k, 1, 1, rt::rgb(200, 0, 0), 0.5);
        r.surface_reset_target();
        r.set_gui_layer(rt::calibrated_gui(800, 450, 720, 352, 0, 0, 0, 0));
        r.begin_gui();
        r.clear(0, 1);
        r.shader_set("greyscale");
        r.draw_surface(bsurf, 0, 0);
        r.end_gui();
        r.set_gui_layer(rt::calibrated_gui(800, 450, 360, 176, 0, 0, 0, 0));
        r.begin_gui();
        r.shader_set(r.shader_find("heathaze_gs"));
        r.shader_set_uniform(uphase, 1.5f / 360, 0.5f / 176, float(c * ms * 0.1), float(ms * 4));
        r.set_blend(rt::BlendMode::opaque);
        r.transform_push();
        r.transform_identity();
        r.transform_translate(-180, -88);
        r.transform_scale(1.1, 0.7);
        r.transform_rotate_z(-1 + (c % 3));
        r.transform_translate(180, 88);
        r.draw_surface(vsurf, 0, 0);
        r.transform_pop();
        r.set_blend(rt::BlendMode::normal);
        r.shader_reset();
        r.end_gui();
        r.set_gui_layer(rt::calibrated_gui(800, 450, 720, 352, 0, 0, 0, 0));
        r.begin_gui();
        for (int k = 0; k < 5; ++k)
            r.draw_circle_colour(U(rng) * 720, U(rng) * 352, 40 + 20 * k, rt::rgb(255, 0, 0), rt::rgb(0, 0, 255), false);
        r.surface_set_target(gsurf);
        r.clear(0, 0);
        r.draw_rectangle(0, 0, 70, 70, false);
        r.set_colour(rt::kBlack);
        r.draw_text_transformed(41, 41, "$123.45", 1.5, 1.5, 45);
        r.surface_reset_target();
        r.draw_surface(gsurf, 0, 0);
        r.set_colour(rt::kWhite);
        r.set_halign(rt::HAlign::center);
        for (int k = 0; k < 30; ++k)
            r.draw_text_colour(360, 20 + k * 11, "MURDER STREAK X15! GOGOGOGAEH", rt::rgb(255, 0, 0), rt::rgb(255, 255, 0),
                               rt::rgb(0, 255, 0), rt::rgb(0, 0, 255), 1);
        r.set_halign(rt::HAlign::left);
        r.draw_sprite_ext(paper, 0, 0, 0, 2, 2, 0, rt::kWhite, 0.25);
        r.end_gui();
        phase_ms[5] += ms_since(t);
    };

    for (int i = 0; i < 5; ++i) frame(i);  // warm-up
    // The machine is shared: several rounds, and the best round's numbers are reported (the
    // work is identical in every round; only interference differs).
    double per_frame = 1e300, best_phase[6] = {};
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        std::fill(std::begin(phase_ms), std::end(phase_ms), 0.0);
        auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) frame(i);
        double ms = ms_since(t0) / kFrames;
        rounds.push_back(ms);
        if (ms < per_frame) {
            per_frame = ms;
            std::copy(std::begin(phase_ms), std::end(phase_ms), best_phase);
        }
    }
    std::sort(rounds.begin(), rounds.end());
    std::copy(std::begin(best_phase), std::end(best_phase), phase_ms);

    // The reference: a plain copy of the screen image.
    std::vector<rt::Pixel> copy(r.screen().pixels.size());
    const int kCopies = 2000;
    auto t1 = Clock::now();
    for (int i = 0; i < kCopies; ++i) {
        std::memcpy(copy.data(), r.screen().pixels.data(), copy.size() * sizeof(rt::Pixel));
        copy[static_cast<std::size_t>(i) % copy.size()] ^= 1;  // keep the copy from being optimised away
    }
    double per_copy = ms_since(t1) / kCopies;

    std::printf("render: worst-case frame %.3f ms (best of 7 rounds of %d frames; median round %.3f ms; 800x450 screen)\n",
                per_frame, kFrames, rounds[rounds.size() / 2]);
    for (int k = 0; k < 6; ++k) std::printf("  %-14s %.3f ms\n", phases[k], phase_ms[k] / kFrames);
    std::printf("  plain copy of the screen image %.4f ms; frame / copy = %.0f\n", per_copy, per_frame / per_copy);
    std::printf("  checksum %016llx\n", static_cast<unsigned long long>(rt::image_hash(r.screen())));
    return 0;
}
