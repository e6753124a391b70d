#pragma once
// The room particles: bubbles in liquid and the specks, foam and spray of sewage. Beyond their
// creation they do nothing of their own but leave with the view (and live out a timer, where they
// have one); the run controller's particle pass moves, shrinks and removes them every frame,
// through each kind's `pass_step` below, and the blood and sparks of hits (enemies/bloodpart.hpp,
// enemies/sparkpart.hpp) with them.
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;
struct WorldPass;

// What the run controller's particle pass hands each particle kind's share of it.
struct ParticleStep {
    rt::Engine& e;
    bool low;                // the measured rate is too low for particles: every one goes
    const rt::Kind* block;   // the terrain they rest on (null when the room has none)
    const rt::Kind* liquid;  // the sewage they swim in (null when the room has none)
    bool at(double x, double y, const rt::Kind* k) const;
    // `g` in the air, none while resting on a block.
    double fall_gravity(const rt::Instance& p, double g) const;
};

// Removed when it leaves the view.
class viewparticle : public rt::Instance {
public:
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the liquids' layers of the camera's world draw pass draw them
};

// A particle with a life timer (alarm 0): when it runs out the particle goes with a chance of one
// in two, else the timer runs again.
class timedparticle : public viewparticle {
public:
    void on_alarm(int n) override;

protected:
    void start_life();
};

// Rises from something moving in sewage.
class bubble : public viewparticle {
public:
    // Its share of the run controller's particle pass.
    static void pass_step(const ParticleStep& s);
    void on_create() override;
};
// The bubble of box water; it behaves as a bubble.
class waterbubble : public bubble {
public:
    void on_create() override;
};

// A speck drifting up through a body of liquid.
class waterfloatparticle : public timedparticle {
public:
    // Its share of the run controller's particle pass.
    static void pass_step(const ParticleStep& s);
    void on_create() override;
};
// Spray at the foot of a falling column.
class baseparticle : public timedparticle {
public:
    // Its share of the run controller's particle pass.
    static void pass_step(const ParticleStep& s);
    void on_create() override;
};
// Foam at the top of a falling column; none below 30 frames a second.
class foamparticle : public timedparticle {
public:
    // Its share of the run controller's particle pass.
    static void pass_step(const ParticleStep& s);
    void on_create() override;
};

// The share of blood and sparks: they fall, turn and shrink away, and all go when the game runs
// too slowly for them.
void hit_particle_step(const ParticleStep& st, const rt::Kind* kind);

}  // namespace zw
