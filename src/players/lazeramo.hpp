#pragma once
// One segment of a beam: the conversion lays a row of them 10 px apart along the aim. A segment
// stands still for one run of its animation at half speed; it goes when its owner's arm is gone,
// when it lies farther than its range from that arm, when it touches terrain (so a beam goes on
// beyond a thin wall) and on its one hit, which stuns for 15 frames. An enemy on several segments
// takes a hit from each.
#include "players/parentamo.hpp"

namespace zw {

class lazeramo : public parentamo {
public:
    static constexpr double kStun = 15;
    static constexpr double kDamage = 10;

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    // Final: before its sweep it only looks (or ends, gone), and on a miss it ends at once, which
    // lets a beam's sweeps share the enemies' boxes; a child's own end step could break that.
    void on_end_step() final;
    void on_collision(rt::Instance& other) override;
    void on_animation_end() override { destroy(); }
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
};

}  // namespace zw
