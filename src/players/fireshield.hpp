#pragma once
// Stand-in for the fire shield, which the bodies make and look for before its own work stands: it
// burns where it was made for a short while.
#include "runtime/core/engine.hpp"

namespace zw {

class fireshield : public rt::Instance {
public:
    static constexpr int kBurnAlarm = 0;
    void on_create() override;
    void on_alarm(int n) override {
        if (n == kBurnAlarm) destroy();
    }
};

}  // namespace zw
