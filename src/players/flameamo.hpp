#pragma once
// The flame: flies straight without gravity, zig-zagging sideways in a saw wave that keeps
// widening, turning 15 degrees a frame, for 120 frames or its range. It burns the first enemy it
// meets and goes; terrain puts it out only once it is 15 frames old and only while some enemy
// exists, so a flame in an empty room flickers through walls.
#include "players/parentamo.hpp"

namespace zw {

class flameamo : public parentamo {
public:
    enum Alarm : int { kLife = 0, kWallArm = 1 };
    static constexpr int kLifeFrames = 120, kWallArmFrames = 15;
    static constexpr double kStep = 3;        // px sideways a frame
    static constexpr double kFirstTurn = 3;   // the first turn limit

    // The zig-zag's state: how far it stands beside its straight line, the limit of this swing and
    // which way it swings now (+1 toward heading + 90).
    struct ZigZag {
        double offset = 0, limit = kFirstTurn, side = 1;
        // One frame's sideways move in px (positive toward heading + 90, negative toward heading - 90).
        double advance();
    };

    ZigZag zig;
    double walls = 0;  // 1 once terrain may put it out

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
