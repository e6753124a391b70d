#pragma once
// Stand-in for the fire shield, which the bodies make and look for before its own work stands: it
// burns where it was made for a short while.
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;

class fireshield : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    static constexpr int kBurnAlarm = 0;
    void on_create() override;
    void on_alarm(int n) override {
        if (n == kBurnAlarm) destroy();
    }
};

}  // namespace zw
