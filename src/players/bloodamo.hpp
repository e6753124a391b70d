#pragma once
// A blood drop of the item "rustysyringe": the blood that flies from an enemy hit by a holder's shot
// is a projectile of its own, worth half that shot. It spares the enemy it came from (the family
// member nearest to where it appeared), falls while free below, spins and shrinks, and is gone on
// its first hit on another enemy, on terrain, with the view or once shrunk away. It has no range.
// It draws itself: a random red, streaked while fast.
#include "game/ref.hpp"
#include "players/parentamo.hpp"

namespace zw {

class bloodamo : public parentamo {
public:
    static constexpr double kBaseDamage = 25;  // its `ordam`, the lighter's base, whatever it is handed

    Ref<> source;  // the enemy it came from

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    bool orbits() const override { return false; }
    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override { end_on_terrain(other); }
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
