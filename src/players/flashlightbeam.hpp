#pragma once
// The flashlight's beam: it shines from its cat for as long as the cat is in the air, swinging with
// the room's clock and the cat's vertical speed, and hurts an enemy it lies on in every frame. Its
// creator (the body) hands it its owner, the body kind; the body makes a new one on the next
// airborne frame after one ends.
#include "players/parentamo.hpp"

namespace zw {

class flashlightbeam : public parentamo {
public:
    static constexpr double kDamage = 7;
    static constexpr double kRange = 64;
    static constexpr double kSwing = 15;  // degrees per clock tick and unit of vertical speed

    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_end_step() override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
};

// The run controller's per-room animation clock, 0 without a run controller.
double room_clock(const rt::Engine& e);
// The body a companion's `plyr` names, null when it is gone.
rt::Instance* owner_body(const parentamo& p);

}  // namespace zw
