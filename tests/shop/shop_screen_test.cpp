// The shop screen as drawn in one frame: each living player's icons, cell frames and overlay, the
// done markers, the scene surface made again when lost, and nothing at all for a player out of lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_renderer.hpp"
#include "shop/shop_fixture.hpp"
#include "view/hud_lookups.hpp"

namespace {

using zw_test::PlayedShop;
using zw_test::RecordingRenderer;
using Call = RecordingRenderer::Call;

// A shop drawn through a recording renderer.
struct DrawnShop {
    DrawnShop(int players, const std::vector<std::string>& grid) : s("forest2shop", players, grid), rec(s.bank) {
        rt::Engine& e = s.shop.e();
        e.draw_sink = &rec;
        e.gfx = &rec;
    }
    ~DrawnShop() {
        rt::Engine& e = s.shop.e();
        e.draw_sink = nullptr;
        e.gfx = nullptr;
    }
    // The controller's draw event alone.
    void draw() {
        rec.calls.clear();
        s.shop.e().perform(s.sc(), rt::Ev::draw);
    }
    std::vector<double> frames_of(const std::string& sprite) const {
        std::vector<double> out;
        for (const Call& c : rec.of(sprite)) out.push_back(c.frame);
        return out;
    }
    PlayedShop s;
    RecordingRenderer rec;
};

const std::vector<std::string> kGrid = {"shotgun", "locked", "nothing", "mystery", "pot",
                                        "wasp",    "pot",    "implosion", "bread"};

TEST(ShopScreen, AShoppingPlayersCursorIconIsBrightTurningAndItsCellLitWhileADonePlayersAreAllDimmed) {
    DrawnShop d(2, kGrid);
    zw::shopcontrol& sc = d.s.sc();
    sc.p[1].fin = 1;
    sc.p[1].cursor = 0;
    d.draw();
    const double n = sc.n;

    // One bright icon: player 1's cursor on the shotgun, larger and turning.
    const auto bright = d.rec.of("shopitems");
    ASSERT_EQ(bright.size(), 1u);
    EXPECT_EQ(bright[0].frame, zw::find_item_subimage("shotgun"));
    EXPECT_EQ(bright[0].x, 301);
    EXPECT_EQ(bright[0].y, 11);
    EXPECT_EQ(bright[0].xscale, 1.2);
    EXPECT_EQ(bright[0].angle, 2 * n);
    // Dimmed: player 1's other seven with an icon (the unknown value shows none), then all eight of
    // player 2's; the locked and emptied slots show their own icons, a repeated item twice.
    const double pot = zw::find_item_subimage("pot"), wasp = zw::find_item_subimage("wasp"),
                 imp = zw::find_item_subimage("implosion"), bread = zw::find_item_subimage("bread");
    EXPECT_EQ(d.frames_of("shopitemsds"),
              (std::vector<double>{55, 56, pot, wasp, pot, imp, bread, 0, 55, 56, pot, wasp, pot, imp, bread}));
    const auto dimmed = d.rec.of("shopitemsds");
    EXPECT_EQ(dimmed[0].x, 324);
    EXPECT_EQ(dimmed[0].y, 11);
    EXPECT_EQ(dimmed[0].angle, 0);
    EXPECT_EQ(dimmed[7].x, 301);
    EXPECT_EQ(dimmed[7].y, 117);
    EXPECT_EQ(dimmed.back().x, 347);
    EXPECT_EQ(dimmed.back().y, 163);

    // The panel, player 1's cells (the first lit), its overlay, player 2's plain cells and overlay.
    EXPECT_EQ(d.frames_of("shopgui"), (std::vector<double>{0, 1, 24, 7, 8, 9, 10, 11, 12, 13, 14, 4, 15, 16, 17, 18,
                                                            19, 20, 21, 22, 23, 5}));
    // Markers: player 1 shopping; player 2 done, between two glows turning opposite ways.
    EXPECT_EQ(d.frames_of("shopprompts"), (std::vector<double>{0, 3, 2}));
    const auto glows = d.rec.of("smlrayfx");
    ASSERT_EQ(glows.size(), 2u);
    for (const Call& g : glows) {
        EXPECT_EQ(g.x, 275);
        EXPECT_EQ(g.y, 112);
        EXPECT_EQ(g.xscale, 1.25);
        EXPECT_EQ(g.blend, rt::BlendMode::add);
    }
    EXPECT_EQ(glows[0].angle, -5 * n);
    EXPECT_EQ(glows[1].angle, 5 * n);
    EXPECT_GE(glows[0].alpha, 0.6);
    EXPECT_LE(glows[1].alpha, 0.3);

    // In order: the pattern, the panel, the prompts, the grids, then the scene.
    EXPECT_LT(d.rec.first("shoppattern"), d.rec.first("shopgui"));
    EXPECT_LT(d.rec.first("shopprompts"), d.rec.first("smlrayfx"));
    EXPECT_LT(d.rec.first("smlrayfx"), d.rec.first("shopitemsds"));
    EXPECT_LT(d.rec.first("shopitemsds"), d.rec.first("bgshop"));
    EXPECT_LT(d.rec.first("bgshop"), d.rec.first("merchantcatidle"));
    EXPECT_LT(d.rec.first("merchantcatidle"), d.rec.first("shopvoltpugidle"));
    EXPECT_EQ(d.rec.count("shoproadkillcatidle"), 1);
}

TEST(ShopScreen, APlayerOutOfLivesHasNoMarkerIconsCellsOrOverlay) {
    DrawnShop d(1, kGrid);
    d.draw();
    EXPECT_EQ(d.rec.count("shopitems"), 1);
    EXPECT_EQ(d.rec.count("shopitemsds"), 7);
    EXPECT_EQ(d.frames_of("shopgui"), (std::vector<double>{0, 1, 24, 7, 8, 9, 10, 11, 12, 13, 14, 4}));
    EXPECT_EQ(d.frames_of("shopprompts"), (std::vector<double>{0, 3}));
    EXPECT_EQ(d.rec.count("smlrayfx"), 0);
    EXPECT_EQ(d.rec.count("shoproadkillcatidle"), 0);
    EXPECT_EQ(d.rec.count("shoproadkillcathb"), 0);
}

TEST(ShopScreen, TheSceneSurfaceIsMadeAgainWhenLostAndFreedAtRoomEnd) {
    DrawnShop d(1, kGrid);
    d.draw();
    zw::shopcontrol& sc = d.s.sc();
    ASSERT_TRUE(d.rec.surface_exists(sc.box));
    d.rec.lose_all_surfaces();
    d.draw();
    ASSERT_TRUE(d.rec.surface_exists(sc.box));
    EXPECT_EQ(d.rec.surface_width(sc.box), 219);
    EXPECT_EQ(d.rec.surface_height(sc.box), 176);
    EXPECT_EQ(d.rec.count("bgshop"), 1);
    const int box = sc.box;
    d.s.shop.e().perform(sc, rt::Ev::room_end);
    EXPECT_FALSE(d.rec.surface_exists(box));
}

}  // namespace
