#pragma once
// The eyeball: flies by the bullet's rule for up to 120 frames, ignoring its range; each bounce off
// terrain at speed 5 or more makes it half as strong again (up to 100 damage) and bigger, a slower
// bounce ends it, and so does its first hit.
//
// Decision taken where the behaviour is left open: an orbiting eyeball that touches terrain does not
// bounce, and then neither grows nor ends by its speed.
#include "players/parentamo.hpp"

namespace zw {

class eyeballamo : public parentamo {
public:
    enum Alarm : int { kLife = 1 };
    static constexpr int kLifeFrames = 120;
    static constexpr double kFastBounce = 5, kGrowth = 1.5, kMaxDamage = 100;

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
};

}  // namespace zw
