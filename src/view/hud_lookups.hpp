#pragma once
// Small lookups that turn identifiers and codes into picture frames for the HUD and the menus.
// The item-bio index of find_item_subimage is the one numbering of the 54 items that the whole
// game shares: shop icons, the bio unlock queue, the bios and the buy scripts.
#include <string_view>

namespace zw {

struct PlayerGlobals;

// The multiple of step nearest to value; halfway values go away from zero.
double grid_limit(double value, double step);

// The HUD icon frame (0 to 19) of an ammo kind for player 1 / player 2. A bought kind whose count
// has run out is dropped from that player's ammo wheel: the slot that holds it goes, the slots
// after it move up, and slot 14 becomes "nothing".
int amofindi(std::string_view ammo);
int amofindii(std::string_view ammo);
int amofind(PlayerGlobals& player, std::string_view ammo);
// The same icon frame; changes nothing.
int ammo_icon(PlayerGlobals& player, std::string_view ammo);

// The frame (3 to 17) of the button prompt sprite for a pad button code; 17 for anything else.
int getbuttonprompt(double code);

// The item-bio index (0 to 53) of an item identifier; -1 for anything else.
int find_item_subimage(std::string_view item);

}  // namespace zw
