// The cosmetic particles: flash copies by murder streak, binoculars, smoke against the gravity,
// after-images, gravity specks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "draw_fixture.hpp"
#include "run/cosmetic.hpp"

namespace {

using zw::glob;
using zw_test::Painted;

// Each row samples the count 200 times, because chance may add one for a stock flash: streak 5
// gives 5 or 6. The other rows must come out the same on each draw: 7 gives 3 and 31 gives 15, as
// halving without the fraction would, while 40 also gives 15 and not 20, so the count has a
// ceiling.
TEST(CosmeticParticles, AFlashDrawsCopiesByTheMurderStreak) {
    rt::Random random(5);
    struct Case {
        bool stock;
        double ms;
        int lo, hi;
    };
    const Case cases[] = {{false, 0, 0, 0}, {true, 0, 0, 1},  {false, 7, 3, 3},
                          {true, 5, 5, 6},  {false, 40, 15, 15}, {false, 31, 15, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        std::set<int> got;
        for (int i = 0; i < 200; ++i) got.insert(zw::flash_copy_count(c.stock, c.ms, random));
        // A std::set is sorted, so its first and last elements are the smallest and largest counts
        // seen.
        EXPECT_EQ(*got.begin(), c.lo);
        EXPECT_EQ(*got.rbegin(), c.hi);
    }
}

// The box of the screen's lit pixels after one frame with a cosmexplosion at the centre.
struct Lit {
    // Starts as an empty box with left beyond right, so the first lit pixel sets both edges. A
    // blank screen leaves right at -1 and fails the checks.
    int left = 1 << 30, right = -1;
};
Lit flash_at_streak(double ms, double fps) {
    Painted p;
    // Must follow the construction of Painted, which resets the globals.
    glob().murderstreak = ms;
    rt::Instance* f = p.make("cosmexplosion", 180, 88);
    // Without rotation or animation the width of the picture can be compared in whole pixels.
    f->image_angle = 0;
    f->image_speed = 0;
    p.engine->fps_real = fps;
    p.run(1);
    Lit l;
    for (int y = 0; y < 176; ++y)
        for (int x = 0; x < 360; ++x)
            if (p.lit(x, y)) {
                l.left = std::min(l.left, x);
                l.right = std::max(l.right, x);
            }
    return l;
}

TEST(CosmeticParticles, AStreakTurnsAFlashIntoAStormOfLargerCopies) {
    const Lit calm = flash_at_streak(0, 60);
    // 32 px about x = 180 covers 164 to 195, both ends included.
    EXPECT_EQ(calm.left, 164) << "only itself, 32 px wide about its centre";
    EXPECT_EQ(calm.right, 195);
    // Streak 40: fifteen copies, each at least 4.5 times as large, spread over its box.
    const Lit storm = flash_at_streak(40, 60);
    // At 4.5 times 32 px a copy is 144 px wide, so a centred one alone would reach from 108 to
    // 252, past the limits of 124 and 235.
    EXPECT_LT(storm.left, 164 - 40);
    EXPECT_GT(storm.right, 195 + 40);
}

TEST(CosmeticParticles, BinocularsOnBothPlayersMakeAFlashTwoAndAQuarterTimesItsSize) {
    Painted p;
    // Set before the flash is made: no frame runs here, so the scale has to be settled at
    // creation. 2.25 is 1.5 times 1.5, whereas adding a half for each player would give 2.
    glob().p[0].binoculars = 1;
    glob().p[1].binoculars = 1;
    rt::Instance* f = p.make("cosmexplosion", 100, 100);
    EXPECT_DOUBLE_EQ(f->image_xscale, 2.25);
    EXPECT_DOUBLE_EQ(f->image_yscale, 2.25);
    rt::Instance* s = p.make("cosmstockexplosion", 100, 100);
    EXPECT_EQ(s->image_xscale, 2) << "the stock flash ignores binoculars";
}

TEST(CosmeticParticles, SmokeRisesAgainstTheGravityWhicheverWayItPoints) {
    Painted p;
    struct Case {
        double gravdir, direction;
    };
    // Sideways gravity too: the smoke goes the other way, not along the mirrored angle.
    for (const Case& c : {Case{270, 90}, Case{90, 270}, Case{0, 180}, Case{180, 0}}) {
        SCOPED_TRACE(c.gravdir);
        glob().gravdir = c.gravdir;
        rt::Instance* s = p.make("smokeparticle", 100, 100);
        // The opposite is gravdir + 180 brought back into one turn: 270 gives 450, hence 90, and
        // 180 must give 0 rather than 360. Mirroring as 360 - gravdir would agree for 270 and 90
        // but leave 180 at 180.
        EXPECT_DOUBLE_EQ(s->gravity_direction, c.direction);
        EXPECT_NEAR(s->gravity, 0.6 * 0.2, 1e-12);
    }
}

TEST(CosmeticParticles, AnAfterImageShowsItsPictureFromTheNextFrameAndFadesInTwentyFrames) {
    Painted p;
    auto* t = static_cast<zw::motiontrailparticle*>(p.make("motiontrailparticle", 100, 100));
    // The id outlives the instance, so it can still be looked up once the particle is gone.
    const int id = t->id();
    const int pic = p.bank.find("voltpug");
    t->trail_image = pic;
    EXPECT_EQ(t->sprite_index, -1);
    p.run(1);
    EXPECT_EQ(t->sprite_index, pic);
    // This makes 19 frames in all, the last at which the particle still exists; the twentieth
    // removes it.
    p.run(18);
    EXPECT_TRUE(p.engine->exists(id));
    p.run(1);
    EXPECT_FALSE(p.engine->exists(id));
    EXPECT_GE(p.bank.find("voltpug"), 0) << "a fixed sprite is never freed";
}

TEST(CosmeticParticles, AnAfterImageFreesASnapshotMadeForIt) {
    Painted p;
    rt::SpriteInfo info;
    info.name = "snapshot";
    info.width = info.height = 4;
    info.frames = 1;
    const int snap = p.bank.add(info, {rt::Image(4, 4)});
    auto* t = static_cast<zw::motiontrailparticle*>(p.make("motiontrailparticle", 100, 100));
    t->trail_image = snap;
    // Makes the particle responsible for its picture: when it goes after 20 frames, the bank entry
    // must go too. The test above leaves this unset and expects its sprite to survive.
    t->owns_image = true;
    const int id = t->id();
    p.run(20);
    EXPECT_FALSE(p.engine->exists(id));
    EXPECT_EQ(p.bank.info(snap), nullptr);
}

TEST(CosmeticParticles, AGravitySpeckDriftsWithItsCellAndGoesOutsideEveryCell) {
    Painted p;
    auto* cell = static_cast<zw_test::t_cell*>(p.make("boxroom", 0, 0));
    cell->sprite_index = p.bank.find("bgfinalboss");  // 360 x 176 from the corner
    // The sprite was changed after creation, so the space has to take in the cell's new extent
    // before the speck looks for a cell.
    p.engine->space().refresh(*cell);
    cell->boxgrav = 2;
    cell->boxgravdir = 0;
    rt::Instance* s = p.make("boxgravpart", 100, 100);
    EXPECT_DOUBLE_EQ(s->image_alpha, 0.25);
    p.run(1);
    EXPECT_DOUBLE_EQ(s->speed(), 2);
    EXPECT_DOUBLE_EQ(s->direction(), 0);
    EXPECT_DOUBLE_EQ(s->image_angle, 40);
    s->x = 100;
    s->y = 200;  // below the cell, in no cell
    const int id = s->id();
    p.run(1);
    EXPECT_FALSE(p.engine->exists(id));
}

TEST(CosmeticParticles, AnArmMakesSparksOnlyAboveFortyFiveFramesASecondAndUpToSixtyFour) {
    Painted p;
    rt::Instance* arm = p.make("voltpugarm", 100, 100);
    p.engine->fps_real = 45;
    // Exactly 45 must still make nothing. No frame runs between the calls, so the count is just
    // what they created.
    for (int i = 0; i < 10; ++i) zw::arm_sparks(*p.engine, *arm, 5);
    EXPECT_EQ(p.count("minichargeparticle"), 0);
    p.engine->fps_real = 46;
    for (int i = 0; i < 40; ++i) zw::arm_sparks(*p.engine, *arm, 5);
    EXPECT_EQ(p.count("minichargeparticle"), 64);
}

}  // namespace
