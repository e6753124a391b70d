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
    double ys = 0;  // a non-zero value is applied as its vertical scale (-1: burning down)
    void on_create() override;
    void fields(rt::FieldSink& f) const override { f.add("ys", ys); }
    void on_draw() override {}  // glows in the camera's world draw pass
};

// Hell lava: instant death to a cat on touch.
class lava : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    // The shaking copy of a lava picture, shared with the lava pools.
    static void draw_shaken(const PassDraw& d, const rt::Instance& l, int sprite, double frame, double dy,
                            double alpha);
    void on_create() override;
    void on_draw() override {}  // glows in the run controller's additive layer
};

}  // namespace zw
