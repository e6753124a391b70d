/*
 * Checks what an enemy's death sets off: coins, the explosion, the kind's bio, the murder streak
 * with its extra lives and hats, and the stun and healing of worn items. Tests arrange the room
 * and the counters in zw::glob(), call room.kill, and read counts, flags and alarms back. Coins,
 * bio, streak and stun are there as soon as the kill returns, while the streak's lives and hats
 * are looked for after one more frame. A cat usually has to be in the room, since a kill without
 * one does not count for the streak.
 */
#include "enemies/enemy_die.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/enemydie.hpp"
#include "enemy_fixture.hpp"
#include "game/globals.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/hazards/lava.hpp"
#include "levels/vortex.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"
#include "startup/savecontroller.hpp"

namespace {

using zw_test::EnemyRoom;

// Alone, the amount is rounded to the nearest whole coin. The co-op rows fit 0.925 of it rounded
// up while both live, so 100 gives 92.5 and pays 93, and 173.4 gives 160.395 and pays 161. With
// either player out they fit a quarter rounded up, so 10 gives 2.5 and pays 3. The row of 40 comes
// to a whole 37, where a stray rounding error upward would pay 38.
TEST(EnemyDeath, CoinsForOneAndForTwoPlayersRoundedAsTheyShouldBe) {
    const struct {
        const char* name;
        int players;
        double live1, live2, coins;
        int expect;
    } kCases[] = {
        {"alone, 100", 1, 3, 0, 100, 100},
        {"alone, 10", 1, 3, 0, 10, 10},
        {"alone, a fraction below a half", 1, 3, 0, 173.4, 173},
        {"alone, a fraction above a half", 1, 3, 0, 173.6, 174},
        {"co-op, both alive, 100", 2, 2, 2, 100, 93},
        {"co-op, both alive, 10", 2, 2, 2, 10, 10},
        {"co-op, both alive, 40 makes 37 exactly", 2, 2, 2, 40, 37},
        {"co-op, player 2 out, 100", 2, 2, 0, 100, 25},
        {"co-op, player 1 out, 10", 2, 0, 2, 10, 3},
        {"co-op, a fraction", 2, 2, 2, 173.4, 161},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EnemyRoom room("forest1", c.players, c.live1, c.live2);
        room.kill(400, 100, c.coins);
        EXPECT_EQ(room.count("coin"), c.expect);
        // No frame has run: the body is already gone and exactly one explosion stands in its
        // place.
        EXPECT_EQ(room.count("zombi"), 0);
        EXPECT_EQ(room.count("enemydie"), 1);
    }
}

TEST(EnemyDeath, CoinsBurstUpwardAndSideways) {
    EnemyRoom room;
    room.kill(400, 100, 50);
    // Launch speeds, read before a frame can change them: upward by less than 10 or level, and
    // sideways from -10 up to but not including 10.
    for (rt::Instance* c : zw::instances_named(room.e(), "coin")) {
        EXPECT_LE(c->vspeed(), 0);
        EXPECT_GT(c->vspeed(), -10);
        EXPECT_GE(c->hspeed(), -10);
        EXPECT_LT(c->hspeed(), 10);
    }
}

TEST(EnemyDeath, AGameTooSlowForCoinsStillKillsAndExplodes) {
    EnemyRoom room;
    // Set after the room is built and with no frame before the kill, so the low rate is what the
    // kill sees. Only the coins are dropped.
    room.e().fps_real = 10;
    room.kill(400, 100, 50);
    EXPECT_EQ(room.count("coin"), 0);
    EXPECT_EQ(room.count("enemydie"), 1);
}

TEST(EnemyDeath, TheFirstKillOfAKindShowsItsBioOnceAndTheTutorialNever) {
    {
        EnemyRoom room;
        // The flag marks the zombi's bio as not yet shown; the first kill sets it, and that keeps
        // the second kill from making another particle.
        zw::glob().biozombi = 0;
        room.kill();
        EXPECT_EQ(zw::glob().biozombi, 1);
        EXPECT_EQ(room.count("ebioparticle"), 1);
        room.kill();
        EXPECT_EQ(room.count("ebioparticle"), 1) << "later kills show nothing";
        room.kill(400, 100, 10, "redbarrel");
        EXPECT_EQ(room.count("ebioparticle"), 1) << "a barrel has no bio";
    }
    {
        EnemyRoom room("howtozwomp");
        zw::glob().biozombi = 0;
        // The streak is expected to rise here, and without a cat the kill would not count.
        room.cat(100, 100);
        room.kill(400, 100, 100);
        EXPECT_EQ(zw::glob().biozombi, 0);
        EXPECT_EQ(room.count("coin"), 0);
        EXPECT_EQ(room.count("enemydie"), 1);
        EXPECT_EQ(zw::glob().murderstreak, 1) << "the streak counts in the tutorial";
    }
}

// What the dying enemy (for its bio) and its explosion (for the streak) touch.
TEST(EnemyDeath, KillsInFireLavaOrTheVortexGiveNoBioAndDoNotCount) {
    const struct {
        const char* name;
        const char* hazard;  // made at the enemy, or nullptr
        double vortex_dx;    // a vortex this far to the left of the enemy, 0 for none
        bool cat;
        // Two separate results, because the last row parts them: with no cat about the bio is
        // still shown, but the kill does not count.
        bool bio, counted;
    } kCases[] = {
        {"in the open", nullptr, 0, true, true, true},
        {"in forest fire", "forestfire", 0, true, false, false},
        {"in lava", "lava", 0, true, false, false},
        {"in the vortex", nullptr, 1, true, false, false},
        {"87 px ahead of its line, in its catch zone", nullptr, 87, true, false, false},
        {"175 px ahead, the zone's last pixel", nullptr, 175, true, false, false},
        {"176 px ahead, out of the zone", nullptr, 176, true, true, true},
        {"with no cat about", nullptr, 0, false, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EnemyRoom room;
        zw::GameGlobals& g = zw::glob();
        g.biozombi = 0;
        if (c.cat) room.cat(100, 300);
        // 8 units left of and above the enemy's (400, 100), so that the hazard lies over it.
        if (c.hazard) zw::create_named(room.e(), c.hazard, 392, 92);
        // The vortex stands to the left of the enemy: 175 puts it at x = 225, the last place that
        // still catches a kill at 400, and 176 puts it at 224, one too far. Since 0 stands for no
        // vortex, the row inside it uses 1.
        if (c.vortex_dx != 0) room.e().create<zw::vortex>(400 - c.vortex_dx, 100);
        room.kill(400, 100, 10);
        EXPECT_EQ(g.biozombi, c.bio ? 1 : 0);
        EXPECT_EQ(room.count("coin"), 10) << "coins are paid whatever the enemy touches";
        auto* boom = room.e().first<zw::enemydie>();
        ASSERT_NE(boom, nullptr);
        // The explosion carries its own record of whether the kill counted, and it must agree with
        // the streak.
        EXPECT_EQ(boom->counted, c.counted ? 1 : 0);
        EXPECT_EQ(g.murderstreak, c.counted ? 1 : 0);
    }
}

TEST(EnemyDeath, EveryKillWritesOneTraceLine) {
    EnemyRoom room;
    std::vector<nlohmann::json> lines;
    room.e().trace_sink = [&](const nlohmann::json& j) {
        // Other trace events pass through the same sink; a line without an event field reads as
        // empty and is skipped.
        if (j.value("event", "") == "kill") lines.push_back(j);
    };
    room.cat(100, 300);
    // With the bio unseen and a cat in the room, both bio and counted must be written as 1.
    zw::glob().biozombi = 0;
    room.kill(400, 100, 7);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "zombi");
    EXPECT_EQ(lines[0]["x"], 400);
    EXPECT_EQ(lines[0]["coins"], 7);
    EXPECT_EQ(lines[0]["bio"], 1);
    EXPECT_EQ(lines[0]["counted"], 1);
    EXPECT_EQ(lines[0]["streak"], 1);
}

TEST(MurderStreak, TheTimerRunsOneHundredFramesLongerWithEachMdma) {
    for (int holders = 0; holders <= 2; ++holders) {
        SCOPED_TRACE(holders);
        EnemyRoom room("forest1", 2, 3, 3);
        room.cat(100, 300);
        zw::glob().p[0].mdma = holders >= 1 ? 1 : 0;
        zw::glob().p[1].mdma = holders >= 2 ? 1 : 0;
        room.kill();
        // Each holder multiplies the time by 1.2, so it is 100 frames with none, 120 with one and
        // 144 with two, not 140.
        const double expect = 100 * std::pow(1.2, holders);
        EXPECT_NEAR(room.play.run.gc()->alarm[zw::gamecontrol::kStreak], expect, 1e-9);
        // Stops one frame short of the alarm, so the streak must still stand; the single frame
        // after it must clear it. The time is rounded up because an alarm may hold a fraction.
        room.frames(static_cast<int>(std::ceil(expect)) - 1);
        EXPECT_EQ(zw::glob().murderstreak, 1);
        room.frames(1);
        EXPECT_EQ(zw::glob().murderstreak, 0);
    }
}

// The streak is read one frame after the kill: only a kill that leaves it on a multiple of 15 then
// gives lives, to both players, a player without lives included.
TEST(MurderStreak, ExtraLivesAtFifteenThirtyAndFortyFive) {
    const struct {
        const char* name;
        int players;
        double live2;
        double streak_before;
        // Kills in one frame are all judged by the streak they leave together. From 14, two kills
        // make 16 and neither pays; from 13 they make 15 and each pays 15 / 15 = 1 life, 2 in all.
        // A single kill reaching 45 pays 45 / 15 = 3.
        int kills_in_one_frame;
        double gain;
    } kCases[] = {
        {"alone, 15", 1, 0, 14, 1, 1},
        {"alone, 30", 1, 0, 29, 1, 2},
        {"alone, 45", 1, 0, 44, 1, 3},
        {"co-op, 15", 2, 2, 14, 1, 1},
        {"co-op, 30, player 2 without lives", 2, 0, 29, 1, 2},
        {"14 to 16 in one frame", 1, 0, 14, 2, 0},
        {"13 to 15 in one frame: both award", 1, 0, 13, 2, 2},
        {"16", 1, 0, 15, 1, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EnemyRoom room("forest1", c.players, 3, c.live2);
        room.cat(100, 300);
        zw::GameGlobals& g = zw::glob();
        g.murderstreak = c.streak_before;
        for (int k = 0; k < c.kills_in_one_frame; ++k) room.kill(400 + 100 * k, 100);
        EXPECT_EQ(g.p[0].live, 3) << "not before the next frame";
        room.frames(1);
        EXPECT_EQ(g.p[0].live, 3 + c.gain);
        // In a game for one, player 2's lives must stay as they were.
        EXPECT_EQ(g.p[1].live, c.live2 + (c.players == 2 ? c.gain : 0));
    }
}

TEST(MurderStreak, HatsAtThirtyAndSixtyOnce) {
    EnemyRoom room;
    room.cat(100, 300);
    zw::GameGlobals& g = zw::glob();
    g.msthirty = g.mssixty = 0;
    auto* sc = room.e().first<zw::savecontroller>();
    ASSERT_NE(sc, nullptr);
    // Queued for its pop-up, or already taken from the queue to be shown.
    auto queued = [&](int hat) { return sc->hatunlock[static_cast<std::size_t>(hat + 1)] == 1 || sc->hatshown == hat + 1; };
    // The first kill makes 29, which must not be enough; the second makes 30.
    g.murderstreak = 28;
    room.kill();
    room.frames(1);
    EXPECT_EQ(g.msthirty, 0);
    room.kill();
    room.frames(1);
    EXPECT_EQ(g.msthirty, 1);
    EXPECT_TRUE(queued(12)) << "the snapback hat";
    EXPECT_EQ(g.mssixty, 0);
    // Set straight to 59 so that one kill reaches 60.
    g.murderstreak = 59;
    room.kill();
    room.frames(1);
    EXPECT_EQ(g.mssixty, 1);
    EXPECT_TRUE(queued(11)) << "the pork hat";
}

// The count runs only in a game for one; with two players both the count and the hat's flag stay
// at 0.
TEST(MurderStreak, FiftyKillsBehindTheCatsBackEarnTheCoolHatAlone) {
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        EnemyRoom room("forest1", players, 3, 3);
        zw::GameGlobals& g = zw::glob();
        g.killedback = 0;
        g.killfiftyenbhback = 0;
        zw::voltpug* cat = room.cat(700, 300);
        cat->xs = -1;  // facing left, toward kills on its left
        room.kill(600, 100);
        room.frames(1);
        EXPECT_EQ(g.killedback, 0) << "a kill in front of it";
        // The cat now faces right, so the same spot 100 units to its left is behind it.
        cat->xs = 1;
        // A frame follows each kill, so every kill is dealt with on its own before the next.
        for (int k = 0; k < 50; ++k) {
            room.kill(600, 100);
            room.frames(1);
        }
        EXPECT_EQ(g.killedback, players == 1 ? 50 : 0);
        EXPECT_EQ(g.killfiftyenbhback, players == 1 ? 1 : 0);
        // A 51st kill behind the cat must leave the count at 50.
        room.kill(600, 100);
        room.frames(1);
        EXPECT_EQ(g.killedback, players == 1 ? 50 : 0) << "the count stops at 50";
    }
}

TEST(ClockNecklace, EverySixthKillStunsEveryEnemyThatCanBeStunned) {
    // The kill raises the streak first, so 5 before it becomes 6 and stuns, while 4 becomes 5 and
    // does not. Each necklace gives 75 frames, and two add up to 150.
    const struct {
        const char* name;
        int necklaces;
        double streak_before;
        bool cat_about;  // without it the kill does not count and the streak stays
        double stun;     // the zombies' stun time afterwards, 0 for none
    } kCases[] = {
        {"the sixth kill", 1, 5, true, 75},
        {"the fifth kill", 1, 4, true, 0},
        {"both players' necklaces", 2, 5, true, 150},
        {"no necklace", 0, 5, true, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EnemyRoom room("forest1", 2, 3, 3);
        zw::GameGlobals& g = zw::glob();
        room.cat(100, 300);
        room.cat2(140, 300);
        g.p[0].clocknecklace = c.necklaces >= 1 ? 1 : 0;
        g.p[1].clocknecklace = c.necklaces >= 2 ? 1 : 0;
        g.murderstreak = c.streak_before;
        // A barrel comes first in the family: it cannot be stunned and gives no time.
        const int barrel = room.enemy("redbarrel", 900, 100)->id();
        const int a = room.enemy("zombi", 1000, 100)->id();
        const int b = room.enemy("slime", 1100, 100)->id();
        room.kill();
        // No frame has run since the kill, so the alarm still holds its full time.
        for (int id : {a, b}) {
            auto* en = room.e().get<zw::enemyparent>(id);
            EXPECT_EQ(en->stunned, c.stun > 0 ? 1 : 0);
            if (c.stun > 0) {
                EXPECT_EQ(en->alarm[zw::enemyparent::kStunAlarm], c.stun);
            }
        }
        EXPECT_EQ(room.e().get<zw::enemyparent>(barrel)->stunned, 0);
    }
}

TEST(ClockNecklace, AKillThatDoesNotCountStillStunsOnAMultipleOfSixAndTheTransfusionHeals) {
    EnemyRoom room;
    zw::GameGlobals& g = zw::glob();
    zw::voltpug* cat = room.cat(100, 300);
    // Lowered to 1 so that the transfusion's one point can be seen.
    cat->hp = 1;
    g.p[0].clocknecklace = 1;
    g.p[0].transfusion = 1;
    g.murderstreak = 0;
    const int a = room.enemy("zombi", 1000, 100)->id();
    zw::create_named(room.e(), "lava", 192, 92);  // the kill does not count: the streak stays at 0
    room.kill();
    EXPECT_EQ(g.murderstreak, 0);
    // The streak of 0 is itself a multiple of six, so the necklace works although the kill added
    // nothing.
    EXPECT_EQ(room.e().get<zw::enemyparent>(a)->stunned, 1);
    EXPECT_EQ(cat->hp, 2);
    EXPECT_EQ(cat->recov, 45);
}

TEST(ClockNecklace, AStunLastsItsTimeAndThenEnds) {
    EnemyRoom room;
    zw::glob().p[0].clocknecklace = 1;
    zw::glob().murderstreak = 5;
    room.cat(100, 300);
    const int a = room.enemy("zombi", 320, 40)->id();  // in view, so never parked
    room.kill();
    // One necklace stuns for 75 frames: after 74 the zombi is still stunned, and the next frame
    // frees it.
    room.frames(74);
    ASSERT_NE(room.e().get<zw::enemyparent>(a), nullptr);
    EXPECT_EQ(room.e().get<zw::enemyparent>(a)->stunned, 1);
    room.frames(1);
    EXPECT_EQ(room.e().get<zw::enemyparent>(a)->stunned, 0);
}

}  // namespace
