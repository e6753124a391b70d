#pragma once
// A boss's title banner. So far only its kind: while one exists the boss music waits.
#include "runtime/core/engine.hpp"

namespace zw {

class bossintro : public rt::Instance {
public:
    void on_draw() override {}
};

}  // namespace zw
