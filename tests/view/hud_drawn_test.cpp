// The HUD as a player sees it: the streak gauge and its extra-lives text over a live forest level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drawn_game_fixture.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/gfx/image.hpp"
#include "startup/fonts.hpp"

namespace {

// Counts the pixels that differ inside a box of the screen (720 x 352 screen pixels).
int differing_in(const rt::Image& a, const rt::Image& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

rt::Image forest_with_streak(double streak) {
    zw_test::DrawnGame d;
    d.live("forest1");
    rt::Engine& e = *d.game.engine;
    zw::build_fonts(e);
    zw::glob().p[0].live = 3;
    for (const char* k : {"boxintro", "fadeout"})
        for (rt::Instance* i : zw::instances_named(e, k)) i->destroy();
    e.create<zw::voltpug>(e.view.x + 200, 40);
    d.game.run(2);
    zw::glob().murderstreak = streak;
    if (auto* gc = e.first<zw::gamecontrol>()) gc->alarm[zw::gamecontrol::kStreak] = 100;
    d.game.run(1);
    return d.renderer.screen();
}

TEST(HudDrawn, AStreakShowsItsGaugeAtTheLeftAndItsExtraLivesAtTheRightBesideThePanel) {
    const rt::Image none = forest_with_streak(0);
    const rt::Image thirty = forest_with_streak(30);
    const std::string dir = ::testing::TempDir() + "/zwomp_hud";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(rt::write_png(thirty, dir + "/forest1_streak30.png"));
    // The number and the flame stand around (64, 176) of the layout; the lives around (540, 264).
    EXPECT_GT(differing_in(none, thirty, 20, 130, 120, 220), 1000) << "the gauge";
    EXPECT_GT(differing_in(none, thirty, 440, 200, 640, 300), 1000) << "the extra lives";
}

}  // namespace
