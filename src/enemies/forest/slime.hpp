#pragma once
// The forest's hopping slime. Its hop timer starts the hop animation; the hop leaves the ground
// at frame 12 toward the nearer cat and the landing stops it.
#include "enemies/enemyparent.hpp"

namespace zw {

struct EnemyPass;

class slime : public standinenemy {
public:
    static constexpr int kHopAlarm = 0;
    static constexpr int kLiftFrame = 12, kLastFrame = 19;

    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    // Its block in the behaviour pass.
    static void block(EnemyPass& pass, rt::Instance& self);

    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_collision(rt::Instance& other) override;

    // The hop timer as the alarm sets it again: 21 to 40 frames.
    void rearm_hop();
};

}  // namespace zw
