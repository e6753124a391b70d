#pragma once
// The black cover over a level's start. The run controller's draw pass paints it at its opacity
// (the built-in `image_alpha`, 1 at creation) and, once `deplete` is 1, takes 0.1 off a frame and
// removes it at 0; the entry box's landing sets `deplete`.
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;

class fadeout : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    double deplete = 0;  // 1: the cover is being lifted

    void on_create() override;
    RT_DRAWS_NOTHING  // painted by the run controller's draw pass
    void fields(rt::FieldSink& f) const override;
};

// Every cover in the room starts to lift.
void lift_fade_covers(rt::Engine& engine);

}  // namespace zw
