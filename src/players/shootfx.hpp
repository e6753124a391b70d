#pragma once
// The muzzles: player 1's `shootfx`, player 2's `roadkillcatshootfx`, one implementation on the
// player's record. The arm makes one on each shot (two with "helpinghand"); it rides on the arm,
// and one frame later lays out the bullet pattern of the weapon then in hand, plays its sound,
// shows its flash and, with "coil", throws an airborne cat back. It goes when the flash ends.
//
// Decisions taken where the behaviour is left open:
// - A muzzle whose weapon in hand is none of the six at its pattern step fires nothing and goes at
//   once: there is no sound, flash, recoil or pattern to give it.
#include "runtime/core/engine.hpp"
#include "game/globals.hpp"

namespace zw {

class catshootfx : public rt::Instance {
public:
    enum Alarm : int { kPattern = 1 };

    explicit catshootfx(int player_index) : player(player_index) {}
    const int player;  // 0 or 1

    double hh = 0;      // 1: the helping hand's muzzle, turned half round
    double charge = 1;  // the arm's charge when it fired
    double shot = -1;   // the arm's orbit sign, each bullet's `orbit`

    void on_create() override;
    void on_begin_step() override;
    void on_alarm(int n) override;
    void on_step() override { follow(); }
    void on_end_step() override { follow(); }
    void on_animation_end() override { destroy(); }
    void fields(rt::FieldSink& f) const override;

    PlayerGlobals& pg() const { return glob().p[static_cast<std::size_t>(player)]; }

private:
    void follow();
    void pattern();
};

class shootfx : public catshootfx {
public:
    shootfx() : catshootfx(0) {}
};

class roadkillcatshootfx : public catshootfx {
public:
    roadkillcatshootfx() : catshootfx(1) {}
};

}  // namespace zw
