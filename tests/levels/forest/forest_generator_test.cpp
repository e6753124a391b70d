#include "levels/forest/forest_generator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "levels/level_fixture.hpp"
#include "levels/forest/generateobs.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "runtime/core/mathx.hpp"

namespace {

using zw_test::Level;

constexpr int kSeeds = 200;

struct Forest {
    const char* room;
    double budget_share;  // of the room width
    double enemy_spacing;
    std::set<std::string> enemy_kinds;
};

const Forest kForests[] = {
    {"forest1", 5, 125, {"toaster", "slime", "zombi", "squidonfire"}},
    {"forest2", 3, 90, {"toaster", "slime", "zombi", "squidonfire", "gunsquid", "machinegunwithlegs"}},
};
const char* const kAllEnemies[] = {"toaster", "slime", "zombi", "squidonfire", "gunsquid", "machinegunwithlegs"};

// Where the level's blocks stand, by their top-left corners.
class BlockPlaces {
public:
    explicit BlockPlaces(Level& l) {
        for (rt::Instance* b : l.named("block")) at_.insert({b->x, b->y});
    }
    bool operator()(double x, double y) const { return at_.count({x, y}) > 0; }

private:
    std::set<std::pair<double, double>> at_;
};

bool pit_covers(Level& l, double px) {
    return l.e().space().collision_point(px, 0, rt::kind_of<zw::generateobs>(), false, nullptr) != nullptr;
}

// Checks one generated forest level against the level rules.
void check_forest(Level& l, const Forest& f, std::uint64_t seed) {
    SCOPED_TRACE(std::string(f.room) + " seed " + std::to_string(seed));
    rt::Engine& e = l.e();
    const double w = e.room_width, h = e.room_height;
    const bool second = std::string(f.room) == "forest2";
    const BlockPlaces block_at(l);

    // Pits: inside their bounds, 4 to 20 tiles, room-high; the budget spent and not overspent.
    double spent = 0, last = 0;
    for (rt::Instance* m : l.named("generateobs")) {
        EXPECT_GE(m->x, 1000);
        EXPECT_LE(m->x, w - 600);
        EXPECT_GE(m->image_xscale, 4);
        EXPECT_LT(m->image_xscale, 20);
        EXPECT_EQ(m->image_yscale, h / 16);
        last = 16 * m->image_xscale;
        spent += last;
    }
    const double budget = w / f.budget_share;
    EXPECT_GE(spent, budget);
    EXPECT_LT(spent - last, budget);

    // Ground wherever a column's right pixel is outside every pit; none under the pits.
    for (double c = 0; c <= w; c += 16) {
        const bool ground = !pit_covers(l, c + 15);
        if (!second) {
            EXPECT_EQ(block_at(c, 176), ground) << "column " << c;
            if (ground) {
                EXPECT_TRUE(block_at(c, 160)) << "column " << c;
            }
        } else {
            EXPECT_FALSE(block_at(c, 176)) << "column " << c;
            EXPECT_EQ(block_at(c, 160), ground) << "column " << c;
            EXPECT_EQ(block_at(c, 0) && block_at(c, 16), ground) << "column " << c;
        }
    }

    // Stepping stones (the blocks made between the first block and the first ground block) keep
    // 64 px from every block made before them.
    std::vector<rt::Instance*> blocks = l.named("block");
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0]->x, 300);
    EXPECT_EQ(blocks[0]->y, 176);
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const rt::Instance* s = blocks[i];
        if (s->x == 0) break;  // the ground's first column
        EXPECT_TRUE(pit_covers(l, s->x)) << "stone at " << s->x;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(rt::point_distance(s->x, s->y, blocks[j]->x, blocks[j]->y), 64) << "stone at " << s->x;
    }

    // Fires: one strip under the ground, and in forest II one burning down from the ceiling.
    int floor_fires = 0, ceiling_fires = 0;
    for (rt::Instance* i : l.named("forestfire")) {
        auto* fire = static_cast<zw::forestfire*>(i);
        if (fire->y == 184) ++floor_fires;
        // The fire records its scale itself, one frame after it is laid.
        EXPECT_EQ(fire->ys, 0);
        if (fire->y == 0 && fire->image_yscale == -1) ++ceiling_fires;
    }
    EXPECT_EQ(floor_fires, static_cast<int>(w / 16));
    EXPECT_EQ(ceiling_fires, second ? static_cast<int>(w / 16) : 0);

    // Enemies: the whole count, of the level's kinds, dropped from the walk's range.
    int enemies = 0;
    for (const char* kind : kAllEnemies)
        for (rt::Instance* en : l.named(kind)) {
            EXPECT_TRUE(f.enemy_kinds.count(kind)) << kind;
            EXPECT_GE(en->x, 1000 + 8);  // after the walk wraps it starts again at 1000
            EXPECT_LT(en->x, w + 64 + 8);
            EXPECT_GE(en->y, second ? 80 : 0);
            ++enemies;
        }
    EXPECT_EQ(enemies, static_cast<int>(std::ceil(w / f.enemy_spacing)));
    for (rt::Instance* b : l.named("redbarrel")) {
        EXPECT_GE(b->x, 1000 - 8);
        EXPECT_LT(b->x, w + 64 - 8);
    }

    // The level's ends: one vortex, one goal on its block, one entry box.
    auto goals = l.named("goal");
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0]->x, w - 180);
    EXPECT_EQ(goals[0]->y, 48);
    EXPECT_TRUE(block_at(w - 172, 96));
    auto vortices = l.named("vortex");
    ASSERT_EQ(vortices.size(), 1u);
    EXPECT_EQ(vortices[0]->x, 16);
    EXPECT_EQ(vortices[0]->y, 0);
    auto entries = l.named("boxintro");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->x, 720);
    EXPECT_EQ(entries[0]->ystart, 1);
}

TEST(ForestLevels, EveryLayoutOfTwoHundredSeedsKeepsTheLevelRules) {
    for (const Forest& f : kForests)
        for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
            Level l(f.room, seed);
            l.generate();
            check_forest(l, f, seed);
            if (::testing::Test::HasFailure()) return;  // one broken layout tells enough
        }
}

// What a layout is, for comparing two: every instance's kind and place, in order.
std::vector<std::pair<std::string, std::pair<double, double>>> layout(Level& l) {
    std::vector<std::pair<std::string, std::pair<double, double>>> out;
    for (rt::Instance* i : l.e().snapshot()) out.push_back({i->kind()->name, {i->x, i->y}});
    return out;
}

TEST(ForestLevels, EachVisitReseedsSoARestartBuildsAnotherLayout) {
    for (const char* room : {"forest1", "forest2"}) {
        // The layout follows the seed source alone, whatever earlier draws left in the random source.
        Level a(room, 1), b(room, 1), c(room, 1);
        b.e().random.seed_with(99);
        c.seeds.seed = 2;
        a.generate();
        b.generate();
        c.generate();
        EXPECT_EQ(layout(a), layout(b)) << room;
        EXPECT_NE(layout(a), layout(c)) << room;
    }
}

TEST(ForestLevels, ARoomTooNarrowForItsPitsStillFinishesStarting) {
    // 1,200 px leaves one place for every pit: all draws after the first meet it.
    for (const char* room : {"forest1", "forest2"}) {
        Level l(room, 3, 1200);
        l.generate();
        EXPECT_EQ(l.named("generateobs").size(), 1u) << room;
        EXPECT_EQ(l.named("goal").size(), 1u) << room;
        EXPECT_EQ(l.named("boxintro").size(), 1u) << room;
    }
}

TEST(ForestLevels, AWalkWithNoFreeSpotGivesUpInsteadOfSpinning) {
    Level l("forest1", 4);
    rt::Engine& e = l.e();
    // A wall of blocks over the walk's whole height and range: no spot at 96 is ever free.
    for (double x = 960; x <= e.room_width + 96; x += 16)
        for (double y = 64; y <= 112; y += 16) zw::place_block(e, x, y);
    zw::gfi3(e);
    for (const char* kind : kAllEnemies) EXPECT_TRUE(l.named(kind).empty()) << kind;
    EXPECT_EQ(l.named("goal").size(), 1u);
}

TEST(ForestBoss, PlatformsOverAFireFloorWithTheEntryOnItsBlockAndNoGoal) {
    Level l("forestboss", 9);
    l.generate();
    rt::Engine& e = l.e();
    const int reps = static_cast<int>(std::lround(e.room_width / 32.0));
    int fires = 0;
    for (rt::Instance* f : l.named("forestfire")) {
        EXPECT_EQ(f->y, 184);
        ++fires;
    }
    EXPECT_EQ(fires, 2 * reps);
    EXPECT_TRUE(BlockPlaces(l)(4512, 96));
    ASSERT_EQ(l.named("boxintro").size(), 1u);
    EXPECT_EQ(l.named("boxintro")[0]->x, 4512);
    EXPECT_EQ(l.named("vortex").size(), 1u);
    EXPECT_TRUE(l.named("goal").empty());
    // Blocks at 112 keep 48 px from the blocks made before them.
    std::vector<rt::Instance*> blocks = l.named("block");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i]->y != 112) continue;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(rt::point_distance(blocks[i]->x, 112, blocks[j]->x, blocks[j]->y), 48);
    }
    for (rt::Instance* p : l.named("jumpthrupf")) EXPECT_TRUE(p->y == 64 || p->y == 80 || p->y == 96);
}

TEST(ForestLevels, AGeneratedLevelRunsItsFirstFramesWithoutACat) {
    Level l("forest2", 11);
    l.generate();
    for (int i = 0; i < 30; ++i) l.e().run_frame();
    for (rt::Instance* p : l.named("jumpthrupf")) EXPECT_FALSE(p->solid);
}

}  // namespace

namespace {

TEST(ForestLevels, TheRunControllerBuildsTheLevelInTheRoomsFirstFrameAndARestartBuildsAnother) {
    zw_test::Game g;
    g.engine->sprites = &zw_test::stage_sprites();
    zw_test::FixedSeeds seeds(21);
    g.engine->seeds = &seeds;
    g.start("forest1");
    rt::Engine& e = *g.engine;
    auto count = [&](const char* kind) { return e.count(e.kinds().find(kind)); };
    // The chain ran inside the run controller's set-up, before any frame.
    EXPECT_EQ(count("goal"), 1);
    EXPECT_EQ(count("vortex"), 1);
    EXPECT_EQ(count("boxintro"), 1);
    EXPECT_GT(count("generateobs"), 0);
    std::vector<double> pits;
    for (rt::Instance* m : e.instances_of(e.kinds().find("generateobs"))) pits.push_back(m->x);
    seeds.seed = 22;
    e.restart_room();
    g.run(1);
    EXPECT_EQ(count("goal"), 1);
    EXPECT_EQ(count("vortex"), 1);
    std::vector<double> again;
    for (rt::Instance* m : e.instances_of(e.kinds().find("generateobs"))) again.push_back(m->x);
    EXPECT_NE(pits, again);
}

}  // namespace
