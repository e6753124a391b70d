#pragma once
// The offers a shop makes to one player when its room starts: the grids of the six campaign shops,
// the box shop's rewards and luck draws, the mode locks and where the cursor starts. The rules take
// the run state as arguments and the box shop's chance through ShopDice, so that they can be
// followed draw by draw.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game/globals.hpp"
#include "runtime/core/random.hpp"

namespace zw {

inline const std::string kNothing = "nothing";
inline const std::string kLocked = "locked";

// Nine slots, three to a row, numbered 1 to 9 as the shop numbers them.
struct Grid {
    std::array<std::string, 9> slots;
    Grid() { slots.fill(kNothing); }
    std::string& operator[](int slot) { return slots[static_cast<std::size_t>(slot - 1)]; }
    const std::string& operator[](int slot) const { return slots[static_cast<std::size_t>(slot - 1)]; }
    bool operator==(const Grid&) const = default;
};

// The box shop's chance: U(0, n) a real from 0 up to n, whole(n) a whole number from 0 to n
// inclusive, pick(count) one of count equally likely choices (0 to count - 1).
class ShopDice {
public:
    virtual ~ShopDice() = default;
    virtual double real(double n) = 0;
    virtual long whole(long n) = 0;
    virtual int pick(int count) = 0;
};

// The game's one random source.
class RandomDice final : public ShopDice {
public:
    explicit RandomDice(rt::Random& random) : random_(random) {}
    double real(double n) override { return random_.random(n); }
    long whole(long n) override { return random_.irandom(static_cast<double>(n)); }
    int pick(int count) override;

private:
    rt::Random& random_;
};

// The room title: "SHOP-1" to "SHOP-6" in the campaign shops, "SHOP-" and the box levels entered
// in `boxshop`; "SHOP" in any other room.
std::string shop_title(std::string_view room, double levelsurvd);

// A campaign shop's grid for a player: its weapon while the player carries none of it, its two
// ammo kinds, its power-ups the player does not own. Nine "nothing" in a room that is no campaign
// shop.
Grid campaign_grid(std::string_view room, const PlayerGlobals& player);
// Endless-unlock items whose bio is still to be unlocked become "locked".
void campaign_lock_pass(Grid& grid, const GameGlobals& g);

// One player's (1 or 2) luck for a draw of the box shop, `levels` the box levels entered.
double box_luck(int player, double levels, ShopDice& dice);
// The item of a luck tier, with the tier's rare swap.
std::string luck_item(double luck, ShopDice& dice);
// One draw of a box shop's slots 7 to 9: luck, then its item.
std::string box_draw(int player, double levels, ShopDice& dice);
// A redraw that keeps coming out as the item it must differ from gives up after this many draws
// and leaves the slot empty: a uniform source never gets there, a broken one would hang the room.
inline constexpr int kMaxDraws = 64;
// Slots 7 to 9 from a run of draws: 8 is drawn again while it equals 7, so is 9, and 9 stays empty
// when it then equals 8. "nothing" counts as a value in these comparisons.
void fill_drawn_slots(Grid& grid, const std::function<std::string()>& draw);

// The box shop's grid for a living player: the six rewards, three draws, then the box filter (owned
// weapons and power-ups go) and the campaign locks.
Grid box_grid(int player, const GameGlobals& g, ShopDice& dice);

// The first slot from 1 on that is not "nothing", looking at no more than slots 1 to 8: slot 9
// when those are all empty, whatever it holds.
int starting_cursor(const Grid& grid);

}  // namespace zw
