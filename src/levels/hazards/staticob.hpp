#pragma once
// The static obstacle of the city levels: a flickering cloud of noise that kills a cat not
// recovering on touch, bounces coins off, hums while any exists, and dies as an ordinary enemy
// (10 coins, counted toward the murder streak) when shot down.
#include "enemies/enemyparent.hpp"

namespace zw {

class staticob : public enemyparent {
public:
    static constexpr double kHp = 400;
    static constexpr double kCoins = 10;
    void on_create() override;
    void on_step() override;
    // Its own drawing, with the hit taken here: the rules run with or without a screen.
    void on_draw() override;
};

}  // namespace zw
