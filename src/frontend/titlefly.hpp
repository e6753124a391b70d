#pragma once
// A fly buzzing about its place in the beaten-game title; only that look keeps them. The title's
// backdrop draws them in its own pass, between the hero's layer and the light shafts.
#include "runtime/core/engine.hpp"

namespace zw {

class titlefly : public rt::Instance {
public:
    static constexpr double kJitter = 3;
    void on_create() override;
    void on_step() override;
    RT_DRAWS_NOTHING
};

}  // namespace zw
