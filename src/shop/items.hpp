#pragma once
// What the shop knows of the 54 items: which class each belongs to (what buying it does), the two
// mode locks, the mode a first purchase opens the item to, and the price list.
#include <array>
#include <string>
#include <string_view>

namespace zw {

enum class ItemClass { weapon, ammo, powerup, none };

// "nothing", "locked", "default", "pistol" and any unknown text are of no class: nothing buys them.
ItemClass item_class(std::string_view item);

// Locked in the box shop while its bio flag is 0: first bought in a campaign shop.
bool campaign_unlock(std::string_view item);
// Locked in the campaign shops while its bio flag is 0: first bought in the box shop.
bool endless_unlock(std::string_view item);

// The mode a first purchase opens the item to, as the falling notice names it: "ZWOMP-PAIGN",
// "ETERNA-ZWOMP", or null for an item that brings no notice.
const char* unlock_notice_mode(std::string_view item);

// The price list, the same in every shop and for both players. `field` is the name the price goes
// by on the shop controller (the identifier followed by `cost`).
struct ItemPrice {
    std::string_view item;
    double dollars;
    std::string field;
};
inline constexpr int kPricedItems = 54;
const std::array<ItemPrice, kPricedItems>& price_list();
// The position of an item in the price list, -1 for anything that has no price.
int price_index(std::string_view item);

}  // namespace zw
