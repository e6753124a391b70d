// The HUD as a player sees it: the streak gauge and its extra-lives text over a live forest level.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "drawn_game_fixture.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "enemies/hell/neckmanhead.hpp"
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

bool red(rt::Colour c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60; }

TEST(HudDrawn, TheHellBossBarRisesWithItsHealthAndAnOverkilledBossLeavesTheMarginAlone) {
    zw_test::DrawnGame d;
    d.live("hellboss");
    rt::Engine& e = *d.game.engine;
    auto* head = e.first<zw::neckmanhead>();
    ASSERT_NE(head, nullptr) << "the boss appears at the go-live";
    // The layout's right edge lands at screen x 684 and its bottom at y 334 (90 % of the screen).
    const auto column = [&](double hp) {
        head->hp = hp;
        d.game.run(1);
        const rt::Image& s = d.renderer.screen();
        return std::array<bool, 3>{red(s.at(680, 300)), red(s.at(680, 100)), red(s.at(680, 345))};
    };
    const std::array<bool, 3> half = column(head->orhp / 2);
    EXPECT_TRUE(half[0]) << "the lower half is red";
    EXPECT_FALSE(half[1]) << "the upper half is not";
    const std::array<bool, 3> full = column(head->orhp);
    EXPECT_TRUE(full[1]);
    const std::array<bool, 3> overkill = column(-3000);
    EXPECT_FALSE(overkill[0]);
    EXPECT_FALSE(overkill[2]) << "nothing below the layout";
}

}  // namespace
