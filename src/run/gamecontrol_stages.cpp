// The run controller's phases whose work belongs to other parts of the run: block merging and
// parking, revives and game over, watchdogs, the box go-live and the background surfaces (coins,
// music, liquids and particles have files of their own). Each is already called at its place in
// the schedule; until its work stands it does nothing, so the schedule around it can be relied on.
#include "run/gamecontrol.hpp"

namespace zw {

void gamecontrol::merge_blocks_step() {}
void gamecontrol::bring_back_blocks() {}
void gamecontrol::park_at_go_live() {}
void gamecontrol::box_go_live() {}
void gamecontrol::parking_pass() {}
void gamecontrol::region_wake_up() {}
void gamecontrol::game_over() {}
void gamecontrol::watchdog_check() {}
void gamecontrol::revive_check() {}
void gamecontrol::make_surfaces() {}
void gamecontrol::free_surfaces() {}

}  // namespace zw
