#pragma once
// Parking of far instances. Terrain blocks and the `changeparent` kinds far outside the view are
// turned in place into `dummy` placeholders, which hold the instance with all its fields and
// alarms and have no behaviour; near the view they turn back. Outside the forest zone the region
// wake-up also puts far placeholders to sleep, so that a long level costs little more than the
// part around the view.
#include <string_view>

#include "runtime/core/engine.hpp"

namespace zw {

class gamecontrol;

// Boss parts that must act wherever they are, by the instance's own kind.
bool never_parked(std::string_view kind);
bool never_parked(const rt::Instance& inst);
// Extra distance beyond the usual one before an instance is parked (0 for most kinds).
double parking_margin(std::string_view kind);
double parking_margin(const rt::Instance& inst);
// Whether the instance's origin lies on a `staygenerated` marker.
bool on_stay_marker(const rt::Engine& e, const rt::Instance& inst);
// The placeholder stands for a plain `block`.
bool stands_for_block(const rt::Instance& placeholder);

// Parks one instance: its kind is remembered; a block comes to rest two frames later, anything
// else one frame later. Returns the placeholder (the instance itself if it cannot be parked).
rt::Instance* park(rt::Engine& e, rt::Instance& inst);
// Turns a placeholder back into the instance it holds; returns that instance.
rt::Instance* bring_back(rt::Engine& e, rt::Instance& placeholder);

// Every awake placeholder of a plain block comes back.
void bring_back_blocks(rt::Engine& e);
// Those whose origin lies strictly inside the rectangle come back (the ground redraw's area).
void bring_back_blocks_inside(rt::Engine& e, double left, double top, double right, double bottom);
// The go-live: every `changeparent` child is parked wherever it is, but the never-parked kinds and
// what stands on a marker.
void park_at_go_live(rt::Engine& e);
// The parking pass (alarm 2) without its re-arming, which the alarm does.
void parking_pass(rt::Engine& e, gamecontrol& gc);
// The region wake-up (alarm 11): the vortex clean-up, then, outside the forest zone and the final
// boss room while the level is live and a cat is there, the sleep of far placeholders.
void region_wake_up(rt::Engine& e, const gamecontrol& gc);
// Every placeholder goes to sleep, then whatever sleeps in the region around the view wakes.
void sleep_far_placeholders(rt::Engine& e);

// Once per engine, before the first room: placeholders go into the collision grid beside the
// terrain they mostly stand for, so that thousands of them cost nothing to queries.
void register_parking(rt::Engine& e);

}  // namespace zw
