#pragma once
// The stub a hit cat drops: it falls, slows in the air, bounces or comes to rest on blocks, and is
// gone after 360 frames or when it leaves the view.
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

class cigar : public rt::Instance {
public:
    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_collision(rt::Instance& other) override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
};

}  // namespace zw
