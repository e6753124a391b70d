// The javelin: what it impales, carries and bleeds, what it only hits, how terrain stops it, and
// how many stuck ones may stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/damageparticle.hpp"
#include "family_fixture.hpp"
#include "game/globals.hpp"
#include "players/javelinamo.hpp"

namespace {

using zw_test::FamilyRoom;

// Numbers showing `dam` that exist now.
int numbers(const zw_test::AmmoRoom& r, double dam) {
    // The comparison is exact, which works because the tests pass the same constants the hits are
    // made with: 25 for the javelin's own hit and kBleedDamage for a bleed.
    int n = 0;
    for (const zw::damageparticle* d : r.engine->all<zw::damageparticle>()) n += d->dam == dam;
    return n;
}

// The javelins fly level to the right with 25 damage, so a dam of 25 on an enemy means a direct
// hit. Tests that run on for many frames keep the id and look the object up again, since a frame
// may destroy it.
zw::javelinamo* javelin(zw_test::AmmoRoom& r, double x, double y, double speed, double rng = 480) {
    return r.shot<zw::javelinamo>(x, y, speed, 0, 25, rng);
}

TEST(Javelin, AnOrdinaryEnemyIsHitOnceThenCarriedAndStaysStunnedUntilTheJavelinsLifeWouldHaveEnded) {
    FamilyRoom r;
    const int en = r.enemy("zombi", 310, 100)->id();
    // A range of 120 at speed 6 is used up in about 20 frames, far sooner than the javelin's life,
    // so the ride ends by range.
    const int jv = javelin(r, 300, 100, 6, 120)->id();
    r.frame();
    zw::enemyparent* z = r.enemy_by_id(en);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->dam, 25);
    EXPECT_EQ(z->stunned, 1);
    EXPECT_EQ(z->stunner.id(), jv);
    const zw::javelinamo* j = r.engine->get<zw::javelinamo>(jv);
    EXPECT_EQ(z->alarm[zw::enemyparent::kStunAlarm], j->alarm[zw::javelinamo::kLife]) << "its stun ends with the javelin";
    EXPECT_EQ(z->x, j->x);
    // Both counters start at 1 for the frame already played above.
    int hits = 1, frames = 1;
    while (!r.gone(jv)) {
        r.frame();
        ++frames;
        z = r.enemy_by_id(en);
        ASSERT_NE(z, nullptr);
        hits += z->dam == 25;
        // In the frame the javelin goes there is no position left to compare, so the enemy is then
        // checked for further damage alone.
        if (const auto* now = r.engine->get<zw::javelinamo>(jv)) {
            EXPECT_EQ(z->x, now->x) << "carried, frame " << frames;
            EXPECT_EQ(z->y, now->y);
        }
    }
    EXPECT_EQ(hits, 1) << "one hit for the whole ride";
    EXPECT_EQ(numbers(r, zw::javelinamo::kBleedDamage), 0) << "carried to its range, never bled";
    EXPECT_LT(frames, 30);
    // Gone at its range, it leaves the enemy stunned for the rest of its 360 frames.
    int stunned = frames;
    // Goes on from the frames of the ride. The break comes before the increment, so the frame that
    // ends the stun is not yet counted, hence the + 1 below. The bound of 400 ends the loop if the
    // stun never does, and the sum then misses 360.
    for (; stunned < 400; ++stunned) {
        r.frame();
        if (r.enemy_by_id(en)->stunned == 0) break;
    }
    EXPECT_EQ(stunned + 1, zw::javelinamo::kLifeFrames);
}

// A javelin flown through a target it must not hold: it hits in every frame of contact.
template <class Room>
void passes_through(const char* kind) {
    SCOPED_TRACE(kind);
    Room r;
    zw::enemyparent* part = r.enemy(kind, 330, 100);
    ASSERT_NE(part, nullptr);
    // Twenty frames of 25 damage take 500 at the most.
    part->hp = 5000;  // lives through every hit of the pass
    const int en = part->id();
    javelin(r, 300, 100, 4);
    int hits = 0;
    // At speed 4 this is 80 px, from x 300 to 380, which takes the javelin right past the target
    // at 330.
    for (int f = 0; f < 20; ++f) {
        r.frame();
        const zw::enemyparent* p = r.enemy_by_id(en);
        ASSERT_NE(p, nullptr) << f;
        EXPECT_EQ(p->stunned, 0) << "never held";
        EXPECT_EQ(p->x, 330) << "never carried";
        hits += p->dam == 25;
    }
    EXPECT_GE(hits, 5) << "a hit in every frame the javelin passes through it";
    // There is one number for each hit. This also guards the count above: a dam of 25 merely left
    // over from the frame before would raise hits but not the numbers.
    EXPECT_EQ(numbers(r, 25), hits);
}

TEST(Javelin, ThroughABossPartOrASawItHitsInEveryFrameOfContactAndHoldsNothing) {
    for (const char* kind : zw_test::pending_boss_parts()) passes_through<FamilyRoom>(kind);
    passes_through<zw_test::AmmoRoom>("sawblade");  // the game's own saw
}

TEST(Javelin, StoppedByTerrainItHurtsNothingNewAndBleedsWhatItHoldsEveryThirtyFrames) {
    FamilyRoom r;
    // Without gravity the zombies are not pulled away from the javelin's height during the long
    // wait below.
    zw::glob().grav = 0;
    r.block(400, 60, 1, 4);  // a wall from x 400
    const int en = r.enemy("zombi", 340, 100)->id();
    const int jv = javelin(r, 320, 100, 8)->id();
    int stopped = 0;
    // Twenty frames at speed 8 cover 160 px, twice the 80 px to the wall. The loop ends in the
    // frame the speed reaches 0, and stopped stays 0 if that never happens.
    for (int f = 1; f <= 20 && !stopped; ++f) {
        r.frame();
        const zw::javelinamo* j = r.engine->get<zw::javelinamo>(jv);
        ASSERT_NE(j, nullptr);
        if (j->speed() == 0) stopped = f;
    }
    ASSERT_GT(stopped, 0);
    const zw::javelinamo* j = r.engine->get<zw::javelinamo>(jv);
    const double jx = j->x, jy = j->y;
    // The tip lies 12 px ahead of the origin at scale 1 and must end within a pixel of the wall's
    // face at 400.
    EXPECT_LE(jx + 12 * j->image_xscale, 401) << "stuck against the wall, not inside it";
    EXPECT_GE(jx + 12 * j->image_xscale, 399);
    // Placed right on the javelin, so it overlaps from the start and would show damage or a stun
    // if a stopped javelin still took new targets.
    const int later = r.enemy("zombi", jx, jy)->id();  // meets a stopped javelin
    std::vector<int> bleeds;
    for (int f = stopped + 1; f <= stopped + 75; ++f) {
        r.frame();
        const zw::enemyparent* z = r.enemy_by_id(en);
        // A bleed arms the hit alarm for 2 frames: the damage shows on two frames.
        if (z->dam == zw::javelinamo::kBleedDamage && z->alarm[zw::enemyparent::kHitAlarm] == 2) {
            bleeds.push_back(f);
            EXPECT_EQ(z->hurt, 1);
            EXPECT_EQ(numbers(r, zw::javelinamo::kBleedDamage), static_cast<int>(bleeds.size()));
        }
        EXPECT_EQ(z->x, jx) << "held on the stopped javelin";
        EXPECT_EQ(r.enemy_by_id(later)->dam, 0) << "nothing new is hurt";
        EXPECT_EQ(r.enemy_by_id(later)->stunned, 0);
    }
    // The bleeds fall at stopped + 29 and stopped + 59. A third would come at stopped + 89, after
    // the 75 frames watched here.
    ASSERT_EQ(bleeds.size(), 2u);
    // It stops in the touch phase, before its end step: its last contact was the frame before.
    EXPECT_EQ(bleeds[0], stopped - 1 + 30) << "30 frames after the last contact";
    EXPECT_EQ(bleeds[1], bleeds[0] + 30);
    EXPECT_GE(r.count("bloodpart"), 15) << "a bleed sprays blood";
}

TEST(Javelin, EveryContactBleedsAtThirtyFramesASecondButNotBelow) {
    // 30 is the lowest rate that still sprays blood, and 29 is just below it.
    for (double fps : {30.0, 29.0}) {
        SCOPED_TRACE(fps);
        FamilyRoom r;
        r.engine->fps_real = fps;
        r.enemy("zombi", 310, 100);
        javelin(r, 300, 100, 6);
        r.frame();
        const int first = r.count("bloodpart");
        r.frame();
        if (fps >= 30) {
            EXPECT_GE(first, 15);
            EXPECT_GE(r.count("bloodpart"), first + 15) << "the enemy it carries bleeds again";
        } else {
            EXPECT_EQ(r.count("bloodpart"), 0);
        }
        // Two frames of contact give one number, so the second spray is not a second hit.
        EXPECT_EQ(numbers(r, 25), 1) << "the number shows whatever the rate";
    }
}

TEST(Javelin, StuckJavelinsGoBeyondTwentyAndAllOfThemBelowFifteenFramesASecond) {
    // The column left counts the stuck javelins that remain, without the one in flight. With 30
    // stuck there are 31 in all, so 11 go to come down to 20, which is 19 stuck and the flying
    // one.
    const struct {
        const char* name;
        int stuck;
        double fps;
        int left;
    } kCases[] = {{"nineteen stuck and one in flight stay", 19, 60, 19},
                  {"twenty and one in flight: one stuck goes", 20, 60, 19},
                  {"thirty: eleven go", 30, 60, 19},
                  {"at 15 frames a second they stay", 5, 15, 5},
                  {"below 15 every stuck one goes", 5, 14, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FamilyRoom r;
        r.engine->fps_real = c.fps;
        // Speed 0 makes these count as stuck from the start, with no wall needed.
        for (int n = 0; n < c.stuck; ++n) javelin(r, 100 + 20 * n, 60, 0);
        const int flying = javelin(r, 100, 150, 2)->id();
        r.frame();
        EXPECT_FALSE(r.gone(flying)) << "one that moves is never culled";
        EXPECT_EQ(r.count("javelinamo") - 1, c.left) << "no more than 20 in all";
    }
}

TEST(Javelin, ItNeverLeavesByTheViewAndNeverOrbits) {
    FamilyRoom r;
    // In 20 frames it gets from 1400 to 1520, well inside its range of 2000, so leaving the view
    // is the one thing here that could end it early.
    zw::javelinamo* j = javelin(r, 1400, 60, 6, 2000);
    const int id = j->id();
    // The flag is set by hand to show that orbits() refuses it for this kind.
    j->orbit = 1;
    EXPECT_FALSE(j->orbits());
    r.frames(20);
    EXPECT_FALSE(r.gone(id)) << "out of the view and still there";
}

}  // namespace
