#pragma once
// The hell boss room's lava floor, in 16 x 16 pieces.
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;

// Instant death to a cat on touch, even a recovering one.
class lava : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    // The shaking copy of a lava picture, shared with the lava pools.
    static void draw_shaken(const PassDraw& d, const rt::Instance& l, int sprite, double frame, double dy,
                            double alpha);
    void on_create() override;
    void on_step() override;
    RT_DRAWS_NOTHING  // glows in the run controller's additive layer
};

}  // namespace zw
