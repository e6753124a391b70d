#pragma once
// Pit marker: stands where a forest pit is, 16 px wide per unit of horizontal scale and as tall as
// the room. Never drawn; stays in the room after the generator so later rules can ask "is this a pit".
#include "runtime/core/engine.hpp"

namespace zw {

class generateobs : public rt::Instance {
public:
    void on_create() override;
    RT_DRAWS_NOTHING
};

}  // namespace zw
