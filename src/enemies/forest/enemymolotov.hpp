#pragma once
// The burning bottle of the forest boss's side cannons: it flies fast and straight, falls once
// slowed to 5, brakes hard beyond its range and spins; it hurts each cat it passes and flies on,
// and bursts into a burning patch on anything solid (the lead tank too).
#include "runtime/core/engine.hpp"

namespace zw {

class enemymolotov : public rt::Instance {
public:
    static constexpr double kSpeed = 10, kFast = 5, kSpin = 25, kBrake = 1.1;
    static constexpr int kSmashPriority = 57;

    double rng = 480;  // beyond this many px from its start it brakes

    void on_create() override;
    void on_end_step() override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override { f.add("rng", rng); }
};

// The forest boss bottle's burning patch: it burns where it lands and hurts each cat in it.
class enemymolotovfire : public rt::Instance {
public:
    static std::vector<const char*> collision_kinds() { return {"block"}; }
    double shrink = 0;  // 1 once burnt out

    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_collision(rt::Instance&) override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the run controller's draw pass draws it
    void fields(rt::FieldSink& f) const override { f.add("shrink", shrink); }
};

}  // namespace zw
