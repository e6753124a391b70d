#pragma once
// The baby: flies by the bullet's rule showing its first four frames, bounces precisely off
// terrain, and on its first hit applies the hit itself (none of enemyshot's exemptions, no stun,
// blood and fork bolts by its own rules) and clings to that enemy. Thirty frames later, or at once
// when the enemy is gone, it blows up into a double-size explosion that hurts enemies and cats.
// Past its range it stops and is gone without a blast; so is one that leaves the view.
//
// Decision taken where the behaviour is left open: a baby that latches on stops moving (speed and
// gravity 0); its place follows the enemy from then on.
#include "game/ref.hpp"
#include "players/parentamo.hpp"

namespace zw {

class babyamo : public parentamo {
public:
    enum Alarm : int { kFuse = 0 };
    static constexpr int kFuseFrames = 30;
    static constexpr int kLatchedFrame = 4;
    static constexpr double kBlastScale = 2;

    double latched = 0;  // 1 while clinging
    Ref<> enemy;         // the enemy held
    double xdis = 0, ydis = 0;

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    void on_animation_end() override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
    void fields(rt::FieldSink& f) const override;

    // Its own hit on a member of the enemy family its swept test found, and the latch.
    void hit(rt::Instance& target);

private:
    void blow_up();
};

}  // namespace zw
