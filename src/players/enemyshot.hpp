#pragma once
// `enemyshot`: how a player projectile hurts a member of the enemy family. It runs for the hitting
// projectile (its position, speed, direction, `dam`, `plyr` and `rng`): protected targets are
// skipped, blood is sprayed back at the shooter, a fork bolt may jump to the next enemy, the damage
// is collected in the target's `dam` (the draw pass takes it from `hp`), a number shows it, and a
// stun of `stun` frames (-1: none) is laid on.
//
// Decisions taken where the behaviour is left open:
// - Kinds not built yet (slime drops, fork bolts) are made by name: while one is
//   absent its part of the hit is left out; a slime then bleeds nothing rather than red blood.
#include "runtime/core/engine.hpp"

namespace zw {

class parentamo;

void enemyshot(parentamo& shot, rt::Instance* target, double stun);

// The parts of a hit that a projectile applying its own hit uses too. The blood: 15 to 20 drops
// thrown back at the shooter, blood projectiles when `owner` (0, 1 or -1) holds "rustysyringe",
// slime from a slime, else red drops. The fork bolt to the next enemy when `owner` holds "fork";
// `limited` adds enemyshot's limits (five bolts, none in the final boss room, none from or to
// barrels, saws, mines and boxes).
void spray_blood(parentamo& shot, const rt::Instance& target, int owner);
void fork_bolt(parentamo& shot, rt::Instance& target, int owner, bool limited);

}  // namespace zw
