#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "drawn_game_fixture.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "startup/fonts.hpp"
#include "startup/internetcheck.hpp"

namespace {

using zw::glob;

// The game with pictures: the sprite table's placeholders drawn by the software renderer.
using zw_test::DrawnGame;

TEST(Fonts, TheFourFontsHaveTheirCharacterMapsAndSpacing) {
    DrawnGame d;
    d.game.start();
    struct Case {
        double id;
        int spacing;
        const char* has;
        const char* lacks;
    };
    const Case cases[] = {{glob().font1, 2, "AZ09\\/#$&_{}", "az%@*x"},
                          {glob().font2, 2, "AZ09-", "a.!$"},
                          {glob().shopfont, 1, "AZ$09%@*", "a#&\\"},
                          {glob().amofont, 0, "09.AZx~/", "ay$-"}};
    for (const auto& c : cases) {
        const rt::Font* f = zw::font(c.id);
        ASSERT_NE(f, nullptr) << c.has;
        EXPECT_EQ(f->spacing(), c.spacing) << c.has;
        for (const char* p = c.has; *p; ++p) EXPECT_NE(f->glyph(static_cast<unsigned char>(*p)), nullptr) << *p;
        for (const char* p = c.lacks; *p; ++p) EXPECT_EQ(f->glyph(static_cast<unsigned char>(*p)), nullptr) << *p;
    }
    // A restart builds them again under the same ids.
    const double id = glob().shopfont;
    d.game.engine->restart_game();
    d.game.run(1);
    EXPECT_EQ(glob().shopfont, id);
}

// How far two pictures differ inside a box of the screen: the number of pixels that differ.
int differing(const rt::Image& a, const rt::Image& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST(StatusScreen, TheStatusTextIsDrawnInTheMiddleOverBlackUnderThePaper) {
    DrawnGame d;
    d.game.start();
    d.game.run(1);
    const rt::Image with_text = d.renderer.screen();
    const auto dir = std::filesystem::temp_directory_path() / ("zwomp-status-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(rt::write_png(with_text, (dir / "loading.png").string()));
    d.game.engine->first<zw::internetcheck>()->text = "";
    d.game.run(1);
    const rt::Image without = d.renderer.screen();
    // The screen is 720 x 352; the layout's middle is the screen's middle at the default calibration.
    EXPECT_GT(differing(with_text, without, 240, 150, 480, 202), 300) << "the text around the middle";
    EXPECT_EQ(differing(with_text, without, 0, 0, 720, 60), 0) << "nothing of it near the top";
    // Outside the calibrated layout (5 % margins) the screen is black; inside, the paper tints it.
    EXPECT_EQ(rt::unpremultiply(without.at(5, 5)), rt::kBlack);
    EXPECT_NE(rt::unpremultiply(without.at(100, 100)), rt::kBlack);
    if (!std::getenv("ZWOMP_KEEP_SCREENSHOTS")) std::filesystem::remove_all(dir);
}

TEST(StatusScreen, TheCalibrationMovesTheScreen) {
    DrawnGame d;
    d.game.start();
    d.game.engine->first<zw::internetcheck>()->text = "";
    d.game.run(1);
    const rt::Image plain = d.renderer.screen();
    glob().screenx = -18;  // a tenth of the layout's width to the left
    d.game.run(1);
    EXPECT_NE(rt::unpremultiply(d.renderer.screen().at(20, 100)), rt::kBlack);
    EXPECT_EQ(rt::unpremultiply(plain.at(20, 100)), rt::kBlack);
}

TEST(StatusScreen, ALostViewSurfaceIsMadeAgain) {
    DrawnGame d;
    d.game.start();
    d.game.run(1);
    d.renderer.lose_all_surfaces();
    d.game.run(1);
    int alive = 0;
    for (int id = 0; id < 8; ++id) alive += d.renderer.surface_exists(id);
    EXPECT_EQ(alive, 1);
}

}  // namespace
