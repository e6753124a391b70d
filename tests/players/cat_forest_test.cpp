// A cat in the first forest level, through the run controller's pad polling and the renderer, as
// the headless game plays it: it walks, runs, jumps and goes around a block, and the screenshots
// show it.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../levels/level_fixture.hpp"
#include "../level_enemies.hpp"
#include "../run/run_fixture.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "game/by_name.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/renderer.hpp"
#include "game/drawing.hpp"
#include "runtime/input/input_event.hpp"
#include "view/guicontrol.hpp"

namespace {

constexpr int kRun = 32775, kJump = 32776;  // the fixed layout's run and jump buttons

struct Forest {
    zw_test::Run run;
    rt::Renderer renderer;
    rt::RendererFrameDrawing drawing;
    Forest()
        : run({zw_test::play_room("forest1", 3000), zw_test::play_room("forest1shop")}),
          renderer(zw_test::stage_sprites()),
          drawing(renderer) {
        rt::Engine& e = *run.engine;
        e.sprites = &zw_test::stage_sprites();
        e.bank = &zw_test::stage_sprites();
        e.draw_sink = &renderer;
        e.drawing = &drawing;
        e.gfx = &renderer;
        // Nothing paints the backgrounds yet: each frame starts from a blank screen.
        e.frame_start_hooks.push_back([this](long) {
            renderer.begin_frame();
            renderer.clear(0x203040);
        });
        e.random.seed_with(3);
        run.start("forest1");
        // The fixture's play room has no camera of its own.
        e.create<zw::guicontrol>(0, 0);
        zw::glob().p[0].live = 3;
        zw::glob().p[1].done = 1;
    }
    rt::Engine& e() { return *run.engine; }
    // The camera stand-in shows the view where it stands: keep the cat in the middle.
    void follow(const zw::catbody& cat) {
        if (auto* cam = e().first<zw::guicontrol>()) {
            cam->x = std::floor(cat.x - 180);
            cam->y = 0;
        }
    }
    void frames(int n, zw::catbody* cat) {
        for (int i = 0; i < n; ++i) {
            if (cat) follow(*cat);
            run.run(1);
        }
    }
    // Pixels of the cat's colour on the screen.
    // The screen lays the paper texture over everything at a quarter opacity (at twice its size on
    // the calibrated 720 x 352 layout), so the cat's colour is seen mixed with the paper under it.
    int cat_pixels() const {
        const rt::Image& img = renderer.screen();
        const auto channel = [](rt::Colour c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        constexpr rt::Colour kCat = 0x3fbf4f;
        const rt::SpriteBank& bank = zw_test::stage_sprites();
        const rt::Image* paper = bank.frame(bank.find("paptex"), 0);
        const rt::GuiLayer layer = zw::calibrated_layout(img.width, img.height, 720, 352, zw::glob());
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const rt::Pixel p = img.at(x, y);
                if (rt::pixel_alpha(p) == 0) continue;
                const rt::Colour seen = rt::unpremultiply(p);
                rt::Colour under = 0;
                double cover = 0;
                const int px = static_cast<int>(std::floor((x + 0.5 - layer.offset_x) / layer.scale_x / 2));
                const int py = static_cast<int>(std::floor((y + 0.5 - layer.offset_y) / layer.scale_y / 2));
                if (paper && px >= 0 && py >= 0 && px < paper->width && py < paper->height) {
                    under = rt::unpremultiply(paper->at(px, py));
                    cover = 0.25 * rt::pixel_alpha(paper->at(px, py)) / 255.0;
                }
                bool near = true;
                for (int shift : {0, 8, 16}) {
                    const double want = (1 - cover) * channel(kCat, shift) + cover * channel(under, shift);
                    near = near && std::abs(channel(seen, shift) - want) <= 3;
                }
                n += near;
            }
        return n;
    }
    void shot(const char* name) {
        const std::string path = ::testing::TempDir() + "cat_forest_" + name + ".png";
        EXPECT_TRUE(rt::write_png(renderer.screen(), path)) << path;
    }
    std::string press(long frame, int code, const char* how) const {
        return std::to_string(frame) + " pad0 " + std::to_string(code) + " " + how + "\n";
    }
    std::string stick(long frame, double v) const {
        return std::to_string(frame) + " pad0 axis " + std::to_string(rt::pad::axis_left_h) + " " +
               std::to_string(v) + "\n";
    }
};

// The top of the ground under x, scanning down from the top of the room.
double ground_top(rt::Engine& e, double x) {
    for (int y = 0; y < e.room_height; ++y)
        if (e.space().collision_point(x, y, rt::kind_of<zw::block>(), false, nullptr)) return y;
    return e.room_height;
}

TEST(CatInTheForest, WalksRunsJumpsAndCirclesABlockUnderAScriptedPad) {
    Forest f;
    f.run.script("1 pad0 connect\n");
    f.frames(300, nullptr);  // the level goes live
    ASSERT_EQ(f.run.gc()->finished2, 1);
    rt::Engine& e = f.e();
    // No level entry drops the cat in here: take the entry box and its black cover away as its
    // landing would, so that the camera follows the cat and the world shows around it.
    for (const char* k : {"boxintro", "fadeout"})
        for (rt::Instance* i : zw::instances_named(e, k)) i->destroy();
    // The cat's own moves, without the level's enemies hurting it on the way.
    zw_test::remove_enemies(e);

    const double x0 = 760;
    auto* cat = e.create<zw::voltpug>(x0, ground_top(e, x0 + 2) - 40);
    f.frames(30, cat);
    ASSERT_EQ(cat->vspeed(), 0) << "it fell onto the ground";
    ASSERT_FALSE(e.space().place_free(*cat, cat->x, cat->y + 1));
    const double landed_y = std::floor(cat->y);
    EXPECT_GT(f.cat_pixels(), 20) << "the screen shows the cat";
    f.shot("standing");

    // Walk right for 40 frames.
    long now = e.frame();
    f.run.script(f.stick(now + 1, 1.0));
    f.frames(40, cat);
    EXPECT_EQ(cat->walkspd, 3);
    EXPECT_GT(cat->x, x0 + 60);
    f.shot("walking");

    // Run: hold the run button.
    now = e.frame();
    f.run.script(f.press(now + 1, kRun, "down"));
    f.frames(20, cat);
    EXPECT_EQ(cat->walkspd, 4);
    f.shot("running");

    // Jump while running; screenshot near the top of the jump.
    now = e.frame();
    const double before = cat->y;
    f.run.script(f.press(now + 1, kJump, "down") + f.press(now + 12, kJump, "up"));
    f.frames(8, cat);
    EXPECT_LT(cat->y, before - 20) << "it rose";
    EXPECT_GT(f.cat_pixels(), 20);
    f.shot("jumping");
    // Not much longer: the running jump comes down in the pit ahead, and a cat that falls below the
    // room dies.
    f.frames(15, cat);

    // Let go of everything, then put the cat on a block of its own in the air and walk around it.
    now = e.frame();
    f.run.script(f.press(now + 1, kRun, "up") + f.stick(now + 1, 0));
    f.frames(5, cat);
    // A spot in the open air above the ground where the cat first landed.
    double bx = -1, by = landed_y - 56;
    for (double tx = std::floor(x0 / 16) * 16; tx < x0 + 800 && bx < 0; tx += 16)
        if (!e.space().collision_rectangle(tx - 32, by - 32, tx + 48, by + 48, rt::kind_of<zw::block>(), false, nullptr))
            bx = tx;
    ASSERT_GE(bx, 0) << "an open spot";
    zw::block* b = zw::place_block(e, bx, by);
    e.space().refresh(*b);
    cat->x = bx + 4;
    cat->y = by - 7;
    cat->set_vspeed(0);
    now = e.frame();
    f.run.script(f.stick(now + 1, 1.0));
    bool right_face = false, underside = false, left_face = false;
    for (int i = 0; i < 120; ++i) {
        f.frames(1, cat);
        ASSERT_LT(std::fabs(cat->y - (by + 8)), 24) << "frame " << i << ": it stays on the block";
        if (cat->angle == 90 && cat->ys == -1 && !right_face) {
            right_face = true;
            f.shot("circling");
        }
        underside = underside || (cat->angle == 0 && cat->ys == -1);
        left_face = left_face || (cat->angle == 90 && cat->ys == 1);
    }
    EXPECT_TRUE(right_face && underside && left_face) << "once round the block";
    f.shot("end");
    EXPECT_GT(f.cat_pixels(), 20) << cat->x << "," << cat->y << " view " << e.view.x << "," << e.view.y << " block " << bx << "," << by;
}

}  // namespace
