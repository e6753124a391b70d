// The first stage's clean-ups and the box's go-live, on kinds made for the test that shadow by name
// the game's kinds of the same names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/engine_fixture.hpp"
#include "kind_fixture.hpp"

namespace {

using zw_test::t_cell;
// For kinds of which the tests need only a position, a sprite and alarms, so that no behaviour of
// the game's own kinds takes part.
class t_plain : public rt::Instance {};

template <class T>
void add_kind(rt::KindRegistry& reg, const char* name) {
    auto k = std::make_unique<rt::Kind>();
    k->name = name;
    k->make = [] { return std::unique_ptr<rt::Instance>(new T()); };
    reg.add(std::move(k));
}

class Cells : public ::testing::Test {
protected:
    // The kinds are registered before the engine is built on the registry. Only boxroom is made as
    // a t_cell, because the burrow test writes its blspawn.
    Cells() {
        add_kind<t_cell>(reg, "boxroom");
        for (const char* k : {"boxentrance", "boxdoor", "block", "sewagetop", "sewerroom"}) add_kind<t_plain>(reg, k);
        engine = std::make_unique<rt::Engine>(rt_test::rooms({rt_test::room("cells")}), reg);
        engine->sprites = &sprites;
        sprites.add("tile", 16, 16);
        sprites.add("door", 32, 32);
        sprites.add("cell", 368, 176);
        sprites.add("room", 100, 100);
        sprites.add("top", 16, 8);
        engine->start();
    }
    rt::Instance* make(const char* kind, double x, double y, const char* sprite = nullptr) {
        rt::Instance* i = engine->create(reg.find(kind), x, y);
        if (sprite) {
            i->sprite_index = sprites.find(sprite);
            // The sprite is set after the instance was created, so the collision space has to be
            // refreshed before the passes look for overlaps.
            engine->space().refresh(*i);
        }
        return i;
    }
    int count(const char* kind) const { return engine->count(reg.find(kind)); }

    // The added kinds go into the fixture's own registry, not the global one. The engine is
    // declared last and so destroyed first, while the registry and sprites it was given still
    // exist.
    rt::KindRegistry reg{rt::KindRegistry::global()};
    rt_test::FakeSprites sprites;
    std::unique_ptr<rt::Engine> engine;
};

TEST_F(Cells, TheBoxWaitsForEveryCellToPopulateThenOpensItsDoorsAtTheEntrancesCentres) {
    rt::Instance* a = make("boxroom", 0, 0, "cell");
    rt::Instance* b = make("boxroom", 368, 0, "cell");
    a->image_index = 1;
    b->image_index = 0.5;  // still shows frame 0
    EXPECT_FALSE(zw::box_cells_ready(*engine));
    b->image_index = 2;
    EXPECT_TRUE(zw::box_cells_ready(*engine));

    make("boxentrance", 100, 50, "door");
    make("boxentrance", 10, 20);  // no mask: its origin is its centre
    zw::open_box_doors(*engine);
    EXPECT_EQ(count("boxentrance"), 0);
    auto doors = engine->instances_of(reg.find("boxdoor"));
    ASSERT_EQ(doors.size(), 2u);
    // The 32 px entrance at (100, 50) has its centre 16 px further in each direction, at (116,
    // 66).
    EXPECT_EQ(doors[0]->x, 116);
    EXPECT_EQ(doors[0]->y, 66);
    EXPECT_EQ(doors[1]->x, 10);
    EXPECT_EQ(doors[1]->y, 20);
}

TEST_F(Cells, OfTwoCityBlocksOnOneCellOneStays) {
    make("block", 0, 0, "tile");
    make("block", 0, 0, "tile");
    make("block", 16, 0, "tile");
    make("block", 48, 0, "tile");
    make("block", 48, 0, "tile");
    make("block", 48, 0, "tile");
    zw::remove_doubled_blocks(*engine);
    // Three places stay occupied: x 0, 16 and 48. The block at 16 only touches its neighbour's
    // edge and must not count as a double, and the triple at 48 must shrink to one.
    EXPECT_EQ(count("block"), 3);
}

TEST_F(Cells, SewageBuriedInRockOrOutsideEverySewerCellIsRemoved) {
    make("sewerroom", 0, 0, "room");
    make("block", 40, 0, "tile");
    // Its test point, 8 px to the right at (8, 10), lies inside the 100 px cell and clear of the
    // block that starts at x 40.
    rt::Instance* kept = make("sewagetop", 0, 10, "top");
    make("sewagetop", 32, 0, "top");   // 8 px right of its origin lies in the block
    make("sewagetop", 200, 10, "top");  // in no cell
    zw::remove_stray_sewage(*engine);
    auto left = engine->instances_of(reg.find("sewagetop"));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], kept);
}

TEST_F(Cells, BlocksInBurrowCellsAreToldToDropTheirCornerOnlyNeighbours) {
    // The cast is unchecked and holds only because the fixture registers boxroom with t_cell.
    static_cast<t_cell*>(make("boxroom", 0, 0, "cell"))->blspawn = "burrow";
    static_cast<t_cell*>(make("boxroom", 368, 0, "cell"))->blspawn = "normal";
    rt::Instance* in = make("block", 16, 16, "tile");
    rt::Instance* out = make("block", 400, 16, "tile");
    zw::arm_burrow_blocks(*engine);
    // No frame is run, so this checks the arming alone: 1 is the value just set, and -1 is an
    // alarm left off.
    EXPECT_EQ(in->alarm[5], 1);
    EXPECT_EQ(out->alarm[5], -1);
}

}  // namespace
