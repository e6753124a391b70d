#pragma once
// The forest boss's code safe, carried by the lead tank. It holds the pilot, breaks the blocks and
// platforms it runs into, stands open for 360 frames once the right code is entered and then locks
// again.
#include <string>

#include "runtime/core/engine.hpp"

namespace zw {

class forestbosssafe : public rt::Instance {
public:
    static constexpr double kOpenFrames = 360;
    static constexpr int kLockAlarm = 0;

    double open = 0;          // 1 while open
    std::string code = "123";  // three digits, each "1", "2" or "3"

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void fields(rt::FieldSink& f) const override;

    // The right code was entered: open for 360 frames with the pilot shown.
    void open_up(double at_x, double at_y);
    // A new code of three digits, each 1, 2 or 3 with equal odds.
    void draw_code();
};

// Breaks one instance of `kind` that `breaker` overlaps, with an `hpexplosion` where it stood.
// Whether one was broken.
bool break_one(rt::Instance& breaker, const rt::Kind* kind);

}  // namespace zw
