#pragma once
// How an ordinary enemy dies: the first kill of a kind with a bio unlocks it, its coins burst out,
// the death explosion `enemydie` takes its place, and it is removed. The central behaviour pass
// calls it for an enemy whose hp has run out; the static obstacle and the chest die through it too.
#include "enemies/enemyparent.hpp"

namespace zw {

// `coins` is the count for a one-player run (a fraction is rounded to the nearest whole coin),
// `scale` the death explosion's size. The enemy no longer exists afterwards. Each call writes one
// `kill` trace line.
void enemy_die(enemyparent& en, double coins, double scale);

// The coins a kill worth `coins` drops in the run as it stands: all of them alone; in co-op 1.85
// times as many (0.5 times when one player is out), halved and rounded up.
double kill_coins(double coins);

}  // namespace zw
