#pragma once
// The snowball and its fragments. The snowball flies by the bullet's rule for up to 120 frames with
// no range limit; on an enemy (after its hit) or on terrain, orbiting or not, it shatters into eight
// fragments flying out at 45-degree steps, a quarter faster than it was. On an enemy the shatter
// sounds twice at once, on terrain once. A fragment does 5 whatever the snowball did, flies by the
// bullet's rule within its range of the shatter point and ends on its first hit or on terrain.
#include "players/parentamo.hpp"

namespace zw {

class snowballamo : public parentamo {
public:
    enum Alarm : int { kLife = 0 };
    static constexpr int kLifeFrames = 120;
    static constexpr int kFragments = 8;
    static constexpr double kFragmentSpeed = 1.25;  // times the snowball's speed

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it

    // Eight fragments where it stands, the shatter sound `sounds` times, and it is gone.
    void shatter(int sounds);
};

class minisnowballamo : public parentamo {
public:
    enum Alarm : int { kLife = 0 };
    static constexpr int kLifeFrames = 120;
    static constexpr double kDamage = 5;

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override { end_on_terrain(other); }
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
};

}  // namespace zw
