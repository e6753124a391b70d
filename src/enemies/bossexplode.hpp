#pragma once
// The boss explosion: bursts coins and sounds the moment it is made, then only shows, in coloured
// copies, until its animation ends. It carries no damage and touches nothing. Its creator may set
// its scale and depth right after making it.
#include "runtime/core/engine.hpp"

namespace zw {

class bossexplode : public rt::Instance {
public:
    static constexpr double kCoins = 10;  // for one player
    static constexpr int kSoundPriority = 30;

    // The coins one boss explosion bursts in the run as it stands: 10 alone; in co-op 19 with both
    // players in the game and 5 when one of them has no lives left.
    static long coins();

    void on_create() override;
    void on_animation_end() override { destroy(); }
    void on_draw() override;
};

// A shower's share of one frame at (x, y): 3 to 5 boss explosions, each at (x - 32 + random(64),
// y - 80 + random(360)). The number made.
int boss_explosion_shower(rt::Engine& e, double x, double y);

}  // namespace zw
