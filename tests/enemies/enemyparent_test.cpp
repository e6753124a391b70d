/*
 * Checks what enemies of every zone share: their starting fields, the alarms that end a hit or a
 * stun, the lock-on countdown, removal outside the room, the choice of cat and the push out of
 * blocks. Most tests make a member by name in a level, write its fields as an attacker would and
 * step frames. The last one builds its own small registry and engine, so that a kind without a
 * set-up of its own can be tried.
 */
#include "enemies/enemyparent.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../run/play_room_fixture.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "game/by_name.hpp"
#include "kind_fixture.hpp"
#include "levels/level_fixture.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "runtime/core/engine_fixture.hpp"

namespace {

// Gives null when what was made is not an enemyparent, so a wrong kind name shows up at the first
// null check or use.
zw::enemyparent* make(rt::Engine& e, const char* kind, double x, double y) {
    return dynamic_cast<zw::enemyparent*>(zw::create_named(e, kind, x, y));
}

TEST(EnemyContract, EveryCarrierStartsWithItsOwnHpAndNothingElse) {
    zw_test::Level l("forest1", 1);
    rt::Engine& e = l.e();
    const struct {
        const char* kind;
        double hp;
    } kCarriers[] = {{"slime", 15},        {"gunsquid", 150}, {"zombi", 55},   {"squidonfire", 35},
                     {"machinegunwithlegs", 100}, {"toast", 50}, {"toaster", 100}, {"redbarrel", 45},
                     {"neckmanhead", 16000}, {"neckmanneck", 555}};
    // Each kind is destroyed at the end of its turn, so the next one starts without it in the
    // room.
    for (const auto& c : kCarriers) {
        SCOPED_TRACE(c.kind);
        zw::enemyparent* en = make(e, c.kind, 2000, 40);
        ASSERT_NE(en, nullptr);
        EXPECT_TRUE(en->is<zw::lockonparent>()) << "every carrier can be locked on";
        EXPECT_EQ(en->hp, c.hp);
        // One sum stands for four fields that each have to start at 0. An alarm at -1 is one that
        // is not running.
        EXPECT_EQ(en->dam + en->hurt + en->stunned + en->lockontime, 0);
        EXPECT_TRUE(en->stunner.none());
        EXPECT_EQ(en->alarm[zw::enemyparent::kStunAlarm], -1);
        en->destroy();
    }
}

// The hit alarm is set to 1 and the stun to 3, so the first frame clears dam and hurt but leaves
// the stun. The two frames after it end the stun and forget the stunner.
TEST(EnemyContract, AHitClearsOneFrameLaterAndAStunEndsOnItsOwn) {
    zw_test::Level l("forest1", 1);
    rt::Engine& e = l.e();
    for (const char* kind : {"toaster", "slime", "zombi", "squidonfire", "gunsquid", "machinegunwithlegs", "toast"}) {
        SCOPED_TRACE(kind);
        zw::enemyparent* en = make(e, kind, 2000, 40);
        const int id = en->id();
        // A projectile's hit, a stun and a lock-on, as their owners write them.
        en->dam = 25;
        en->hurt = 1;
        en->alarm[zw::enemyparent::kHitAlarm] = 1;
        // 123 is just an id to be stored and compared; no instance is made for it.
        ASSERT_TRUE(zw::enemy_stun(*en, 3, zw::Ref<>(123)));
        en->lockontime = 720;
        e.run_frame();
        en = e.get<zw::enemyparent>(id);
        ASSERT_NE(en, nullptr);
        EXPECT_EQ(en->hurt, 0);
        EXPECT_EQ(en->dam, 0);
        EXPECT_EQ(en->stunned, 1);
        EXPECT_EQ(en->stunner.id(), 123);
        e.run_frame();
        e.run_frame();
        EXPECT_EQ(en->stunned, 0);
        EXPECT_TRUE(en->stunner.none());
        // One is taken off in each of the three frames: 720 - 3 = 717. The hit and the stun do not
        // hold up the countdown.
        EXPECT_EQ(en->lockontime, 717);
        en->destroy();
    }
}

// A stun on a kind that has no stun alarm would never end, and a stunned member is harmless to
// touch: such kinds are never stunned.
TEST(EnemyContract, KindsWithoutAStunAlarmAreNeverStunned) {
    zw_test::Level l("forest1", 1);
    rt::Engine& e = l.e();
    for (const char* kind : {"redbarrel", "neckmanhead", "neckmanneck"}) {
        SCOPED_TRACE(kind);
        zw::enemyparent* en = make(e, kind, 2000, 40);
        // Both forms have to refuse, with and without a stunner. A refusal returns false and
        // leaves stunned, the stunner and the alarm untouched.
        EXPECT_FALSE(zw::enemy_stun(*en, 30, zw::Ref<>(5)));
        EXPECT_FALSE(zw::enemy_stun(*en, 30));
        EXPECT_EQ(en->stunned, 0);
        EXPECT_TRUE(en->stunner.none());
        EXPECT_EQ(en->alarm[zw::enemyparent::kStunAlarm], -1);
        en->destroy();
    }
}

TEST(EnemyContract, AStunReplacesTheTimeLeftAndTheNecklaceFormKeepsTheStunner) {
    zw_test::Level l("forest1", 1);
    zw::enemyparent* en = make(l.e(), "zombi", 2000, 40);
    zw::enemy_stun(*en, 45, zw::Ref<>(77));
    // The second stun is shorter and still wins: the alarm reads 10, not 45 or 55. Given without a
    // stunner, it leaves the 77 in place.
    zw::enemy_stun(*en, 10);
    EXPECT_EQ(en->alarm[zw::enemyparent::kStunAlarm], 10);
    EXPECT_EQ(en->stunner.id(), 77) << "an enemy held on a javelin stays held";
}

TEST(LockOn, TheMarkRunsDownToZeroAndNoFurther) {
    zw_test::Level l("forest1", 1);
    rt::Engine& e = l.e();
    zw::enemyparent* en = make(e, "zombi", 2000, 40);
    // A fraction shows the stop at the end: 2.5, 1.5, 0.5 and then 0, where plain subtraction
    // would go on to -0.5.
    en->lockontime = 2.5;
    for (int i = 0; i < 5; ++i) e.run_frame();
    EXPECT_EQ(en->lockontime, 0);
}

TEST(EnemyFamily, AMemberThatLeavesTheRoomIsGoneButTheHellBossAndTheFinalBossRoomKeepTheirs) {
    const struct {
        const char* room;
        const char* kind;
        bool kept;
    } kCases[] = {{"forest1", "zombi", false}, {"forest1", "redbarrel", false}, {"forest1", "neckmanhead", true},
                  {"forest1", "neckmanneck", true}, {"finalboss", "zombi", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.room) + " " + c.kind);
        zw_test::Level l(c.room, 1);
        rt::Engine& e = l.e();
        // Made 400 px left of the room, so a single frame decides. Only the id is kept, because
        // the member may be gone after that frame.
        const int id = make(e, c.kind, -400, 40)->id();
        e.run_frame();
        EXPECT_EQ(e.exists(id), c.kept);
    }
}

// The enemy stands at x 100, so cats at 50 and 150 are equally near, and player 2 is chosen.
TEST(EnemyFamily, AnEnemyTurnsToTheNearerCatAndToPlayerTwoOnATie) {
    const struct {
        const char* name;
        double p1x, p2x;  // -1: no such cat
        int expect;       // 0, 1 or -1 for none
    } kCases[] = {{"no cat", -1, -1, -1},       {"player 1 alone", 500, -1, 0}, {"player 2 alone", -1, 500, 1},
                  {"player 1 nearer", 150, 300, 0}, {"player 2 nearer", 300, 150, 1}, {"a tie", 50, 150, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        zw_test::PlayRoom room({zw_test::play_room("forest1", 720, 352)});
        room.start("forest1", 2, 3, 3, false);
        rt::Engine& e = room.e();
        rt::Instance* en = make(e, "zombi", 100, 100);
        // A cat is made only for a position of 0 or more. The voltpug is body 0 and the
        // roadkillcat body 1, which is what expect counts by.
        if (c.p1x >= 0) e.create<zw::voltpug>(c.p1x, 100);
        if (c.p2x >= 0) e.create<zw::roadkillcat>(c.p2x, 100);
        rt::Instance* got = zw::enemy_get_player(*en);
        if (c.expect < 0) EXPECT_EQ(got, nullptr);
        else EXPECT_EQ(got, zw::cat_body(e, c.expect));
    }
}

// A child kind with no set-up of its own, as no built kind is: it gets the family's, which pushes
// it out of the blocks it was made in.
class bare_enemy : public zw::enemyparent {};

// The create event is performed by hand once the member overlaps the block, since at the moment of
// making it has neither its sprite nor its place.
TEST(EnemyFamily, AMemberWithoutASetUpOfItsOwnIsPushedOutOfTheBlockItIsMadeIn) {
    rt::KindRegistry reg;
    zw_test::add_kind<zw::lockonparent>(reg, "lockonparent");
    zw_test::add_kind<zw::enemyparent>(reg, "enemyparent", "lockonparent");
    zw_test::add_kind<bare_enemy>(reg, "bare", "enemyparent");
    zw_test::add_kind<zw::block>(reg, "block");
    rt_test::FakeSprites sprites;
    sprites.add("box16", 16, 16);
    rt::RoomDef def = rt_test::room("forest1");
    def.width = 720;
    def.height = 352;
    rt::Engine e(rt_test::rooms({def}), reg);
    e.sprites = &sprites;
    e.start();
    rt::Instance* b = e.create(reg.find("block"), 100, 100);
    b->sprite_index = sprites.find("box16");
    e.space().refresh(*b);
    // The new member is made with its mask in place, as a kind sets its sprite first.
    rt::Instance* en = e.create(reg.find("bare"), 0, 0);
    en->sprite_index = sprites.find("box16");
    // 4 px right of the block at the same height: the 16 px boxes overlap, and the way out from
    // the block's origin is purely to the right, so y must stay 100.
    en->x = 104;
    en->y = 100;
    // Given a speed first, so that the 0 read afterwards shows that the set-up stopped it.
    en->set_speed(3);
    e.space().refresh(*en);
    e.perform(*en, rt::Ev::create);
    EXPECT_FALSE(e.space().place_meeting(*en, en->x, en->y, reg.find("block")));
    EXPECT_EQ(en->speed(), 0);
    EXPECT_GT(en->x, 104) << "straight away from the block's origin";
    EXPECT_EQ(en->y, 100);
}

}  // namespace
