// A shop in play, driven by pads: buying against moves for each player, both buying in one frame,
// the scene acting a purchase out coin by coin, the done toggles, the countdown and the way out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "run/cosmetic.hpp"
#include "shop/merchantcatshop.hpp"
#include "shop/shop_fixture.hpp"
#include "shop/shopcats.hpp"
#include "shop/shoppuke.hpp"
#include "view/hud_lookups.hpp"

namespace {

using zw_test::Shop;
using Slots = std::vector<std::string>;

using zw_test::PlayedShop;
using Session = PlayedShop;
constexpr int kO = zw_test::kO, kY = zw_test::kY, kRight = zw_test::kRight;

const Slots kPowerups = {"bread", "pot", "pill", "poptart", "binoculars", "cocaine", "counter", "boot", "coil"};

TEST(ShopSession, PlayerOneBuysWhereItsMoveLandsAndPlayerTwoWhereItsCursorWasBefore) {
    Session s("forest2shop", 2, kPowerups);
    s.press({{0, kRight}, {0, kO}, {1, kRight}, {1, kO}});
    zw::GameGlobals& g = zw::glob();
    zw::shopcontrol& sc = s.sc();
    // Player 1 moved to slot 2 and bought the pot there; player 2 bought slot 1's bread, then moved.
    EXPECT_EQ(sc.p[0].slot(2), "nothing");
    EXPECT_EQ(sc.p[0].slot(1), "bread");
    EXPECT_EQ(g.p[0].pot, 1);
    EXPECT_EQ(g.p[0].bread, 0);
    EXPECT_EQ(g.p[0].money, 100 - 4.2);
    EXPECT_EQ(sc.p[1].slot(1), "nothing");
    EXPECT_EQ(sc.p[1].slot(2), "pot");
    EXPECT_EQ(g.p[1].bread, 1);
    EXPECT_EQ(g.p[1].pot, 0);
    EXPECT_EQ(g.p[1].money, 90);
    EXPECT_EQ(sc.p[0].cursor, 2);
    EXPECT_EQ(sc.p[1].cursor, 2);
    EXPECT_EQ(sc.p[0].offer, "HAEHAEHAEH, THAEHNK YAEH.");
    EXPECT_EQ(sc.p[1].offer, "HAEHAEHAEH, THAEHNK YAEH.");

    // Player 1's thank-you stays on the emptied slot, and O there buys nothing.
    s.shop.frames(1);
    EXPECT_EQ(sc.p[0].offer, "HAEHAEHAEH, THAEHNK YAEH.");
    s.press({{0, kO}});
    EXPECT_EQ(g.p[0].money, 100 - 4.2);
    // Player 2's cursor came to the pot; its offer shows from the next frame on.
    EXPECT_EQ(sc.p[1].offer, "PAEHT. YAEH WAEHNT?#$4.20");
}

TEST(ShopSession, AnAmmoSlotStaysStockedSoItsOfferComesBackAfterTheThanks) {
    Session s("forest2shop", 1, {"wasp", "pot", "pill", "poptart", "binoculars", "cocaine", "counter", "boot", "coil"});
    s.press({{0, kO}});
    EXPECT_EQ(s.sc().p[0].offer, "HAEHAEHAEH, THAEHNK YAEH.");
    s.shop.frames(1);
    EXPECT_EQ(s.sc().p[0].offer, "WAEHSP AEHMAEH. YAEH WAEHNT? GAEHVE YAEH 50 FAEHR#$2.50");
    EXPECT_EQ(zw::glob().p[0].money, 97.5);
}

TEST(ShopSession, OOnALockedSlotOnlyRefusesAndOnAnEmptyOneDoesNothing) {
    for (const char* slot : {"locked", "nothing"}) {
        Session s("forest2shop", 1, {slot, "pot", "pill", "poptart", "binoculars", "cocaine", "counter", "boot", "coil"});
        s.press({{0, kO}});
        EXPECT_EQ(zw::glob().p[0].money, 100) << slot;
        EXPECT_EQ(s.sc().p[0].slot(1), slot) << slot;
        EXPECT_EQ(s.shop.run().playing("notenoughcash"), std::string(slot) == "locked") << slot;
        EXPECT_EQ(s.cat(1).topuke, 0) << slot;
    }
}

TEST(ShopSession, BothBuyingInOneFrameSendBothCoinStreamsButOnlyPlayerTwosItem) {
    Session s("forest2shop", 2, kPowerups);
    s.sc().p[1].cursor = 2;
    s.press({{0, kO}, {1, kO}});
    // The purchases ran in the step; the merchant answered in its own step the same frame, and each
    // cat spat its first coin.
    EXPECT_EQ(s.cat(1).topuke, 100 - 1);
    EXPECT_NEAR(s.cat(2).topuke, 42 - 1, 1e-9);
    EXPECT_EQ(s.merchant().topuke, "nothing");
    int icons = 0, coins = 0;
    for (zw::shoppuke* p : s.in_flight()) {
        if (p->go_to == "merchant") ++coins;
        else {
            ++icons;
            EXPECT_EQ(p->go_to, "roadkill");
            EXPECT_EQ(p->image_index, zw::find_item_subimage("pot"));
        }
    }
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(coins, 2);
}

TEST(ShopScene, ACatSpitsTenCoinsADollarOneAFrameAndEveryoneRestsOnceAllHaveArrived) {
    struct Case {
        double price;
        int coins;
    };
    for (const Case c : {Case{2.5, 25}, Case{21.68, 217}, Case{65, 650}}) {
        Session s("forest2shop", 1);
        s.cat(1).topuke = c.price * 10;
        std::set<int> coins;
        bool merchant_spat = true, cat_spat = true;
        for (int f = 0; f < c.coins + 200 && (f < c.coins || !s.in_flight().empty()); ++f) {
            s.shop.frames(1);
            for (zw::shoppuke* p : s.in_flight()) coins.insert(p->id());
            if (!s.in_flight().empty()) {
                merchant_spat = merchant_spat && s.sprite_of(s.merchant()) == "merchantcatpuke";
                cat_spat = cat_spat && s.sprite_of(s.cat(1)) == "shopvoltpugpuke";
            }
        }
        EXPECT_EQ(static_cast<int>(coins.size()), c.coins) << c.price;
        EXPECT_TRUE(s.in_flight().empty()) << c.price << ": every coin arrived";
        EXPECT_TRUE(merchant_spat && cat_spat) << c.price << ": spitting while anything flies";
        s.shop.frames(1);  // the last coin went after the actors' steps of its frame
        EXPECT_EQ(s.sprite_of(s.merchant()), "merchantcatidle") << c.price;
        EXPECT_EQ(s.sprite_of(s.cat(1)), "shopvoltpugidle") << c.price;
    }
}

TEST(ShopScene, ALaterPurchaseReplacesTheCoinsStillToComeAndIconsFlyHomePastTheirLines) {
    Session s("forest2shop", 2);
    s.cat(1).topuke = 100;
    s.shop.frames(10);
    s.cat(1).topuke = 5;  // what a second purchase of 0.50 leaves
    s.merchant().topuke = "bread";
    s.merchant().puketo = 1;
    std::set<int> earlier, coins, icons;
    for (zw::shoppuke* p : s.in_flight()) earlier.insert(p->id());
    EXPECT_EQ(earlier.size(), 10u);
    for (int f = 0; f < 200; ++f) {
        s.shop.frames(1);
        for (zw::shoppuke* p : s.in_flight()) {
            if (!earlier.count(p->id())) (p->go_to == "merchant" ? coins : icons).insert(p->id());
            // An icon flying home to player 1's cat is still short of x 110 (its line).
            if (p->go_to == "zap") {
                EXPECT_GE(p->x, 110 - 6.0);
            }
        }
    }
    EXPECT_EQ(coins.size(), 5u);
    EXPECT_EQ(icons.size(), 1u);
    EXPECT_TRUE(s.in_flight().empty());
}

TEST(ShopSession, YFromTheOnlyLivingPlayerStartsTheCountdownAndTheRoomChanges90FramesLater) {
    Session s("forest1shop", 1);
    s.press({{0, kY}});
    zw::shopcontrol& sc = s.sc();
    EXPECT_EQ(sc.p[0].fin, 1);
    EXPECT_EQ(sc.p[0].cursor, 0);
    EXPECT_EQ(sc.alarm[zw::shopcontrol::kLeave], 90);
    EXPECT_TRUE(zw::any_for<zw::cosmstockexplosion>(s.shop.e()));
    EXPECT_TRUE(s.shop.run().playing("menuconfirm"));
    s.shop.frames(89);
    EXPECT_EQ(s.shop.e().room_name(), "forest1shop");
    s.shop.frames(1);
    EXPECT_EQ(s.shop.e().room_name(), "forest2");
}

TEST(ShopSession, TheBoxShopReturnsToTheBox) {
    Session s("boxshop", 1);
    s.press({{0, kY}});
    s.shop.frames(90);
    EXPECT_EQ(s.shop.e().room_name(), "box");
}

TEST(ShopSession, TwoPlayersLeaveOnlyOnceBothAreDoneAndYAgainStopsTheLeave) {
    struct Step {
        std::vector<std::pair<int, int>> presses;
        int wait;  // frames run after the press's frame
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool left;
    };
    const Case cases[] = {
        {"player 1 alone waits for player 2", {{{{0, kY}}, 120}}, false},
        {"one then the other", {{{{0, kY}}, 20}, {{{1, kY}}, 89}}, true},
        {"both in the same frame", {{{{0, kY}, {1, kY}}, 89}}, true},
        {"Y again during the countdown stops it", {{{{0, kY}, {1, kY}}, 40}, {{{1, kY}}, 80}}, false},
        {"and once more starts it afresh", {{{{0, kY}, {1, kY}}, 40}, {{{1, kY}}, 5}, {{{1, kY}}, 89}}, true},
    };
    for (const Case& c : cases) {
        Session s("forest1shop", 2);
        for (const Step& st : c.steps) {
            s.press(st.presses);
            s.shop.frames(st.wait);
        }
        if (!c.left) s.shop.frames(1);
        EXPECT_EQ(s.shop.e().room_name(), "forest1shop") << c.name;
        if (c.left) {
            s.shop.frames(1);
            EXPECT_EQ(s.shop.e().room_name(), "forest2") << c.name;
        }
    }
}

TEST(ShopSession, APlayerWithoutAPadHoldsTheShop) {
    // With two players and one pad, the pad is player 2's: player 1 has none.
    Session s("forest1shop", 2, kPowerups);
    const long f = s.shop.e().frame() + 1;
    s.shop.run().script(std::to_string(f) + " pad0 disconnect\n");
    s.shop.frames(1);
    s.press({{1, kY}});
    EXPECT_EQ(s.sc().p[1].fin, 1);
    s.shop.frames(200);
    EXPECT_EQ(s.shop.e().room_name(), "forest1shop");
    EXPECT_EQ(s.sc().p[0].fin, 0);
    EXPECT_EQ(s.sc().p[0].cursor, 1);
}

}  // namespace
