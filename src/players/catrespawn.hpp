#pragma once
// The respawn capsules, `voltpugrespawn` and `roadkillrespawn`: a falling box, made 176 px above
// the point where its player comes back, with its recovery platform below it. It falls at 8 px a
// frame leaving a fire trail, blasts the blocks it meets near its platform (and, in `box`, those
// between it and its platform), destroys the other jump-through platforms on its way, and lets a
// new body out, recovering for 60 frames, when it lands on its own platform. In the tutorial
// player 1's capsule has no platform and lets the body out on a tutorial station instead. The
// run controller's co-op revive makes capsules too, and its watchdogs look for them.
//
// A capsule whose platform is gone ends without a body, and so does one that falls out through
// the room's bottom, in every room: the tutorial's capsule, which only a station stops, would
// otherwise fall for ever while the watchdog waits on it.
#include <vector>

#include "game/ref.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

class catrespawn : public rt::Instance {
public:
    static constexpr double kFallSpeed = 8;
    static constexpr double kPlatformBelow = 176;
    static constexpr double kCityBossHigher = 32;
    static constexpr double kRecovery = 60;
    static constexpr double kBodyAbove = 8;        // the new body stands this far above the capsule
    static constexpr double kTrailBelow = 16;      // the trail's patch is held this far below it
    static constexpr double kLineClearsFrom = 32;  // `box`: below the view's top by more than this

    explicit catrespawn(int player_index) : player(player_index) {}
    const int player;

    Ref<> block;  // the recovery platform; none once it is gone
    Ref<> fire;   // the trail's newest patch; none before the first

    static std::vector<const char*> collision_kinds() { return {"jumpthrupf"}; }

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    void fields(rt::FieldSink& f) const override;

private:
    bool tutorial_capsule() const;  // player 1's in the tutorial, which lands on a station
    void trail();
    void clear_blocks(const rt::Instance& platform);
    void let_out(double recov);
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
