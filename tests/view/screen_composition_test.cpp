// The screen composition of the play rooms: where the calibration lays the picture, which shader
// each colour mode and a long streak select, the final boss's glitch windows, the fade to white
// that ends the city boss's room, and forest screenshots in every colour mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "drawn_game_fixture.hpp"
#include "../run/run_fixture.hpp"
#include "runtime/audio/audio_device.hpp"
#include "players/catbody.hpp"
#include "game/by_name.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "view/guicontrol.hpp"

namespace {

TEST(ScreenCalibration, DefaultsFillNinetyPercentCentredAndTheMenuLimitsReachTheEdges) {
    struct Case {
        int dw, dh;
        double screenx, screeny, screenxs, screenys;
        double left, top, right, bottom;  // where the layout lands, in display pixels
    };
    const Case cases[] = {
        {800, 450, 0, 0, 0, 0, 40, 22.5, 760, 427.5},
        {1920, 1080, 0, 0, 0, 0, 96, 54, 1824, 1026},
        // Shifted to the limits: the picture's centre sits on the display's edge.
        {800, 450, 180, 88, 0, 0, 440, 247.5, 1160, 652.5},
        {800, 450, -180, -88, 0, 0, -360, -202.5, 360, 202.5},
        // Scaled to the limits, about the same top-left corner.
        {800, 450, 0, 0, 0.3, 0.3, 40, 22.5, 40 + 960, 22.5 + 540},
        {800, 450, 0, 0, -0.3, -0.3, 40, 22.5, 40 + 480, 22.5 + 270},
    };
    for (const Case& c : cases) {
        zw::GameGlobals g;
        g.screenx = c.screenx;
        g.screeny = c.screeny;
        g.screenxs = c.screenxs;
        g.screenys = c.screenys;
        // The world's layout and the doubled one of texts and HUD must cover the same area.
        for (const double scale : {1.0, 2.0}) {
            const rt::GuiLayer l = zw::calibrated_layout(c.dw, c.dh, 360 * scale, 176 * scale, g);
            const std::string at = std::to_string(c.dw) + " x " + std::to_string(c.dh) + " layout x" +
                                   std::to_string(scale) + " screenx " + std::to_string(c.screenx) + " screenxs " +
                                   std::to_string(c.screenxs);
            EXPECT_DOUBLE_EQ(l.offset_x, c.left) << at;
            EXPECT_DOUBLE_EQ(l.offset_y, c.top) << at;
            EXPECT_NEAR(l.offset_x + l.width * l.scale_x, c.right, 1e-9) << at;
            EXPECT_NEAR(l.offset_y + l.height * l.scale_y, c.bottom, 1e-9) << at;
        }
    }
}

TEST(ColourModes, EachModeSelectsItsFilterAndHazeAndOthersSelectNone) {
    struct Case {
        double acmode;
        const char* filter;
        const char* haze;
    };
    const Case cases[] = {
        {1, "passthrough", "heathaze"},   {2, "swaprwithb", "heathaze_rb"}, {3, "swapgwithb", "heathaze_gb"},
        {4, "greyscale", "heathaze_gs"},  {5, "invert", "heathaze_invert"}, {0, nullptr, nullptr},
        {6, nullptr, nullptr},            {-1, nullptr, nullptr},           {2.5, nullptr, nullptr},
    };
    rt::SpriteBank bank;
    rt::Renderer r(bank, 16, 16);
    for (const Case& c : cases) {
        const char* filter = zw::colour_filter(c.acmode);
        const char* haze = zw::haze_variant(c.acmode);
        EXPECT_EQ(filter ? std::string(filter) : "none", c.filter ? std::string(c.filter) : "none") << c.acmode;
        EXPECT_EQ(haze ? std::string(haze) : "none", c.haze ? std::string(c.haze) : "none") << c.acmode;
        // Every named shader is one the renderer knows, and the haze takes its phase.
        if (filter) {
            EXPECT_GE(r.shader_find(filter), 0) << filter;
        }
        if (haze) {
            EXPECT_GE(r.shader_uniform(r.shader_find(haze), "uPhase"), 0) << haze;
        }
    }
}

TEST(StreakHaze, StartsAtSixKillsWithHeadroomAndOnlyInTheNarrowView) {
    rt::View narrow, wide, tall;
    narrow.w = 360, narrow.h = 176;
    wide.w = 500, wide.h = 176;
    tall.w = 360, tall.h = 200;
    struct Case {
        double ms, fps;
        const rt::View* view;
        bool haze;
    };
    const Case cases[] = {{5, 60, &narrow, false}, {6, 35, &narrow, true},  {6, 34.9, &narrow, false},
                          {40, 120, &narrow, true}, {6, 60, &wide, false},  {6, 60, &tall, false},
                          {0, 60, &narrow, false}};
    for (const Case& c : cases)
        EXPECT_EQ(zw::streak_haze(c.ms, c.fps, *c.view), c.haze)
            << "streak " << c.ms << " at " << c.fps << " fps, view " << c.view->w << " x " << c.view->h;
}

TEST(FinalBossGlitch, WindowsIncludeTheirBoundsAndNothingBetween) {
    const double inside[] = {0, 0.4, 0.817, 31.135, 31.302, 33.1, 37.5, 39.769, 39.859, 42.145, 43.0, 43.783};
    const double outside[] = {-0.1, 0.818, 20, 31.134, 31.303, 35, 39.86, 42.1, 43.784, 60};
    for (double p : inside) EXPECT_TRUE(zw::in_glitch_window(p)) << p;
    for (double p : outside) EXPECT_FALSE(zw::in_glitch_window(p)) << p;
}

TEST(FinalBossGlitch, TheVulnerableMusicsPositionShrinksTheNextWorldIntoACornerOnlyInsideAWindow) {
    zw_test::Run run({zw_test::play_room("finalboss")});
    run.start("finalboss");
    rt::Engine& e = *run.engine;
    e.create<zw::guicontrol>(0, 0);
    run.run(1);
    zw::gamecontrol* gc = run.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_EQ(gc->finished2, 1) << "the final boss's room is live at once";
    rt::NullAudioDevice device(run.mixer);
    const auto glitched = [&] {
        const bool w = e.view.port_w == 45 || e.view.port_w == 90, h = e.view.port_h == 22 || e.view.port_h == 44;
        EXPECT_EQ(w, h) << e.view.port_w << " x " << e.view.port_h;
        return w && h;
    };
    const auto plain = [&] { return e.view.port_w == 360 && e.view.port_h == 176; };

    run.run(1);
    EXPECT_TRUE(plain()) << "no music, no glitch";
    gc->vulnerable = run.mixer.play(run.bank.find("guybossvulnerable"), 90, false);
    run.run(1);
    EXPECT_TRUE(glitched()) << "the music's first 0.817 seconds";
    device.advance(10);
    run.run(1);
    EXPECT_TRUE(plain()) << "between the windows the port is whole again";
    device.advance(33.5);  // 43.5 s
    run.run(1);
    EXPECT_TRUE(glitched()) << "the last window";
    run.mixer.stop(gc->vulnerable);
    run.run(1);
    EXPECT_TRUE(plain()) << "the music stopped";
}

TEST(LastHitPoint, ACatBelowOneHitPointKeepsTheWarningSoundGoing) {
    zw_test::Run run({zw_test::play_room("forest1shop", 720, 176)});
    run.start("forest1shop");
    rt::Engine& e = *run.engine;
    e.create<zw::guicontrol>(0, 0);
    zw::voltpug* cat = e.create<zw::voltpug>(100, 100);
    run.run(2);
    EXPECT_FALSE(run.playing("notenoughcash")) << "full health";
    cat->hp = 0.5;
    run.run(1);
    EXPECT_TRUE(run.playing("notenoughcash"));
    run.mixer.stop_sound(run.bank.find("notenoughcash"));
    run.run(1);
    EXPECT_TRUE(run.playing("notenoughcash")) << "started again once it has ended";
}

TEST(FadeToWhite, TheCityBossDeathFadeEndsTheRoomAfter243FramesAndTheFinalBossFadesIn) {
    zw_test::Game game;
    game.start("cityboss");
    game.run(1);
    zw::guicontrol* cam = game.engine->first<zw::guicontrol>();
    ASSERT_NE(cam, nullptr);
    EXPECT_DOUBLE_EQ(cam->tran, 0.15);
    cam->fadetowhite = 1;
    const long from = game.engine->frame();
    const long entered = game.run_until_room("finalboss", 400);
    EXPECT_EQ(entered - from, 243) << "the room changes on the frame on which the white is full";

    cam = game.engine->first<zw::guicontrol>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fadetowhite, -1);
    game.run(150);
    EXPECT_GT(cam->tran, 0) << "still fading in";
    game.run(60);
    EXPECT_LE(cam->tran, 0);
    EXPECT_EQ(game.engine->room_name(), "finalboss") << "fading in ends nothing";
}

// The game drawn by the software renderer into a 720 x 352 screen.
using zw_test::DrawnGame;

rt::Image forest_in_mode(double acmode) {
    DrawnGame d;
    d.live("forest1");
    rt::Engine& e = *d.game.engine;
    // The cat dropped in where the entry box stands, the black cover gone as at its landing.
    rt::Instance* entry = zw::instances_named(e, "boxintro").at(0);
    const double x = entry->x;
    for (const char* k : {"boxintro", "fadeout"})
        for (rt::Instance* i : zw::instances_named(e, k)) i->destroy();
    e.create<zw::voltpug>(x, 40);
    zw::glob().acmode = acmode;
    d.game.run(3);
    return d.renderer.screen();
}

int differing(const rt::Image& a, const rt::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST(ForestScreenshots, EveryColourModeLooksDifferentAndNoneIsBlank) {
    const std::string dir = ::testing::TempDir() + "/zwomp_composition";
    std::filesystem::create_directories(dir);
    std::vector<rt::Image> shots;
    for (int mode = 1; mode <= 5; ++mode) {
        shots.push_back(forest_in_mode(mode));
        const rt::Image& s = shots.back();
        ASSERT_TRUE(rt::write_png(s, dir + "/forest1_acmode" + std::to_string(mode) + ".png"));
        int lit = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) lit += (s.at(x, y) & 0xFFFFFF) != 0;
        EXPECT_GT(lit, s.width * s.height / 10) << "colour mode " << mode << " shows the level";
    }
    for (std::size_t a = 0; a < shots.size(); ++a)
        for (std::size_t b = a + 1; b < shots.size(); ++b)
            EXPECT_GT(differing(shots[a], shots[b]), shots[a].width * shots[a].height / 20)
                << "modes " << a + 1 << " and " << b + 1;
    // Pass-through shows what no filter shows.
    EXPECT_EQ(differing(forest_in_mode(0), shots[0]), 0);
}

}  // namespace

namespace {

TEST(HiddenGround, AQuadHoldsTheScreenOnlyWithItsMarginToSpareOnEverySide) {
    struct Case {
        const char* what;
        double x[4], y[4];
        bool holds;
    };
    const Case cases[] = {
        {"exactly the screen", {0, 100, 100, 0}, {0, 0, 50, 50}, false},
        {"a pixel past every edge", {-1, 101, 101, -1}, {-1, -1, 51, 51}, true},
        {"a pixel past every edge, wound the other way", {-1, -1, 101, 101}, {-1, 51, 51, -1}, true},
        {"short of the right edge", {-1, 100.5, 100.5, -1}, {-1, -1, 51, 51}, false},
        {"short of the bottom edge", {-1, 101, 101, -1}, {-1, -1, 50.5, 50.5}, false},
        {"turned and large", {50 - 200, 50 + 200, 50 + 300, 50 - 100}, {25 - 150, 25 - 100, 25 + 150, 25 + 100}, true},
        {"turned so that a corner of the screen sticks out", {-20, 120, 100, -40}, {-30, 10, 80, 60}, false},
        {"a point", {5, 5, 5, 5}, {5, 5, 5, 5}, false},
        {"not a number", {-1, 101, NAN, -1}, {-1, -1, 51, 51}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zw::quad_holds_rect(c.x, c.y, 0, 0, 100, 50, 1), c.holds) << c.what;
        // The same moved: the rectangle need not start at the origin.
        double x[4], y[4];
        for (int i = 0; i < 4; ++i) {
            x[i] = c.x[i] + 30;
            y[i] = c.y[i] - 20;
        }
        EXPECT_EQ(zw::quad_holds_rect(x, y, 30, -20, 130, 30, 1), c.holds) << c.what << ", moved";
    }
}

// A run of frames at one streak and measured frame rate.
struct StreakFrames {
    double streak;
    int frames;
    double fps;
};

// The screens of a live level over runs of frames at the streaks and rates given. Before each
// frame the screen is filled with noise, so that a pixel the frame leaves unpainted shows.
std::vector<rt::Image> streak_screens(bool skip, const char* room, const std::vector<StreakFrames>& runs) {
    const bool was = zw::use_hidden_ground_skip(skip);
    DrawnGame d;
    d.live(room);
    std::vector<rt::Image> shots;
    std::mt19937 noise(5);
    for (const StreakFrames& run : runs) {
        for (int f = 0; f < run.frames; ++f) {
            zw::glob().murderstreak = run.streak;
            d.game.engine->fps_real = run.fps;
            for (rt::Pixel& p : d.renderer.screen().pixels) p = noise();
            d.game.run(1);
            shots.push_back(d.renderer.screen());
        }
    }
    zw::use_hidden_ground_skip(was);
    return shots;
}

// A live forest level without a streak and at streaks from short to long, four frames each, the
// third with less headroom.
std::vector<rt::Image> streak_screens(bool skip) {
    std::vector<StreakFrames> runs;
    for (const double streak : {0.0, 2.0, 6.0, 20.0, 41.0, 44.0, 45.0, 46.0, 120.0, 480.0})
        runs.insert(runs.end(), {{streak, 2, 60}, {streak, 1, 36}, {streak, 1, 60}});
    return streak_screens(skip, "forest1", runs);
}

// The streak zooms and turns the world picture at random: at a long streak it covers the whole
// screen in most frames, at a short one in none. Either way the screen must be the one that lays
// the black ground and the background layer first.
TEST(HiddenGround, LeavingOutWhatTheWorldPictureCoversKeepsEveryScreenOfAStreak) {
    const std::vector<rt::Image> skipped = streak_screens(true), laid = streak_screens(false);
    ASSERT_EQ(skipped.size(), laid.size());
    for (std::size_t i = 0; i < skipped.size(); ++i)
        EXPECT_EQ(differing(skipped[i], laid[i]), 0) << "frame " << i << " (four a streak)";
}

// The background layer is painted only when it shows: under a world picture laid over the whole
// screen it waits. A frame with too little headroom to paint it lays what it holds, so that must
// be the last painting all the same, however many frames ago it came and whether or not it
// showed then; and a frame that paints it afresh makes a waiting one void. Long streaks (the world
// picture mostly covers the screen) alternate with slow frames at short streaks (it never does),
// in a forest level and in a shop, whose layer has a pattern of its own.
TEST(HiddenGround, ALayerThatWaitedUnderTheWorldPictureIsTheOneLaidWhenItShowsAgain) {
    const std::vector<StreakFrames> runs = {{480, 3, 60}, {3, 2, 8},  {480, 1, 60}, {2, 1, 8},  {600, 5, 60},
                                            {4, 1, 8},    {3, 1, 60}, {3, 1, 8},    {480, 2, 60}, {0, 1, 8},
                                            {2, 1, 8},    {45, 2, 60}, {46, 1, 8},  {1000, 4, 60}, {3, 3, 8}};
    for (const char* room : {"forest1", "forest1shop"}) {
        const std::vector<rt::Image> skipped = streak_screens(true, room, runs), laid = streak_screens(false, room, runs);
        ASSERT_EQ(skipped.size(), laid.size());
        for (std::size_t i = 0; i < skipped.size(); ++i)
            EXPECT_EQ(differing(skipped[i], laid[i]), 0) << room << ", frame " << i;
    }
}

}  // namespace
