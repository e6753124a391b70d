#pragma once
// The two players' cats in the shop scene, `voltpugshop` and `roadkillcatshop`. A purchase hands
// the buyer's cat the coins to spit at the merchant, ten for each dollar, one a frame; a newer
// purchase replaces the count. A cat rests only once nothing is in flight.
#include "runtime/core/engine.hpp"

namespace zw {

class shopcat : public rt::Instance {
public:
    explicit shopcat(int player_number) : player(player_number) {}
    const int player;  // 1 or 2

    double topuke = 0;  // coins still to spit

    void on_create() override;
    void on_step() override;
    void fields(rt::FieldSink& f) const override { f.add("topuke", topuke); }

    // The cat's sprites at rest and spitting, and its hitbox backing drawn under it in the scene.
    const char* idle_sprite() const { return player == 2 ? "shoproadkillcatidle" : "shopvoltpugidle"; }
    const char* puke_sprite() const { return player == 2 ? "shoproadkillcatpuke" : "shopvoltpugpuke"; }
    const char* backing_sprite() const { return player == 2 ? "shoproadkillcathb" : "shopvoltpughb"; }
};

class voltpugshop : public shopcat {
public:
    voltpugshop() : shopcat(1) {}
};

class roadkillcatshop : public shopcat {
public:
    roadkillcatshop() : shopcat(2) {}
};

// The kind of a player's (1 or 2) shop cat.
rt::Kind* shopcat_kind(const rt::Engine& e, int player);

}  // namespace zw
