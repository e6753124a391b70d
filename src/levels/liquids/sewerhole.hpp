#pragma once
// A drain opening out of which a column of sewage falls. The first opening of the level (the one
// nearest the room's top-left corner when it was made) points the way down with a bobbing arrow
// and two shouts.
#include "run/changeparent.hpp"

namespace zw {

class sewerhole : public changeparent {
public:
    static constexpr double kBob = 0.5, kBobEnd = 5;  // px a frame, and where the arrow jumps back
    double first = 0;  // 1: it shows the hint
    double yy = 0;     // the arrow's bob
    void on_create() override;
    void on_step() override;
    // Its own drawing; the hint's random draws are taken with or without a screen.
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
