#pragma once
// The death explosion of an ordinary enemy, made by `enemy_die`. It keeps the murder streak: a kill
// counts unless it happened in fire, lava or the vortex, near the vortex or with no cat about; one
// frame later a counted kill that brings the streak to a multiple of 15 gives lives, and long
// streaks and kills behind the cat's back earn hats. The clock necklace stuns every enemy on each
// sixth kill. Like every enemy-hurting explosion it takes 10 hp a frame from what it touches.
#include "enemies/explosion_contact.hpp"

namespace zw {

class enemydie : public hurtingexplosion {
public:
    static constexpr int kAwakeAlarm = 0;     // the frame after creation: the rewards
    static constexpr double kVortexReach = 88;  // a kill nearer the vortex than this does not count
    static constexpr double kNecklaceStun = 75;
    static constexpr double kTransfusionRecovery = 45;
    static constexpr double kGrowth = 1.5;  // for each player holding the binoculars

    double counted = 0;  // 1 when the kill counted toward the streak

    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    void on_create() override;
    void on_alarm(int n) override;
    void fields(rt::FieldSink& f) const override { f.add("counted", counted); }

private:
    bool kill_counts() const;
    void clock_necklace(int player);
    void rewards();
    void back_kill();
};

}  // namespace zw
