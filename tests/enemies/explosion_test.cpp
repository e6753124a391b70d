/*
 * Steps single explosions through a few frames and checks what contact does to enemies and cats,
 * and how the blast itself grows, animates and ends. The kinds differ in whom they hurt:
 * hpexplosion hits enemies and cats, grenadeexplosion only enemies, plyrexplosion only cats. Each
 * test builds its own EnemyRoom, creates things by name at fixed coordinates and advances with
 * frames(). Enemies and cats are looked up again by an id taken earlier, because a frame can
 * remove them. Global player state is written before the blast is created, since most kinds take
 * their size at that moment.
 */
#include "enemies/explosion_contact.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/damageparticle.hpp"
#include "enemies/enemydie.hpp"
#include "enemies/enexplosion.hpp"
#include "enemy_fixture.hpp"
#include "levels/hazards/hpexplosion.hpp"
#include "levels/hazards/plyrexplosion.hpp"

namespace {

using zw_test::EnemyRoom;

// Every explosion kind that hurts enemies, made over an enemy: what it takes in one frame and
// whether a number shows.
TEST(Explosions, EachFrameOfContactTakesTenHpStraightAndShowsANumberExceptWhereExempt) {
    // Loss and number are separate columns because redbarrel loses its 10 hp without showing a
    // number, while the two neckman parts lose nothing at all.
    const struct {
        const char* target;
        double loss;
        bool number;
    } kTargets[] = {{"zombi", 10, true},        {"slime", 10, true},       {"redbarrel", 10, false},
                    {"neckmanhead", 0, false}, {"neckmanneck", 0, false}};
    for (const char* boom : {"hpexplosion", "enexplosion", "enemydie", "grenadeexplosion"}) {
        for (const auto& t : kTargets) {
            SCOPED_TRACE(std::string(boom) + " on " + t.target);
            EnemyRoom room;
            zw::enemyparent* en = room.enemy(t.target, 200, 100);
            const int id = en->id();
            const double hp = en->hp;
            zw::create_named(room.e(), boom, 200, 100);
            room.frames(1);
            en = room.e().get<zw::enemyparent>(id);
            ASSERT_NE(en, nullptr);
            EXPECT_EQ(en->hp, hp - t.loss);
            EXPECT_EQ(en->hurt, 0) << "no red flash";
            EXPECT_EQ(en->dam, 0);
            EXPECT_EQ(room.count("damageparticle"), t.number ? 1 : 0);
        }
    }
}

// Ten hits of 10 take the 150 hp to 50: it stands at 60 after the ninth frame, and the tenth still
// hurts although the blast is gone when that frame ends.
TEST(Explosions, AnExplosionWearsAnEnemyDownFrameByFrameUntilItsAnimationEnds) {
    EnemyRoom room;
    const int id = room.enemy("gunsquid", 200, 100)->id();  // 150 hp: outlives one explosion
    const int boom = zw::create_named(room.e(), "hpexplosion", 200, 100)->id();
    double last = 150;
    int frames = 0;
    // The cap of 30 keeps a blast that fails to end from hanging the test.
    while (room.e().exists(boom) && frames < 30) {
        room.frames(1);
        ++frames;
        const double hp = room.e().get<zw::enemyparent>(id)->hp;
        // The frame that removes the blast skips this check; the total after the loop covers its
        // hit.
        if (room.e().exists(boom)) {
            EXPECT_EQ(hp, last - 10) << "frame " << frames;
        }
        last = hp;
    }
    EXPECT_EQ(frames, 10) << "one run of its ten frames";
    EXPECT_EQ(last, 50);
    for (rt::Instance* d : zw::instances_named(room.e(), "damageparticle"))
        EXPECT_EQ(static_cast<zw::damageparticle*>(d)->dam, 10);
}

TEST(Explosions, ADeathExplosionHoldsItsFirstFrameForOneFrameThenAnimates) {
    EnemyRoom room;
    room.kill();
    auto* boom = room.e().first<zw::enemydie>();
    ASSERT_NE(boom, nullptr);
    const int id = boom->id();
    EXPECT_EQ(boom->image_speed, 0);
    room.frames(1);
    boom = room.e().get<zw::enemydie>(id);
    EXPECT_EQ(boom->image_speed, 1);
    // Starts at 1 for the frame already run above, so the loop adds nine.
    int frames = 1;
    while (room.e().exists(id) && frames < 40) {
        room.frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 10) << "frozen in the frame it is made, then its ten frames";
}

TEST(Explosions, BinocularsEnlargeEveryExplosionByItsOwnFactorPerHolder) {
    const struct {
        const char* kind;
        double per;
        int wait;  // the death explosion grows one frame after it is made
    } kKinds[] = {{"hpexplosion", 1.25, 0}, {"plyrexplosion", 1.25, 0}, {"enexplosion", 1.5, 0}, {"enemydie", 1.5, 1},
                   {"grenadeexplosion", 1.25, 0}};
    for (const auto& k : kKinds) {
        for (int holders = 0; holders <= 2; ++holders) {
            SCOPED_TRACE(std::string(k.kind) + " " + std::to_string(holders));
            EnemyRoom room;
            // Both flags are written in every case, also as 0. Two holders multiply: 1.25 gives
            // 1.5625 and 1.5 gives 2.25; without a holder the scale stays 1.
            zw::glob().p[0].binoculars = holders >= 1 ? 1 : 0;
            zw::glob().p[1].binoculars = holders >= 2 ? 1 : 0;
            rt::Instance* b = zw::create_named(room.e(), k.kind, 200, 100);
            room.frames(k.wait);
            EXPECT_DOUBLE_EQ(b->image_xscale, std::pow(k.per, holders));
            EXPECT_DOUBLE_EQ(b->image_yscale, std::pow(k.per, holders));
        }
    }
}

TEST(Explosions, AnEnemyHurtingExplosionHitsACatThatTouchesIt) {
    EnemyRoom room;
    zw::voltpug* cat = room.cat(200, 100);
    const int id = cat->id();
    zw::create_named(room.e(), "hpexplosion", 200, 100);
    room.frames(1);
    auto* c = room.e().get<zw::voltpug>(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->hp, 1);
    EXPECT_EQ(c->recov, 60);
}

TEST(Explosions, TheGrenadesBlastSparesTheCatsAndAScaleSetAfterItReplacesTheGrowth) {
    EnemyRoom room;
    zw::glob().p[0].binoculars = 1;
    zw::voltpug* cat = room.cat(200, 100);
    const int id = cat->id();
    const double hp = cat->hp;
    rt::Instance* b = zw::create_named(room.e(), "grenadeexplosion", 200, 100);
    // Creation has already applied the growth for one holder, so this write replaces it; the frame
    // that follows must not grow the blast again.
    b->image_xscale = b->image_yscale = 0.3;  // as the city's insect sets it
    room.frames(1);
    auto* c = room.e().get<zw::voltpug>(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->hp, hp);
    EXPECT_EQ(c->recov, 0);
    EXPECT_EQ(b->image_xscale, 0.3);
}

TEST(Explosions, APlayerHurtingExplosionHitsOneCatAFramePlayerOneFirstAndNoEnemy) {
    EnemyRoom room("forest1", 2, 3, 3);
    const int a = room.cat(200, 100)->id();
    const int b = room.cat2(204, 100)->id();
    const int en = room.enemy("zombi", 300, 40)->id();
    zw::create_named(room.e(), "plyrexplosion", 200, 100);
    zw::create_named(room.e(), "plyrexplosion", 300, 40);
    room.frames(1);
    EXPECT_EQ(room.e().get<zw::voltpug>(a)->hp, 1);
    EXPECT_EQ(room.e().get<zw::roadkillcat>(b)->hp, 2) << "player 2 only once player 1 is out of it";
    EXPECT_EQ(room.e().get<zw::enemyparent>(en)->hp, 55);
    // Player 1 shields player 2 while both touch the blast. Moving it far off lets the next frame
    // reach player 2, whose hp then goes from 2 to 1.
    room.e().get<zw::voltpug>(a)->x = 1000;
    room.frames(1);
    EXPECT_EQ(room.e().get<zw::roadkillcat>(b)->hp, 1);
}

TEST(Explosions, DeathExplosionsChainIntoTheEnemiesAroundThem) {
    EnemyRoom room;
    // One contact leaves 5 of the 15 hp and a second brings it to -5, so three frames are enough.
    // The slime at 800 is out of reach and must keep all its hp.
    const int near = room.enemy("slime", 210, 100)->id();  // 15 hp
    const int far = room.enemy("slime", 800, 100)->id();
    room.kill(200, 100);
    room.frames(3);
    EXPECT_LE(room.e().get<zw::enemyparent>(near)->hp, 0);
    EXPECT_EQ(room.e().get<zw::enemyparent>(far)->hp, 15);
}

}  // namespace
