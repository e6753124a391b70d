// What each shop offers when its room starts: the campaign grids and their locks, the box shop's
// rewards, draws, filter and locks, a player without lives, the starting cursors and the prices.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/by_name.hpp"
#include "shop/items.hpp"
#include "shop/shop_fixture.hpp"
#include "shop/stock.hpp"

namespace {

using zw::Grid;
using zw_test::Shop;
using Slots = std::vector<std::string>;

// Grid counts its slots from 1 and the vector from 0, hence the shift by one. The vector needs at
// least nine entries, as its operator[] does not check the index.
Grid grid_of(const Slots& s) {
    Grid g;
    for (int i = 1; i <= 9; ++i) g[i] = s[static_cast<std::size_t>(i - 1)];
    return g;
}
Slots slots_of(const Grid& g) { return Slots(g.slots.begin(), g.slots.end()); }

// item_bio picks the field by item name and gives a pointer to member, so the flag is set without
// naming the field. The item must be one that has a bio.
void unlock_bio(zw::GameGlobals& g, const char* item) { g.*zw::item_bio(item) = 1; }
// This flag belongs to one player, unlike the bio above, which sits in the shared globals: setting
// it on p[0] leaves the partner's offer as it was.
void own(zw::PlayerGlobals& p, const char* item) { p.*zw::item_flag(item) = 1; }

// The dice of the box shop with every answer written down; what each call asked for is kept. An
// answer not written down is 0.
class ScriptedDice final : public zw::ShopDice {
public:
    // Answers wait in one queue per kind of question. A test fixes the order of calls within a
    // kind, not how real, whole and pick calls follow one another.
    std::deque<double> reals;
    std::deque<long> wholes;
    std::deque<int> picks;
    std::vector<double> real_asked;
    std::vector<long> whole_asked;
    std::vector<int> pick_asked;

    // The bound n is only recorded: the written answer is returned as it is, even above n, so it
    // is up to the test to write answers within the bound.
    double real(double n) override {
        real_asked.push_back(n);
        return take(reals);
    }
    long whole(long n) override {
        whole_asked.push_back(n);
        return take(wholes);
    }
    int pick(int count) override {
        pick_asked.push_back(count);
        return take(picks);
    }

private:
    template <class T>
    static T take(std::deque<T>& q) {
        if (q.empty()) return T{};
        T v = q.front();
        q.pop_front();
        return v;
    }
};

// ---------------------------------------------------------------- campaign shops

struct FreshShop {
    const char* room;
    const char* title;
    Slots grid;
};
const FreshShop kFreshShops[] = {
    {"forest1shop", "SHOP-1",
     {"subm", "wasp", "locked", "cocaine", "binoculars", "helmet", "antiantiemetic", "locked", "firefire"}},
    {"forest2shop", "SHOP-2",
     {"shotgun", "flame", "grenade", "magnet", "lighter", "locked", "counter", "flashlight", "locked"}},
    {"sewers1shop", "SHOP-3",
     {"flak", "snowball", "lazer", "anchor", "clocknecklace", "locked", "locked", "pill", "fireflower"}},
    {"sewers2shop", "SHOP-4",
     {"gatling", "locked", "eyeball", "locked", "rustysyringe", "transfusion", "boot", "battery", "fireice"}},
    {"hell1shop", "SHOP-5", {"locked", "baby", "javelin", "pot", "bread", "pkamp", "locked", "poptart", "whistle"}},
    {"hell2shop", "SHOP-6",
     {"locked", "gun", "chainsaw", "muscledrink", "mdma", "coil", "chewedwire", "locked", "firehat"}},
};

TEST(CampaignShop, OnAFreshSaveEveryItemIsOnOfferButTheEndlessOnesWhichAreLocked) {
    Shop shop;
    for (const FreshShop& c : kFreshShops) {
        // One Shop serves the whole loop, so fresh has to come before enter in each round, or
        // state from the room before could reach this one's grids.
        shop.fresh(2);
        zw::shopcontrol& sc = shop.enter(c.room);
        EXPECT_EQ(sc.rmname, c.title);
        EXPECT_EQ(shop.grid(1), c.grid) << c.room;
        EXPECT_EQ(shop.grid(2), c.grid) << c.room;
        EXPECT_EQ(sc.p[0].cursor, 1) << c.room << ": a locked slot 1 holds the cursor too";
        EXPECT_EQ(sc.p[1].cursor, 1) << c.room;
        EXPECT_EQ(sc.p[0].fin, 0);
        EXPECT_EQ(sc.p[1].fin, 0);
        EXPECT_EQ(sc.p[0].offer, "");
        EXPECT_EQ(sc.p[0].ls + sc.p[0].rs + sc.p[0].us + sc.p[0].ds + sc.p[1].ls + sc.p[1].ds, 0);
        EXPECT_EQ(shop.count("merchantcatshop"), 1);
        EXPECT_EQ(shop.count("voltpugshop"), 1);
        EXPECT_EQ(shop.count("roadkillcatshop"), 1);
    }
}

struct CarriedCase {
    const char* name;
    const char* room;
    std::function<void(zw::GameGlobals&)> setup;  // on player 1's state and the shared bios
    Slots player1;
    Slots player2;  // a partner who carries nothing
};

TEST(CampaignShop, WeaponsCarriedAndPowerUpsOwnedAreNotOfferedAndUnlockedBiosOpenTheLocks) {
    // The carried weapons stand at different indices of wpn from case to case (4, 2 and 3, 6, 1),
    // so the filter has to look beyond one fixed index. A bio opens a lock in both grids, while a
    // weapon or flag of player 1 empties a slot in his grid alone.
    const CarriedCase cases[] = {
        {"a carried submachine gun and an owned helmet go; unlocked boomerang and fork bios open",
         "forest1shop",
         [](zw::GameGlobals& g) {
             g.p[0].wpn[4] = rt::Value("subm");
             own(g.p[0], "helmet");
             unlock_bio(g, "boomerang");
             unlock_bio(g, "fork");
         },
         {"nothing", "wasp", "boomerang", "cocaine", "binoculars", "nothing", "antiantiemetic", "fork", "firefire"},
         {"subm", "wasp", "boomerang", "cocaine", "binoculars", "helmet", "antiantiemetic", "fork", "firefire"}},
        {"an owned power-up whose bio is locked is not offered rather than locked", "forest1shop",
         [](zw::GameGlobals& g) { own(g.p[0], "fork"); },
         {"subm", "wasp", "locked", "cocaine", "binoculars", "helmet", "antiantiemetic", "nothing", "firefire"},
         {"subm", "wasp", "locked", "cocaine", "binoculars", "helmet", "antiantiemetic", "locked", "firefire"}},
        {"implosion ammo stands in the weapon slot whatever is carried", "hell1shop",
         [](zw::GameGlobals& g) {
             // Neither tyriant nor flak stands in the expected lists, so carrying them changes
             // nothing; slot 1 turns from locked to implosion through the bio, for both players.
             g.p[0].wpn[2] = rt::Value("tyriant");
             g.p[0].wpn[3] = rt::Value("flak");
             unlock_bio(g, "implosion");
         },
         {"implosion", "baby", "javelin", "pot", "bread", "pkamp", "locked", "poptart", "whistle"},
         {"implosion", "baby", "javelin", "pot", "bread", "pkamp", "locked", "poptart", "whistle"}},
        {"a carried space gun leaves its slot empty, not locked", "hell2shop",
         [](zw::GameGlobals& g) { g.p[0].wpn[6] = rt::Value("tyriant"); },
         {"nothing", "gun", "chainsaw", "muscledrink", "mdma", "coil", "chewedwire", "locked", "firehat"},
         {"locked", "gun", "chainsaw", "muscledrink", "mdma", "coil", "chewedwire", "locked", "firehat"}},
        {"ammo stays on offer after it is bought; the gatling in hand goes", "sewers2shop",
         [](zw::GameGlobals& g) {
             // The gatling is held in wpn and leaves slot 1 empty; the eyeballs are held in amo
             // and keep slot 3. The fireice flag empties slot 9 for player 1, and the molotov bio
             // opens slot 2 for both, while slot 4 stays locked.
             g.p[0].wpn[1] = rt::Value("gatling");
             g.p[0].amo[2] = rt::Value("eyeball");
             g.p[0].eyeballs = 50;
             own(g.p[0], "fireice");
             unlock_bio(g, "molotov");
         },
         {"nothing", "molotov", "eyeball", "locked", "rustysyringe", "transfusion", "boot", "battery", "nothing"},
         {"gatling", "molotov", "eyeball", "locked", "rustysyringe", "transfusion", "boot", "battery", "fireice"}},
    };
    Shop shop;
    for (const CarriedCase& c : cases) {
        // setup runs on the state that fresh returns and before enter, because the grids are made
        // from it when the room starts.
        c.setup(shop.fresh(2));
        shop.enter(c.room);
        EXPECT_EQ(shop.grid(1), c.player1) << c.name;
        EXPECT_EQ(shop.grid(2), c.player2) << c.name;
    }
}

TEST(CampaignShop, APlayerWithoutLivesGetsNineEmptySlotsCursorOneIsDoneAndHasNoCatInTheScene) {
    struct Case {
        int players;
        double live1, live2;
    };
    const Slots empty(9, "nothing");
    Shop shop;
    for (const Case c : {Case{1, 3, 0}, Case{2, 2, 0}, Case{2, 0, 2}}) {
        zw::GameGlobals& g = shop.fresh(c.players);
        g.p[0].live = c.live1;
        g.p[1].live = c.live2;
        g.p[0].wpn[2] = rt::Value("subm");  // slot 1 of a living player 1 is then empty
        g.p[1].wpn[2] = rt::Value("subm");
        zw::shopcontrol& sc = shop.enter("forest1shop");
        for (int pl = 0; pl < 2; ++pl) {
            const bool alive = (pl == 0 ? c.live1 : c.live2) > 0;
            const zw::ShopPlayer& sp = sc.p[static_cast<std::size_t>(pl)];
            if (alive) {
                EXPECT_NE(shop.grid(pl + 1), empty);
                EXPECT_EQ(sp.cursor, 2) << "the starting cursor skips the empty slot 1";
                EXPECT_EQ(sp.fin, 0);
            } else {
                EXPECT_EQ(shop.grid(pl + 1), empty);
                // starting_cursor gives 9 for nine empty slots, as the cursor test below shows; a
                // player without lives gets 1 instead, so his cursor must not come from that
                // search.
                EXPECT_EQ(sp.cursor, 1);
                EXPECT_EQ(sp.fin, 1);
            }
        }
        // voltpugshop goes with player 1 and roadkillcatshop with player 2; merchantcatshop stands
        // in the room in all three cases.
        EXPECT_EQ(shop.count("voltpugshop"), c.live1 > 0 ? 1 : 0);
        EXPECT_EQ(shop.count("roadkillcatshop"), c.live2 > 0 ? 1 : 0);
        EXPECT_EQ(shop.count("merchantcatshop"), 1);
    }
}

TEST(ShopCursor, StartsOnTheFirstSlotThatIsNotEmptyAndRestsOnSlotNineAfterEightEmptyOnes) {
    struct Case {
        Slots grid;
        int cursor;
    };
    const std::string n = "nothing";
    // A locked slot counts as not empty, hence 2 in the second case. The last three rows give 9
    // whether slot nine holds an item, a lock or nothing: eight empty slots settle the answer.
    const Case cases[] = {
        {{"subm", n, n, n, n, n, n, n, n}, 1},
        {{n, "locked", "wasp", n, n, n, n, n, n}, 2},
        {{n, n, n, n, "pot", n, n, n, "boot"}, 5},
        {{n, n, n, n, n, n, n, n, "boot"}, 9},
        {{n, n, n, n, n, n, n, n, "locked"}, 9},
        {{n, n, n, n, n, n, n, n, n}, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(zw::starting_cursor(grid_of(c.grid)), c.cursor);
}

// ---------------------------------------------------------------- box shop

TEST(BoxShopLuck, EachPlayerHasHisOwnRuleAndFromTwentyFourLevelsTheLuckIsDivided) {
    struct Case {
        const char* name;
        int player;
        double levels;
        // Answers to the real draws in the order of the calls; asked holds the bound expected for
        // each, so the pair also fixes how many draws are made.
        std::vector<double> answers;
        std::vector<double> asked;
        double luck;
    };
    // Player 1 draws a growth up to 0.5, a factor up to 2.25, then up to L x (1 + growth) x
    // max(0.5, factor): at L = 4 with 0 and 2 that bound is 8, and ceil(7.1) = 8. From 24 levels
    // one more draw divides. Player 2 gets 12 / (1 + 1) = 6, then + 0.5 = 6.5. Player 1 gets 6 /
    // (1 + 3) = 1.5, then + 2 = 3.5, so the rounding up comes before the division.
    const Case cases[] = {
        // ceil(U(0, 10 x 1.5 x max(0.5, 0.2))) = ceil(3.2) = 4, then + 1
        {"player 1: the ceiling of a draw up to L grown and scaled", 1, 10, {0.5, 0.2, 3.2, 1}, {0.5, 2.25, 7.5, 3}, 5},
        {"player 1: a factor above one half stands", 1, 4, {0, 2, 7.1, 0}, {0.5, 2.25, 8, 3}, 8},
        // 5 + U(0, 5 x 1) = 7, then + 0.5
        {"player 2: half of L and a spread up to a further 3/4 L", 2, 10, {1, 2, 0.5}, {1.5, 5, 3}, 7.5},
        {"player 2 at 23 levels: not divided", 2, 23, {0, 0, 1}, {1.5, 0, 3}, 12.5},
        {"player 2 at 24 levels: divided by 1 + U(0, 3) before U(0, 3) is added", 2, 24, {0, 0, 1, 0.5},
         {1.5, 0, 3, 3}, 6.5},
        {"player 1 at 24 levels: divided too", 1, 24, {0, 0, 6, 3, 2}, {0.5, 2.25, 12, 3, 3}, 3.5},
    };
    for (const Case& c : cases) {
        ScriptedDice dice;
        dice.reals.assign(c.answers.begin(), c.answers.end());
        EXPECT_DOUBLE_EQ(zw::box_luck(c.player, c.levels, dice), c.luck) << c.name;
        EXPECT_EQ(dice.real_asked, c.asked) << c.name;
    }
}

TEST(BoxShopLuck, TheFirstTierWhoseBoundTheLuckIsAboveGivesTheItemAndADrawOfOneSwapsInARareOne) {
    struct Case {
        double luck;
        int pick;
        long whole;
        int rare_pick;
        const char* item;
        int choices;
        long rare_chance;
    };
    // A bound itself belongs to the tier below: 20.01 has four choices, 20 has three. It takes a
    // whole draw of exactly 1 to swap the item: luck 14.2 with a draw of 2 keeps lazer. The rare
    // item is picked between two and may be nothing, as for luck 13.
    const Case cases[] = {
        {25, 0, 0, 0, "chainsaw", 4, 11},        {25, 3, 0, 0, "nothing", 4, 11},
        {20.01, 2, 0, 0, "fireice", 4, 11},      {20, 1, 0, 0, "poptart", 3, 12},
        {20, 1, 1, 1, "muscledrink", 3, 12},     {16.5, 0, 1, 1, "flashlight", 3, 13},
        {14.2, 1, 2, 0, "lazer", 3, 14},         {13, 0, 1, 0, "nothing", 3, 15},
        {12, 0, 1, 1, "javelin", 3, 16},         {10, 1, 0, 0, "grenade", 3, 17},
        {7, 0, 1, 0, "snowball", 3, 18},         {6, 2, 0, 0, "nothing", 3, 19},
        {3, 1, 0, 0, "firefire", 3, 20},         {2.5, 0, 1, 1, "pill", 3, 20},
        {2, 1, 0, 0, "wasp", 3, 22},             {0, 0, 1, 0, "transfusion", 3, 22},
        {0, 0, 1, 1, "nothing", 3, 22},
    };
    for (const Case& c : cases) {
        ScriptedDice dice;
        dice.picks = {c.pick, c.rare_pick};
        dice.wholes = {c.whole};
        EXPECT_EQ(zw::luck_item(c.luck, dice), c.item) << "luck " << c.luck;
        ASSERT_FALSE(dice.pick_asked.empty());
        EXPECT_EQ(dice.pick_asked[0], c.choices) << "luck " << c.luck;
        // The expected vector holds a single bound, so the rare draw has to be made exactly once
        // per call, whether or not it hits.
        EXPECT_EQ(dice.whole_asked, std::vector<long>{c.rare_chance}) << "luck " << c.luck;
        if (c.whole == 1) {
            EXPECT_EQ(dice.pick_asked, (std::vector<int>{c.choices, 2}));
        }
    }
}

TEST(BoxShopDraws, SlotsEightAndNineAreDrawnAgainWhileTheyMatchSlotSevenAndNineEmptiesOnMatchingEight) {
    struct Case {
        const char* name;
        std::vector<std::string> draws;
        Slots drawn;  // slots 7, 8, 9
        std::size_t used;
    };
    // In the second case pot fills seven, eight refuses pot and takes wasp, nine refuses pot twice
    // and takes boot: 1 + 2 + 3 = 6 draws. A match with eight is not drawn again, so pot, wasp,
    // wasp ends after 3 draws with nine empty.
    const Case cases[] = {
        {"three different draws", {"pot", "wasp", "boot"}, {"pot", "wasp", "boot"}, 3},
        {"eight and nine drawn again while they equal seven", {"pot", "pot", "wasp", "pot", "pot", "boot"},
         {"pot", "wasp", "boot"}, 6},
        {"a third draw equal to eight leaves nine empty", {"pot", "wasp", "wasp"}, {"pot", "wasp", "nothing"}, 3},
        {"a redrawn third draw that then equals eight", {"pot", "wasp", "pot", "wasp"}, {"pot", "wasp", "nothing"}, 4},
        {"an empty draw counts as a value", {"nothing", "nothing", "pot", "nothing", "boot"},
         {"nothing", "pot", "boot"}, 5},
        {"the same item may stand in seven and a reward slot", {"subm", "pot", "boot"}, {"subm", "pot", "boot"}, 3},
    };
    for (const Case& c : cases) {
        std::size_t used = 0;
        Grid grid;
        // Past the end of the list the source answers x, which equals no item here. A redraw too
        // many then ends and shows in the slot, instead of reading beyond the vector.
        zw::fill_drawn_slots(grid, [&] { return used < c.draws.size() ? c.draws[used++] : std::string("x"); });
        EXPECT_EQ((Slots{grid[7], grid[8], grid[9]}), c.drawn) << c.name;
        EXPECT_EQ(used, c.used) << c.name;
    }
}

TEST(BoxShopDraws, ASourceThatKeepsGivingSlotSevensItemGivesUpAfterSixtyFourDraws) {
    int draws = 0;
    Grid grid;
    zw::fill_drawn_slots(grid, [&] {
        ++draws;
        return std::string("pot");
    });
    EXPECT_EQ((Slots{grid[7], grid[8], grid[9]}), (Slots{"pot", "nothing", "nothing"}));
    // One draw for slot 7 and up to kMaxDraws for each of the other two; with the sixty-four of
    // the test's name that makes 129. Without the limit a source stuck on one item would keep the
    // redraws going forever.
    EXPECT_EQ(draws, 1 + 2 * zw::kMaxDraws);
}

// Player 2 at 0 levels: luck U(0, 3) from its third real, so the bottom tier ("cocaine", "wasp",
// "nothing") for the default answers of 0, and the pick chooses.
TEST(BoxShopGrid, RewardsFillOneToSixThenOwnedItemsGoAndOnlyThenCampaignItemsLock) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(2);
    g.murstri = "subm";      // carried: goes
    g.murstrii = "fork";     // endless item: never locked in the box shop
    g.murstriii = "bread";   // owned: goes, though its bio is locked
    g.timlimi = "gatling";   // campaign item, bio locked
    g.timlimii = "";         // not won
    g.timlimiii = "shotgun";
    g.p[1].wpn[2] = rt::Value("subm");
    own(g.p[1], "bread");
    own(g.p[1], "cocaine");
    unlock_bio(g, "wasp");
    ScriptedDice dice;
    dice.picks = {0, 1, 0, 2};  // cocaine; wasp; cocaine again (equals seven), then nothing
    const Grid grid = zw::box_grid(2, g, dice);
    // bread shows the order: it is owned and its bio is locked, and slot 3 is empty rather than
    // locked, so belongings are taken out before the locks go on. Slot 7 held cocaine while the
    // draws were compared and is emptied afterwards, because the player owns it.
    EXPECT_EQ(slots_of(grid),
              (Slots{"nothing", "fork", "nothing", "locked", "nothing", "shotgun", "nothing", "wasp", "nothing"}));
    EXPECT_EQ(zw::starting_cursor(grid), 2);
}

TEST(BoxShopGrid, InTheShopBothPlayersGetTheSameRewardsFilteredByTheirOwnBelongings) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(2);
    g.levelsurvd = 7;
    g.murstri = "helmet";
    g.murstrii = "tyriant";
    g.murstriii = "pot";
    g.timlimi = "boomerang";
    g.timlimii = "fireice";
    g.timlimiii = "flak";
    // With these two bios open no reward stands locked here, so the two lists differ just by what
    // each player has: pot for player 1, tyriant and flak for player 2.
    unlock_bio(g, "helmet");
    unlock_bio(g, "fireice");
    own(g.p[0], "pot");
    g.p[1].wpn[2] = rt::Value("tyriant");
    g.p[1].wpn[3] = rt::Value("flak");
    zw::shopcontrol& sc = shop.enter("boxshop");
    EXPECT_EQ(sc.rmname, "SHOP-7");
    // The test compares slots 1 to 6 alone: it hands the shop no ScriptedDice, so it fixes nothing
    // about the draws in 7 to 9.
    const Slots p1 = shop.grid(1), p2 = shop.grid(2);
    EXPECT_EQ(Slots(p1.begin(), p1.begin() + 6),
              (Slots{"helmet", "tyriant", "nothing", "boomerang", "fireice", "flak"}));
    EXPECT_EQ(Slots(p2.begin(), p2.begin() + 6),
              (Slots{"helmet", "nothing", "pot", "boomerang", "fireice", "nothing"}));
    EXPECT_EQ(sc.p[0].cursor, 1);
    EXPECT_EQ(sc.p[1].cursor, 1);
}

TEST(BoxShopGrid, WithNoRewardsSlotsOneToSixAreEmptyAndAnAllEmptyGridPutsTheCursorOnNine) {
    Shop shop;
    zw::GameGlobals& g = shop.fresh(1);
    own(g.p[0], "cocaine");
    // Player 1 at 0 levels with answers of 0: luck 0, the bottom tier.
    ScriptedDice dice;
    dice.picks = {2, 0, 2, 0};  // nothing; cocaine; nothing (equals seven), then cocaine (equals eight)
    // The draws leave cocaine in slot 8 alone, as slot 9 empties on matching it; the ownership
    // filter then clears that last item.
    const Grid grid = zw::box_grid(1, g, dice);
    EXPECT_EQ(slots_of(grid), Slots(9, "nothing")) << "the owned cocaine goes";
    EXPECT_EQ(zw::starting_cursor(grid), 9);

    zw::shopcontrol& sc = shop.enter("boxshop");
    const Slots p1 = shop.grid(1);
    EXPECT_EQ(Slots(p1.begin(), p1.begin() + 6), Slots(6, "nothing"));
    EXPECT_EQ(sc.rmname, "SHOP-0");
}

TEST(BoxShopGrid, AFullRowOfRewardsEarnsItsWingOnTheFrameAfterTheShopOpens) {
    struct Case {
        const char* name;
        // In the order murstri to murstriii, then timlimi to timlimiii: the first three count for
        // leftwing, the last three for rightwing. An empty string is a reward not won.
        std::array<const char*, 6> rewards;
        bool owns_boot;
        double leftwing, rightwing;
    };
    // The wing follows what stands in the grid, not what was won. An owned boot leaves slot 2 as
    // nothing and costs the left wing; a gatling with a locked bio stands as locked and still
    // counts. pot and coil around a gap give no right wing.
    const Case cases[] = {
        {"three streak rewards", {"pot", "boot", "pill", "", "", ""}, false, 1, 0},
        {"three time rewards", {"", "", "", "pot", "boot", "pill"}, false, 0, 1},
        {"a reward the player owns leaves a gap", {"pot", "boot", "pill", "", "", ""}, true, 0, 0},
        {"a locked reward still fills its slot", {"gatling", "boot", "pill", "pot", "", "coil"}, false, 1, 0},
    };
    for (const Case& c : cases) {
        Shop shop;
        zw::GameGlobals& g = shop.fresh(1);
        std::string* slots[] = {&g.murstri, &g.murstrii, &g.murstriii, &g.timlimi, &g.timlimii, &g.timlimiii};
        for (std::size_t i = 0; i < 6; ++i) *slots[i] = c.rewards[i];
        if (c.owns_boot) own(g.p[0], "boot");
        shop.enter("boxshop");
        // Straight after entering, the wing is still 0; it is set in the frames run next, so
        // checking for it without them would fail.
        EXPECT_EQ(g.leftwing, 0) << c.name;
        shop.frames(2);
        EXPECT_EQ(g.leftwing, c.leftwing) << c.name;
        EXPECT_EQ(g.rightwing, c.rightwing) << c.name;
    }
}

// ---------------------------------------------------------------- prices

TEST(ShopPrices, EveryItemHasItsListedPriceInEveryShop) {
    struct Price {
        const char* item;
        double dollars;
    };
    const Price prices[] = {
        {"shotgun", 21.68}, {"subm", 17},      {"gatling", 30},    {"flak", 30},        {"tyriant", 65},
        {"wasp", 2.5},      {"grenade", 3},    {"molotov", 4},     {"lazer", 5},        {"eyeball", 2},
        {"chainsaw", 8},    {"baby", 4.5},     {"flame", 2},       {"implosion", 3},    {"snowball", 3.75},
        {"boomerang", 2.25}, {"gun", 5.25},    {"javelin", 3.25},  {"bread", 10},       {"helmet", 10},
        {"anchor", 5},      {"pot", 4.2},      {"pill", 12},       {"poptart", 14},     {"binoculars", 8},
        {"cocaine", 8},     {"firehat", 20},   {"fireflower", 10}, {"fireice", 35},     {"firefire", 10},
        {"kittensatellite", 20}, {"fork", 12}, {"magnet", 6.5},    {"orbitalmrl", 20},  {"chewedwire", 13.5},
        {"helpinghand", 30}, {"coupon", 7.5},  {"lighter", 8},     {"chillpill", 8.5},  {"mdma", 7},
        {"counter", 5},     {"flashlight", 11.5}, {"match", 12.5}, {"clocknecklace", 10}, {"antiantiemetic", 13},
        {"shield", 17.25},  {"rustysyringe", 5}, {"transfusion", 10}, {"boot", 6},      {"battery", 17},
        {"pkamp", 11},      {"whistle", 10.25}, {"coil", 7},       {"muscledrink", 14},
    };
    // The build stops when a row is dropped or added without changing this number.
    static_assert(std::size(prices) == 54);
    Shop shop;
    for (const std::string& room : {std::string("forest1shop"), std::string("boxshop")}) {
        shop.fresh(2);
        zw::shopcontrol& sc = shop.enter(room);
        for (const Price& p : prices) {
            EXPECT_DOUBLE_EQ(sc.price(p.item), p.dollars) << p.item;
            // The price is read a second way, through the field named after the item, such as
            // shotguncost, so renaming a field or changing it apart from price() is noticed.
            const std::optional<double> field = zw::real_field(sc, std::string(p.item) + "cost");
            ASSERT_TRUE(field.has_value()) << p.item;
            EXPECT_DOUBLE_EQ(*field, p.dollars) << p.item;
        }
        // Names without a price give 0 rather than an error: nothing, which marks an empty slot,
        // and pistol, which the table does not list.
        EXPECT_EQ(sc.price("nothing"), 0);
        EXPECT_EQ(sc.price("pistol"), 0);
    }
}

TEST(ShopItems, ThirtyTwoItemsAreLockedInOneModeAndTheNoticeNamesTheModeTheyOpen) {
    int campaign = 0, endless = 0;
    // The bools add up as 0 or 1. As no item may be locked in both modes, the two counts do not
    // overlap: 20 + 12 = 32, the number in the test's name.
    for (const zw::ItemPrice& p : zw::price_list()) {
        campaign += zw::campaign_unlock(p.item);
        endless += zw::endless_unlock(p.item);
        EXPECT_FALSE(zw::campaign_unlock(p.item) && zw::endless_unlock(p.item)) << p.item;
        EXPECT_NE(zw::item_class(p.item), zw::ItemClass::none) << p.item;
    }
    EXPECT_EQ(campaign, 20);
    EXPECT_EQ(endless, 12);
    struct Notice {
        const char* item;
        const char* mode;
    };
    for (const Notice n : {Notice{"tyriant", "ZWOMP-PAIGN"}, {"fork", "ZWOMP-PAIGN"}, {"implosion", "ZWOMP-PAIGN"},
                           {"flak", "ETERNA-ZWOMP"}, {"cocaine", "ETERNA-ZWOMP"}, {"wasp", "ETERNA-ZWOMP"},
                           {"gatling", nullptr}, {"shotgun", nullptr}, {"boot", nullptr}}) {
        const char* mode = zw::unlock_notice_mode(n.item);
        // A null mode means that the item has no notice. It becomes an empty text on both sides,
        // since a std::string must not be built from a null pointer.
        EXPECT_EQ(mode ? std::string(mode) : "", n.mode ? std::string(n.mode) : "") << n.item;
    }
}

}  // namespace
