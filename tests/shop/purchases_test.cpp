// Buying in the shop: the money test in whole cents, the item given by its class, the first
// purchase's bio, pop-up and falling notice, the scene actors' orders, the emptied slots, the run
// records and the thank-you.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/money.hpp"
#include "shop/ibioparticle.hpp"
#include "shop/merchantcatshop.hpp"
#include "shop/purchases.hpp"
#include "shop/shop_fixture.hpp"
#include "shop/shopcats.hpp"
#include "view/guicontrol.hpp"
#include "view/hud_lookups.hpp"

namespace {

using zw_test::Shop;
using Slots = std::vector<std::string>;

// The game's arrays count from 1, so slot 1 of a comes out at index 0.
Slots slots(const rt::Array<rt::Value>& a, int n) {
    Slots out;
    for (int i = 1; i <= n; ++i) out.push_back(a.get(i).text());
    return out;
}

// A shop cat's topuke is a number, while the merchant's is the name of an item. Both helpers
// dereference what they find, so the actor has to be in the room before they are called.
double topuke(Shop& shop, const char* cat) { return dynamic_cast<zw::shopcat*>(shop.first(cat))->topuke; }
zw::merchantcatshop& merchant(Shop& shop) { return *dynamic_cast<zw::merchantcatshop*>(shop.first("merchantcatshop")); }

TEST(ShopPurchase, MoneyEqualToThePriceBuysAndACentShortIsRefusedWithNothingChanged) {
    struct Case {
        const char* name;
        double coins;  // coins of one cent picked up one by one
        bool binary;   // summed as binary reals, which drift below the cents, not through add_money
        const char* item;
        bool bought;
    };
    // Summing 0.01 as a double can end a hair under 2.50, and a plain comparison of reals would
    // then refuse the buyer; in whole cents, 250 is 250. The 419 case holds the other side:
    // rounding must not make up for a missing cent.
    const Case cases[] = {
        {"250 coins buy a 2.50 ammo kind", 250, false, "wasp", true},
        {"249 coins do not", 249, false, "wasp", false},
        {"250 coins summed as reals still buy it", 250, true, "wasp", true},
        {"2168 coins buy the 21.68 shotgun", 2168, false, "shotgun", true},
        {"2167 coins do not", 2167, false, "shotgun", false},
        {"420 coins summed as reals buy the 4.20 pot", 420, true, "pot", true},
        {"419 coins do not", 419, true, "pot", false},
    };
    for (const Case& c : cases) {
        Shop shop;
        zw::GameGlobals& g = shop.fresh(1);
        for (int i = 0; i < c.coins; ++i) {
            if (c.binary) g.p[0].money += 0.01;
            else zw::add_money(g.p[0], 0.01);
        }
        zw::shopcontrol& sc = shop.enter("forest2shop");
        // A marker text that a sale replaces with the thank-you, so a refusal that touched the
        // offer would show.
        sc.p[0].offer = "OFFER";
        const double before = g.p[0].money;
        const double price = sc.price(c.item);
        // Each purchase function serves one class of item, so the class picks the call; what is
        // neither weapon nor ammo goes to buypwr.
        switch (zw::item_class(c.item)) {
        case zw::ItemClass::weapon: zw::buywpn(sc, c.item, price, 1); break;
        case zw::ItemClass::ammo: zw::buyamo(sc, c.item, price, 1); break;
        default: zw::buypwr(sc, c.item, price, 1); break;
        }
        EXPECT_EQ(shop.run().playing("purchase"), c.bought) << c.name;
        EXPECT_EQ(shop.run().playing("notenoughcash"), !c.bought) << c.name;
        if (c.bought) {
            // The comparison is exact. Taking 2.50 from the drifted sum as reals would leave a
            // tiny remainder, so the balance has to be worked out in cents.
            EXPECT_EQ(g.p[0].money, 0) << c.name << ": not a fraction of a cent left over";
            EXPECT_EQ(sc.p[0].offer, zw::kThanks) << c.name;
            EXPECT_EQ(g.boughtforest, 1) << c.name;
        } else {
            // Exact again: a refusal may not even round the drifted sum to whole cents.
            EXPECT_EQ(g.p[0].money, before) << c.name;
            EXPECT_EQ(sc.p[0].offer, "OFFER") << c.name;
            EXPECT_EQ(g.boughtforest, 0) << c.name;
            EXPECT_EQ(g.*zw::item_bio(c.item), 0) << c.name;
            EXPECT_EQ(topuke(shop, "voltpugshop"), 0) << c.name;
            EXPECT_EQ(merchant(shop).topuke, "nothing") << c.name;
        }
    }
}

TEST(ShopPurchase, AWeaponGoesIntoTheFirstFreeSlotAfterTheOneInHandAndLeavesTheBuyersGrid) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(2);
    g.p[1].money = 100;
    g.p[1].wpn[1] = rt::Value("nothing");  // slot 1 is never written, even empty
    g.p[1].wpn[2] = rt::Value("shotgun");
    zw::shopcontrol& sc = shop.enter("forest1shop");
    sc.p[1].cursor = 1;
    // The last argument is the player's number from 1, while p counts from 0, so 2 pays from p[1].
    // The search starts at slot 2, finds the shotgun there and puts the subm in slot 3; 100 less
    // 17 leaves 83.
    zw::buywpn(sc, "subm", sc.price("subm"), 2);
    EXPECT_EQ(slots(g.p[1].wpn, 6), (Slots{"nothing", "shotgun", "subm", "nothing", "nothing", "nothing"}));
    EXPECT_EQ(g.p[1].money, 83);
    EXPECT_EQ(shop.grid(2)[0], "nothing");
    EXPECT_EQ(shop.grid(1)[0], "subm") << "the other player's grid is not touched";
    EXPECT_EQ(sc.p[1].offer, zw::kThanks);
    EXPECT_EQ(sc.p[0].offer, "");
    EXPECT_EQ(slots(g.p[0].wpn, 2), (Slots{"pistol", "nothing"}));
}

TEST(ShopPurchase, AmmoAddsFiftyOrOneImplosionTakesOneWheelSlotAndAnEighthKindIsCountedWithoutOne) {
    struct Case {
        const char* name;
        Slots wheel;  // ammo slots 1 to 8 before
        const char* kind;
        Slots after;
        double count_before, count_after;
    };
    // In the first case slot 3 is the first free one although flame already sits in slot 4, so a
    // new kind fills the first gap and does not go behind the last kind.
    const Case cases[] = {
        {"a new kind takes the first free slot from 2",
         {"default", "wasp", "nothing", "flame", "nothing", "nothing", "nothing", "nothing"}, "grenade",
         {"default", "wasp", "grenade", "flame", "nothing", "nothing", "nothing", "nothing"}, 0, 50},
        {"a kind carried in the wheel takes no second slot",
         {"default", "wasp", "grenade", "nothing", "nothing", "nothing", "nothing", "nothing"}, "grenade",
         {"default", "wasp", "grenade", "nothing", "nothing", "nothing", "nothing", "nothing"}, 12, 62},
        {"a kind loaded in slot 1 counts as carried",
         {"grenade", "default", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing"}, "grenade",
         {"grenade", "default", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing"}, 3, 53},
        {"implosion ammo adds one",
         {"default", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing"}, "implosion",
         {"default", "implosion", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing"}, 0, 1},
        {"with slots 2 to 8 full an eighth kind is paid for and counted outside the wheel",
         {"default", "wasp", "flame", "lazer", "baby", "eyeball", "snowball", "javelin"}, "grenade",
         {"default", "wasp", "flame", "lazer", "baby", "eyeball", "snowball", "javelin"}, 0, 50},
    };
    for (const Case& c : cases) {
        Shop shop;
        zw::GameGlobals& g = shop.fresh(1);
        g.p[0].money = 10;
        for (int s = 1; s <= 8; ++s) g.p[0].amo[s] = rt::Value(c.wheel[static_cast<std::size_t>(s - 1)]);
        // A reference into the player's globals, so the purchase's change to the count is seen
        // through it afterwards.
        double& count = *zw::ammo_count(g.p[0], c.kind);
        count = c.count_before;
        zw::shopcontrol& sc = shop.enter("hell1shop");
        const Slots grid = shop.grid(1);
        zw::buyamo(sc, c.kind, 3, 1);
        EXPECT_EQ(slots(g.p[0].amo, 14),
                  [&] {
                      // Fourteen places are read and eight are listed; the rest are expected
                      // empty, so a kind that finds slots 2 to 8 full may not spill into slot 9 or
                      // beyond.
                      Slots all = c.after;
                      all.resize(14, "nothing");
                      return all;
                  }())
            << c.name;
        EXPECT_EQ(count, c.count_after) << c.name;
        EXPECT_EQ(g.p[0].money, 7) << c.name;
        EXPECT_EQ(shop.grid(1), grid) << c.name << ": ammo stays on offer";
        EXPECT_EQ(sc.p[0].offer, zw::kThanks) << c.name;
    }
}

TEST(ShopPurchase, APowerUpSetsTheBuyersFlagAndEmptiesEverySlotOfHisGridThatHoldsIt) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(2);
    g.p[0].money = 50;
    g.murstri = "fork";  // a reward slot, and a drawn slot below, both hold it
    zw::shopcontrol& sc = shop.enter("boxshop");
    // Both players get the fork in slots 1 and 8, and the buyer's cursor will stand on 8. Slot 1
    // can then only empty because it holds the bought item, and the second grid shows that the
    // clearing stays with the buyer.
    for (zw::ShopPlayer& sp : sc.p) {
        sp.stock[1] = rt::Value("fork");
        sp.stock[8] = rt::Value("fork");
    }
    sc.p[0].cursor = 8;
    zw::buypwr(sc, "fork", sc.price("fork"), 1);
    EXPECT_EQ(g.p[0].fork, 1);
    EXPECT_EQ(g.p[1].fork, 0);
    // One fork is charged, 50 less 12, although two slots empty.
    EXPECT_EQ(g.p[0].money, 38);
    EXPECT_EQ(shop.grid(1)[0], "nothing");
    EXPECT_EQ(shop.grid(1)[7], "nothing");
    EXPECT_EQ(shop.grid(2)[0], "fork");
    EXPECT_EQ(shop.grid(2)[7], "fork");
    EXPECT_EQ(g.boughtforest + g.boughtsewers + g.boughthell, 0) << "the box shop sets no run record";
}

TEST(ShopPurchase, TheSlotUnderTheCursorEmptiesEvenWhenItHoldsSomethingElse) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(1);
    g.p[0].money = 50;
    zw::shopcontrol& sc = shop.enter("forest1shop");
    sc.p[0].cursor = 5;  // binoculars
    // The cocaine lies in slot 4 and the cursor is on 5. Two rules act on the grid, one clearing
    // the slots that hold the bought item and one clearing the cursor's slot, so both end up
    // empty.
    zw::buypwr(sc, "cocaine", sc.price("cocaine"), 1);
    EXPECT_EQ(shop.grid(1)[3], "nothing");
    EXPECT_EQ(shop.grid(1)[4], "nothing");
}

TEST(ShopPurchase, TheFirstPurchaseEverUnlocksTheBioQueuesItsPopUpAndDropsTheNoticeOfItsMode) {
    struct Case {
        const char* room;
        const char* item;
        const char* notice;  // null: none
    };
    // The notice goes by the item and not by the shop: flak names ETERNA-ZWOMP in sewers1shop and
    // in the box shop alike, while fork and implosion name ZWOMP-PAIGN there. Gatling, shotgun and
    // gun unlock a bio but drop no notice.
    const Case cases[] = {
        {"sewers2shop", "gatling", nullptr}, {"sewers1shop", "flak", "ETERNA-ZWOMP"},
        {"boxshop", "flak", "ETERNA-ZWOMP"}, {"forest1shop", "cocaine", "ETERNA-ZWOMP"},
        {"boxshop", "fork", "ZWOMP-PAIGN"},  {"boxshop", "implosion", "ZWOMP-PAIGN"},
        {"forest2shop", "shotgun", nullptr}, {"hell2shop", "gun", nullptr},
    };
    for (const Case& c : cases) {
        Shop shop;
        zw::GameGlobals& g = shop.fresh(1);
        g.p[0].money = 100;
        zw::shopcontrol& sc = shop.enter(c.room);
        const auto buy = [&] {
            switch (zw::item_class(c.item)) {
            case zw::ItemClass::weapon: zw::buywpn(sc, c.item, sc.price(c.item), 1); break;
            case zw::ItemClass::ammo: zw::buyamo(sc, c.item, sc.price(c.item), 1); break;
            default: zw::buypwr(sc, c.item, sc.price(c.item), 1); break;
            }
        };
        buy();
        // The item's subimage number is also its index into the saver's ibiounlock, where a 1
        // queues its pop-up.
        const int index = zw::find_item_subimage(c.item);
        EXPECT_EQ(g.*zw::item_bio(c.item), 1) << c.item;
        EXPECT_EQ(shop.saver().ibiounlock[static_cast<std::size_t>(index)], 1) << c.item;
        EXPECT_EQ(shop.saver().ibiogo, 1) << c.item;
        EXPECT_TRUE(shop.run().playing("ibiounlocked")) << c.item;
        EXPECT_EQ(shop.count("ibioparticle"), c.notice ? 1 : 0) << c.item << " in " << c.room;
        if (c.notice) {
            auto* notice = dynamic_cast<zw::ibioparticle*>(shop.first("ibioparticle"));
            EXPECT_EQ(notice->in, c.notice);
            EXPECT_EQ(notice->x, 180);
            EXPECT_EQ(notice->y, -32);
        }
        // The next purchase, by either player in any run, finds the bio unlocked.
        shop.saver().ibiounlock[static_cast<std::size_t>(index)] = 0;
        // The sound of the first purchase would otherwise still count as playing and hide whether
        // the second one starts it.
        shop.e().audio->stop_all();
        // Takes the item back from the buyer, his flag or weapon slot 2, so that the second
        // purchase meets a free place again. Ammo needs no undoing, as a kind already carried can
        // be bought again.
        if (zw::item_class(c.item) == zw::ItemClass::powerup) g.p[0].*zw::item_flag(c.item) = 0;
        if (zw::item_class(c.item) == zw::ItemClass::weapon) g.p[0].wpn[2] = rt::Value("nothing");
        buy();
        // The entry was put back to 0 above, so a 0 here shows that nothing was queued again. A
        // notice from the first purchase still counts below, because no frame has run to move it
        // out of view.
        EXPECT_EQ(shop.saver().ibiounlock[static_cast<std::size_t>(index)], 0) << c.item;
        EXPECT_FALSE(shop.run().playing("ibiounlocked")) << c.item;
        EXPECT_EQ(shop.count("ibioparticle"), c.notice ? 1 : 0) << c.item;
    }
}

TEST(ShopPurchase, BothPlayersBuyingOneNewItemInAFrameBringOnePopUpAndOneNoticeAndTheMerchantAnswersTheLater) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(2);
    g.p[0].money = g.p[1].money = 20;
    zw::shopcontrol& sc = shop.enter("forest2shop");
    // No frame runs between the two calls. The first sets the item's bio and the second already
    // finds it set, hence one notice; each player still gets his own 50.
    zw::buyamo(sc, "grenade", sc.price("grenade"), 1);
    zw::buyamo(sc, "grenade", sc.price("grenade"), 2);
    EXPECT_EQ(shop.count("ibioparticle"), 1);
    EXPECT_EQ(g.p[0].grenades, 50);
    EXPECT_EQ(g.p[1].grenades, 50);
    // A cat's order is ten times the price, 30 for a price of 3. Player 1's purchase goes to
    // voltpugshop and player 2's to roadkillcatshop, while the one merchant keeps only the later
    // buyer.
    EXPECT_EQ(topuke(shop, "voltpugshop"), 30);
    EXPECT_EQ(topuke(shop, "roadkillcatshop"), 30);
    EXPECT_EQ(merchant(shop).topuke, "grenade");
    EXPECT_EQ(merchant(shop).puketo, 2);
}

TEST(ShopPurchase, TheActorsOrdersAreSetNotAddedTo) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(1);
    g.p[0].money = 100;
    zw::shopcontrol& sc = shop.enter("forest1shop");
    zw::buyamo(sc, "wasp", 2.5, 1);
    EXPECT_EQ(topuke(shop, "voltpugshop"), 25);
    EXPECT_EQ(merchant(shop).topuke, "wasp");
    EXPECT_EQ(merchant(shop).puketo, 1);
    zw::buywpn(sc, "subm", 17, 1);
    // Ten times 17 is 170; added to the 25 left from the wasps it would be 195.
    EXPECT_EQ(topuke(shop, "voltpugshop"), 170);
    EXPECT_EQ(merchant(shop).topuke, "subm");
}

TEST(ShopPurchase, EachCampaignShopRecordsItsZoneAndTheBoxShopNone) {
    struct Case {
        const char* room;
        double forest, sewers, hell;
    };
    // Both shops of a zone set the same record and leave the other two at 0. New globals for each
    // room keep one purchase from counting for the next.
    const Case cases[] = {{"forest1shop", 1, 0, 0}, {"forest2shop", 1, 0, 0}, {"sewers1shop", 0, 1, 0},
                          {"sewers2shop", 0, 1, 0}, {"hell1shop", 0, 0, 1},   {"hell2shop", 0, 0, 1},
                          {"boxshop", 0, 0, 0}};
    for (const Case& c : cases) {
        Shop shop;
        zw::GameGlobals& g = shop.fresh(1);
        g.p[0].money = 10;
        zw::shopcontrol& sc = shop.enter(c.room);
        zw::buyamo(sc, "eyeball", 2, 1);
        EXPECT_EQ(g.boughtforest, c.forest) << c.room;
        EXPECT_EQ(g.boughtsewers, c.sewers) << c.room;
        EXPECT_EQ(g.boughthell, c.hell) << c.room;
    }
}

TEST(ShopPurchase, APowerUpCallFreesTheHudPanelsWhetherItBuysOrNot) {
    for (const double money : {0.0, 50.0}) {
        Shop shop;
        zw::GameGlobals& g = shop.fresh(2);
        g.p[0].money = money;
        zw::shopcontrol& sc = shop.enter("forest1shop");
        auto* gui = shop.e().first<zw::guicontrol>();
        ASSERT_NE(gui, nullptr);
        // Any number other than -1 does here, to show that the call resets both panels even though
        // only player 1 is buying. With 0 money the helmet is refused, yet both are reset all the
        // same.
        gui->vpusurf = 3;
        gui->rkusurf = 4;
        zw::buypwr(sc, "helmet", sc.price("helmet"), 1);
        EXPECT_EQ(g.p[0].helmet, money > 0 ? 1 : 0);
        EXPECT_EQ(gui->vpusurf, -1) << "money " << money;
        EXPECT_EQ(gui->rkusurf, -1) << "money " << money;
    }
}

TEST(ShopPurchase, NothingIsBoughtForAnotherPlayerNumberOrByTheWrongPurchase) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(2);
    g.p[0].money = g.p[1].money = 100;
    zw::shopcontrol& sc = shop.enter("forest1shop");
    const Slots before = shop.grid(1);
    // Player numbers 3 and 0 fall outside 1 and 2, and the other three calls hand an item to the
    // function of another class. Both players hold 100, more than any price here, so money is not
    // what stops them.
    zw::buywpn(sc, "subm", 17, 3);
    zw::buyamo(sc, "wasp", 2.5, 0);
    zw::buywpn(sc, "cocaine", 8, 1);  // a power-up is no weapon
    zw::buyamo(sc, "subm", 17, 1);
    zw::buypwr(sc, "wasp", 2.5, 2);
    EXPECT_EQ(g.p[0].money, 100);
    EXPECT_EQ(g.p[1].money, 100);
    EXPECT_EQ(slots(g.p[0].wpn, 6), (Slots{"pistol", "nothing", "nothing", "nothing", "nothing", "nothing"}));
    EXPECT_EQ(g.p[0].cocaine, 0);
    EXPECT_EQ(g.p[1].wasps, 0);
    EXPECT_EQ(shop.grid(1), before);
    EXPECT_EQ(g.biosubm + g.biowasp + g.biococaine, 0);
}

TEST(ShopPurchase, AFullSetOfWeaponsRefusesAnotherRatherThanChargeForNothing) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(1);
    g.p[0].money = 100;
    // The shotgun appears twice, so a weapon may fill more than one slot. With 2 to 6 taken there
    // is nowhere to put the subm, though 100 would cover its 17.
    const char* carried[] = {"pistol", "shotgun", "gatling", "flak", "tyriant", "shotgun"};
    for (int s = 1; s <= 6; ++s) g.p[0].wpn[s] = rt::Value(carried[s - 1]);
    zw::shopcontrol& sc = shop.enter("forest1shop");
    zw::buywpn(sc, "subm", 17, 1);
    EXPECT_EQ(g.p[0].money, 100);
    EXPECT_TRUE(shop.run().playing("notenoughcash"));
    EXPECT_EQ(g.biosubm, 0);
}

TEST(FallingNotice, FallsThreePixelsAFrameNamingItsModeAndGoesOnceBelowTheViewByItsWidth) {
    Shop shop;
    shop.fresh(1);
    shop.enter("forest1shop");
    auto* notice = dynamic_cast<zw::ibioparticle*>(zw::create_for<zw::ibioparticle>(shop.e(), 180, -32));
    ASSERT_NE(notice, nullptr);
    // A notice that is not told its mode names ZWOMP-PAIGN, the default of in.
    EXPECT_EQ(notice->text(), "YOU CAN NOW USE THIS ITEM IN ZWOMP-PAIGN!");
    notice->in = "ETERNA-ZWOMP";
    EXPECT_EQ(notice->text(), "YOU CAN NOW USE THIS ITEM IN ETERNA-ZWOMP!");
    // The notice is gone by the end and its pointer would dangle, so it is looked up by id each
    // time. The y helper may only be called while that lookup still finds it.
    const int id = notice->id();
    const auto y = [&] { return shop.e().find(id)->y; };
    shop.frames(1);
    EXPECT_EQ(y(), -29);
    // -29 plus 129 times 3 is 358, still short of 360, so the notice is there for one more frame.
    shop.frames(129);
    ASSERT_NE(shop.e().find(id), nullptr);
    EXPECT_EQ(y(), 358);
    EXPECT_EQ(shop.e().find(id)->x, 180) << "straight down";
    shop.frames(1);  // at 361, past the view's top plus its width of 360
    EXPECT_EQ(shop.e().find(id), nullptr);
}

}  // namespace
