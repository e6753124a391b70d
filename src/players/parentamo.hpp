#pragma once
// The projectile family `parentamo`: the parent kind of every player projectile and of every item
// effect that hurts enemies. It holds the projectile contract, the orbit motion that "pkamp" gives
// the shots (begin step), the hand-off to the item "counter" (touching an enemy), and the pieces
// every member uses to hit: the swept hit test and `enemyshot` (enemyshot.hpp).
//
// A member kind derives from `parentamo`, sets its contract fields in its own set-up and says by
// the virtuals below whether it orbits and whether the lighter raises it. A member with a touch
// handler of its own overrides on_collision and so leaves the counter alone.
//
// Decisions taken where the behaviour is left open:
// - `plyr` holds the owner's kind name ("voltpugarm", "voltpug", ...); "" is no owner, which the
//   dumps show as 0.
// - An orbiting member exactly on its owner (distance 0) keeps its heading and stops: the circling
//   rule has no direction there.
// - Of several enemies in the swept rectangle, the one earliest in instance order is hit.
// - The counter copy of a countered enemy is made at most once per projectile and frame: the
//   projectile is gone after the first, so a second touching event of that frame finds nothing.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

struct WorldPass;

class parentamo : public rt::Instance {
public:
    double dam = 0;        // what a hit adds to the target's `dam` now
    double ordam = 0;      // the base the lighter multiplies
    std::string plyr;      // the owner's kind name, "" for none
    double rng = 0;        // range in pixels
    double orbit = -1;     // 1 while circling the owner
    double charge = 1;     // the arm's charge at firing

    static std::vector<const char*> collision_kinds() { return {"enemyparent"}; }

    // Whether the orbit motion moves this kind (the lazer, chainsaw, javelin, gun bullet, fire
    // shield and fire patch say no).
    virtual bool orbits() const { return true; }
    // Whether the lighter raises its `dam` near its start point (companions, beams, the implosion,
    // the lazer and a few more say no).
    virtual bool takes_lighter() const { return true; }

    // The item "lighter", in the world draw pass: a holder's projectile hits at 1.6 x `ordam` while
    // within 48 px of where it was made, with flames on it while the frame rate allows, and at
    // `ordam` again from there to 64 px; farther out its `dam` is left as it is, so one that leapt
    // from near to far in one frame keeps the raised damage. Set in the draw, it counts from the
    // next end step's hits on.
    static void lighter_bonus(const WorldPass& p);

    // The contract as a member's own set-up gives it: `ordam` follows `dam`, no owner, no orbit.
    void contract(double damage);

    void on_begin_step() override;                  // the orbit motion; a child calls it first
    void on_collision(rt::Instance& other) override;  // the counter hand-off
    // A member whose only collision handler is the hand-off sits out the phase while no cat could
    // hand off (none holds the counter with an enemy to counter) and no enemy is solid.
    bool takes_collisions() const override;
    void fields(rt::FieldSink& f) const override;

    // The swept hit test: the box of the member's mask at its previous and at its current
    // position, and everything between, tested precisely against the enemy family. The enemy
    // hit (the first in instance order), null when none is or no enemy exists.
    rt::Instance* sweep() const { return sweep(false); }
    // The same from a handler that changes nothing before it (a handler that ends before it
    // may) and, when it finds nothing, ends without changing anything: such sweeps one after
    // another in a phase share the enemies' boxes (Space::collision_rectangle_in_run).
    rt::Instance* sweep_in_run() const { return sweep(true); }
    // The counter hand-off against one touched enemy; true when the member gave way to a copy.
    bool counter_handoff(rt::Instance& enemy);

    // The plain bullet's flight, which most members share: above speed 5 it slows by 0.35 +
    // random(0.1) a frame and flies straight; at 5 or below the room's gravity pulls it toward
    // `gravdir`.
    void bullet_speed_rule();
    // Farther than `rng` from where it was made.
    bool beyond_range() const;
    // The size a shot takes from its damage: 0.04 x `dam`, within -2.5 ... 2.5.
    double damage_scale() const;
    // Starts the sound here unless a copy of it is playing, whoever started that one.
    void keep_sound(const char* name);
    // The smoke of a fire (the patch, the shield): see the free function below.
    void fire_smoke();

    // The members that react to terrain also collide with the block family; `terrain` tells a
    // block from an enemy in their touch handler.
    static std::vector<const char*> terrain_collisions() { return {"enemyparent", "block"}; }
    static bool terrain(const rt::Instance& other);
    // Both scales less `step`, and gone at nothing: see the free function below.
    bool shrink_by(double step);
    // A companion's circling: with d its distance to `centre` plus 1, beyond `reach` it heads
    // straight for the centre at d / `slowing`; within it, at the same speed, it heads 90 degrees off
    // the centre's direction less 360 / (pi d^2), which swings it round.
    void swing_round(const rt::Instance& centre, double reach, double slowing);
    // The touch handler of the members that terrain ends: a block removes it, an enemy gets the
    // counter hand-off.
    void end_on_terrain(rt::Instance& other);
    // The touch handler of the bouncing members: an enemy gets the counter hand-off, terrain a
    // bounce (precise: off the surface's slope, else along the blocked axis) unless it orbits.
    // True when it bounced.
    bool touch_bounce(rt::Instance& other, bool precise);
    // The end step of the members that end on their first hit: the swept test, `enemyshot` with
    // `stun` on what it found, and the member is gone. True when it hit.
    bool hit_and_go(double stun);

private:
    void orbit_motion();
    rt::Instance* sweep(bool in_run) const;
};

// The smoke of a fire (the patches, the shield), whatever its kind: random(3) puffs, rounded,
// across its sprite's width unscaled, 18 to 24 px above it, drifting sideways by up to half a pixel
// a frame.
void fire_smoke(rt::Instance& fire);
// Both scales less `step`; once the x scale is down to nothing (taken within a rounding error, so
// that steps of 0.05 from 1 end in exactly 20 frames) the instance is gone: false then.
bool shrink_by(rt::Instance& inst, double step);

// The player (0 or 1) that a `plyr` names: the arm kinds and, unless `arms_only`, the body kinds.
// -1 for any other owner.
int plyr_player(std::string_view plyr, bool arms_only = false);

}  // namespace zw
