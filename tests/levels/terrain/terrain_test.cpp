/*
 * Runs blocks, platforms and the block painter in rooms built by Level, and checks what is left
 * afterwards. The block tests place instances, run a frame and then look at scales, counts and
 * ids, because a block may have gone by then. The painting tests run no frame between placing a
 * block and painting it: they call draw_blocks directly with a sink that records the sprite calls,
 * so tiles can be compared as numbers. The painter depends on the world name in the shared globals
 * and on the engine's view, which the tests set before they paint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/globals.hpp"
#include "levels/cells/room_cells.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/level_fixture.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "view/guicontrol.hpp"

namespace {

using zw_test::Level;

// A cat's body as far as platforms look at it.
class t_platformcat : public rt::Instance {
public:
    // Both values are handed out by name through fields, so code that asks for them needs no
    // knowledge of this type. The defaults describe an upright cat; the platform cases use angle
    // 90 for a wall and ys -1 for a ceiling.
    double angle = 0, ys = 1;
    void fields(rt::FieldSink& f) const override {
        f.add("angle", angle);
        f.add("ys", ys);
    }
};
RT_KIND(t_platformcat, rt::Instance);

// Destroying a block does not repaint at once. It sets the camera's alarm 0 to 1, and the next
// frame runs that alarm down and raises redrawground.
TEST(Blocks, ABlockDestroyedInACampaignRoomIsGoneAndTheGroundIsRepaintedNextFrame) {
    Level l("forest1", 1);
    rt::Engine& e = l.e();
    auto* cam = e.first<zw::guicontrol>();
    ASSERT_NE(cam, nullptr);
    e.run_frame();  // the camera's own first repaint
    // The flag is cleared after the first repaint, so that the value read at the end can only come
    // from the destroyed block.
    cam->redrawground = 0;
    zw::block* b = zw::place_block(e, 400, 160);
    b->destroy();
    EXPECT_EQ(cam->alarm[0], 1);
    e.run_frame();
    EXPECT_EQ(cam->redrawground, 1);
    EXPECT_EQ(e.count<zw::block>(), 0);
}

TEST(Blocks, EveryBlockStartsWithPlainLettersAndOneOfThreePictures) {
    Level l("forest1", 2);
    // Indexed directly by the picture number 1 to 3; slot 0 stays unused.
    int seen[4] = {};
    for (int i = 0; i < 300; ++i) {
        // Lays the blocks out 20 to a row without overlap: i = 23 goes to (48, 16), and 300 blocks
        // make 15 rows.
        zw::block* b = zw::place_block(l.e(), 16 * (i % 20), 16 * (i / 20));
        for (const std::string& t : b->type) ASSERT_EQ(t, "aaaaaaaaaaaa");
        // A number outside 1 to 3 must end the test here, since the next line uses it as an index.
        ASSERT_TRUE(b->skull >= 1 && b->skull <= 3) << b->skull;
        ++seen[static_cast<int>(b->skull)];
        EXPECT_TRUE(b->solid);
    }
    // An even spread would give about 100 of each, so more than 50 leaves room for chance but
    // still catches a picture that hardly comes up.
    for (int v = 1; v <= 3; ++v) EXPECT_GT(seen[v], 50) << v;
}

TEST(Blocks, ABlockTouchingOthersOnlyAcrossACornerRemovesItselfOnItsCornerAlarm) {
    struct Case {
        std::vector<std::pair<double, double>> others;  // offsets in tiles
        bool stays;
        const char* what;
    };
    // A single neighbour across a corner makes the block go. A neighbour on a side saves it even
    // when the corner one is there too, and a block with no neighbours stays.
    const Case cases[] = {
        {{{1, -1}}, false, "alone but for a block up and right"},
        {{{-1, 1}}, false, "alone but for a block down and left"},
        {{{1, -1}, {1, 0}}, true, "corner block with a side neighbour"},
        {{{1, 1}, {0, 1}}, true, "corner block with one below"},
        {{}, true, "no neighbours at all"},
        {{{1, 0}}, true, "a side neighbour only"},
    };
    for (const Case& c : cases) {
        Level l("box", 3);
        rt::Engine& e = l.e();
        zw::block* b = zw::place_block(e, 160, 160);
        for (auto [dx, dy] : c.others) zw::place_block(e, 160 + 16 * dx, 160 + 16 * dy);
        // The alarm is set by hand once the neighbours are in place, so it fires in the very next
        // frame and sees the finished layout.
        b->alarm[5] = 1;
        // The id is kept because the block may be gone after the frame, when its pointer could no
        // longer be used.
        const int id = b->id();
        e.run_frame();
        EXPECT_EQ(e.exists(id), c.stays) << c.what;
    }
}

TEST(Blocks, InvisibleBlocksJoinTheirLineIntoRunsOfFourInTheForestAndColumnsOfElevenElsewhere) {
    struct Case {
        const char* room;
        double left_scale;  // 0: no block on the near side
        int followers;      // plain blocks in line after it
        double grown;       // its scale along the line afterwards
        int swallowed;
    };
    // The scale afterwards is one plus the number swallowed. With five followers in forest1 the
    // run stops at 4 tiles, takes three and leaves two; in sewers1 a column of 11 takes ten of the
    // fourteen.
    const Case cases[] = {
        {"forest1", 0, 5, 4, 3},  // nothing to its left: takes the next three
        {"forest2", 0, 2, 3, 2},  // stops at the gap
        {"forest1", 3, 3, 1, 0},  // a 3-tile run to its left: does not grow
        {"forestboss", 4, 3, 4, 3},  // a full row to its left: starts the next row
        {"sewers1", 0, 14, 11, 10},  // columns elsewhere
        {"hell1", 2, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " left " + std::to_string(c.left_scale));
        Level l(c.room, 4);
        rt::Engine& e = l.e();
        // A match at position 0 means the name begins with "forest", so forestboss counts as a
        // room of rows as well.
        const bool rows = std::string(c.room).rfind("forest", 0) == 0;
        const double x0 = 320, y0 = 48;
        // Gives the k-th tile along the direction of growth: at(2) is (352, 48) in a forest and
        // (320, 80) elsewhere.
        auto at = [&](int k) { return rows ? std::pair{x0 + 16 * k, y0} : std::pair{x0, y0 + 16 * k}; };
        if (c.left_scale > 0) {
            // The neighbour is set back by its own length so that its far end touches the
            // invisible block. At scale 3 in a row it starts at 320 - 48 = 272 and reaches 320.
            zw::block* n = zw::place_block(e, rows ? x0 - 16 * c.left_scale : x0, rows ? y0 : y0 - 16 * c.left_scale);
            (rows ? n->image_xscale : n->image_yscale) = c.left_scale;
            // The scale changed after the block was placed, so the collision space has to be told
            // of the longer box before the frame searches it.
            e.space().refresh(*n);
        }
        auto* inv = e.create<zw::invisiblock>(at(0).first, at(0).second);
        for (int k = 1; k <= c.followers; ++k) zw::place_block(e, at(k).first, at(k).second);
        // Counted after everything is placed, so the difference below is exactly what the frame
        // removed.
        const int before = e.count<zw::block>();
        e.run_frame();
        EXPECT_EQ(rows ? inv->image_xscale : inv->image_yscale, c.grown);
        EXPECT_EQ(before - e.count<zw::block>(), c.swallowed);
    }
}

TEST(Platforms, OnlyACatStandingUprightOnTopAndNotRisingIsCarried) {
    Level l("forest1", 5);
    rt::Engine& e = l.e();
    auto* pf = e.create<zw::jumpthrupf>(400, 112);
    struct Case {
        double y, vspeed, angle, ys;
        bool carried;
        const char* what;
    };
    // The first row is the plain carried case. Each later row changes one value of it, so a
    // failure points to the condition that broke.
    const Case cases[] = {
        {104, 0, 0, 1, true, "standing on it"},
        {104, 2, 0, 1, true, "falling onto it"},
        {104, -3, 0, 1, false, "rising through it"},
        {104, 0, 90, 1, false, "walking on a wall"},
        {104, 0, 0, -1, false, "walking on a ceiling"},
        {110, 0, 0, 1, false, "feet already below its top"},
        {80, 0, 0, 1, false, "far above it"},
    };
    for (const Case& c : cases) {
        auto* cat = e.create<t_platformcat>(408, c.y);
        // The cat kind is made up for this test and has no picture of its own; the sprite supplies
        // the box that the platform compares with its top.
        cat->sprite_index = e.sprites->find("zombi");  // any 24 x 24 box about its origin
        cat->set_vspeed(c.vspeed);
        cat->angle = c.angle;
        cat->ys = c.ys;
        EXPECT_EQ(pf->carries(*cat), c.carried) << c.what;
        cat->destroy();
    }
}

TEST(Platforms, APlatformInFireRisesATileAFrameUntilClear) {
    Level l("forest1", 6);
    rt::Engine& e = l.e();
    e.create<zw::forestfire>(408, 184);  // burns from 160 to 183
    auto* pf = e.create<zw::jumpthrupf>(400, 160);
    e.run_frame();
    EXPECT_EQ(pf->y, 144);
    e.run_frame();
    // At 144 the platform has already left the flames that start at 160, so a second frame must
    // not lift it again.
    EXPECT_EQ(pf->y, 144);
    EXPECT_FALSE(pf->solid);
}

// Records what the block painter draws.
class RecordingSink : public rt::DrawSink {
public:
    // Keeps the sprite, picture and position of each call in the order drawn; the unnamed
    // arguments are dropped.
    void draw_sprite_ext(int sprite, double subimg, double x, double y, double, double, double, std::uint32_t,
                         double) override {
        calls.emplace_back(sprite, subimg, x, y);
    }
    std::vector<std::tuple<int, double, double, double>> calls;
};

TEST(BlockPainting, EachWorldPaintsItsTilesFromTheLettersAtTheCachePosition) {
    struct Case {
        const char* world;
        std::string letters;
        double skull;
        std::vector<std::tuple<double, double, double>> frames;  // frame, dx, dy from the tile
    };
    // The order of the frames matters as well as their content, since call i is compared with
    // entry i. In the fourth row the tile itself comes first, then a piece one tile above it and
    // one a tile to its left.
    const Case cases[] = {
        {"jungle", "aaaaaaaaaaaa", 2, {{0, 0, 0}}},
        {"jungle", "abaaaaaaaaaa", 2, {{5, 0, 0}}},
        {"jungle", "aabbaacaaaaa", 1, {{0, 0, 0}, {35, 0, 0}, {36, 0, 0}, {14, 0, 0}}},
        {"jungle", "caaaaaabaaba", 3, {{1, 0, 0}, {25, 0, -16}, {34, -16, 0}}},
        {"sewers", "babaaaaaaaaa", 1, {{0, 0, 0}, {1, 0, -16}, {3, 0, 16}}},
        {"hell", "aaaabaaaaaaa", 2, {{0, 0, 0}, {2, 0, 0}, {8, 16, 16}}},
        {"box", "aaaaaaaaaaaa", 3, {{2, 0, 0}}},
        {"box", "baaaaaaaaaaa", 1, {{1, 0, 0}, {4, 0, -16}}},
        {"shop", "bbbbbbbbbbbb", 1, {{0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.world) + " " + c.letters);
        Level l("forest1", 7);
        rt::Engine& e = l.e();
        RecordingSink sink;
        zw::glob().world = c.world;
        // The view is moved off the origin so that a painter which forgot to subtract it would
        // miss the expected places.
        e.view.x = 100;
        e.view.y = 20;
        zw::block* b = zw::place_block(e, 132, 100);
        b->type[0] = c.letters;
        b->skull = c.skull;
        e.create<zw::invisiblock>(200, 100);  // never painted
        zw::draw_blocks(e, sink);
        // The counts must agree before the loop, which reads the recorded calls by the index of
        // the expected ones.
        ASSERT_EQ(sink.calls.size(), c.frames.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const auto [f, dx, dy] = c.frames[i];
            EXPECT_EQ(std::get<1>(sink.calls[i]), f) << i;
            // With the view at (100, 20), a tile at (132, 100) lands at 32 + 360 = 392 across and
            // 80 + 176 = 256 down.
            EXPECT_EQ(std::get<2>(sink.calls[i]), 132 - 100 + 360 + dx) << i;
            EXPECT_EQ(std::get<3>(sink.calls[i]), 100 - 20 + 176 + dy) << i;
        }
    }
}

TEST(BlockPainting, BoxRunsPaintOnlyTheirFirstThirteenTilesAndTheFinalBossRoomNothing) {
    Level l("box", 8);
    rt::Engine& e = l.e();
    RecordingSink sink;
    zw::glob().world = "box";
    zw::block* b = zw::place_block(e, 0, 0);
    // One block stretched over 20 tiles: the thirteenth and last one painted has index 12 and
    // lands at 192 + 360 = 552.
    b->image_xscale = 20;
    zw::draw_blocks(e, sink);
    EXPECT_EQ(sink.calls.size(), 13u);
    EXPECT_EQ(std::get<2>(sink.calls.back()), 16 * 12 + 360);

    Level fb("finalboss", 8);
    RecordingSink none;
    // A plain block, so that there is something to paint and the empty result comes from the room.
    zw::place_block(fb.e(), 0, 0);
    zw::draw_blocks(fb.e(), none);
    EXPECT_TRUE(none.calls.empty());
}

}  // namespace

namespace {

TEST(BlockPainting, AGeneratedForestShowsItsGroundWhereTheEntryBoxPutTheCamera) {
    Level l("forest1", 12);
    rt::Engine& e = l.e();
    zw::glob().world = "jungle";  // the run controller's set-up, which this room leaves out
    l.generate();
    // In the first frame the view still stands at the room's left end, where the vortex drags in
    // the blocks of its catch zone until the camera reaches the entry box: without it the first
    // column stays where the generator put it.
    for (rt::Instance* v : l.named("vortex")) e.destroy(*v);
    e.run_frame();
    // The entry box is at 720 and the view is 360 px wide, so centring on it puts the left edge at
    // 540.
    EXPECT_EQ(e.view.x, 720 - 180);
    EXPECT_EQ(e.view.y, 0);
    // Terrain is seen through the ground cache: every plain block is painted once per tile, placed
    // relative to the cache's origin 360 px left of and 176 px above the view.
    RecordingSink sink;
    zw::draw_blocks(e, sink);
    const int ground = static_cast<int>(std::count_if(sink.calls.begin(), sink.calls.end(), [&](const auto& c) {
        return std::get<0>(c) == e.sprites->find("jungleground");
    }));
    // A block scaled over several tiles is painted once for each, so there may be more ground
    // calls than blocks but not fewer.
    EXPECT_GE(ground, e.count<zw::block>());
    bool first_ground_column = false;
    // The tile sought is at (0, 176) in the room. With the view at (540, 0) that gives -180 across
    // and 352 down, left of the cache's edge, and it must be painted all the same.
    for (const auto& c : sink.calls)
        if (std::get<0>(c) == e.sprites->find("jungleground") && std::get<2>(c) == 0 - e.view.x + 360 &&
            std::get<3>(c) == 176 - e.view.y + 176)
            first_ground_column = true;
    EXPECT_TRUE(first_ground_column);
}

}  // namespace
