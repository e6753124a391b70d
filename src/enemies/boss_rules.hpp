#pragma once
// What every boss body shares: how it takes the hits it got since the last frame, and how the
// forest, sewers and hell bosses' deaths lead on to the next room.
#include "enemies/enemyparent.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

// A boss body's hit, taken in its own draw: while `hurt` is 1 and `counts` (the boss's own
// condition: the safe open, the cow exposed, the intro over, ...), the sound `bosshurt` at the body
// (with `unless_playing` only when that sound is not already playing) and `dam` divided by the
// number of players off `hp`. Whether the hit was taken, so that the body draws itself flashed red.
bool boss_take_hit(enemyparent& body, bool counts, bool unless_playing = false);

// The body's own draw with its hit: the hit above, then its sprite at its frame, scale, turn and
// opacity, flat red when the hit was taken. Nothing is drawn without a sprite or a screen; the hit
// is taken either way.
void boss_draw_with_hit(enemyparent& body, bool counts, bool unless_playing = false);

enum class BossZone { forest, sewers, hell };

// What a zone boss's death does, by zone.
struct BossEnd {
    BossZone zone;
    int hat;               // its achievement: the hat it unlocks (its flag is that hat's)
    const char* music;     // the looping music that stops
    int jingle_priority;   // of the jingle `defeatboss`
    double goal_dx;        // the goal at (body x + goal_dx, goal_y, or body y + goal_y when
    double goal_y;         //   goal_y_from_body)
    bool goal_y_from_body;
    bool block;            // a block under the goal at (body x + block_dx, body y + block_dy, or
    double block_dx;       //   block_dy alone when the goal's y is fixed)
    double block_dy;
};

const BossEnd& boss_end(BossZone zone);

// The achievement, in the first frame of the death: the zone's hat flag set and its pop-up queued
// with the sound `achievementget`, only if the flag was 0. Whether it was.
bool boss_achievement(rt::Engine& e, BossZone zone);

// The end of the death: the zone's music stops, the jingle plays and the goal (with the block under
// it, where the zone has one) is made by the body standing at (x, y). The goal made.
rt::Instance* boss_leave(rt::Engine& e, BossZone zone, double x, double y);

}  // namespace zw
