#pragma once
// The aim cursors: player 1's `vpaim`, player 2's `rkaim`, one implementation on the player's
// record. A cursor exists only while its player aims through it: in precision aim it floats over
// the view under the right stick; in lock-on it sits on its target, keeps the target marked as
// recently held (`lockontime`) and shows the health of a locked enemy. The arm decides when a
// cursor is made, what it locks and when it goes (catarm_aim.cpp); the cursor moves, drops a lost
// target and draws itself.
//
// Decisions taken where the behaviour is left open:
// - Within a frame the arm steps before its cursor, and a cursor the arm makes takes its first
//   step in the next frame (the runtime steps only instances that existed when the step began).
//   So the press of the lock-on key makes the cursor and picks its target, and the cursor first
//   moves onto it one frame later; the release drops the target and removes the cursor in the
//   release frame itself.
// - Two targets equally near the arm: the first in instance order is taken.
// - The cursor is drawn above the world's objects of the default depth.
#include <optional>
#include <string>
#include <vector>

#include "enemies/lockonparent.hpp"
#include "game/globals.hpp"
#include "game/ref.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

class aimcursor : public rt::Instance {
public:
    static constexpr double kHeldMark = 720;  // a held target's `lockontime`

    explicit aimcursor(int player_index) : player(player_index) {}
    const int player;  // 0 or 1

    double ix = 180, iy = 88;     // precision position from the view's top-left corner
    Ref<lockonparent> target;     // the locked target, none without one
    double spin = 0;              // drawing rotation, 5 degrees a frame

    // The frames of the two looks: precision (no target) and lock (a target).
    double precision_frame() const { return player; }
    double lock_frame() const { return 2.0 + player; }

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

    // The readout's text for a target, or nothing when it shows none (a kind without a maximum,
    // or one not directly under the enemy family).
    static std::optional<std::string> readout(const rt::Engine& e, const lockonparent& t);

    PlayerGlobals& pg() const { return glob().p[static_cast<std::size_t>(player)]; }

private:
    void hold_target();
    void draw_readout(const lockonparent& t);
};

class vpaim : public aimcursor {
public:
    vpaim() : aimcursor(0) {}
};

class rkaim : public aimcursor {
public:
    rkaim() : aimcursor(1) {}
};

// The player's cursor, null when there is none.
aimcursor* aim_cursor(const rt::Engine& e, int player);
// Makes the player's cursor at (x, y); null when the engine has no such kind.
aimcursor* make_aim_cursor(rt::Engine& e, int player, double x, double y);

// Every lock-on target in the room, in instance order: awake members of the lock-on family. A
// parked target is its placeholder and is no target until it wakes.
std::vector<lockonparent*> lockon_targets(const rt::Engine& e);
// Whether lock-on may choose the target: never the forest boss pilot while it has no sprite, nor
// the sewers boss pilot while it is invisible.
bool lockon_eligible(const rt::Instance& t);
// Whether a switch may go to the target: an eligible one that is no saw blade.
bool switch_eligible(const rt::Instance& t);
// The health a target's kind starts with, as the readout shows it; nothing for other kinds.
std::optional<double> readout_maximum(const rt::Instance& t);
// The centre of the instance's sprite box (its origin without a sprite).
void sprite_box_centre(const rt::Instance& i, double& cx, double& cy);

}  // namespace zw
