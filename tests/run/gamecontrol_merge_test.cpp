/*
 * Checks how rows of 16 px terrain blocks are joined into wider ones and how each covered cell
 * gets its twelve-letter tile code. A joined block keeps its left x, counts its cells in
 * image_xscale and holds one code per cell in type, from left to right. Most tests lay blocks in a
 * bare level and call the merge step by step in rising order, because the letters come only on the
 * last step and city1 parks and returns its quarters at set steps. The last test lets the run
 * controller drive the same steps from its alarm, one a frame.
 */
#include "run/gamecontrol_merge.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "levels/level_fixture.hpp"
#include "levels/terrain/block.hpp"
#include "run/dummy.hpp"
#include "run/gamecontrol.hpp"
#include "run/gamecontrol_parking.hpp"
#include "run_fixture.hpp"

namespace {

using zw_test::Level;

// One merged block as its left edge and its width in cells. The defaulted comparison lets whole
// rows be compared as vectors.
struct Span {
    double x;
    int cells;
    bool operator==(const Span&) const = default;
};

std::vector<Span> runs_in_row(rt::Engine& e, double y) {
    std::vector<Span> out;
    // The height is compared exactly, which holds because callers pass the same whole number the
    // blocks were placed at.
    for (zw::block* b : e.all<zw::block>())
        if (b->y == y) out.push_back({b->x, static_cast<int>(std::lround(b->image_xscale))});
    // Sorted by x so that the comparison does not depend on the order in which the engine lists
    // its blocks.
    std::sort(out.begin(), out.end(), [](const Span& a, const Span& b) { return a.x < b.x; });
    return out;
}

void merge_all_steps(rt::Engine& e, const std::string& room, const std::string& world) {
    // Steps count from 1 and the last one is included; stopping one short would leave the letters
    // unwritten.
    for (int step = 1; step <= zw::last_merge_step(room); ++step) zw::merge_step(e, room, world, step);
}

TEST(BlockMerging, RowsOfCellsBecomeRunsThatStartOnTheRoomsGridLines) {
    struct Case {
        const char* room;
        double from;
        int cells;
        std::vector<Span> runs;
    };
    // In forest1 a run holds 6 cells, or 96 px, so 20 cells from x 0 give runs at 0, 96 and 192
    // and leave 2 cells at 288. Starting at 32, the four cells up to 80 form a run of their own
    // and the cell at 96 begins the next. In forest2 a run is 9 cells, or 144 px.
    const Case cases[] = {
        {"forest1", 0, 20, {{0, 6}, {96, 6}, {192, 6}, {288, 2}}},
        // Nothing to its left: the first run stops before the cell on the grid line.
        {"forest1", 32, 5, {{32, 4}, {96, 1}}},
        {"forest2", 0, 20, {{0, 9}, {144, 9}, {288, 2}}},
        {"sewers1", 0, 10, {{0, 8}, {128, 2}}},
        {"hellboss", 0, 7, {{0, 2}, {32, 2}, {64, 2}, {96, 1}}},
        {"forest1shop", 16, 3, {{16, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " from " + std::to_string(c.from));
        Level l(c.room, 1);
        for (int i = 0; i < c.cells; ++i) zw::place_block(l.e(), c.from + 16 * i, 96);
        // The world is the same for every room here, so the different runs come from the room name
        // alone.
        merge_all_steps(l.e(), c.room, "jungle");
        EXPECT_EQ(runs_in_row(l.e(), 96), c.runs);
    }
}

TEST(BlockMerging, NoBlockInTheHellBossRoomGrowsBeyondTwoCellsHoweverTheCellsLie) {
    Level l("hellboss", 4);
    rt::Engine& e = l.e();
    // A ragged field: rows with gaps, arriving over several steps as room cells fill themselves.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 40; ++col)
            if ((col * 7 + row * 3) % 11 != 0) zw::place_block(e, 16 * col, 16 * row);
    for (int step = 1; step <= 19; ++step) {
        // This row comes in before step 5, when merging is already under way. At y 128 it lies
        // clear of the ragged field, whose last row is at y 80, so its 40 cells can pair only with
        // each other and must end as 20 blocks.
        if (step == 5)
            for (int col = 0; col < 40; ++col) zw::place_block(e, 16 * col, 128);
        zw::merge_step(e, "hellboss", "hell", step);
    }
    for (zw::block* b : e.all<zw::block>()) ASSERT_LE(b->image_xscale, 2) << b->x << "," << b->y;
    EXPECT_EQ(runs_in_row(e, 128).size(), 20u) << "the late row merged in pairs";
}

TEST(BlockMerging, MergingKeepsEveryCellOfTheTerrainCovered) {
    Level l("forest2", 9);
    l.generate();
    rt::Engine& e = l.e();
    std::vector<std::pair<double, double>> cells;
    for (zw::block* b : e.all<zw::block>())
        if (b->kind() == rt::kind_of<zw::block>()) cells.push_back({b->x, b->y});
    const std::size_t before = cells.size();
    merge_all_steps(e, "forest2", "jungle");
    EXPECT_LT(static_cast<std::size_t>(e.count<zw::block>()), before / 2) << "far fewer instances";
    for (auto [x, y] : cells)
        ASSERT_NE(e.space().collision_point(x + 8, y + 8, rt::kind_of<zw::block>(), true, nullptr), nullptr)
            << x << "," << y;
}

// ---------------------------------------------------------------- letters

// Letters of the cell at (160, 80), with blocks on the neighbour cells named by their offsets in
// tiles; the cell itself is a block too.
std::string letters_with(const char* room, const char* world, std::vector<std::pair<int, int>> around) {
    Level l(room, 2);
    rt::Engine& e = l.e();
    zw::block* cell = zw::place_block(e, 160, 80);
    for (auto [dx, dy] : around) zw::place_block(e, 160 + 16 * dx, 80 + 16 * dy);
    // The codes are written without merging first, so the cell stays a block of its own and its
    // code is the first entry of type.
    zw::write_tile_codes(e, world);
    return cell->type[0];
}

TEST(TileLetters, EachWorldMarksTheOpenSidesAndCornersOfACellByItsOwnRules) {
    const std::vector<std::pair<int, int>> all8 = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    // Works on a copy, so the full ring of eight neighbours is intact for the next case.
    auto all_but = [&](std::pair<int, int> gap) {
        auto v = all8;
        std::erase(v, gap);
        return v;
    };
    struct Case {
        const char* what;
        const char* world;
        std::vector<std::pair<int, int>> around;
        const char* code;
    };
    // Places are counted from 0. In the jungle, places 7 to 10 turn to b for an open top, right,
    // bottom and left: a lone cell has all four, while the cap with a block below lacks place 9.
    // In the sewers and the box, places 0 to 3 stand for the same four sides. In the city a b in
    // place 0 means something else, an empty lower-right corner between a filled right and a
    // filled lower side, so codes cannot be compared between worlds.
    const Case cases[] = {
        {"jungle, a lone cell", "jungle", {}, "baaaaaabbbba"},
        {"jungle, open only above", "jungle", {{1, 0}, {-1, 0}, {0, 1}, {1, 1}, {-1, 1}}, "aaaaaabbaaaa"},
        {"jungle, closed all round but the top-left corner", "jungle", all_but({-1, -1}), "aabaaaaaaaaa"},
        {"jungle, closed all round", "jungle", all8, "aaaaaaaaaaaa"},
        {"jungle, open left and right only", "jungle", {{0, -1}, {0, 1}}, "abaaaaaababa"},
        {"jungle, open above and left only", "jungle", {{1, 0}, {0, 1}, {1, 1}}, "adaaaaabaaba"},
        {"jungle, a cap open left, up and right", "jungle", {{0, 1}}, "eaaaaaabbaba"},
        {"hell, a lone cell", "hell", {}, "bbbbbbbbaaaa"},
        {"hell, only the lower-left corner open", "hell", all_but({-1, 1}), "aaaaaabaaaaa"},
        {"sewers, a lone cell", "sewers", {}, "bbbbaaaaaaaa"},
        {"sewers, a floor cell", "sewers", {{-1, 0}, {1, 0}, {0, 1}}, "baaaaaaaaaaa"},
        {"box, a wall cell", "box", {{0, -1}, {0, 1}}, "ababaaaaaaaa"},
        {"city, an inside corner lower right", "city", {{1, 0}, {0, 1}}, "baaaaaaaaaaa"},
        {"city, the same corner filled", "city", {{1, 0}, {0, 1}, {1, 1}}, "aaaaaaaaaaaa"},
        {"city, inside corners upper left and right", "city", {{-1, 0}, {1, 0}, {0, -1}}, "aabbaaaaaaaa"},
        {"the tutorial, never", "howtozwomp", {}, "aaaaaaaaaaaa"},
        {"a shop, never", "shop", {}, "aaaaaaaaaaaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(letters_with("forest1", c.world, c.around), c.code);
    }
}

TEST(TileLetters, ALetterOnceWrittenStaysAndTheLastPositionIsNeverUsed) {
    zw::CellProbes open;  // a lone cell: everything open
    std::string code = "cbbbbbbbbbbb";
    // On a fresh code the jungle would put b in place 0 of a lone cell. The c that stands there
    // survives, and so does the b in the last place.
    zw::letter_cell("jungle", open, code);
    EXPECT_EQ(code, "cbbbbbbbbbbb");
    std::string fresh = "aaaaaaaaaaaa";
    for (const char* world : {"hell", "sewers", "box", "city", "jungle"}) {
        // Reset for each world, because letters already written stay and would hide what the next
        // world does.
        fresh = "aaaaaaaaaaaa";
        zw::letter_cell(world, open, fresh);
        EXPECT_EQ(fresh[11], 'a') << world;
    }
    // The sewers look one pixel lower on the west side than the box world.
    zw::CellProbes west;
    // False means closed. Only w1 is set open on the west side while w is closed, so a world that
    // reads w1 marks place 3 and a world that reads w leaves the code untouched.
    west.n = west.e = west.s = false;
    west.w = false;
    west.w1 = true;
    std::string sewers = "aaaaaaaaaaaa", box = "aaaaaaaaaaaa";
    zw::letter_cell("sewers", west, sewers);
    zw::letter_cell("box", west, box);
    EXPECT_EQ(sewers, "aaabaaaaaaaa");
    EXPECT_EQ(box, "aaaaaaaaaaaa");
}

TEST(TileLetters, EveryCellOfAMergedRunIsLetteredOnTheLastStepOnly) {
    Level l("forest1", 3);
    rt::Engine& e = l.e();
    for (int i = 0; i < 3; ++i) zw::place_block(e, 16 * i, 160);
    // Stops one step short of the last, so the three cells are already one block but no letter has
    // been written.
    for (int step = 1; step <= 18; ++step) zw::merge_step(e, "forest1", "jungle", step);
    zw::block* run = e.first<zw::block>();
    ASSERT_EQ(run->image_xscale, 3);
    EXPECT_EQ(run->type[0], "aaaaaaaaaaaa");
    zw::merge_step(e, "forest1", "jungle", 19);
    // The first cell is open above, below and to the left, so places 7, 9 and 10 are marked. The
    // middle one has filled cells on both sides and keeps only 7 and 9, and the last one is open
    // to the right and has 7, 8 and 9. Each cell is thus judged by its own neighbours, not by the
    // block as a whole.
    EXPECT_EQ(run->type[0], "caaaaaababba");
    EXPECT_EQ(run->type[1], "acaaaaababaa");
    EXPECT_EQ(run->type[2], "daaaaaabbbaa");
    EXPECT_EQ(run->type[3], "aaaaaaaaaaaa") << "past the run's end";
}

// ---------------------------------------------------------------- city1 quarters

TEST(BlockMerging, City1WorksQuarterByQuarterAndEndsWithTheCodesOfASinglePass) {
    // An inside corner in each quarter, and one block on the first quarter line.
    const double q = 4032.0 / 4;
    // Each base gets a cell, one to its right and one below it, leaving the lower-right cell
    // empty. That is the inside corner which the city marks with b in place 0.
    auto lay = [&](rt::Engine& e) {
        for (double base : {160.0, q + 96, 2 * q + 96, 3 * q + 96}) {
            zw::place_block(e, base, 160);
            zw::place_block(e, base + 16, 160);
            zw::place_block(e, base, 176);
        }
        // With q at 1008 this cell stands at 992, with filled cells to the right and below. It
        // would be an inside corner too if its right neighbour were seen.
        zw::place_block(e, q - 16, 160);  // its right neighbour stands on the quarter line
        zw::place_block(e, q - 16, 176);
        zw::place_block(e, q, 160);
    };
    // The reference level merges and letters everything in one go with nothing parked, so its
    // codes show what the quarters must add up to.
    Level single("city1", 5);
    lay(single.e());
    zw::merge_runs(single.e(), zw::merge_run_length("city1"));
    zw::write_tile_codes(single.e(), "city");

    Level l("city1", 5);
    rt::Engine& e = l.e();
    lay(e);
    // Looks for a placeholder by x alone, so it answers true if either cell of a column is parked.
    auto parked_at = [&](double x) {
        for (rt::Instance* d : e.instances_of(rt::kind_of<zw::dummy>()))
            if (d->x == x) return true;
        return false;
    };
    for (int step = 1; step <= 39; ++step) {
        zw::merge_step(e, "city1", "city", step);
        if (step == 9) {
            EXPECT_FALSE(parked_at(160));
        }
        if (step == 10) {
            EXPECT_TRUE(parked_at(160)) << "the first quarter rests from step 10";
            EXPECT_TRUE(parked_at(2 * q + 96)) << "the third quarter waits for step 20";
        }
        // Checked after every step, since a block at exactly q belongs to neither the quarter on
        // its left nor the one on its right and no step brings it back.
        EXPECT_TRUE(parked_at(q)) << "a block on the quarter line is in no quarter, step " << step;
    }
    EXPECT_TRUE(parked_at(160));
    // The first quarter is left out because its blocks are still placeholders at this point and
    // would not be found among the blocks.
    for (double base : {q + 96, 2 * q + 96, 3 * q + 96}) {
        SCOPED_TRACE(base);
        zw::block* mine = nullptr;
        zw::block* ref = nullptr;
        for (zw::block* b : e.all<zw::block>())
            if (b->x == base && b->y == 160) mine = b;
        for (zw::block* b : single.e().all<zw::block>())
            if (b->x == base && b->y == 160) ref = b;
        ASSERT_TRUE(mine && ref);
        EXPECT_EQ(mine->image_xscale, ref->image_xscale);
        // Compares the codes of all cells in the block, not just the first one.
        EXPECT_EQ(mine->type, ref->type);
        EXPECT_EQ(mine->type[0], "baaaaaaaaaaa");
    }
    // The cell left of the quarter line was lettered while its right neighbour was parked.
    zw::block* edge = nullptr;
    for (rt::Instance* d : e.instances_of(rt::kind_of<zw::dummy>()))
        if (d->x == q - 16 && d->y == 160) edge = static_cast<zw::block*>(zw::bring_back(e, *d));
    ASSERT_NE(edge, nullptr);
    // At 992 the right side counted as open while the block at 1008 was parked, so no inside
    // corner was seen and place 0 stays a.
    EXPECT_EQ(edge->type[0], "aaaaaaaaaaaa");
}

// ---------------------------------------------------------------- through the run controller

TEST(BlockMerging, TheRunControllerMergesOverNineteenFramesAfterItsFirstAlarmAndPutsTheParkingOff) {
    rt::RoomDef room = zw_test::play_room("howtozwomp", 3000);  // a room without a generator
    for (int i = 0; i < 20; ++i) {
        rt::PlacedInstance b;
        b.kind = "block";
        b.x = 16 * i;
        b.y = 160;
        room.instances.push_back(b);
    }
    zw_test::Run run({room});
    run.engine->sprites = &zw_test::stage_sprites();
    run.start("howtozwomp");
    run.run(16);
    EXPECT_EQ(run.count("block"), 20) << "nothing merged before the first alarm";
    // The counter names the step to be run next: 1 before any merging, and 20 once nineteen frames
    // have run steps 1 to 19.
    EXPECT_EQ(run.gc()->boxstep, 1);
    run.run(19);
    EXPECT_EQ(run.count("block"), 4);
    EXPECT_EQ(run.gc()->boxstep, 20);
    // The parking alarm is held at the same count during the merging; had it been left to run, it
    // would have gone off within these 19 frames.
    EXPECT_EQ(run.gc()->alarm[zw::gamecontrol::kParking], 12) << "still 12 frames off, as at the first alarm";
    run.run(30);
    EXPECT_EQ(run.gc()->boxstep, 20) << "merging is over";
}

}  // namespace
