#pragma once
// The boomerang: flies straight for 64 px from where it was made, then keeps turning its heading
// 15 degrees counter-clockwise a frame, so it circles (a full turn every 24 frames) until its range,
// its 120 frames, a hit or the view end it. Its picture spins the other way. It bounces off terrain
// unless it orbits, and a hit stuns for 20 frames and ends it.
#include "players/parentamo.hpp"

namespace zw {

class boomerangamo : public parentamo {
public:
    enum Alarm : int { kLife = 0 };
    static constexpr int kLifeFrames = 120;
    static constexpr double kStraight = 64;  // px before it starts to turn
    static constexpr double kTurn = 15;      // degrees a frame
    static constexpr double kStun = 20;

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override { touch_bounce(other, false); }
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
};

}  // namespace zw
