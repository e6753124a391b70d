/*
 * Exercises a boss fight from its opening to its end: the banner that types the room's title, the
 * explosions with their coins and sound, the damage of a hit, and the achievement, music and goal
 * after the defeat. Each case builds an EnemyRoom of its own, creates an instance or calls a boss
 * rule directly, and reads the result back from the instances, the mixer and the shared globals of
 * zw::glob(). Frames are run only where timing is the subject; elsewhere the effect has to be
 * there as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/boss_rules.hpp"
#include "enemies/bossexplode.hpp"
#include "enemies/bossintro.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "enemy_fixture.hpp"
#include "game/globals.hpp"
#include "levels/pickups/coin.hpp"
#include "levels/terrain/block.hpp"
#include "run/goal.hpp"
#include "startup/savecontroller.hpp"

namespace {

using zw_test::EnemyRoom;

// The expected frames follow from the title's length: the first letter comes at frame 15 and
// another every 7, so 55 letters are complete at 15 + 54 * 7 = 393. The banner then stays 97
// frames more and is gone at 490.
TEST(BossBanner, TypesTheRoomsTitleHoldsItAndGoesOnTime) {
    const struct {
        const char* room;
        std::size_t letters;
        int last_letter, gone;
    } kCases[] = {
        {"forestboss", 55, 393, 490},
        {"sewersboss", 15, 113, 210},
        {"hellboss", 19, 141, 238},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.room);
        EnemyRoom room(c.room);
        room.cat(100, 300);  // a room without a cat would end in a game over first
        auto* b = room.e().create<zw::bossintro>(0, 0);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->alive());
        EXPECT_EQ(b->istring.size(), c.letters);
        EXPECT_EQ(b->ipos, 0);
        // The banner ends itself during the loop, so it is looked up by id after each frame
        // instead of through b.
        const int id = b->id();
        // -1 means not seen yet. The limit of 600 lies beyond the longest case, 490, so a banner
        // that stayed for good would leave gone at -1 and fail the comparison.
        int full = -1, gone = -1;
        for (int f = 1; f <= 600 && gone < 0; ++f) {
            room.frames(1);
            auto* now = dynamic_cast<zw::bossintro*>(room.e().find(id));
            if (!now || !now->alive()) {
                gone = f;
                break;
            }
            if (f == 14) {
                EXPECT_EQ(now->ipos, 0) << "nothing before the first letter";
            }
            if (f == 15) {
                EXPECT_EQ(now->ipos, 1) << "the first letter";
            }
            if (f == 22) {
                EXPECT_EQ(now->ipos, 2) << "one letter every 7 frames";
            }
            // Keeps the first frame with the whole title, since ipos stays at that value while the
            // banner is held.
            if (full < 0 && now->ipos == static_cast<double>(c.letters)) full = f;
            EXPECT_LE(now->ipos, static_cast<double>(c.letters));
        }
        EXPECT_EQ(full, c.last_letter);
        EXPECT_EQ(gone, c.gone);
    }
}

TEST(BossBanner, OtherRoomsShowNothing) {
    for (const char* room_name : {"forest1", "cityboss", "finalboss", "sewers2"}) {
        SCOPED_TRACE(room_name);
        EnemyRoom room(room_name);
        auto* b = room.e().create<zw::bossintro>(0, 0);
        // Either no instance or one that has already ended itself is accepted; the count then
        // makes sure none is left in the room.
        EXPECT_TRUE(b == nullptr || !b->alive());
        EXPECT_EQ(room.count("bossintro"), 0);
    }
}

TEST(BossBanner, TheSewersAndForestFightsOpenWithTheirBanner) {
    for (const char* room_name : {"forestboss", "sewersboss"}) {
        SCOPED_TRACE(room_name);
        EnemyRoom room(room_name);
        // Just the boss is created and no frame is run, so the banner has to come from the boss's
        // own creation, and once.
        zw::create_named(room.e(), std::string(room_name) == "forestboss" ? "bosstank1" : "ufoboss", 300, 100);
        EXPECT_EQ(room.count("bossintro"), 1);
    }
}

TEST(BossExplosion, BurstsItsCoinsForOneOrTwoPlayers) {
    const struct {
        const char* name;
        int players;
        double live1, live2;
        // Co-op does not double the pay: 10 coins alone become 19 with both players in the game
        // and 5 while either is out of lives.
        int coins;
    } kCases[] = {
        {"alone", 1, 3, 0, 10},
        {"co-op, both in the game", 2, 3, 3, 19},
        {"co-op, player 2 out of lives", 2, 3, 0, 5},
        {"co-op, player 1 out of lives", 2, 0, 1, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EnemyRoom room("forestboss", c.players, c.live1, c.live2);
        EXPECT_EQ(zw::bossexplode::coins(), c.coins);
        // Compared as a difference, so coins the room already holds do not matter.
        const int before = room.count("coin");
        auto* x = room.e().create<zw::bossexplode>(200, 100);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(room.count("coin") - before, c.coins);
        // No frame has run, so these are launch speeds: vertically from -5 to 0, negative being
        // up, and sideways from -10 up to but not including 10.
        for (rt::Instance* coin : zw::instances_named(room.e(), "coin")) {
            EXPECT_LE(coin->vspeed(), 0);
            EXPECT_GE(coin->vspeed(), -5);
            EXPECT_GE(coin->hspeed(), -10);
            EXPECT_LT(coin->hspeed(), 10);
        }
    }
}

TEST(BossExplosion, ItsSoundIsNotRestartedWhilePlayingAndItGoesAtItsAnimationsEnd) {
    EnemyRoom room("forestboss");
    rt::Mixer& mix = room.play.run.mixer;
    auto* first = room.e().create<zw::bossexplode>(200, 100);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(room.play.run.playing("voltpugdie"));
    // Taken after the first explosion: if each of the four later ones started the sound again, the
    // count would rise.
    const int voices = mix.playing_count();
    for (int i = 0; i < 4; ++i) room.e().create<zw::bossexplode>(210 + i, 100);
    EXPECT_EQ(mix.playing_count(), voices) << "one voice however many explosions come";
    const int id = first->id();
    const int frames = first->image_number();
    ASSERT_GT(frames, 0);
    // One step more than the explosion has pictures must be enough to remove it; it is sought by
    // id because first may no longer be valid.
    room.frames(frames + 1);
    EXPECT_EQ(room.e().find(id), nullptr);
}

TEST(BossExplosion, AShowerFrameMakesThreeToFiveAroundTheBody) {
    EnemyRoom room("forestboss");
    // The number made varies, so the range is tried forty times. The explosions pile up without a
    // frame between the rounds, hence the fresh count in each.
    for (int round = 0; round < 40; ++round) {
        const int before = room.count("bossexplode");
        const int made = zw::boss_explosion_shower(room.e(), 400, 100);
        EXPECT_GE(made, 3);
        EXPECT_LE(made, 5);
        EXPECT_EQ(room.count("bossexplode") - before, made);
    }
    // Covers the explosions of all rounds, at least 120. They lie from 368 to below 432 across and
    // from 20 to below 380 down, much further below the given point than above it.
    for (rt::Instance* x : zw::instances_named(room.e(), "bossexplode")) {
        EXPECT_GE(x->x, 400 - 32);
        EXPECT_LT(x->x, 400 + 32);
        EXPECT_GE(x->y, 100 - 80);
        EXPECT_LT(x->y, 100 + 280);
    }
}

// A hit costs dam divided by the number of players, 10 / 2 = 5 in co-op. If hurt is 0 or the
// caller's condition is false, no health goes and the call returns false.
TEST(BossHit, ShotsAreDividedByThePlayersAndCountOnlyWhileTheBossesConditionHolds) {
    const struct {
        const char* name;
        int players;
        bool counts;
        double hurt, dam, loss;
    } kCases[] = {
        {"alone, counting", 1, true, 1, 10, 10},
        {"co-op, counting", 2, true, 1, 10, 5},
        {"co-op, not counting", 2, false, 1, 10, 0},
        {"alone, not counting", 1, false, 1, 10, 0},
        {"not hurt", 1, true, 0, 10, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EnemyRoom room("hellboss", c.players, 3, 3);
        auto* head = room.e().create<zw::neckmanhead>(300, 100);
        head->hurt = c.hurt;
        head->dam = c.dam;
        const double hp = head->hp;
        EXPECT_EQ(zw::boss_take_hit(*head, c.counts), c.loss != 0);
        EXPECT_DOUBLE_EQ(hp - head->hp, c.loss);
        if (c.loss != 0) {
            EXPECT_TRUE(room.play.run.playing("bosshurt"));
        }
    }
}

TEST(BossDeath, TheAchievementComesOnceASave) {
    const struct {
        zw::BossZone zone;
        // A pointer to member lets one loop clear and read a different global flag for each zone.
        double zw::GameGlobals::*flag;
        std::size_t entry;
    } kCases[] = {
        {zw::BossZone::forest, &zw::GameGlobals::defeatforestboss, 2},
        {zw::BossZone::sewers, &zw::GameGlobals::defeatsewersboss, 3},
        {zw::BossZone::hell, &zw::GameGlobals::defeathellboss, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.entry);
        EnemyRoom room("forestboss");
        zw::GameGlobals& g = zw::glob();
        g.*c.flag = 0;
        auto* sc = room.e().first<zw::savecontroller>();
        ASSERT_NE(sc, nullptr);
        // Emptied so that a 1 found in the zone's entry can only come from the call below.
        sc->hatunlock.fill(0);
        EXPECT_TRUE(zw::boss_achievement(room.e(), c.zone));
        EXPECT_EQ(g.*c.flag, 1);
        EXPECT_EQ(sc->hatunlock[c.entry], 1);
        EXPECT_TRUE(room.play.run.playing("achievementget"));
        // A second defeat on the same save: nothing set, nothing queued.
        sc->hatunlock.fill(0);
        // Silences the first call's sound, which could otherwise still be playing when the last
        // check listens for it.
        room.play.run.mixer.stop_all();
        EXPECT_FALSE(zw::boss_achievement(room.e(), c.zone));
        for (double q : sc->hatunlock) EXPECT_EQ(q, 0);
        EXPECT_FALSE(room.play.run.playing("achievementget"));
    }
}

TEST(BossDeath, TheMusicStopsTheJinglePlaysAndTheGoalStandsWhereTheZoneSays) {
    const struct {
        zw::BossZone zone;
        const char* music;
        double x, y;
        double goal_x, goal_y;
        bool block;
        double block_x, block_y;
    } kCases[] = {
        {zw::BossZone::forest, "bgforestboss", 500, 120, 460, 102, true, 468, 120},
        {zw::BossZone::sewers, "bgsewersboss", 500, 200, 500, 80, false, 0, 0},
        {zw::BossZone::hell, "bghellboss", 500, 40, 500, 88, true, 500, 104},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.music);
        EnemyRoom room("forestboss");
        rt::Mixer& mix = room.play.run.mixer;
        mix.play(room.play.run.bank.find(c.music), 99, true);
        ASSERT_TRUE(room.play.run.playing(c.music));
        // The room's own blocks go first, so that those counted later are the work of boss_leave.
        for (rt::Instance* b : zw::instances_named(room.e(), "block")) b->destroy();
        rt::Instance* gl = zw::boss_leave(room.e(), c.zone, c.x, c.y);
        ASSERT_NE(gl, nullptr);
        EXPECT_TRUE(gl->is<zw::goal>());
        EXPECT_EQ(gl->x, c.goal_x);
        EXPECT_EQ(gl->y, c.goal_y);
        EXPECT_FALSE(room.play.run.playing(c.music));
        EXPECT_TRUE(room.play.run.playing("defeatboss"));
        const auto blocks = zw::instances_named(room.e(), "block");
        // An assertion and not an expectation, because blocks[0] is read next and must exist.
        ASSERT_EQ(blocks.size(), c.block ? 1u : 0u);
        if (c.block) {
            EXPECT_EQ(blocks[0]->x, c.block_x);
            EXPECT_EQ(blocks[0]->y, c.block_y);
        }
    }
}

}  // namespace
