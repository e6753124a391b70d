#pragma once
// A spark of a coil's recoil or of the sewers boss. Its creator gives it a direction, a speed and a
// horizontal scale; the run controller's particle pass makes it fall and shrink, and only that
// ends it (it stays when it leaves the view). The camera's world draw pass flashes it.
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

struct ParticleStep;

struct WorldPass;

class sparkpart : public rt::Instance {
public:
    static std::vector<const char*> collision_kinds() { return {"block"}; }
    // Its flickering colours in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    // Its share of the run controller's particle pass.
    static void pass_step(const ParticleStep& s);
    void on_create() override;
    void on_collision(rt::Instance&) override { set_vspeed(0); }
    RT_DRAWS_NOTHING  // flashes in the camera's world draw pass
};

}  // namespace zw
