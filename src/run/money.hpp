#pragma once
// Money is held as a real number of dollars (the save file, the state dump and the HUD read it so),
// but only ever as a whole number of cents: a sum of 0.01 coins drifts in binary floating point
// (250 coins came to 2.4999999 and were refused a 2.50 price), so every change goes through
// add_money, which lands on the exact cents again, and every price test through can_afford.
#include "game/globals.hpp"

namespace zw {

// Dollars as whole cents, rounded to the nearest cent.
long long cents(double dollars);
// The dollar value of the nearest whole number of cents.
double whole_cents(double dollars);

// Adds `dollars` (negative to pay) to the player's money and rounds the result to cents.
void add_money(PlayerGlobals& player, double dollars);
// Whether the player's money covers the price, compared in cents (a price is charged as it is
// shown, to the cent).
bool can_afford(const PlayerGlobals& player, double price);

}  // namespace zw
