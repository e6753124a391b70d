#pragma once
// The forest's machine gun on legs: it walks 3 px a frame between walls and edges, sweeps its aim
// between straight ahead and straight up, and fires in 60-frame phases after 30 frames of walking.
#include "enemies/forest/forestwalker.hpp"

namespace zw {

struct EnemyPass;

class machinegunwithlegs : public forestwalker {
public:
    static constexpr int kWalkAlarm = 0, kFireAlarm = 1;
    static constexpr double kWalkFrames = 30, kFireFrames = 60;

    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    // Its block in the behaviour pass.
    static void block(EnemyPass& pass, rt::Instance& self);

    double aim = 90;  // gun angle, read by the world draw pass
    double dir = 5;   // the sweep, degrees a frame

    void on_create() override;
    void on_alarm(int n) override;
    void fields(rt::FieldSink& f) const override {
        forestwalker::fields(f);
        f.add("aim", aim);
        f.add("dir", dir);
    }

    // The walking phase as at its creation: the gun still on its first frame, firing in 30 frames.
    void start_walking();
};

// One frame of the sweep: `dir` turns back at the ends of the facing's quarter, then `aim` moves.
void sweep_aim(double& aim, double& dir, bool right);

}  // namespace zw
