// Each world's backdrop in a play room of the game's own kinds, written out as a screenshot
// (screenshots/backdrop_<room>.png in the build folder) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/by_name.hpp"
#include "run_fixture.hpp"
#include "screenshot_dir.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace {

using zw::glob;

// A run of one room that really draws. The constructor connects the engine to the sprite bank, the
// renderer and the frame drawing held here, so the object must stay in place while the engine
// runs.
struct Drawn {
    explicit Drawn(const rt::RoomDef& room) : run({room}) {
        bank.load_table(rt::data_dir() + "/sprites.json");
        rt::Engine& e = *run.engine;
        e.sprites = &bank;
        e.bank = &bank;
        e.gfx = &r;
        e.draw_sink = &r;
        e.drawing = &frames;
        // Starts each frame on a black screen, so nothing from the frame before is left in the
        // picture. It captures this, so a copied Drawn would still clear the first one's renderer.
        e.frame_start_hooks.push_back([this](long) {
            r.begin_frame();
            r.clear(rt::kBlack);
        });
        e.fps_real = 60;
    }
    zw_test::Run run;
    rt::SpriteBank bank;
    // Declaration order matters: the renderer is built on the bank and the frame drawing on the
    // renderer.
    rt::Renderer r{bank, 360, 176};
    rt::RendererFrameDrawing frames{r};
};

// Mixes in the pixels row by row, so the same colours in other places give another value. The
// unsigned product simply wraps, and the size itself is not mixed in.
std::uint64_t picture_hash(const rt::Image& img) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) h = (h ^ img.at(x, y)) * 1099511628211ull;
    return h;
}

TEST(WorldBackdrops, EveryWorldPaintsItsOwnBackdropOverTheWholeView) {
    struct Case {
        const char* room;
        int w, h;
    };
    const Case cases[] = {{"forest1", 6400, 176}, {"sewers1", 4416, 352}, {"hell1", 720, 2112},
                          {"city1", 4032, 2992}, {"box", 6256, 5984},    {"howtozwomp", 3600, 176}};
    const std::filesystem::path shots = zw_test::screenshot_dir();
    // Shared by all rooms, so a backdrop equal to any earlier one fails at the insert.
    std::set<std::uint64_t> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        Drawn d(zw_test::play_room(c.room, c.w, c.h));
        d.run.start(c.room);
        d.run.run(1);
        // The level as it looks once live, without the black cover of its start.
        for (rt::Instance* f : zw::instances_named(*d.run.engine, "fadeout")) f->destroy();
        d.run.gc()->finished2 = 1;
        glob().levelsurvd = 3;
        d.run.run(2);
        const rt::Image* bg = d.r.surface_image(d.run.gc()->bgsurf);
        ASSERT_NE(bg, nullptr);
        int opaque = 0;
        // The top byte of a pixel is its alpha, so only fully opaque pixels count.
        for (int y = 0; y < bg->height; ++y)
            for (int x = 0; x < bg->width; ++x) opaque += (bg->at(x, y) >> 24) == 0xFF;
        EXPECT_GT(opaque, bg->width * bg->height / 2) << "the backdrop covers the view";
        EXPECT_TRUE(seen.insert(picture_hash(*bg)).second) << "a picture of its own";
        EXPECT_TRUE(rt::write_png(d.r.screen(), (shots / (std::string("backdrop_") + c.room + ".png")).string()));
    }
}

TEST(WorldBackdrops, AShopAndTheTestRoomHaveNone) {
    for (const char* room : {"forest1shop", "test"}) {
        SCOPED_TRACE(room);
        Drawn d(zw_test::play_room(room));
        d.run.start(room);
        d.run.run(2);
        const rt::Image* bg = d.r.surface_image(d.run.gc()->bgsurf);
        // The surface must exist even here, which lets the count below tell an empty backdrop from
        // a missing one.
        ASSERT_NE(bg, nullptr) << "made at set-up all the same";
        int painted = 0;
        for (int y = 0; y < bg->height; ++y)
            for (int x = 0; x < bg->width; ++x) painted += bg->at(x, y) != 0;
        EXPECT_EQ(painted, 0);
    }
}

}  // namespace
