#pragma once
// The stuck-level watchdogs. A player who still has lives but nothing in the room (no cat, no death
// animation, no respawn capsule) would never come back; the run controller's check makes a watchdog,
// which looks again 120 frames later and, if the room is still stuck, starts it over without
// counting the level twice. `glitchcontrol` serves a two-player game, `glitchcontrol2` a solo one.
#include <string_view>

#include "runtime/core/engine.hpp"

namespace zw {

// The stuck states the watchdogs look for. Both read the lives, the player count and which of the
// bodies, death objects and capsules exist; neither counts while a pause screen exists.
bool coop_stuck(const rt::Engine& engine);
bool solo_stuck(const rt::Engine& engine);

// Whether the run controller's set-up counts the room as a level survived (every room that runs
// the start sequence but the tutorial).
bool room_counts_as_level(std::string_view room);
// Starts the room over. A room that counts itself at its start gives that 1 back beforehand, so
// the level is counted once; the tutorial and the rooms live at once add nothing and lose nothing.
void restart_level(rt::Engine& engine);

class glitchcontrol : public rt::Instance {
public:
    static constexpr double kWaitFrames = 120;
    void on_create() override { alarm[0] = kWaitFrames; }
    void on_alarm(int n) override;
    RT_DRAWS_NOTHING
};

class glitchcontrol2 : public rt::Instance {
public:
    static constexpr double kWaitFrames = 120;
    void on_create() override { alarm[0] = kWaitFrames; }
    void on_alarm(int n) override;
    RT_DRAWS_NOTHING
};

}  // namespace zw
