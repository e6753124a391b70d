#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "drawn_game_fixture.hpp"
#include "game/globals.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "startup/savecontroller.hpp"

namespace {

// The game with the sprite table's placeholders drawn by the software renderer on a 720 x 352
// screen, where the calibrated layout starts 36 pixels in and 17.6 down and is drawn at 0.9.
struct DrawnGame : zw_test::DrawnGame {
    DrawnGame() {
        // Every screen clears the picture when it composes itself; the title room's own drawing
        // is not in this game yet, so the frame is cleared for it.
        game.engine->frame_start_hooks.push_back([this](long) { renderer.clear(rt::kBlack); });
    }
};

int differing(const rt::Image& a, const rt::Image& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

int near_colour(const rt::Image& img, rt::Colour c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const rt::Colour p = rt::unpremultiply(img.at(x, y));
            int d = 0;
            for (int shift : {0, 8, 16}) d += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((c >> shift) & 0xFF));
            n += d < 24;
        }
    return n;
}

TEST(UnlockPopups, AHatPopupOverTheTitleRoomSitsInTheTopRightCornerWithItsName) {
    DrawnGame d;
    d.game.returning_player();
    d.game.start();
    ASSERT_GT(d.game.run_until_room("title"), 0);
    EXPECT_EQ(d.renderer.circle_precision(), 8) << "set once by the controller for the whole game";
    // The title's own animation is taken away, so that only the pop-up changes the picture.
    for (rt::Instance* i : d.game.engine->snapshot())
        if (!i->is<zw::savecontroller>()) i->destroy();
    d.game.run(2);
    const rt::Image before = d.renderer.screen();
    zw::award_hat(*d.game.engine, 14);
    d.game.run(30);
    const rt::Image with = d.renderer.screen();
    const auto dir = std::filesystem::temp_directory_path() / ("zwomp-popup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(rt::write_png(with, (dir / "hat_popup_title.png").string()));

    // The layout's right edge is at screen x 684 and its top at y 18; the panel is 128 x 56 units.
    EXPECT_GT(differing(before, with, 580, 18, 684, 66), 3000) << "the panel in the corner";
    EXPECT_EQ(differing(before, with, 0, 0, 520, 352), 0) << "nothing on the left";
    EXPECT_EQ(differing(before, with, 0, 90, 720, 352), 0) << "nothing below it";
    EXPECT_GT(near_colour(with, 0x9CC7D5, 560, 18, 684, 30), 20) << "the name in light blue-grey";
    if (!std::getenv("ZWOMP_KEEP_SCREENSHOTS")) std::filesystem::remove_all(dir);

    // The item panel rises into the bottom right corner.
    zw::queue_item_bio(*d.game.engine, 43);
    d.game.run(30);
    const rt::Image both = d.renderer.screen();
    EXPECT_GT(differing(with, both, 580, 280, 684, 335), 2000);
    EXPECT_EQ(differing(with, both, 0, 0, 720, 260), 0);
}

TEST(UnlockPopups, ThePopupsFollowTheScreenCalibration) {
    DrawnGame d;
    d.game.returning_player();
    d.game.start();
    ASSERT_GT(d.game.run_until_room("title"), 0);
    zw::glob().screenx = -36;  // a fifth of the 360-wide layout to the left: 72 screen pixels
    d.game.run(2);
    const rt::Image before = d.renderer.screen();
    zw::award_hat(*d.game.engine, 1);
    d.game.run(30);
    const rt::Image with = d.renderer.screen();
    EXPECT_EQ(differing(before, with, 620, 0, 720, 352), 0) << "the corner moved left";
    EXPECT_GT(differing(before, with, 510, 18, 612, 66), 3000);
}

}  // namespace
