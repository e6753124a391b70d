#pragma once
// The explosion that barrels, explosive boxes, enemies, ammo and items set off: it takes 10 hp a
// frame from every enemy it touches, and a cat that touches it takes a hit by its own contact rule.
// It is no member of the enemy family: explosions do not hurt one another.
#include "enemies/explosion_contact.hpp"

namespace zw {

class hpexplosion : public hurtingexplosion {
public:
    static constexpr double kGrowth = 1.25;  // for each player holding the binoculars
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    void on_create() override;
};

}  // namespace zw
