// The run controller's phases whose work belongs to other parts of the run: merging and parking
// hand over to their own files here, and the box go-live (coins, music, liquids, particles, the
// draw pass and the players' presence have files of their own). A phase is already called at its
// place in the schedule; until its work stands it does nothing, so the schedule around it can be
// relied on.
#include "game/globals.hpp"
#include "run/gamecontrol.hpp"
#include "run/gamecontrol_merge.hpp"
#include "run/gamecontrol_parking.hpp"

namespace zw {

void gamecontrol::merge_blocks_step() {
    if (boxstep < 1 || boxstep > last_merge_step(room_) || !room_merges(room_)) return;
    merge_step(eng(), room_, glob().world, static_cast<int>(boxstep));
    // A parking pass in the middle of merging would take back the terrain just brought in.
    alarm[kParking] += 1;
    boxstep += 1;
}

void gamecontrol::bring_back_blocks() { zw::bring_back_blocks(eng()); }
void gamecontrol::park_at_go_live() { zw::park_at_go_live(eng()); }
void gamecontrol::parking_pass() { zw::parking_pass(eng(), *this); }
void gamecontrol::region_wake_up() { zw::region_wake_up(eng(), *this); }

void gamecontrol::box_go_live() {}

}  // namespace zw
