#pragma once
// The fire line of the box level: a bar of fire segments turning about its origin. The turn and
// the hit test live in its drawing step and run whether or not there is a screen to draw on.
#include <functional>

#include "runtime/core/engine.hpp"

namespace zw {

class fireline : public rt::Instance {
public:
    static constexpr double kGap = 8;  // pixels between segments, and the reach of one
    double length = 0;  // segments, 1 to 11
    double dir = 1;     // -1 or +1
    double spd = 0;     // degrees a frame, 3 to 9
    // A whole number from 0 to n inclusive: the game's random source, or a script in a test.
    using Whole = std::function<long(int n)>;
    // Draws `length`, `dir` and `spd`, in that order.
    void roll(const Whole& whole);
    void on_create() override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override {
        f.add("length", length);
        f.add("dir", dir);
        f.add("spd", spd);
    }
};

}  // namespace zw
