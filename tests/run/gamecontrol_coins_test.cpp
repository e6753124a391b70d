// The coin pass: bounces and rests, lava, the bounce cap, freezing when the game crawls, the
// magnet, pick-up into money in exact cents, the coupon, and the co-op rescue from terrain.
#include "run/gamecontrol_coins.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/chance.hpp"
#include "run/money.hpp"
#include "stand_ins.hpp"

namespace {

using zw::glob;

// A coin that leaves another where it is taken: a coin whose removal changes what lies under the
// cat, which the pick-up must see as a new look would.
class t_splitcoin : public zw::coin {
public:
    // Leaves a plain coin and not another t_splitcoin, so taking the replacement ends the chain.
    void on_destroy() override { eng().create<zw::coin>(x, y); }
};
RT_KIND(t_splitcoin, zw::coin);

class Coins : public zw_test::StandIns {
protected:
    // A coin can be refused at creation, by the coin limit or a low frame rate, so it is given a
    // speed only if alive. The pointer is returned either way, so that a test can ask.
    rt::Instance* coin(double x, double y, double hs = 0, double vs = 0) {
        rt::Instance* c = make("coin", x, y);
        if (c->alive()) {
            c->set_hspeed(hs);
            c->set_vspeed(vs);
        }
        return c;
    }
    // Runs the coin pass alone, without an engine frame, so the speeds read afterwards are the
    // ones the pass set.
    void pass() { zw::coin_pass(*engine); }
};

TEST_F(Coins, LandingCoinsBounceKeepTheirSlideOnlyWhileFastAndRestWhenSlow) {
    // A bounce returns 0.8 of the landing speed: 5 gives -4 and 2.4 gives -1.92. A landing at 2
    // would give -1.6, but there the coin rests instead. The slide is kept at a bounce of 4 and
    // lost at 1.92.
    struct Case {
        const char* ground;
        double vspeed;
        bool gone;
        double vspeed_after, hspeed_after;
    } cases[] = {
        {"block", 5, false, -4, 3},        // bounces up at 4, still sliding
        {"block", 2.4, false, -1.92, 0},   // bounces up at 1.92, slide lost
        {"block", 2, false, 0, 0},         // rests
        {"block", 1, false, 0, 0},
        {"lava", 5, false, -4, 3},         // bounces off the lava
        {"lava", 2, true, 0, 0},           // settles on lava and is gone
        {"forestfire", 1.5, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ground) + " at " + std::to_string(c.vspeed));
        make(c.ground, 100, 52, "block");
        rt::Instance* k = coin(104, 50, 3, c.vspeed);  // 2 px above the ground
        const double h_before = c.ground == std::string("block") ? 3 : 3 - 0.6;  // no friction on a block
        pass();
        if (c.gone) {
            EXPECT_FALSE(k->alive());
        } else {
            ASSERT_TRUE(k->alive());
            EXPECT_NEAR(k->vspeed(), c.vspeed_after, 1e-9);
            // hspeed_after only tells whether the slide survives; the amount comes from h_before,
            // which is 3 on a block and 2.4 on lava.
            EXPECT_NEAR(k->hspeed(), c.hspeed_after == 0 ? 0 : h_before, 1e-9);
            if (c.vspeed_after == 0) {
                EXPECT_EQ(k->gravity, 0);
            }
        }
        // Empties the room, or the next case would land on this one's ground as well. The loop
        // walks a snapshot because destroying changes the live set.
        for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
    }
}

TEST_F(Coins, FromFiveHundredCoinsOnLandingCoinsStopDead) {
    // The landing coin counts itself: 498 others make 499 and it still bounces, 499 others make
    // 500 and it stops.
    for (int others : {498, 499}) {
        SCOPED_TRACE(others + 1);
        make("block", 100, 52, "block");
        // Parked along y = 10, well above the block, so that these coins add to the count without
        // landing.
        for (int i = 0; i < others; ++i) coin(10 + i % 300, 10);
        rt::Instance* k = coin(104, 50, 3, 5);
        pass();
        if (others + 1 < zw::kCoinBounceLimit) {
            EXPECT_DOUBLE_EQ(k->vspeed(), -4);
        } else {
            EXPECT_EQ(k->vspeed(), 0);
            EXPECT_EQ(k->hspeed(), 0);
        }
        for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
    }
}

TEST_F(Coins, TheTwoThousandAndFirstCoinVanishesAtOnceAndNoneAppearAtTenFramesASecond) {
    for (int i = 0; i < zw::kCoinLimit; ++i) EXPECT_TRUE(coin(10, 10)->alive());
    EXPECT_FALSE(coin(10, 10)->alive());
    EXPECT_EQ(count("coin"), zw::kCoinLimit);
    for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
    // The room is empty again, so now the frame rate alone refuses the coin: 10 is too low and 11
    // is enough.
    engine->fps_real = 10;
    EXPECT_FALSE(coin(10, 10)->alive());
    engine->fps_real = 11;
    glob().gravdir = 90;
    rt::Instance* k = coin(10, 10);
    ASSERT_TRUE(k->alive());
    EXPECT_EQ(k->gravity_direction, 90);
}

TEST_F(Coins, AtTenFramesASecondCoinsFreezeInTheAirYetACatStillCollectsThem) {
    // In the air and away from the cat, this coin shows the freeze, while the one at (50, 50)
    // shows that pick-up still runs in the same pass.
    rt::Instance* far = coin(200, 40, 3, -2);
    coin(50, 50, 1, 1);
    make("voltpug", 48, 48, "cat");
    engine->fps_real = 10;
    pass();
    EXPECT_EQ(far->speed(), 0);
    EXPECT_EQ(far->gravity, 0);
    EXPECT_EQ(count("coin"), 1);
    EXPECT_EQ(glob().p[0].money, 0.01);

    // The freeze must not last: one frame a second more and the pass gives the coin its gravity
    // back.
    engine->fps_real = 11;
    pass();
    EXPECT_DOUBLE_EQ(far->gravity, 0.6);
}

TEST_F(Coins, SlowCoinsComeToRestInsteadOfDriftingAway) {
    // Friction takes 0.6 a pass but stops at zero: 1 becomes 0.4, and 0.3 becomes 0. Without the
    // stop 0.3 would turn into -0.3 and the coin would rock to and fro for ever.
    struct Case {
        double before, after;
    } cases[] = {{1, 0.4}, {-1, -0.4}, {0.3, 0}, {-0.3, 0}, {0, 0}};
    for (const Case& c : cases) {
        rt::Instance* k = coin(100, 50, c.before, 0);
        pass();
        EXPECT_NEAR(k->hspeed(), c.after, 1e-12) << "from " << c.before;
        engine->destroy(*k);
    }
    EXPECT_EQ(zw::toward_zero(-0.3, 0.6), 0);
    EXPECT_EQ(zw::toward_zero(0.3, 0.6), 0);
}

TEST_F(Coins, InSewageCoinsAreSlowedAndSinkGently) {
    make("sewage", 0, 60, "pool");
    rt::Instance* k = coin(100, 80, 9, -7);
    rt::Instance* dry = coin(100, 20, 0, 9);
    pass();
    EXPECT_NEAR(k->gravity, 0.1, 1e-12);
    // The speed is cut to 4 first and the sewage's friction of 0.1 taken afterwards. The other
    // order would give 8.9 and then 4.
    EXPECT_NEAR(k->hspeed(), 4 - 0.1, 1e-12);
    EXPECT_EQ(k->vspeed(), -4);
    // Nine is above the sewage's cap of 4, so a dry coin that keeps it shows that the cap belongs
    // to the pool.
    EXPECT_EQ(dry->vspeed(), 9);
    EXPECT_DOUBLE_EQ(dry->gravity, 0.6);
}

TEST_F(Coins, CoinsOutsideTheViewByMoreThanTheirSizeAreRemoved) {
    // One coin for each side of the 360 x 176 view. Exactly 8 px out is still kept; 9 px is too
    // far.
    rt::Instance* keep[] = {coin(-8, 0), coin(360 + 8, 0), coin(0, -8), coin(0, 176 + 8)};
    rt::Instance* lose[] = {coin(-9, 0), coin(360 + 9, 0), coin(0, -9), coin(0, 176 + 9)};
    pass();
    for (rt::Instance* k : keep) EXPECT_TRUE(k->alive()) << k->x << "," << k->y;
    for (rt::Instance* k : lose) EXPECT_FALSE(k->alive()) << k->x << "," << k->y;
}

TEST_F(Coins, TheMagnetDrawsCoinsFromNinetySixPixelsAtTenWithoutItFromThirtyTwoAtFive) {
    struct Case {
        double magnet, distance, speed;
    } cases[] = {{0, 31, 5}, {0, 33, 0}, {1, 95, 10}, {1, 97, 0}};
    for (const Case& c : cases) {
        glob().p[0].magnet = c.magnet;
        make("voltpug", 200, 100);  // no mask: it pulls but touches nothing
        rt::Instance* k = coin(200 - c.distance, 100);
        pass();
        EXPECT_NEAR(k->speed(), c.speed, 1e-9) << c.magnet << " at " << c.distance;
        if (c.speed > 0) {
            // The coin lies left of the cat at the same height, so the whole pull is along
            // positive x. It stays 5 and not 4.4, so friction takes nothing off a pulled coin.
            EXPECT_NEAR(k->hspeed(), c.speed, 1e-9) << "toward the cat";
        }
        for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
    }
}

TEST_F(Coins, ACoinInReachOfBothCatsGoesToPlayerTwo) {
    make("voltpug", 100, 100);
    make("roadkillcat", 120, 100);
    // Ten pixels from each cat: player one's pull would give -5 and the two summed would give 0,
    // so +5 means that player two's replaces the other.
    rt::Instance* k = coin(110, 100);
    pass();
    EXPECT_NEAR(k->hspeed(), 5, 1e-9);
}

TEST_F(Coins, EachCoinIsOneCentAloneAndTwoCentsInCoopForWhoeverTouchesIt) {
    glob().players = 2;
    make("voltpug", 48, 48, "cat");
    make("roadkillcat", 148, 48, "cat");
    for (int i = 0; i < 3; ++i) coin(50 + i, 50);
    coin(150, 50);
    pass();
    // Three coins at two cents each. The exact comparison holds because money is kept on whole
    // cents.
    EXPECT_EQ(glob().p[0].money, 0.06);
    EXPECT_EQ(glob().p[1].money, 0.02);
    EXPECT_EQ(count("coin"), 0);
}

TEST_F(Coins, ACatTakesEveryCoinItTouchesEvenOneLeftBehindByACoinItTook) {
    make("voltpug", 48, 48, "cat");
    coin(50, 50);
    rt::Instance* split = engine->create<t_splitcoin>(51, 50);
    coin(52, 50);
    ASSERT_TRUE(split->alive());
    pass();
    // Three coins were laid and the taken t_splitcoin left a fourth, which a single pass must find
    // too. A list of touching coins made up front would miss it and end at 3 cents.
    EXPECT_EQ(count("coin"), 0);
    EXPECT_EQ(zw::cents(glob().p[0].money), 4);
}

TEST_F(Coins, AThousandCoinsMakeExactlyTenDollarsAndTwoHundredFiftyAffordTwoFifty) {
    make("voltpug", 48, 48, "cat");
    double naive = 0;
    for (int i = 1; i <= 1000; ++i) {
        coin(50, 50);
        // One pass for each coin, so that the rounding is put to the test at all thousand
        // additions.
        pass();
        naive += 0.01;
        if (i == 250) {
            // 0.01 has no exact binary form, so the error of a running sum grows. This line proves
            // that the equality below is not met by luck.
            EXPECT_NE(naive, 2.5) << "a plain sum of cents drifts";
            EXPECT_EQ(glob().p[0].money, 2.5);
            EXPECT_TRUE(zw::can_afford(glob().p[0], 2.5));
            EXPECT_FALSE(zw::can_afford(glob().p[0], 2.51));
        }
        if (i == 100) {
            EXPECT_EQ(glob().p[0].money, 1.0);
        }
    }
    EXPECT_EQ(glob().p[0].money, 10.0);
    EXPECT_EQ(zw::cents(glob().p[0].money), 1000);
}

TEST(Money, EveryChangeLandsOnWholeCentsAndPricesCompareToTheCent) {
    zw::PlayerGlobals p;
    zw::add_money(p, 0.1);
    zw::add_money(p, 0.2);
    // Plain doubles give 0.30000000000000004 here, so equality needs the rounding to cents.
    EXPECT_EQ(p.money, 0.3);
    zw::add_money(p, -0.3);
    EXPECT_EQ(p.money, 0);
    p.money = 2.4999999;  // a value from before the rounding rule
    // Both sides are compared as 250 cents, and paying then leaves exactly 0 rather than a tiny
    // debt.
    EXPECT_TRUE(zw::can_afford(p, 2.5));
    zw::add_money(p, -2.5);
    EXPECT_EQ(p.money, 0);
    // A price is charged as it is shown: 2.345 shows and costs 2.35 (or 2.34, never a fraction).
    p.money = 2.35;
    // 2.3449 rounds to 234 cents, within the 235 held; 2.3551 rounds to 236 and is too dear.
    EXPECT_TRUE(zw::can_afford(p, 2.3449));
    EXPECT_FALSE(zw::can_afford(p, 2.3551));
    // NaN has to be caught before the conversion, since turning it into an integer is undefined.
    EXPECT_EQ(zw::cents(std::nan("")), 0);
}

TEST_F(Coins, WithTheCouponSomeCoinsPayFourCentsMoreAsTheSeedDecides) {
    constexpr int kCoins = 300;
    for (double coupon : {0.0, 1.0}) {
        glob().p[0].money = 0;
        glob().p[0].coupon = coupon;
        engine->random.seed_with(1234);
        // Seeded like the engine, this generator predicts which coins pay extra. It stays in step
        // only while the pass makes exactly one draw per coin with the coupon; one more draw there
        // breaks the match.
        rt::Random replay(1234);
        int bonuses = 0;
        make("voltpug", 48, 48, "cat");
        for (int i = 0; i < kCoins; ++i) {
            coin(50, 50);
            pass();
            if (coupon == 1 && zw::one_in(replay, 30)) ++bonuses;
        }
        if (coupon == 1) {
            // About ten of 300 coins should pay extra; with none the totals below would prove
            // nothing about the coupon.
            EXPECT_GT(bonuses, 0);
        }
        EXPECT_EQ(zw::cents(glob().p[0].money), kCoins + 4 * bonuses);
        EXPECT_EQ(glob().p[0].money, (kCoins + 4.0 * bonuses) / 100);
        for (rt::Instance* i : engine->snapshot()) engine->destroy(*i);
    }
}

TEST_F(Coins, InCoopACatSunkIntoTerrainJumpsToItsPartnerIfThatPlaceIsFree) {
    make("block", 100, 100, "block");
    rt::Instance* stuck = make("voltpug", 100, 100, "cat");
    rt::Instance* free = make("roadkillcat", 200, 100, "cat");
    pass();
    // The place where the partner stands is known to be free, so the stuck cat is put there and
    // the partner stays where it is.
    EXPECT_EQ(stuck->x, 200);
    EXPECT_EQ(free->x, 200);

    make("block", 300, 100, "block");
    stuck->x = 100;
    free->x = 300;  // both in rock: nobody moves
    // Positions were written directly, so the space must be told before the pass tests for overlap
    // with terrain.
    engine->space().refresh(*stuck);
    engine->space().refresh(*free);
    pass();
    EXPECT_EQ(stuck->x, 100);
    EXPECT_EQ(free->x, 300);
}

}  // namespace
