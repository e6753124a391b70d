#pragma once
// A drop of blood from a hit. Its creator gives it a direction, a speed and a horizontal scale
// (0.5 to 1 as a rule); the run controller's particle pass makes it fall, slide and shrink away,
// and its draw pass draws it with its smear.
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

struct ParticleStep;

struct PassDraw;

class bloodpart : public rt::Instance {
public:
    static std::vector<const char*> collision_kinds() { return {"block"}; }
    // Its share of the run controller's draw pass: every drop, smeared while fast, then itself.
    static void run_draw(const PassDraw& d);
    // Its share of the run controller's particle pass.
    static void pass_step(const ParticleStep& s);
    void on_create() override;
    void on_collision(rt::Instance&) override { set_vspeed(0); }  // lands and slides on
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // drawn in the run controller's draw pass
};

}  // namespace zw
