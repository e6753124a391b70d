#pragma once
// The implosion: drifts straight through everything, harmless itself, and pulls every enemy within
// 80 px toward it, 5 px on each axis a frame, stunning it for 30 frames after the last frame of the
// pull (a saw is pulled too, the bosses and their parts are not). After 90 frames it turns invisible
// and bursts in nine explosions in three rings 5 frames apart, the last of which ends it.
//
// Decision taken where the behaviour is left open: "within 80 px" measures from the implosion's
// position to the enemy's box (0 inside it), as the runtime's other nearness tests do.
#include "players/parentamo.hpp"

namespace zw {

class implosionamo : public parentamo {
public:
    enum Alarm : int { kCore = 0, kInnerRing = 1, kOuterRing = 2 };
    static constexpr int kCoreFrames = 90, kRingFrames = 5;
    static constexpr double kReach = 80, kPull = 5, kStun = 30;
    static constexpr double kRing = 16;  // px from the centre of the rings' explosions

    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
};

}  // namespace zw
