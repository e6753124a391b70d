#pragma once
// The wasp: flies by the bullet's rule, turns straight toward the nearest enemy unless that means
// a turn of more than 180 degrees (so never across the 0/360 line the long way), bounces precisely
// off terrain, stuns what it hits for 45 frames, and ends on a hit, past its range or once its
// speed falls below 1.
#include "players/parentamo.hpp"

namespace zw {

class waspamo : public parentamo {
public:
    static constexpr double kStun = 45;

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    void on_create() override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it

    // The heading after homing from `heading` with the enemy lying toward `to` (both 0 to 360).
    static double homed(double heading, double to);
};

}  // namespace zw
