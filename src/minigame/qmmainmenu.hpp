#pragma once
// The mini-game's menu room controller. It stands in for the mini-game's menu until that is
// built: for now the room only offers the way back, the M key, which restarts the whole game.
#include "runtime/core/engine.hpp"

namespace zw {

class qmmainmenu : public rt::Instance {
public:
    void on_step() override;
    void on_draw() override;
};

}  // namespace zw
