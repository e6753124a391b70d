#pragma once
// `enemyshot`: how a player projectile hurts a member of the enemy family. It runs for the hitting
// projectile (its position, speed, direction, `dam`, `plyr` and `rng`): protected targets are
// skipped, blood is sprayed back at the shooter, a fork bolt may jump to the next enemy, the damage
// is collected in the target's `dam` (the draw pass takes it from `hp`), a number shows it, and a
// stun of `stun` frames (-1: none) is laid on.
//
// Decisions taken where the behaviour is left open:
// - Kinds not built yet (slime drops) are made by name: while one is
//   absent its part of the hit is left out; a slime then bleeds nothing rather than red blood.
#include "runtime/core/engine.hpp"

namespace zw {

class enemyparent;
class parentamo;

void enemyshot(parentamo& shot, rt::Instance* target, double stun);

// The parts of a hit that a projectile applying its own hit uses too. The blood: 15 to 20 drops
// thrown back at the shooter, blood projectiles when `owner` (0, 1 or -1) holds "rustysyringe",
// slime from a slime, else red drops. The fork bolt to the next enemy when `owner` holds "fork";
// `limited` adds enemyshot's limits (five bolts, none in the final boss room, none from or to
// barrels, saws, mines and boxes).
void spray_blood(parentamo& shot, const rt::Instance& target, int owner);
void fork_bolt(parentamo& shot, rt::Instance& target, int owner, bool limited);

// Where a hit's blood and damage number start, and the motion the drops are thrown back against.
struct HitSource {
    double x = 0, y = 0, direction = 0, speed = 0;
};
HitSource source_of(const rt::Instance& i);
// The same spray from another point and motion; a blood projectile still takes the shot's range,
// owner and half its damage.
void spray_blood(parentamo& shot, const rt::Instance& target, int owner, const HitSource& from);

// A hit that a projectile applies itself, past enemyshot's guards (the javelin, the baby, the
// rainbow, the javelin's bleeding): none of the shelled or guarded targets is spared. Its blood
// needs only 30 frames a second and spares only barrels; its fork bolt has no cap of five and
// spares no room and no kind; its number always shows, rising at a third to a fifth of the
// source's speed. The target's hurt is set and its hit alarm armed for `hit_alarm` frames.
struct DirectHit {
    double dam = 0;
    double hit_alarm = 1;
    bool blood = true;
    bool syringe = true;  // blood projectiles when the owner holds "rustysyringe" (never for the rainbow)
    bool fork = true;
    HitSource from;       // where blood and number start
};
void direct_hit(parentamo& shot, enemyparent& target, const DirectHit& hit);
// The blood of such a hit alone (the javelin bleeds what it already carries).
void direct_blood(parentamo& shot, const rt::Instance& target, const HitSource& from, bool syringe = true);

}  // namespace zw
