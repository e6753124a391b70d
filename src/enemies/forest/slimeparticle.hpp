#pragma once
// A drop a landing slime splashes up. It falls by the global gravity (a third of it in sewage)
// and ends on a block, or once it has left the room (thrown over a pit it would fall for ever).
#include "runtime/core/engine.hpp"

namespace zw {

class slimeparticle : public rt::Instance {
public:
    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_create() override;
    void on_step() override;
    void on_collision(rt::Instance&) override { destroy(); }
    void on_outside_room() override { destroy(); }
};

}  // namespace zw
