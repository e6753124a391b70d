#pragma once
// The forest's gun squid: it stands, turns an arm toward each cat and fires from each arm in turn
// during its firing phases (the first 90 frames, then 30 in every 120).
#include "enemies/enemyparent.hpp"

namespace zw {

struct EnemyPass;

class gunsquid : public standinenemy {
public:
    static constexpr int kLeftArm = 0, kPhase = 1, kRightArm = 2;

    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    // Its block in the behaviour pass.
    static void block(EnemyPass& pass, rt::Instance& self);

    double arml = 180, armr = 0;  // arm angles in degrees, read by the world draw pass
    double shoot = 1;             // 1 in a firing phase, -1 in a pause

    static std::vector<const char*> collision_kinds() { return {"block", "jumpthrupf"}; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_collision(rt::Instance& other) override;
    void on_view_boundary() override { restart_timers(); }
    void fields(rt::FieldSink& f) const override {
        standinenemy::fields(f);
        f.add("arml", arml);
        f.add("armr", armr);
        f.add("shoot", shoot);
    }

    // What touching the view's edge does: the left arm fires in 8 frames, a new firing phase in 90.
    void restart_timers();

private:
    void fire(double angle, double side);
};

// One frame of an arm's turn toward `target` (degrees): 2 degrees a frame, compared as plain
// numbers, so it may go the long way round; within 2 degrees it stays.
double turn_arm(double arm, double target);

}  // namespace zw
