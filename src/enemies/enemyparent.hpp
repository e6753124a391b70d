#pragma once
// The enemy family: every enemy, boss part and shootable target carries the enemy contract, and a
// test on `enemyparent` finds them all. What the whole family shares is here: the contract and its
// two alarms, the stun, the removal of a member that leaves the room, and the choice of the cat an
// enemy turns to. How an ordinary enemy dies is `enemy_die` (enemies/enemy_die.hpp).
#include <functional>

#include "enemies/lockonparent.hpp"
#include "game/ref.hpp"
#include "game/world_pass.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

class enemyparent : public lockonparent {
public:
    static constexpr int kStunAlarm = 10;
    static constexpr int kHitAlarm = 11;

    double hp = 0;
    double dam = 0;      // damage taken since the hit alarm last ran; the draw pass takes it from hp
    double hurt = 0;     // 1 from a hit until the hit alarm runs
    double stunned = 0;  // 1 while stunned
    Ref<> stunner;       // what stunned it (the dumps show 0 for none)

    // The contract at creation: the kind's starting hp, the other fields at 0, the stun alarm
    // stopped. Every carrier's own set-up calls it.
    void contract(double starting_hp);

    // Whether the kind has the stun alarm. Kinds without it (the bosses and boss parts, saws,
    // mines, barrels, boxes) are never stunned: nothing of theirs would ever end a stun, and a
    // stunned member is harmless to touch.
    virtual bool stuns() const { return false; }

    // A child kind without a set-up of its own gets this one: the contract with no hp, then the
    // creation push-out. Every kind built so far has its own set-up and so is pushed out of blocks
    // by the camera's end step instead.
    void on_create() override;
    void on_alarm(int n) override;  // the hit alarm, and the stun alarm where the kind has it
    void on_outside_room() override;
    void fields(rt::FieldSink& f) const override;
};

// Stuns a member of the family for `frames` frames on behalf of `by` (none for nobody), replacing
// the time left of an earlier stun. A kind without the stun alarm is left as it is: false then. Every
// stun goes through here (projectile hits, the javelin, the implosion, the counter, the necklace).
bool enemy_stun(enemyparent& en, double frames, Ref<> by);
// The same keeping whatever stunned it before (the clock necklace's stun: an enemy held on a
// javelin stays held).
bool enemy_stun(enemyparent& en, double frames);

// The body of the cat an enemy turns to: the nearer of the two to `self` (player 2's on a tie), the
// one that exists when only one does, null when neither does. Use it at once; hold its id, never
// the pointer, across frames.
rt::Instance* enemy_get_player(const rt::Instance& self);

// What the ordinary enemies share until their behaviour is written: their sprite and their starting
// hp. Not a kind of its own; each enemy is a child kind of `enemyparent`.
class standinenemy : public enemyparent {
public:
    void setup(const char* sprite, double health);
    bool stuns() const override { return true; }
    RT_DRAWS_NOTHING  // the ordinary enemies are drawn by the camera's world draw pass
};

// The sound a kind adds to its hit in the world draw pass.
struct HitSound {
    const char* name = nullptr;
    int priority = 70;
    double pitch = 1;
};

// The world draw pass's hit rule for the enemy family: stun flash, hit (sound, red flash, damage),
// the drawing, the flash cleared. `stun_flash` is off for sawblades; `invulnerable` turns the
// flash purple and keeps the damage off. An instance outside the family is just drawn.
void hit_rule(const WorldPass& p, rt::Instance& inst, const std::function<void(rt::Instance&)>& draw,
              HitSound extra = {}, bool with_stun_flash = true);
// The hit rule's flashes set again as they stand now, for drawings that clear them midway or show
// another's: white on a random third of the frames while stunned, red while hurt. Nothing is
// subtracted and nothing sounds. Nothing for an instance outside the family.
void hit_flashes(const WorldPass& p, const rt::Instance& inst);

}  // namespace zw
