#pragma once
// The saw cannon's saw: it grows from a tenth of its size as it spins, flies straight through
// terrain and hurts each cat it touches, until it leaves the view.
#include "runtime/core/engine.hpp"

namespace zw {

class kronklesaw : public rt::Instance {
public:
    static constexpr double kStartScale = 0.1, kGrow = 0.025, kSpin = 20;

    void on_create() override;
    void on_step() override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
};

// Hurts each cat whose body `hurter` overlaps where it stands (player 1's first; both can be hurt
// in one frame). Whether one was met.
bool hurt_touching_cats(rt::Instance& hurter);

}  // namespace zw
