#pragma once
// The weapon arms: player 1's `voltpugarm`, player 2's `roadkillcatarm`, one implementation on the
// player's record (0 or 1). Every frame the arm sticks to its cat, aims with the right stick,
// charges its battery, fires the weapon in hand through a muzzle (shootfx.hpp) and turns the
// weapon and ammo wheels. The aim angle is the arm's image_angle, the mirror its image_yscale and
// the weapon's picture its image_index; the world draw pass draws it from those.
//
// Decisions taken where the behaviour is left open:
// - A weapon in hand that is none of the six fires nothing: no muzzle, no ammo spent, `rof` stays
//   at 0 and `charge` is kept; the arm then shows frame 0. Likewise a loaded ammo slot that holds
//   neither "default" nor a bought kind ("nothing") fires nothing.
// - The battery's last step lands on 4 exactly: a charge within a rounding error of 4 is 4, so
//   the 120th frame chimes once, however the steps of 0.025 add up.
#include <string>
#include <vector>

#include "runtime/core/engine.hpp"
#include "game/globals.hpp"

namespace zw {

struct PassDraw;
struct WorldPass;
class aimcursor;
class lockonparent;

class catarm : public rt::Instance {
public:
    static constexpr double kFullCharge = 4;
    // Its share of the run controller's draw pass: the aim-assist lines of every arm.
    static void run_draw(const PassDraw& d);
    // Player `player`'s arms in the camera's world draw pass: the charge's glow, the helping
    // hand's copy, the white flash at full charge.
    static void world_draw(const WorldPass& p, int player);

    explicit catarm(int player_index) : player(player_index) {}
    const int player;  // 0 or 1

    double rof = 0;                 // frames before the next shot
    std::string aimmode = "gamepad";
    double gprecision = 0;          // 1 while precision aim is on
    double charge = 1;              // battery charge, 1 to 4
    double shot = -1;               // orbit sign handed to the muzzle

    void on_create() override;
    void on_step() override;
    RT_DRAWS_NOTHING  // the world draw pass draws the arms
    void fields(rt::FieldSink& f) const override;

    PlayerGlobals& pg() const { return glob().p[static_cast<std::size_t>(player)]; }

private:
    void world_draw_one(const WorldPass& p) const;
    bool follow_body();
    // Precision aim and lock-on (catarm_aim.cpp): the switch-target and lock-on keys, the cursor
    // made, locked, switched and removed, and aiming at it over the stick.
    void precision_and_lockon();
    void switch_target(aimcursor& cursor, const std::vector<lockonparent*>& targets);
    void remove_unused_cursor();
    void cursor_aim();
    void stick_aim();
    void battery();
    void fire();
    void turn_wheels();
};

class voltpugarm : public catarm {
public:
    voltpugarm() : catarm(0) {}
};

class roadkillcatarm : public catarm {
public:
    roadkillcatarm() : catarm(1) {}
};

// A player's arms (normally one) in instance order.
std::vector<catarm*> cat_arms(const rt::Engine& e, int player);
// The first arm of a player, null when there is none.
catarm* cat_arm(const rt::Engine& e, int player);

// Turns a wheel (`wpn` with 6 slots, `amo` with 14) by one place over its filled run, slots 1 to
// the highest one not "nothing": forward brings slot 2 into slot 1 and sends slot 1 to the end of
// the run, back does the reverse. False, and nothing turned, when slot 1 is filled alone.
bool turn_wheel(rt::Array<rt::Value>& wheel, int top, bool forward);

}  // namespace zw
