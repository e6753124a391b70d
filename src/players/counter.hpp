#pragma once
// The counter copy of the item "counter": what a projectile becomes when it touches the enemy that
// last hurt a cat holding the item. It stands still for 7 frames; while it lies on that enemy it
// keeps it stunned, draws it white and slashes it with a line that widens over its draws; then it
// leaves an enemy-hurting explosion where it stands. Its owner (`plyr`) is that cat's body kind.
//
// Decision taken where the behaviour is left open: the copy has a touch handler of its own that
// does nothing, so the family's hand-off never replaces it by a fresh copy (which would restart its
// timer, sound and slash every frame it lies on the enemy). It stays one instance from its creation
// to its explosion.
#include "players/parentamo.hpp"

namespace zw {

class counter : public parentamo {
public:
    enum Alarm : int { kBlast = 0 };
    static constexpr int kBlastFrames = 7;
    static constexpr double kStun = 30;
    static constexpr double kSlashGrowth = 0.5;  // after every draw
    static constexpr double kSlashWidth = 2.5;   // at most

    double width = 0;  // the slash line's

    // Touching nothing: it never moves, and its own place tests find its enemy.
    static std::vector<const char*> collision_kinds() { return {}; }
    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_collision(rt::Instance& /*other*/) override {}
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

    // Its body's `counterwho` when that enemy is the first of the family at the copy's place; null
    // when the body is gone or the enemy is elsewhere.
    rt::Instance* countered() const;
};

}  // namespace zw
