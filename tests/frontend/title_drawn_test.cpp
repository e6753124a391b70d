// The title as a player sees it: the composite survives lost surfaces, and the menus lie over the
// backdrop inside the calibrated screen.
#include <gtest/gtest.h>

#include "drawn_game_fixture.hpp"
#include "frontend/fxcontrol.hpp"
#include "frontend/mmcontrol.hpp"
#include "startup/savecontroller.hpp"

namespace {

// Pixels of the middle band (where the view's picture lies) that are not black.
int lit_in_band(const rt::Image& img) {
    int n = 0;
    for (int y = img.height / 3; y < img.height * 2 / 3; ++y)
        for (int x = 0; x < img.width; ++x) n += (img.at(x, y) & 0xFFFFFFu) != 0;
    return n;
}

TEST(TitleDrawn, EnteredWithoutAPersistentControllerItMakesOneAndDrawsOnAfterLostSurfaces) {
    zw_test::DrawnGame d;
    d.game.start("title");
    EXPECT_EQ(d.game.engine->count<zw::savecontroller>(), 1);
    d.game.run(20);
    zw::mmcontrol* mm = d.game.engine->first<zw::mmcontrol>();
    ASSERT_NE(mm, nullptr);
    mm->menu = "extras";
    d.game.run(20);
    const int before = lit_in_band(d.renderer.screen());
    ASSERT_GT(before, d.renderer.screen().width * 10);
    d.renderer.lose_all_surfaces();
    d.game.run(2);
    const int after = lit_in_band(d.renderer.screen());
    EXPECT_GT(after, before / 2) << "the view's surface and the shafts' surface are made again";
}

}  // namespace
