#pragma once
// The explosion that hurts cats and no enemy: water mines, boss shots and parts and enemies set it
// off. One cat is hit a frame, player 1's first while both stand in it.
#include "enemies/explosion_contact.hpp"

namespace zw {

class plyrexplosion : public explosion {
public:
    static constexpr double kGrowth = 1.25;  // for each player holding the binoculars
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    void on_create() override;
    void on_begin_step() override;
};

}  // namespace zw
