#pragma once
// The whistle's dragon: summoned below the view when its cat dies and, by chance, when it is hit. It
// rises up and to the left across the screen, through the enemies, hurting the first it touches in
// every frame and turning as it goes, until its bottom edge is above the view. It has no other end.
// Its hits count as player 1's arm's, whoever summoned it.
#include "players/parentamo.hpp"

namespace zw {

class butifuldargon : public parentamo {
public:
    static constexpr double kDamage = 30;
    static constexpr double kRange = 64;
    static constexpr double kSpeed = 7, kHeading = 120;
    static constexpr double kTurn = 5;  // clockwise, each frame an enemy exists

    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_end_step() override;
    void on_draw() override;
};

// Where a cat's dragon is summoned: half a view to its right and one and a half views below it.
void summon_dragon(rt::Engine& e, const rt::Instance& cat);

}  // namespace zw
