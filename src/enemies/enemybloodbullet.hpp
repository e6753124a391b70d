#pragma once
// A blob of blood that bosses fire at the cats. It sets off one frame after it is made, at the
// speed `spd` its creator gave it, surging forward and falling back along its path on a wobble of
// 66 frames, and ends once it is `rng` px from where it was made, at a block or at the view's edge.
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

class enemybloodbullet : public rt::Instance {
public:
    static constexpr int kLaunchAlarm = 0;
    static constexpr double kWobbleStep = 0.25, kWobbleReach = 4;

    double dam = 1;     // every enemy shot is the one hit of hurtplayer, whatever this holds
    double rng = 0;     // how far from its start point it flies
    double spd = 0;     // its speed from the frame after its creation
    double wobble = 0;  // px along its heading on top of its speed
    double rising = 1;  // 1 while the wobble grows, -1 while it shrinks

    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_collision(rt::Instance&) override { destroy(); }
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
