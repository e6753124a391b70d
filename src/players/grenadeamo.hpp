#pragma once
// The grenade: flies by the bullet's rule, slows hard beyond its range, spins, bounces plainly off
// terrain and explodes when its fuse ends. It never hits an enemy itself; one that leaves the view
// first is gone without a blast.
#include "players/parentamo.hpp"

namespace zw {

class grenadeamo : public parentamo {
public:
    enum Alarm : int { kFuse = 0 };
    static constexpr int kFuseFrames = 15;

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_collision(rt::Instance& other) override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
};

}  // namespace zw
