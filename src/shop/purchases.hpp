#pragma once
// The three purchases a shop makes for the item under a player's cursor: a weapon, an ammo kind or
// a power-up, at its price, for player 1 or 2, in the shop controller's context. A purchase that
// the player's money covers gives the item, unlocks its bio on its first purchase ever, hands the
// scene actors their coins and item, charges the price, empties the bought weapon's or power-up's
// slots in the buyer's grid and thanks the buyer; one that it does not cover only sounds a refusal.
#include <string_view>

namespace zw {

class shopcontrol;

void buywpn(shopcontrol& shop, std::string_view weapon, double price, int player);
void buyamo(shopcontrol& shop, std::string_view ammo, double price, int player);
// Also frees the HUD's power-up panels, bought or not, so that they are drawn afresh.
void buypwr(shopcontrol& shop, std::string_view powerup, double price, int player);

// The thank-you line that replaces the buyer's offer text.
inline constexpr char kThanks[] = "HAEHAEHAEH, THAEHNK YAEH.";
// Ammo slots that purchases fill; slot 1 is the loaded kind.
inline constexpr int kFirstBoughtAmmoSlot = 2, kLastAmmoSlot = 8;

}  // namespace zw
