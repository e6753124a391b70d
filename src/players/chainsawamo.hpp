#pragma once
// The chainsaw: for 60 frames it speeds up, grows and spins in a straight line through everything,
// terrain included, hitting an enemy in every frame it overlaps one. It ignores its range and
// gravity and does not orbit.
#include "players/parentamo.hpp"

namespace zw {

class chainsawamo : public parentamo {
public:
    enum Alarm : int { kLife = 0 };
    static constexpr int kLifeFrames = 60;

    bool orbits() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
};

}  // namespace zw
