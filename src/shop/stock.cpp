/*
 * Two kinds of shop are stocked here, each as a grid of nine slots. A campaign room takes its row
 * from a fixed table, less what the player already has. The box shop puts six rewards in slots 1
 * to 6 and draws slots 7 to 9 by a luck that depends on the levels survived. In both, a lock pass
 * comes last and hides items whose bio is not yet unlocked. Randomness comes in only through
 * ShopDice, so the order of the calls decides the result.
 */
#include "shop/stock.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shop/items.hpp"

namespace zw {

namespace {

struct CampaignShop {
    std::string_view room;
    std::string_view title;
    // The position is the slot: items[0] is offered in slot 1 and items[8] in slot 9.
    std::array<std::string_view, 9> items;
};
constexpr CampaignShop kCampaignShops[] = {
    {"forest1shop", "SHOP-1",
     {"subm", "wasp", "boomerang", "cocaine", "binoculars", "helmet", "antiantiemetic", "fork", "firefire"}},
    {"forest2shop", "SHOP-2",
     {"shotgun", "flame", "grenade", "magnet", "lighter", "chillpill", "counter", "flashlight", "match"}},
    {"sewers1shop", "SHOP-3",
     {"flak", "snowball", "lazer", "anchor", "clocknecklace", "coupon", "kittensatellite", "pill", "fireflower"}},
    {"sewers2shop", "SHOP-4",
     {"gatling", "molotov", "eyeball", "shield", "rustysyringe", "transfusion", "boot", "battery", "fireice"}},
    {"hell1shop", "SHOP-5",
     {"implosion", "baby", "javelin", "pot", "bread", "pkamp", "orbitalmrl", "poptart", "whistle"}},
    {"hell2shop", "SHOP-6",
     {"tyriant", "gun", "chainsaw", "muscledrink", "mdma", "coil", "chewedwire", "helpinghand", "firehat"}},
};

const CampaignShop* campaign_shop(std::string_view room) {
    for (const CampaignShop& s : kCampaignShops)
        if (s.room == room) return &s;
    return nullptr;
}

bool carries(const PlayerGlobals& p, std::string_view weapon) {
    for (int s = 1; s <= 6; ++s)
        if (p.wpn.get(s).text() == weapon) return true;
    return false;
}

// An item without a flag is never owned, so it is never withheld on that ground.
bool owns(const PlayerGlobals& p, std::string_view item) {
    const auto flag = item_flag(item);
    return flag && p.*flag != 0;
}

// An item without a bio counts as not unlocked, so the lock passes ask first whether the item is
// one that needs unlocking.
bool bio_unlocked(const GameGlobals& g, std::string_view item) {
    const auto bio = item_bio(item);
    return bio && g.*bio != 0;
}

// The luck tiers, best first: the first whose bound the luck is above gives the item. A listed
// value counts once for each time it is listed.
struct Tier {
    // The bound itself is excluded: a luck of exactly 20 falls to the tier above 18.
    double above;
    std::vector<std::string_view> values;
    long rare_chance;  // a whole draw from 0 to this of 1 swaps in a rare value
    std::array<std::string_view, 2> rare;
};
const std::vector<Tier>& tiers() {
    static const std::vector<Tier> list = {
        {20, {"chainsaw", "nothing", "fireice", "nothing"}, 11, {"shotgun", "chewedwire"}},
        {18, {"fireice", "poptart", "nothing"}, 12, {"coil", "muscledrink"}},
        {16, {"gatling", "whistle", "nothing"}, 13, {"pkamp", "flashlight"}},
        {14, {"magnet", "lazer", "nothing"}, 14, {"pot", "shotgun"}},
        {12, {"firehat", "bread", "nothing"}, 15, {"nothing", "flame"}},
        {10, {"flak", "baby", "nothing"}, 16, {"subm", "javelin"}},
        {8, {"fireflower", "grenade", "nothing"}, 17, {"eyeball", "pill"}},
        {6, {"rustysyringe", "helmet", "nothing"}, 18, {"snowball", "boot"}},
        {4, {"mdma", "counter", "nothing"}, 19, {"shotgun", "flame"}},
        {2, {"anchor", "firefire", "nothing"}, 20, {"subm", "pill"}},
        {-INFINITY, {"cocaine", "wasp", "nothing"}, 22, {"transfusion", "nothing"}},
    };
    return list;
}

// Draws until the item differs from `other`; "nothing" once the draws give up.
std::string draw_unlike(const std::string& other, const std::function<std::string()>& draw) {
    // A draw can keep repeating, so the tries are limited. "nothing" is compared like any item: if
    // `other` is "nothing", a drawn "nothing" is rejected too.
    for (int i = 0; i < kMaxDraws; ++i) {
        std::string item = draw();
        if (item != other) return item;
    }
    return kNothing;
}

}  // namespace

int RandomDice::pick(int count) {
    // A single choice uses up no random number.
    if (count <= 1) return 0;
    // The cap keeps the index in range should the draw come out at count itself: with a count of
    // 3, 2.7 gives 2 and 3.0 also gives 2.
    return std::min(count - 1, static_cast<int>(random_.random(count)));
}

std::string shop_title(std::string_view room, double levelsurvd) {
    if (const CampaignShop* s = campaign_shop(room)) return std::string(s->title);
    if (room == "boxshop") return "SHOP-" + std::to_string(std::llround(levelsurvd));
    return "SHOP";
}

Grid campaign_grid(std::string_view room, const PlayerGlobals& p) {
    Grid grid;
    const CampaignShop* shop = campaign_shop(room);
    if (!shop) return grid;
    for (int slot = 1; slot <= 9; ++slot) {
        const std::string_view item = shop->items[static_cast<std::size_t>(slot - 1)];
        bool offered = true;
        switch (item_class(item)) {
        case ItemClass::weapon: offered = !carries(p, item); break;
        case ItemClass::powerup: offered = !owns(p, item); break;
        default: break;  // ammo stays on offer, "implosion" in the weapon's slot included
        }
        // A withheld item leaves its slot as the new grid had it, and the items after it do not
        // move up.
        if (offered) grid[slot] = std::string(item);
    }
    return grid;
}

// It runs on a grid already cleared of what the player has, so only items still on offer can turn
// into "locked".
void campaign_lock_pass(Grid& grid, const GameGlobals& g) {
    for (std::string& slot : grid.slots)
        if (endless_unlock(slot) && !bio_unlocked(g, slot)) slot = kLocked;
}

double box_luck(int player, double levels, ShopDice& dice) {
    const double L = levels;
    double luck;
    if (player == 1) {
        // Growth and factor are drawn in statements of their own because C++ does not fix the
        // order in which the operands of a product are evaluated.
        const double growth = 1 + dice.real(0.5);
        const double factor = std::max(0.5, dice.real(2.25));
        // Player 1's luck swings widely: with 10 levels the product reaches at most 10 * 1.5 *
        // 2.25 = 33.75, rounded up to 34, and it can also be close to 0.
        luck = std::ceil(dice.real(L * growth * factor));
    } else {
        const double spread = dice.real(1.5);
        // Player 2 is sure of half the levels: with 10 levels this gives 5 to 12.5.
        luck = L * 0.5 + dice.real(L * 0.5 * spread);
    }
    // From 24 levels on, the luck is divided by 1 to 4, which keeps the lower tiers within reach
    // in long runs.
    if (L * 0.5 >= 12) luck /= 1 + dice.real(3);
    // The last addition lets even a luck of 0 pass the bound of 2 and reach the second lowest
    // tier.
    return luck + dice.real(3);
}

std::string luck_item(double luck, ShopDice& dice) {
    for (const Tier& t : tiers()) {
        // A luck of 13 fails the bounds 20, 18, 16 and 14 and stops at 12, which gives "firehat",
        // "bread" or "nothing".
        if (!(luck > t.above)) continue;
        std::string item(t.values[static_cast<std::size_t>(dice.pick(static_cast<int>(t.values.size())))]);
        // The common value is drawn first even when a rare one replaces it, and the choice between
        // the two rare values costs one more draw.
        if (dice.whole(t.rare_chance) == 1) item = std::string(t.rare[static_cast<std::size_t>(dice.pick(2))]);
        return item;
    }
    return kNothing;  // a luck that is not a number
}

std::string box_draw(int player, double levels, ShopDice& dice) {
    // Every draw rolls a new luck, so the three drawn slots can come from different tiers.
    return luck_item(box_luck(player, levels, dice), dice);
}

void fill_drawn_slots(Grid& grid, const std::function<std::string()>& draw) {
    grid[7] = draw();
    grid[8] = draw_unlike(grid[7], draw);
    const std::string third = draw_unlike(grid[7], draw);
    // Slot 9 is only drawn to differ from slot 7; a match with slot 8 is blanked, not drawn again.
    // With "wasp" in 7 and "cocaine" in 8, a third draw of "cocaine" leaves "nothing" in 9.
    grid[9] = third == grid[8] ? kNothing : third;
}

Grid box_grid(int player, const GameGlobals& g, ShopDice& dice) {
    Grid grid;
    // The order of this list sets the slots: murstri goes to slot 1 and timlimiii to slot 6.
    const std::string* rewards[] = {&g.murstri, &g.murstrii, &g.murstriii, &g.timlimi, &g.timlimii, &g.timlimiii};
    for (int slot = 1; slot <= 6; ++slot) {
        const std::string& r = *rewards[slot - 1];
        grid[slot] = r.empty() ? kNothing : r;
    }
    fill_drawn_slots(grid, [&] { return box_draw(player, g.levelsurvd, dice); });

    const PlayerGlobals& p = g.p[player == 2 ? 1 : 0];
    // This comes after the draws, so an item the player already has turns into "nothing" and is
    // not replaced. It comes before the lock pass, so such an item does not show as "locked".
    for (std::string& slot : grid.slots) {
        const ItemClass c = item_class(slot);
        if ((c == ItemClass::weapon && carries(p, slot)) || (c == ItemClass::powerup && owns(p, slot))) slot = kNothing;
    }
    for (std::string& slot : grid.slots)
        if (campaign_unlock(slot) && !bio_unlocked(g, slot)) slot = kLocked;
    return grid;
}

// The cursor stops at the first slot that is not "nothing", and "locked" counts as one. If slots 1
// and 2 are "nothing" and 3 is "locked" it starts on 3; in a grid with nothing at all it ends on
// 9.
int starting_cursor(const Grid& grid) {
    int cursor = 1;
    while (cursor < 9 && grid[cursor] == kNothing) ++cursor;
    return cursor;
}

}  // namespace zw
