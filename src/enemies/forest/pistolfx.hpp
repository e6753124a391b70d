#pragma once
// The muzzle flash of a gun squid's arm: its animation once from the first frame, then gone.
#include "runtime/core/engine.hpp"

namespace zw {

class pistolfx : public rt::Instance {
public:
    void on_create() override;
    void on_animation_end() override { destroy(); }
};

}  // namespace zw
