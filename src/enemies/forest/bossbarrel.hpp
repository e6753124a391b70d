#pragma once
// What the forest boss's three cannons share: a barrel that turns toward `roto`, the muzzle 40 px
// out along the firing direction, and the firing animation (frame 0 on, back to the idle frame 4
// at its end).
#include "runtime/core/engine.hpp"

namespace zw {

struct Point {
    double x, y;
};

class bossbarrel : public rt::Instance {
public:
    static constexpr double kTurn = 0.5;  // degrees a frame toward `roto`
    static constexpr double kIdleFrame = 4;
    static constexpr double kMuzzle = 40;

    double roto = 0;  // the angle the barrel turns toward

    void on_animation_end() override;

protected:
    // Its sprite, idle; `roto` at creation.
    void setup(const char* sprite, double start_roto);
    // One frame of turning. The barrel stops on `roto` instead of rocking half a degree about it.
    void turn_barrel();
    // Where a shot along d leaves: 40 px along d, its vertical part taken at d + 10 degrees.
    Point muzzle(double d) const;
    void fire_animation();
};

}  // namespace zw
