#pragma once
// The recovery platform a respawn capsule falls onto and a new cat steps out on: a jump-through
// platform of its own look, put back inside the room when it is made at its edge, and gone once
// the view leaves it (except under the final boss, whose view never moves). Capsules make one
// below themselves; the final boss's room and a tutorial station make their own.
#include "levels/terrain/jumpthrupf.hpp"

namespace zw {

class recovplat : public jumpthrupf {
public:
    static constexpr double kLiftAtBottom = 32;  // made at or below the room's bottom
    static constexpr double kDropAtTop = 64;     // made at or above the room's top

    void on_create() override;
    void on_outside_view() override;
    void on_draw() override { draw_self(); }
};

}  // namespace zw
