#pragma once
// The jump-through platform: solid only under a cat standing upright on it that is not rising, and
// not while that cat's player holds the stick down. Worked out in the end step, so the bodies'
// movement in the next frame sees it.
#include "run/changeparent.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;

// Parkable: a long level holds a hundred of them, and one far from the view carries no cat.
class jumpthrupf : public changeparent {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    void on_create() override;
    void on_end_step() override;
    RT_DRAWS_NOTHING  // drawn with its posts by the run controller's draw pass

    // Whether this body stands on the platform: it overlaps the platform's shape lifted 16 px, its
    // feet (y + 4) are above the platform's top, it is upright on a floor and not rising.
    bool carries(const rt::Instance& body) const;
};

}  // namespace zw
