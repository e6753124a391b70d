#pragma once
// How a player shops: the merchant's offer for the slot under the cursor, the cursor's moves over
// the nine slots, and the done toggle. These rules take one player's side and this frame's pad as
// arguments and say what sounds and effects follow, so that they run without an engine; the shop
// controller reads the pads, plays the sounds and makes the effects.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/input.hpp"

namespace zw {

struct ShopPlayer;

// One player's pad as the shop reads it in one frame: the left stick, and the buttons that went
// down in this frame. The shop reads no keys.
struct ShopPad {
    bool connected = false;
    double h = 0, v = 0;  // the left stick, -1 to 1, negative left and up
    bool left = false, right = false, up = false, down = false;  // the d-pad
    bool buy = false;     // O
    bool done = false;    // Y
};
// A pad that is not there reads as connected = false and nothing else.
ShopPad read_shop_pad(const rt::Input* in, double cont);

// The merchant's name for an item; "" for anything that is no item.
std::string_view shown_name(std::string_view item);
// The offer for a slot at the item's price; nothing for "nothing" and any other value, which
// leave the text as it was. The locked line names the mode where the item's bio is unlocked.
std::optional<std::string> offer_text(std::string_view slot, double price, bool boxshop);

// The slot where a skip ends: from `cursor`, one step at a time (-1 back, +1 on, wrapping
// between 1 and 9) while the slot holds "nothing", looking at each slot at most once. With all
// nine empty it ends where it started.
int skip_slots(const ShopPlayer& sp, int cursor, int dir);

// The cursor's four moves in their order (left, right, up, down), each by stick (with its latch)
// or d-pad, then the latches re-armed. The sounds to play, in order: "wpnslc" for left and up,
// "amoslc" for right and down. Without a pad nothing moves and the latches stay.
std::vector<const char*> shop_moves(ShopPlayer& sp, const ShopPad& pad);

// What a Y press brought: the player became done (a flash at the marker) and, with the other
// player done already, the countdown starts.
struct DoneToggle {
    bool became_done = false;
    bool start_countdown = false;
};
// One player's done toggle: Y flips done and shopping for a player with lives; a player without
// lives is done in every frame.
DoneToggle done_toggle(ShopPlayer& sp, const ShopPlayer& other, bool y, double lives);

// The countdown's length and the frames in which its tick sounds (the seconds left).
inline constexpr double kCountdown = 90;
bool countdown_tick(double alarm);
// The whole seconds left for the countdown's figure: 3, 2, then 1.
int countdown_seconds(double alarm);

}  // namespace zw
