/*
 * Does money sums and price tests on whole cents, as integers, and converts back to dollars last.
 */
#include "run/money.hpp"

#include <cmath>

namespace zw {

long long cents(double dollars) {
    // llround has no defined result for NaN or infinity, so these count as 0.
    if (!std::isfinite(dollars)) return 0;
    return std::llround(dollars * 100);
}

double whole_cents(double dollars) { return static_cast<double>(cents(dollars)) / 100; }

void add_money(PlayerGlobals& player, double dollars) {
    player.money = static_cast<double>(cents(player.money) + cents(dollars)) / 100;
}

bool can_afford(const PlayerGlobals& player, double price) { return cents(player.money) >= cents(price); }

}  // namespace zw
