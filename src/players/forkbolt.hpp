#pragma once
// The fork's bolt: lightning between an enemy a shot hit (`en`) and its nearest neighbour (`en2`).
// It stays where it was made for one run of its animation, hurting and briefly stunning the first
// enemy on the segment between the two in every frame, and goes as soon as either is gone (a parked
// enemy counts as gone). Its hits count as player 1's arm's, whoever's shot made it. It draws itself
// as a trembling stretched band.
#include "enemies/enemyparent.hpp"
#include "game/ref.hpp"
#include "players/parentamo.hpp"

namespace zw {

class forkbolt : public parentamo {
public:
    static constexpr double kDamage = 2;
    static constexpr double kRange = 64;
    static constexpr double kStun = 5;

    Ref<enemyparent> en, en2;

    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_end_step() override;
    void on_animation_end() override { destroy(); }
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

private:
    // Its two enemies as they stand now; true (and the bolt gone) when either is gone.
    bool ends(const enemyparent*& a, const enemyparent*& b);
};

// The sound of a live charge, at a point.
void crackle(rt::Engine& e, double x, double y);

}  // namespace zw
