// The camera in the game's own rooms, drawn by the software renderer: the ground cache seen
// through the view as the camera follows a scripted stand-in (the entry box, which the camera
// follows until the cats are dropped in), lost surfaces coming back, the upgrade pictures and the
// release of everything at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../level_enemies.hpp"
#include "drawn_game_fixture.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "game/by_name.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "game/globals.hpp"
#include "game/drawing.hpp"
#include "view/guicontrol.hpp"

namespace {

struct DrawnGame : zw_test::DrawnGame {
    rt::Engine& e() { return *game.engine; }
    zw::guicontrol* cam() { return e().first<zw::guicontrol>(); }
};

// The terrain of the view painted straight, as the player should see it.
rt::Image terrain_of_view(DrawnGame& d) {
    rt::Renderer& r = d.renderer;
    const rt::View& v = d.e().view;
    const int s = r.surface_create(static_cast<int>(v.w), static_cast<int>(v.h));
    r.surface_set_target(s);
    zw::draw_blocks(d.e(), r, v.x, v.y);
    r.surface_reset_target();
    rt::Image out = *r.surface_image(s);
    r.surface_free(s);
    return out;
}

TEST(GroundCache, TheViewShowsTheTerrainUnderItWhileTheCameraFollowsAndTheCacheLagsBehind) {
    DrawnGame d;
    d.live("forest1");
    zw::guicontrol* cam = d.cam();
    ASSERT_NE(cam, nullptr);
    rt::Instance* entry = zw::instances_named(d.e(), "boxintro").at(0);
    int shifted = 0, compared = 0;
    for (int f = 0; f < 24; ++f) {
        entry->x += 20;  // faster than any cat; the parking pass keeps up with this
        d.game.run(1);
        const rt::View& v = d.e().view;
        ASSERT_EQ(v.x, entry->x - 180) << "the camera follows the entry box";
        EXPECT_EQ(cam->cache_copy_left(), v.x - cam->grx + 360);
        EXPECT_EQ(cam->cache_copy_top(), v.y - cam->gry + 176);
        if (cam->grx != v.x) ++shifted;
        const rt::Image want = terrain_of_view(d);
        const rt::Image* got = d.renderer.surface_image(cam->vsurf);
        ASSERT_NE(got, nullptr);
        ASSERT_EQ(got->width, want.width);
        int wrong = 0;
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x)
                if (rt::pixel_alpha(want.at(x, y)) == 255) {
                    ++compared;
                    wrong += got->at(x, y) != want.at(x, y);
                }
        EXPECT_EQ(wrong, 0) << "frame " << f;
    }
    EXPECT_GT(shifted, 0) << "some frames show the cache painted for an earlier view";
    EXPECT_GT(compared, 1000);
}

// The nth block lying in the view.
zw::block* block_in_view(DrawnGame& d, int nth) {
    const rt::View& v = d.e().view;
    for (zw::block* b : d.e().all<zw::block>())
        if (b->kind() == rt::kind_of<zw::block>() && b->x >= v.x && b->x < v.x + v.w && b->y >= v.y &&
            b->y < v.y + v.h && nth-- == 0)
            return b;
    return nullptr;
}

// A repaint asked for paints the terrain as it stands, whether or not anything changed since the
// last one (a repaint that would paint the same picture is left out).
TEST(GroundCache, ARepaintShowsTheTerrainAsItStandsWhateverChangedSinceTheLastOne) {
    struct Change {
        const char* name;
        void (*apply)(DrawnGame&);
    };
    const Change changes[] = {
        {"nothing", [](DrawnGame&) {}},
        {"a block moved", [](DrawnGame& d) { block_in_view(d, 3)->y -= 16; }},
        {"a block gone", [](DrawnGame& d) { block_in_view(d, 5)->destroy(); }},
        {"a block of other tiles", [](DrawnGame& d) {
             zw::block* b = block_in_view(d, 2);
             b->type[0] = b->type[0] == "cc" ? "dd" : "cc";
         }},
        {"the pictures lost", [](DrawnGame& d) { d.renderer.lose_all_surfaces(); }},
        // What the last repaint inked must go wherever the next one paints.
        {"every block gone but a few in the view", [](DrawnGame& d) {
             std::vector<zw::block*> kept, gone;
             for (int k = 0; k < 6; ++k) kept.push_back(block_in_view(d, k));
             for (zw::block* b : d.e().all<zw::block>())
                 if (std::find(kept.begin(), kept.end(), b) == kept.end()) gone.push_back(b);
             for (zw::block* b : gone) b->destroy();
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        DrawnGame d;
        d.live("forest1");
        zw::guicontrol* cam = d.cam();
        ASSERT_NE(cam, nullptr);
        cam->redrawground = 1;
        d.game.run(1);  // a repaint, the picture it paints kept
        ASSERT_NE(block_in_view(d, 5), nullptr);
        c.apply(d);
        cam->redrawground = 1;
        d.game.run(1);
        ASSERT_EQ(cam->redrawground, 0);
        // The cache painted afresh for where it was painted.
        rt::Renderer& r = d.renderer;
        const rt::Image* cache = r.surface_image(cam->grsurf);
        ASSERT_NE(cache, nullptr);
        const int fresh = r.surface_create(cache->width, cache->height);
        r.surface_set_target(fresh);
        zw::draw_blocks(d.e(), r, cam->grx - 360, cam->gry - 176);
        r.surface_reset_target();
        const rt::Image& want = *r.surface_image(fresh);
        int differ = 0, inked = 0;
        for (std::size_t i = 0; i < want.pixels.size(); ++i) {
            differ += want.pixels[i] != r.surface_image(cam->grsurf)->pixels[i];
            inked += want.pixels[i] != 0;
        }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(inked, 1000);
    }
}

TEST(HeadlessForest, ScreenshotsShowTheViewFollowingAScriptedCat) {
    DrawnGame d;
    d.live("forest1");
    rt::Engine& e = d.e();
    // The cat is dropped in where the entry box stands; here it is placed there and then moved
    // along the level by the script, a frame at a time.
    rt::Instance* entry = zw::instances_named(e, "boxintro").at(0);
    const double start = entry->x;
    entry->destroy();
    // The camera's own following, without the level's enemies hurting the cat on the way.
    zw_test::remove_enemies(e);
    zw::voltpug* cat = e.create<zw::voltpug>(start, 40);
    const std::string dir = ::testing::TempDir() + "/zwomp_camera";
    std::filesystem::create_directories(dir);
    d.game.run(1);
    const rt::Image before = d.renderer.screen();
    ASSERT_TRUE(rt::write_png(before, dir + "/forest1_start.png"));
    for (int f = 0; f < 30; ++f) {
        cat->x = start + 12 * (f + 1);
        cat->y = 40;
        cat->set_vspeed(0);
        d.game.run(1);
        ASSERT_EQ(cat->kind()->name, "voltpug");
        EXPECT_EQ(e.view.x, std::max(cat->x - 180, zw::instances_named(e, "vortex").at(0)->x)) << f;
    }
    EXPECT_EQ(e.view.x, start + 360 - 180);
    const rt::Image& after = d.renderer.screen();
    ASSERT_TRUE(rt::write_png(after, dir + "/forest1_followed.png"));
    int lit = 0, changed = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            lit += (after.at(x, y) & 0xFFFFFF) != 0;
            changed += after.at(x, y) != before.at(x, y);
        }
    EXPECT_GT(lit, after.width * after.height / 10) << "the world band shows the level";
    EXPECT_GT(changed, 1000) << "the picture moved with the camera";
}

TEST(CameraSurfaces, LostSurfacesComeBackAtTheirSizesAndTheViewRendersIntoTheNewOne) {
    DrawnGame d;
    d.live("forest1");
    zw::guicontrol* cam = d.cam();
    const int old_vsurf = cam->vsurf;
    d.renderer.lose_all_surfaces();
    d.game.run(1);
    for (int s : {cam->vsurf, cam->bsurf, cam->gsurf, cam->grsurf, cam->vpusurf})
        EXPECT_TRUE(d.renderer.surface_exists(s)) << s;
    EXPECT_NE(cam->vsurf, old_vsurf);
    EXPECT_EQ(d.frames.view_surface(), cam->vsurf);
    EXPECT_EQ(d.renderer.surface_width(cam->vsurf), 360);
    EXPECT_EQ(d.renderer.surface_width(cam->grsurf), 360 + 720);
    EXPECT_EQ(d.renderer.surface_height(cam->grsurf), 176 + 352);
    EXPECT_EQ(d.renderer.surface_width(cam->vpusurf), 73);
    EXPECT_EQ(cam->redrawground, 0) << "a lost cache is repainted at once";
    EXPECT_TRUE(cam->ground_cache_exists());
    EXPECT_EQ(cam->ground_cache_width(), 1080);
    EXPECT_EQ(cam->ground_cache_height(), 528);
    d.renderer.lose_all_surfaces();
    EXPECT_FALSE(cam->ground_cache_exists()) << "the parking pass sees the loss";
}

TEST(CameraSurfaces, AnOwnedPowerUpShowsInTheRebuiltPictureAndOnePlayerHasNoSecondPicture) {
    DrawnGame d;
    d.live("forest1");
    zw::guicontrol* cam = d.cam();
    EXPECT_EQ(cam->rkuspr, -1);
    EXPECT_EQ(cam->rkusurf, -1);
    const auto opaque = [&](int sprite) {
        const rt::Image* img = d.bank.frame(sprite, 0);
        int n = 0;
        if (img)
            for (rt::Pixel p : img->pixels) n += rt::pixel_alpha(p) != 0;
        return n;
    };
    ASSERT_GE(cam->vpuspr, 0);
    EXPECT_EQ(d.bank.info(cam->vpuspr)->width, 118);
    EXPECT_EQ(opaque(cam->vpuspr), 0) << "nothing owned yet";
    // A purchase attempt frees the surface; the next GUI draw builds the picture again.
    zw::glob().p[0].anchor = 1;
    d.renderer.surface_free(cam->vpusurf);
    d.game.run(1);
    EXPECT_GT(opaque(cam->vpuspr), 0);
    EXPECT_EQ(d.renderer.surface_width(cam->vpusurf), 73);
}

TEST(CameraSurfaces, EverythingTheCameraMadeIsReleasedWhenItGoes) {
    DrawnGame d;
    d.live("forest1");
    zw::guicontrol* cam = d.cam();
    const int surfaces[] = {cam->vsurf, cam->bsurf, cam->gsurf, cam->grsurf, cam->vpusurf};
    const int sprite = cam->vpuspr;
    cam->destroy();
    for (int s : surfaces) EXPECT_FALSE(d.renderer.surface_exists(s)) << s;
    EXPECT_EQ(d.bank.info(sprite), nullptr);
    EXPECT_EQ(d.frames.view_surface(), -1);
}

TEST(CameraSurfaces, TheFinalBossRoomHasNoGroundCacheAndTheBoxItsClockAndFont) {
    DrawnGame d;
    d.live("finalboss");
    EXPECT_EQ(d.cam()->grsurf, -1);
    EXPECT_FALSE(d.cam()->ground_cache_exists());
    EXPECT_TRUE(d.renderer.surface_exists(d.cam()->vsurf));

    DrawnGame b;
    zw::glob().players = 1;
    b.game.start("box");
    b.game.run(1);
    zw::guicontrol* cam = b.cam();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(b.renderer.surface_width(cam->tlsurf), 227);
    EXPECT_EQ(b.renderer.surface_height(cam->tlsurf), 56);
    const double nofont = zw::glob().nofont;
    ASSERT_GE(nofont, 0);
    EXPECT_NE(zw::font(nofont), nullptr);
    const int tl = cam->tlsurf;
    cam->destroy();
    EXPECT_FALSE(b.renderer.surface_exists(tl));
    EXPECT_EQ(zw::font(nofont), nullptr);
    EXPECT_EQ(zw::glob().nofont, -1);
}

}  // namespace
