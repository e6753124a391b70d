#pragma once
// A puff of smoke rising from the hero's cigar on the title, drifting with the wind.
#include "runtime/core/engine.hpp"

namespace zw {

class titlesmoke : public rt::Instance {
public:
    static constexpr double kTop = -90;  // gone once above this
    void on_create() override { image_alpha = 0.5; }
    void on_step() override;
    void on_draw() override;
};

}  // namespace zw
