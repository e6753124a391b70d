#pragma once
// The saw: a spinning disc lining the hell walls, ceilings and floors. It carries the enemy contract
// so shots wear it down (the world draw pass takes the damage), hurts a cat by the cat's contact
// rule, and goes up in smoke when its hp runs out, giving nothing.
#include "enemies/enemyparent.hpp"

namespace zw {

class sawblade : public enemyparent {
public:
    static constexpr double kHp = 300;
    static constexpr double kTurn = 25;  // degrees a frame
    // Its layer, the first of the camera's world draw pass: hit flash and damage, no stun flash.
    static void world_draw(const WorldPass& p);
    void on_create() override;
    void on_step() override;
    RT_DRAWS_NOTHING  // drawn by the camera's world draw pass
};

}  // namespace zw
