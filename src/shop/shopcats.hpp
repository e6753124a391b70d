#pragma once
// The two players' cats in the shop scene, `voltpugshop` and `roadkillcatshop`. A purchase hands
// the buyer's cat the coins it spits at the merchant. Stand-ins until the shop scene is built: they
// keep the count a purchase hands them and do nothing with it yet.
#include "runtime/core/engine.hpp"

namespace zw {

class shopcat : public rt::Instance {
public:
    explicit shopcat(int player_number) : player(player_number) {}
    const int player;  // 1 or 2

    double topuke = 0;  // coins still to spit

    void on_draw() override {}
    void fields(rt::FieldSink& f) const override { f.add("topuke", topuke); }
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
