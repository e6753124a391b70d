#pragma once
// Stand-ins for the respawn capsules, which the run controller's co-op revive creates above the
// partner and its watchdogs look for. Until the capsules' own work stands (recovery platforms,
// clearing blocks on the way), a capsule falls at 8 px a frame and lets its player's new body out
// on the first terrain it meets; one that falls out of the room brings no body.
#include "runtime/core/engine.hpp"

namespace zw {

class catrespawn : public rt::Instance {
public:
    explicit catrespawn(int player_index) : player(player_index) {}
    const int player;
    static constexpr double kFallSpeed = 8;
    static constexpr double kRecovery = 60;

    void on_create() override;
    void on_step() override;
};

class voltpugrespawn : public catrespawn {
public:
    voltpugrespawn() : catrespawn(0) {}
};
class roadkillrespawn : public catrespawn {
public:
    roadkillrespawn() : catrespawn(1) {}
};

}  // namespace zw
