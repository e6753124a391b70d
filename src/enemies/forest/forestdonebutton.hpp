#pragma once
// The code safe's done button: a lock-on target under the digits. A player shot through it
// presses it; when the digits then read the safe's code, the safe opens.
#include "enemies/lockonparent.hpp"

namespace zw {

class forestdonebutton : public lockonparent {
public:
    static constexpr double kDx = -19, kDy = 11;  // from the safe
    static constexpr int kPressPriority = 57;

    void on_create() override;
    void on_step() override;
};

}  // namespace zw
