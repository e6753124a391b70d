#pragma once
// A coin: dropped by killed enemies and bursting chests. It has no behaviour of its own beyond its
// creation; the run controller's coin pass moves it, pulls it toward the cats and picks it up.
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;

// More coins than this and the newest vanishes at once.
constexpr int kCoinLimit = 2000;

class coin : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    // Removes itself at once when the game runs at 10 frames a second or less or when more than
    // 2000 coins exist (itself included), so a creator sets the speeds only on a coin still alive.
    void on_create() override;
    RT_DRAWS_NOTHING  // the run controller's draw pass draws every coin on one clock
};

// A burst of n coins at (x, y), each thrown up by random(lift) and across by -spread +
// random(2 x spread) (the two draws in that order, for the coins still alive). The coins kept.
long burst_coins(rt::Engine& e, double x, double y, long n, double lift, double spread);

}  // namespace zw
