#pragma once
// What a run leaves behind when it is given up: the run records, the levels, the items, ammo,
// weapons and money of both players, and the lives of the run that follows.
namespace zw {

struct GameGlobals;

enum class RunReset {
    retry,  // the same run again: 3 lives solo, 2 and 2 in co-op
    quit,   // back to the title, where a launch gives the lives anew: 1 and 0 until then
};

// Player 2's power-ups are cleared only in a co-op run: a solo run never touched them. The player
// count stays as it was.
void reset_run(GameGlobals& g, RunReset how);

// The run records that only one run counts towards its achievements.
void clear_run_records(GameGlobals& g);

}  // namespace zw
