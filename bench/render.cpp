// Worst-case frame of the software renderer, headless: full backdrop layers with heat haze, the
// streak radial blur, 2,000 sprites, an additive glow layer, the ground cache, and the GUI-layer
// composition with haze, HUD texts and the paper texture. Prints milliseconds per frame, per phase,
// and the ratio to a plain copy of the screen image.
//
// Then the heaviest frame the game itself draws: a forest fight at a long murder streak with two
// players (the same backdrop and blur, a crowded world of mostly upright sprites, explosions, the
// streak's background layer, haze, circles and texts, both HUD panels, the paper texture).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/gfx/renderer.hpp"
#include "placeholder_sprites.hpp"

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// One phase of a frame, timed; kept out of line so that an instruction profile (callgrind) shows
// each phase's cost as the inclusive cost of its own instance.
template <class F>
[[gnu::noinline]] void run_phase(double* phase_ms, int k, F&& f) {
    // The time is added to the phase's slot, not stored, so a slot holds the sum over many frames.
    // Callers clear the slots before a round and divide by the frame count when printing.
    auto t = Clock::now();
    f();
    phase_ms[k] += ms_since(t);
}

using bench::make_sprite;


// The heaviest frame of play, drawn as the game draws it; returns the screen's hash.
std::uint64_t game_case(rt::SpriteBank& bank, const rt::Font& font, int n_rounds) {
    // These sprites must already be in the bank: main adds them under the same names before it
    // calls this. The ones made below are used by this scene alone.
    int sky = bank.find("sky"), clouds = bank.find("clouds"), trees = bank.find("trees"), shaft = bank.find("shaft");
    int enemy = bank.find("zombi"), glow = bank.find("explosion"), paper = bank.find("paptex");
    int streak = bank.find("streakpattern");
    int coin = make_sprite(bank, "coin", 16, 16, 8, "ellipse", rt::rgb(250, 210, 40));
    int blood = make_sprite(bank, "bloodpart", 4, 4, 2, "rect", rt::rgb(170, 0, 0));
    int bullet = make_sprite(bank, "bullet", 8, 4, 1, "bar", rt::rgb(255, 255, 160));
    int spark = make_sprite(bank, "spark", 4, 4, 3, "diamond", rt::rgb(255, 230, 120));
    int arm = make_sprite(bank, "voltpugarm", 20, 8, 1, "bar", rt::rgb(90, 90, 90));
    int fire2big = make_sprite(bank, "fire2big", 64, 32, 6, "triangle", rt::rgb(255, 120, 20));
    int guicirc = make_sprite(bank, "guicirc", 64, 64, 2, "ring", rt::rgb(255, 255, 255));
    int gui = make_sprite(bank, "gui", 128, 128, 12, "none", rt::rgb(60, 60, 60));
    int icons = make_sprite(bank, "guiwpnsi", 24, 24, 7, "rect", rt::rgb(200, 200, 200));
    int health = make_sprite(bank, "guihealth", 32, 66, 6, "bar", rt::rgb(220, 40, 40));
    int powerups = make_sprite(bank, "zappowerups", 73, 73, 1, "ring", rt::rgb(80, 160, 255));

    // A renderer of its own, so the surfaces and drawing state of the first benchmark do not carry
    // over into this scene.
    rt::Renderer r(bank, 800, 450);
    r.set_font(&font);
    // 360 by 176 is the size of the view and 720 by 352 is twice that, the size of the GUI layer.
    // The ground surface, 1086 by 528, is a little over three views wide and three views high.
    int bgsurf = r.surface_create(360, 176), vsurf = r.surface_create(360, 176);
    int bsurf = r.surface_create(720, 352), gsurf = r.surface_create(206, 352);
    int grsurf = r.surface_create(1086, 528), upsurf = r.surface_create(73, 73);
    int cat[2] = {r.surface_create(32, 32), r.surface_create(32, 32)};
    r.surface_set_target(grsurf);
    r.set_colour(rt::rgb(90, 70, 50));
    // Fills one tile in five, along diagonals: the tiles at (0, 0), (16, 16) and (80, 0) pass the
    // test, while (16, 0) gives 112 % 5 = 2 and stays empty. The cache therefore has both solid
    // and transparent parts.
    for (int y = 0; y < 528; y += 16)
        for (int x = 0; x < 1086; x += 16)
            if ((x * 7 + y * 3) % 5 == 0) r.draw_rectangle(x, y, x + 15, y + 15, false);
    r.surface_reset_target();
    r.set_colour(rt::kWhite);

    // A fixed seed, so the scene does not change from one start of the program to the next.
    std::mt19937 rng(777);
    std::uniform_real_distribution<double> U(0, 1);
    // One thing to draw: its place in the view, its angle, its scale and the frame its animation
    // starts from.
    struct Thing { double x, y, a, s; int f; };
    // Scatters n things over the 360 by 176 view, with scales from smin up to smin + srange. When
    // turned is false the angle is 0 and no random number is drawn for it, so changing that flag
    // also moves everything generated afterwards. With whole set, positions are rounded down to
    // full pixels.
    auto things = [&](int n, double smin, double srange, bool turned, bool whole) {
        std::vector<Thing> v(static_cast<std::size_t>(n));
        for (auto& t : v) {
            t = {U(rng) * 360, U(rng) * 176, turned ? U(rng) * 360 : 0, smin + U(rng) * srange, int(U(rng) * 8)};
            if (whole) { t.x = std::floor(t.x); t.y = std::floor(t.y); }
        }
        return v;
    };
    // The order of these calls fixes which random numbers each group gets. Inserting a group in
    // the middle changes the groups after it, and with them the picture and its hash.
    auto coins = things(40, 1, 0, false, true), walkers = things(120, 1, 0, false, false);
    auto flyers = things(30, 1, 0, true, false), drops = things(150, 1, 0, true, false);
    auto shots = things(80, 1, 0, true, false), booms = things(40, 1, 1, true, false);
    auto sparks = things(60, 1, 0, false, false);
    // For walkers the scale serves as the horizontal factor: -1 mirrors the sprite, so even and
    // odd ones face opposite ways.
    for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i].s = i % 2 ? 1 : -1;  // facing

    const int haze = r.shader_find("heathaze");
    const int uphase = r.shader_uniform(haze, "uPhase");
    const int blur = r.shader_find("radialblur");
    // The strength of the streak effects, not a time in milliseconds. Blur, wobble, haze and
    // several alphas below are multiplied by it: the blur offset, for example, becomes 0.01 * 20 =
    // 0.2.
    const int ms = 20;
    rt::View view;
    view.enabled = true;

    // The order must match the index given to run_phase in the frame below, since the results are
    // printed by position.
    const char* phases[] = {"backdrop", "radial blur", "world", "glow", "ground cache", "gui"};
    double phase_ms[6] = {};
    // Draws one frame. The counter c moves scrolls, turns and animations along, while the jitter
    // comes from the shared generator, which is not reset between frames. The phases depend on
    // their order: each works on surfaces or a view that earlier ones left behind.
    auto frame = [&](int c) {
        run_phase(phase_ms, 0, [&] {
            r.reset_state();
            r.set_font(&font);
            // Backdrop: sky, clouds, three tree layers plain and hazed with light shafts, the fourth plain.
            r.surface_set_target(bgsurf);
            r.clear(0, 0);
            r.draw_sprite_tiled(sky, 0, 0, 0);
            r.draw_sprite_tiled(clouds, 0, -c * 0.5, 0);
            const double scales[4] = {0.6, 0.8, 1.0, 1.2};
            for (int k = 0; k < 4; ++k) {
                // The layers go from far to near: k picks tree frames 3 down to 0, scales of 0.6
                // up to 1.2, and scrolls of 0.5 up to 2 pixels a frame, so nearer trees are larger
                // and pass faster.
                r.draw_sprite_tiled_ext(trees, 3 - k, -c * (k + 1) / 2.0, 57 - 30 * k, scales[k], scales[k], rt::kWhite, 1);
                if (k == 3) break;
                r.shader_set(haze);
                // The first two values shrink as the layer number grows: 1/480 and 1/704 for the
                // first layer, 1/960 and 1/1408 for the second. The frame counter goes in third,
                // so the haze moves from frame to frame.
                r.shader_set_uniform(uphase, 1.0f / (480 * (k + 1)), 1.0f / (704 * (k + 1)), float(c), 20);
                r.draw_sprite_tiled_ext(trees, 3 - k, -c * (k + 1) / 2.0, 57 - 30 * k, scales[k], scales[k], rt::kWhite, 1);
                r.shader_reset();
                r.set_blend(rt::BlendMode::add);
                // Three shafts for each of the three hazed layers, nine a frame, each shifted by
                // up to 8 pixels both ways and with an alpha between 0.3 and 0.45.
                for (int j = 0; j < 3; ++j)
                    r.draw_sprite_ext(shaft, 0, 100 + 80 * k + U(rng) * 8, 88 + U(rng) * 8, 1.2 * (k + 1), 1, 0, rt::kWhite, 0.3 + U(rng) * 0.15);
                // Without this the next tree layer would be added to the picture instead of
                // covering it.
                r.set_blend(rt::BlendMode::normal);
            }
            r.surface_reset_target();
        });
        // The backdrop wobbling through the streak blur into the view.
        run_phase(phase_ms, 1, [&] {
            // The view opened here stays open through the world and glow phases and is closed at
            // the end of the glow phase, so these three phases cannot be reordered or left out
            // singly.
            r.begin_view(view, vsurf);
            r.clear(0, 0);
            r.shader_set(blur);
            // The blur's centre is the middle of the 360 by 176 view.
            r.shader_set_uniform(r.shader_uniform(blur, "mouse_pos"), 180, 88);
            r.shader_set_uniform(r.shader_uniform(blur, "resolution"), 360, 176);
            r.shader_set_uniform(r.shader_uniform(blur, "radial_blur_offset"), 0.01f * ms);
            r.shader_set_uniform(r.shader_uniform(blur, "radial_brightness"), 1);
            r.transform_push();
            // The matrix is built from scratch: the picture's centre is moved to the origin,
            // scaled and turned there, then moved back by (180, 88). Without the two moves it
            // would turn about its top left corner.
            r.transform_identity();
            // With ms at 20 the shift wobbles by up to 20 pixels either way: x runs from -200 to
            // -160 around the exact -180.
            r.transform_translate(-180 - ms + U(rng) * 2 * ms, -88 - ms + U(rng) * 2 * ms);
            // The random part adds up to 0.02 * 20 = 0.4, so the horizontal scale lies between
            // 1.08 and 1.48 and the vertical between 1.056 and 1.456.
            r.transform_scale(1.08 + U(rng) * 0.02 * ms, 1.056 + U(rng) * 0.02 * ms);
            // One random value from -10 to 10 serves all three axes, so the picture tilts in depth
            // as well as turning flat.
            double turn = -0.5 * ms + U(rng) * ms;
            r.transform_rotate_x(turn);
            r.transform_rotate_y(turn);
            r.transform_rotate_z(turn);
            r.transform_translate(180, 88);
            r.set_blend(rt::BlendMode::opaque);
            r.draw_surface(bgsurf, 0, 0);
            r.set_blend(rt::BlendMode::normal);
            // Ends the warp, so that the world sprites that follow are drawn at their plain
            // positions.
            r.transform_pop();
            r.shader_reset();
        });
        // The world: coins, walking enemies (some flashing from hits), flying ones, blood, shots, the cats.
        run_phase(phase_ms, 2, [&] {
            for (auto& s : coins) r.draw_sprite(coin, c + s.f, s.x, s.y);
            for (std::size_t i = 0; i < walkers.size(); ++i) {
                auto& s = walkers[i];
                // Every sixth walker, 20 of the 120, is drawn in a red flash. It is cleared
                // straight after the draw, or the walkers behind it in the list would turn red
                // too.
                if (i % 6 == 0) r.set_flash(rt::rgb(255, 0, 0));
                // The integer division advances the animation once in four frames, while the
                // walker moves half a pixel each frame: 14.5 pixels by the last frame of a round.
                r.draw_sprite_ext(enemy, s.f + c / 4, s.x + c * 0.5, s.y, s.s, 1, 0, rt::kWhite, 1);
                if (i % 6 == 0) r.clear_flash();
            }
            for (auto& s : flyers) r.draw_sprite_ext(enemy, s.f + c / 4, s.x, s.y, 1, 1, s.a + c * 5, rt::kWhite, 1);
            r.shader_set("passthrough");
            for (std::size_t i = 0; i < drops.size(); ++i) {
                auto& s = drops[i];
                // One drop in four also gets a smear, a slanted four-cornered piece that is 4
                // pixels wide and leans 6 pixels to the right over its height of 6. The drop
                // itself is then drawn over it.
                if (i % 4 == 0)
                    r.draw_sprite_pos(blood, 0, s.x - 6, s.y - 6, s.x - 2, s.y - 6, s.x + 4, s.y, s.x, s.y, 0.8);
                r.draw_sprite_ext(blood, s.f, s.x, s.y, 1, 1, s.a, rt::kWhite, 1);
            }
            for (auto& s : shots) r.draw_sprite_ext(bullet, 0, s.x, s.y, 1, 1, s.a, rt::kWhite, 1);
            r.shader_reset();
            for (int k = 0; k < 2; ++k) {
                // Each cat is first drawn into its own 32 by 32 surface. The target is changed
                // while the view is open, and the draws after the reset are meant for the view
                // again, so the reset has to return to the previous target.
                r.surface_set_target(cat[k]);
                r.clear(0, 0);
                r.draw_sprite_ext(enemy, c / 4 + k, 16, 16, 1, 1, 0, k ? rt::rgb(255, 120, 0) : rt::rgb(120, 120, 255), 1);
                r.surface_reset_target();
                r.draw_sprite_ext(arm, 0, 150 + 40 * k, 120, 1, 1, c * 3.0 + 90 * k, rt::kWhite, 1);
                // The surface is placed by its top left corner: 134 + 16 = 150 and 104 + 16 = 120,
                // so the first cat's middle falls on the point where its arm was drawn, and the
                // cat covers the arm.
                r.draw_surface_ext(cat[k], 134 + 40 * k, 104, 1, 1, 0, rt::kWhite, 1);
            }
            for (int k = 0; k < 20; ++k) {
                r.set_colour(rt::rgb(90, 90, 90));
                r.set_alpha(0.5);
                // Circles with radii from 3 to 7 at half alpha, placed on the first 20 coins. That
                // list must keep at least 20 entries.
                r.draw_circle(coins[static_cast<std::size_t>(k)].x, coins[static_cast<std::size_t>(k)].y, 3 + k % 5, false);
            }
            r.set_colour(rt::kWhite);
            r.set_alpha(1);
        });
        // Glow layer: explosions with scatter copies, sparks.
        run_phase(phase_ms, 3, [&] {
            r.set_blend(rt::BlendMode::add);
            r.shader_set("passthrough");
            // Each explosion is drawn twice: in full, then as a fainter copy at 0.7 of the size,
            // one frame ahead, shifted a little and turned the other way. That makes 80 additive
            // draws for 40 explosions.
            for (auto& s : booms) {
                r.draw_sprite_ext(glow, s.f + c, s.x, s.y, s.s, s.s, s.a, rt::kWhite, 0.6);
                r.draw_sprite_ext(glow, s.f + c + 1, s.x + 3, s.y - 2, s.s * 0.7, s.s * 0.7, -s.a, rt::kWhite, 0.4);
            }
            for (auto& s : sparks) r.draw_sprite(spark, s.f + c, s.x, s.y);
            r.shader_reset();
            r.set_blend(rt::BlendMode::normal);
            // Closes the view opened in the blur phase. What follows must set the view's surface
            // as its target explicitly.
            r.end_view();
        });
        run_phase(phase_ms, 4, [&] {
            r.surface_set_target(vsurf);
            // Copies a view-sized part of the ground over the world. The source slides by 0 to 15
            // pixels, so at its furthest it ends at 375 + 360 = 735, well inside the 1086 pixel
            // surface.
            r.draw_surface_part(grsurf, 360 + (c % 16), 176, 360, 176, 0, 0);
            r.surface_reset_target();
        });
        // Composition: the streak's background layer, the world hazed, circles, streak texts, HUD, paper.
        run_phase(phase_ms, 5, [&] {
            // The composition switches between two GUI sizes on the same 800 by 450 screen: 720 by
            // 352 for the background and the HUD, and 360 by 176 for the world, so that the view's
            // surface fits its layer without extra scaling. Each switch is made between an end_gui
            // and the next begin_gui.
            r.set_gui_layer(rt::calibrated_gui(800, 450, 720, 352, 0, 0, 0, 0));
            r.begin_gui();
            r.clear(0, 1);
            r.end_gui();
            r.surface_set_target(bsurf);
            r.clear(0, 1);
            r.set_alpha(0.0222 * ms);
            r.draw_rectangle_colour(0, 0, 720, 352, rt::rgb(255, 0, 0), rt::rgb(0, 255, 0), rt::rgb(0, 0, 255), rt::rgb(255, 255, 0), false);
            r.set_alpha(1);
            // Seven tiled passes, each 32 pixels lower than the last; odd ones slide 5 pixels a
            // frame to the right and even ones 5 to the left. Each covers the surface again, which
            // makes this a heavy part of the phase.
            for (int k = 0; k < 7; ++k)
                r.draw_sprite_tiled_ext(streak, c, (k % 2 ? 5 : -5) * c, 32 * k, 1, 1, rt::rgb(200, 0, 0), 0.0667 * ms);
            r.surface_reset_target();
            r.begin_gui();
            r.shader_set("greyscale");
            r.draw_surface(bsurf, 0, 0);
            r.end_gui();
            r.set_gui_layer(rt::calibrated_gui(800, 450, 360, 176, 0, 0, 0, 0));
            r.begin_gui();
            r.shader_set(r.shader_find("heathaze_gs"));
            // With ms at 20 the third value is twice the frame counter and the fourth is 80, four
            // times the 20 given to the tree layers' haze.
            r.shader_set_uniform(uphase, 1.5f / 360, 0.5f / 176, float(c * ms * 0.1), float(ms * 4));
            r.set_blend(rt::BlendMode::opaque);
            r.transform_push();
            r.transform_identity();
            r.transform_translate(-180, -88);
            // With ms at 20 this is at most 0.2, so the horizontal scale runs from about 1.0 to
            // 1.2 and the vertical from about 0.64 to 0.84. The cap of 2 matters only when ms is
            // above 200.
            double sca = std::min(U(rng) * ms * 0.01, 2.0);
            r.transform_scale(sca + 1.0000008, sca + 0.63636384);
            // A random tilt between -1 and 1, about the centre, since the picture was moved to the
            // origin first.
            r.transform_rotate_z(-(ms * 0.05) + U(rng) * ms * 0.1);
            r.transform_translate(180, 88);
            r.draw_surface(vsurf, 0, 0);
            r.transform_pop();
            r.set_blend(rt::BlendMode::normal);
            r.shader_reset();
            r.end_gui();
            r.set_gui_layer(rt::calibrated_gui(800, 450, 720, 352, 0, 0, 0, 0));
            r.begin_gui();
            double radius = 60 + U(rng) * 120;
            for (int k = 0; k < 7; ++k) {
                // The radius shrinks by 15 to 35 before each circle and the loop ends once nothing
                // is left. A start of 60 losing 35 each time gives one circle of 25; a start of
                // 180 losing 15 each time gives all seven, down to 75.
                radius -= 15 + U(rng) * 20;
                if (radius <= 0) break;
                r.set_alpha(0.008 * ms);
                r.draw_circle_colour(U(rng) * 360, U(rng) * 176, radius, rt::rgb(255, 0, 0), rt::rgb(0, 0, 255), false);
            }
            r.set_alpha(1);
            r.shader_set("greyscale");
            // The streak display: flame, ghost words, the word and the count.
            r.set_blend(rt::BlendMode::add);
            r.draw_sprite_ext(fire2big, c, 0, 176, 4, 3, -90, rt::kWhite, 0.6);
            r.set_colour(rt::rgb(100, 40, 40));
            r.set_valign(rt::VAlign::middle);
            // Five ghost copies behind the word, each shifted by up to 16 pixels, scaled between 2
            // and 3 and tilted by up to 20 either way, added to the flame's light.
            for (int k = 0; k < 5; ++k)
                r.draw_text_transformed(16 + U(rng) * 16, 176 + U(rng) * 16, "MURDERSTREAK", 2 + U(rng), 2 + U(rng), U(rng) * 40 - 20);
            r.set_blend(rt::BlendMode::normal);
            r.set_colour(rt::rgb(200, 0, 0));
            r.draw_text_transformed(16, 152 + U(rng) * 48, "MURDERSTREAK", 2, 1.1, 1);
            r.draw_text_transformed(64, 176, "20", 6, 6, 0);
            // Alignment stays set until it is changed, so it goes back to the top here, before the
            // HUD texts are placed.
            r.set_valign(rt::VAlign::top);
            r.set_alpha(0.12);
            r.draw_rectangle_colour(0, 0, 720, 352, rt::rgb(0, 255, 0), rt::rgb(0, 0, 255), rt::rgb(255, 0, 255), rt::rgb(255, 255, 0), false);
            r.set_alpha(1);
            r.set_halign(rt::HAlign::center);
            r.draw_text_general(540, 264, "1!", -1, -1, 9, 9, 20, rt::rgb(255, 0, 0), rt::rgb(0, 255, 0), rt::rgb(0, 0, 255), rt::rgb(255, 255, 0), 0.8);
            r.draw_text_general(540, 264, "#EXTRA LIVES!!!", -1, -1, 3, 3, 10, rt::rgb(0, 0, 255), rt::rgb(0, 255, 0), rt::rgb(255, 0, 0), rt::rgb(255, 255, 0), 0.8);
            r.set_halign(rt::HAlign::left);
            r.set_colour(rt::kWhite);
            r.shader_reset();
            r.end_gui();
            // Both HUD panels into the HUD layer.
            r.surface_set_target(gsurf);
            r.clear(0, 0);
            for (int p = 0; p < 2; ++p) {
                // The second player's panel hangs from the bottom: 352 - 70 = 282. Its flip of -1
                // mirrors sprites vertically and turns the slanted texts the other way.
                double top = p ? 282 : 0, flip = p ? -1 : 1;
                // The target is changed while the HUD surface is already the target, so the reset
                // below must lead back to the HUD surface for the rest of the panel.
                r.surface_set_target(upsurf);
                r.clear(0, 0);
                // The pattern drifts left one pixel a frame, and down for the first player or up
                // for the second, inside a 73 by 73 surface that cuts it to the size of the panel.
                r.draw_sprite_tiled_ext(powerups, 0, -c, flip * c, 1.1, 1.1, rt::kWhite, 1);
                r.surface_reset_target();
                r.set_colour(p ? rt::rgb(110, 20, 10) : rt::rgb(30, 80, 30));
                r.draw_rectangle(0, top, 70, top + 70, false);
                r.set_flash(p ? rt::rgb(150, 20, 10) : rt::rgb(40, 120, 40));
                // The ring's origin is its centre and it sits on a corner of the surface, so only
                // a quarter of it shows while it turns by 21 a frame.
                r.draw_sprite_ext(guicirc, p, 0, p ? 352 : 0, 1, 1, c * 21.0, rt::kWhite, 1);
                r.clear_flash();
                r.set_halign(rt::HAlign::center);
                r.set_colour(rt::kBlack);
                // The shadow comes first, in black and 6 pixels right and down of the white amount
                // drawn at (35, 35) later, so the amount lies on top of it.
                r.draw_text_general(41, top + 41, "$1234.50", -1, -1, 1.2, 1.2, flip * 45, rt::kBlack, rt::kBlack, rt::kBlack, rt::kBlack, 0.6);
                r.set_flash(rt::kBlack);
                r.draw_sprite_ext(powerups, 0, 3, top + 3, 1, flip, 0, rt::kWhite, 0.6);
                r.clear_flash();
                r.draw_surface(upsurf, -3, top - 3);
                r.draw_sprite_ext(powerups, 0, 0, top, 1, flip, 0, rt::kWhite, 1);
                r.set_colour(rt::kWhite);
                r.set_halign(rt::HAlign::left);
                r.draw_text(17, top + 5, "3");
                r.set_halign(rt::HAlign::center);
                r.draw_text_transformed(35, top + 35, "$1234.50", 1.2, 1.2, flip * 45);
                r.set_halign(rt::HAlign::left);
                // Each player has a run of frames: the panel starts at frame 0 or 6, the health
                // bar at 0 or 3.
                r.draw_sprite(gui, p * 6, 0, p ? 224 : 0);
                r.draw_text_transformed(63, top + 60, "PLAYER", 1.2, 1.2, flip * 45);
                r.draw_sprite(health, p * 3, 110, top);
                r.draw_sprite(health, p * 3 + 1, 110, top);
                // Only 36 of the bar's 66 rows are drawn, which gives the picture of a bar partly
                // filled.
                r.draw_sprite_part(health, p * 3 + 2, 0, 2, 32, 36, 110, top + 2);
                for (int k = 0; k < 10; ++k) {
                    // Two rows of five: icon 7, for example, is in column 2 of the second row, at
                    // x = 50 and y = top + 54.
                    double x = 14 + (k % 5) * 18, y = top + 14 + (k / 5) * 40;
                    r.draw_sprite(icons, k % 7, x, y);
                    // All columns but the fourth get a black copy at 0.3 alpha, which darkens
                    // eight of the ten icons and leaves icons 3 and 8 bright.
                    if (k % 5 != 3) {
                        r.set_flash(rt::kBlack);
                        r.draw_sprite_ext(icons, k % 7, x, y, 1, 1, 0, rt::kWhite, 0.3);
                        r.clear_flash();
                    }
                }
                r.draw_sprite(gui, p * 6 + 1, 0, p ? 224 : 0);
                for (int k = 0; k < 6; ++k) r.draw_text(23 + k * 12, top + 23, k % 2 ? "D# X~" : "SM");
            }
            r.surface_reset_target();
            r.begin_gui();
            r.shader_set("greyscale");
            // The finished HUD is laid on the screen in one draw, stretched to 1.1 of its width
            // and slightly see-through, after both panels are complete.
            r.draw_surface_ext(gsurf, 0, 0, 1.1, 1, 0, rt::kWhite, 0.9);
            r.set_colour(rt::rgb(255, 0, 0));
            r.draw_rectangle(710, 200, 720, 352, false);
            r.set_colour(rt::kWhite);
            r.draw_sprite_ext(paper, 0, 0, 0, 2, 2, 0, rt::kWhite, 0.25);
            r.shader_reset();
            r.end_gui();
        });
    };

    // Warm-up frames, whose times are not reported. They do add to the phase sums, which is one
    // reason each round clears them first.
    for (int i = 0; i < 5; ++i) frame(i);
    double best = 1e300, best_phase[6] = {};
    std::vector<double> rounds;
    const int kFrames = 30;
    for (int round = 0; round < n_rounds; ++round) {
        std::fill(std::begin(phase_ms), std::end(phase_ms), 0.0);
        auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) frame(i);
        double ms_frame = ms_since(t0) / kFrames;
        rounds.push_back(ms_frame);
        // The phase sums are kept together with the best time, so that the printed phases belong
        // to the round in the headline and are not a mix of several.
        if (ms_frame < best) {
            best = ms_frame;
            std::copy(std::begin(phase_ms), std::end(phase_ms), best_phase);
        }
    }
    std::sort(rounds.begin(), rounds.end());
    // The rounds are sorted by now, so the middle entry is the median: index 3 of 7 rounds, index
    // 0 of a single one. For an even number it is the upper of the two middle ones.
    std::printf("render: game frame %.3f ms (heaviest scene of play; best of %d rounds of %d frames; median round %.3f ms)\n",
                best, n_rounds, kFrames, rounds[rounds.size() / 2]);
    for (int k = 0; k < 6; ++k) std::printf("  %-14s %.3f ms\n", phases[k], best_phase[k] / kFrames);
    // The random generator runs on through the rounds, so the last picture depends on how many
    // were drawn. Hashes can be compared only between runs with the same number of rounds.
    return rt::image_hash(r.screen());
}

}  // namespace

// An optional argument sets the number of timed rounds (at least 1; 7 by default): one round is
// enough under an instruction profiler, where rounds do not vary.
int main(int argc, char** argv) {
    const int n_rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    rt::SpriteBank bank;
    // The sprites are made in memory, so this benchmark needs no data files. The names matter: the
    // second scene finds these same sprites through them.
    int sky = make_sprite(bank, "sky", 360, 176, 1, "rect", rt::rgb(90, 140, 220));
    int clouds = make_sprite(bank, "clouds", 360, 176, 1, "ellipse", rt::rgb(230, 230, 240));
    int trees = make_sprite(bank, "trees", 360, 176, 4, "triangle", rt::rgb(30, 110, 40));
    int shaft = make_sprite(bank, "shaft", 64, 176, 1, "bar", rt::rgb(255, 250, 200));
    int enemy = make_sprite(bank, "zombi", 24, 24, 4, "ellipse", rt::rgb(120, 200, 90));
    int glow = make_sprite(bank, "explosion", 32, 32, 10, "ellipse", rt::rgb(255, 160, 60));
    int paper = make_sprite(bank, "paptex", 360, 176, 1, "rect", rt::rgb(230, 220, 200));
    int streak = make_sprite(bank, "streakpattern", 32, 32, 12, "diamond", rt::rgb(200, 40, 40));

    rt::Renderer r(bank, 800, 450);
    // The same characters are given twice, once to draw the glyphs and once to say which glyph is
    // which. Both lists must have the same order, or texts come out with the wrong letters. The
    // glyphs are white so that a text colour can tint them.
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
    // Scales run from 0.6 to 1.6 and start frames from 0 to 3, matching the enemy's four frames.
    // The glows below use scales from 1 to 2 and start frames from 0 to 9, for their ten.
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
    // Draws one worst-case frame. As in the second scene, the view is opened in phase 1 and closed
    // in phase 3, the ground is then copied onto the view's surface, and the last phase composes
    // it all on the screen.
    auto frame = [&](int n) {
        int c = n;
        // The strength of the effects, as in the second scene. It shadows nothing here, but the ms
        // in the round loop further down is a measured time.
        double ms = 20;
        run_phase(phase_ms, 0, [&] {
            r.reset_state();
            // 1. backdrop layers into bgsurf, trees twice (plain, then haze), light shafts additive
            r.surface_set_target(bgsurf);
            r.clear(0, 0);
            r.draw_sprite_tiled(sky, 0, 0, 0);
            r.draw_sprite_tiled(clouds, 0, -c * 0.5, 0);
            const double scales[3] = {0.6, 0.8, 1.0};
            for (int k = 0; k < 3; ++k) {
                // The layers scroll by 1, 2 and 3 pixels a frame, twice the speed of the same
                // layers in the second scene.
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
        });
        // 2. the view: the backdrop wobbling through the streak radial blur
        run_phase(phase_ms, 1, [&] {
            r.begin_view(view, vsurf);
            r.clear(0, 0);
            r.shader_set(blur);
            r.shader_set_uniform(r.shader_uniform(blur, "mouse_pos"), 180, 88);
            r.shader_set_uniform(r.shader_uniform(blur, "resolution"), 360, 176);
            r.shader_set_uniform(r.shader_uniform(blur, "radial_blur_offset"), 0.01f * ms);
            r.shader_set_uniform(r.shader_uniform(blur, "radial_brightness"), 1);
            r.transform_push();
            r.transform_identity();
            // The same move to the origin and back as in the second scene, but with a fixed scale
            // and tilt, so the blur does the same work in each frame.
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
        });
        // 3. sprites
        run_phase(phase_ms, 2, [&] {
            for (auto& s : things)
                r.draw_sprite_ext(enemy, s.f + c / 4, s.x, s.y, s.s, s.s, s.a + c, rt::kWhite, 1);
        });
        // 4. additive glow under the pass-through shader
        run_phase(phase_ms, 3, [&] {
            r.set_blend(rt::BlendMode::add);
            r.shader_set("passthrough");
            for (auto& s : glows) r.draw_sprite_ext(glow, s.f + c, s.x, s.y, s.s, s.s, s.a, rt::kWhite, 0.6);
            r.shader_reset();
            r.set_blend(rt::BlendMode::normal);
            // Closes the view opened in phase 1; the ground copy below sets its target itself.
            r.end_view();
        });
        // 5. ground cache over the world
        run_phase(phase_ms, 4, [&] {
            r.surface_set_target(vsurf);
            r.draw_surface_part(grsurf, 360 + (c % 16), 176, 360, 176, 0, 0);
            r.surface_reset_target();
        });
        // 6. GUI composition
        run_phase(phase_ms, 5, [&] {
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
            // The tilt steps through -1, 0 and 1, so one frame in three is composed without any.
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
            // The HUD surface becomes the target while the GUI layer is open. After the reset,
            // drawing is expected to go on in that layer, where the surface is then laid down.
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
        });
    };

    for (int i = 0; i < 5; ++i) frame(i);  // warm-up
    // The machine is shared: several rounds, and the best round's numbers are reported (the
    // work is identical in every round; only interference differs).
    double per_frame = 1e300, best_phase[6] = {};
    std::vector<double> rounds;
    for (int round = 0; round < n_rounds; ++round) {
        // Drops what the warm-up or the previous round added, so the sums cover exactly kFrames
        // frames.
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
    // The slots still hold the last round's sums; the best round's replace them, because the table
    // below prints from phase_ms.
    std::copy(std::begin(best_phase), std::end(best_phase), phase_ms);

    // The reference: a plain copy of the screen image.
    std::vector<rt::Pixel> copy(r.screen().pixels.size());
    const int kCopies = 2000;
    auto t1 = Clock::now();
    // One copy is too short to time well, so many are made and the mean is taken.
    for (int i = 0; i < kCopies; ++i) {
        std::memcpy(copy.data(), r.screen().pixels.data(), copy.size() * sizeof(rt::Pixel));
        copy[static_cast<std::size_t>(i) % copy.size()] ^= 1;  // keep the copy from being optimised away
    }
    double per_copy = ms_since(t1) / kCopies;

    std::printf("render: worst-case frame %.3f ms (best of %d rounds of %d frames; median round %.3f ms; 800x450 screen)\n",
                per_frame, n_rounds, kFrames, rounds[rounds.size() / 2]);
    for (int k = 0; k < 6; ++k) std::printf("  %-14s %.3f ms\n", phases[k], phase_ms[k] / kFrames);
    // The ratio sets the frame against the memory speed of the same machine, which makes figures
    // from different machines easier to compare than milliseconds alone.
    std::printf("  plain copy of the screen image %.4f ms; frame / copy = %.0f\n", per_copy, per_frame / per_copy);
    std::printf("  checksum %016llx\n", static_cast<unsigned long long>(rt::image_hash(r.screen())));
    // Runs last, after the first scene's hash has been printed. It adds more sprites to the shared
    // bank but draws with its own renderer, so it cannot change the image hashed above.
    std::uint64_t game = game_case(bank, font, n_rounds);
    std::printf("  checksum %016llx\n", static_cast<unsigned long long>(game));
    return 0;
}
