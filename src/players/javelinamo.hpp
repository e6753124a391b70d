#pragma once
// The javelin: flies straight without gravity for up to 360 frames or its range. While it moves it
// impales what it meets: an ordinary enemy takes its damage once and is carried along, stunned
// until the javelin's life would have ended; a boss part is never held, so a javelin through it
// hits it in every frame of contact. Every contact sprays blood. Terrain stops it, stuck a little
// into the wall; from then on it hurts nothing new but holds what it carries and bleeds it every
// 30 frames. Stuck javelins go early when more than 20 exist or the game runs below 15 frames a
// second. It stays whether or not it is in view.
//
// Decisions taken where the behaviour is left open:
// - A member of the enemy family that cannot be stunned (barrels, mines, boxes: they have no stun
//   alarm, so a mark on them would never end) is not impaled: it is hit in every frame of contact,
//   as the exempt kinds are, and is neither carried nor bled.
// - Of several enemies in its path the first in instance order is met, as for every projectile, so
//   an enemy it carries may stand in front of a new one for as long as both touch it.
#include "players/parentamo.hpp"

namespace zw {

class javelinamo : public parentamo {
public:
    enum Alarm : int { kLife = 0, kHold = 1, kBleed = 2 };
    static constexpr int kLifeFrames = 360, kHoldFrames = 5, kBleedFrames = 30;
    static constexpr double kBleedDamage = 8;
    static constexpr int kMaxStuck = 20;      // stuck javelins beyond this go
    static constexpr double kStuckFps = 15;   // and below this rate all of them
    static constexpr double kStickReach = 8;  // px it goes on into a wall

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    bool orbits() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    RT_DRAWS_NOTHING  // the world draw pass draws it

    // Whether the enemy is held on this javelin now.
    bool holds(const rt::Instance& enemy) const;
    // The contact rules for one enemy its sweep met: blood, then, unless held already, the fork
    // test and the hit, then the impaling.
    void meet(rt::Instance& enemy);

private:
    template <class F>
    void each_held(F&& fn);
};

// The kinds a javelin never impales, carries or bleeds: the bosses and the boss parts.
bool javelin_exempt(const rt::Instance& enemy);
// The kinds an implosion never pulls: the same without the saw.
bool implosion_exempt(const rt::Instance& enemy);

}  // namespace zw
