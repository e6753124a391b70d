#pragma once
// Forest fire: the burning strip under the forest ground and along forest II's ceiling. The enemy
// behaviour pass steps it (opacity, descent from above the room, upside-down copies, kills).
#include "run/changeparent.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

struct EnemyPass;
struct PassDraw;
struct WorldPass;

class forestfire : public changeparent {
public:
    // Its glow in the camera's world draw pass (additive, with flickering copies).
    static void world_draw(const WorldPass& p);
    // Its block in the enemy behaviour pass, first of all: flicker, descent, the recorded
    // scale, and one burn of an enemy and of each cat not recovering.
    static void pass_step(EnemyPass& pass, rt::Instance& self);
    static constexpr int kSmokeAlarm = 0;
    static constexpr int kScaleAlarm = 1;  // one frame after creation: the creator's scale is kept
    static constexpr int kSmokeLimit = 100;
    double ys = 0;  // a non-zero value is applied as its vertical scale (-1: burning down)
    void on_create() override;
    void on_alarm(int n) override;
    void fields(rt::FieldSink& f) const override { f.add("ys", ys); }
    RT_DRAWS_NOTHING  // glows in the camera's world draw pass
};

}  // namespace zw
