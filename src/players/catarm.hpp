#pragma once
// Stand-ins for the cats' arms, which the bodies create and look for before the arms' own work
// stands: an arm keeps to its body; aiming and firing come with its own work.
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;
struct WorldPass;

class catarm : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    // Player `player`'s arms in the camera's world draw pass: the charge, the helping hand's copy.
    static void world_draw(const WorldPass& p, int player);
    explicit catarm(int player_index) : player(player_index) {}
    const int player;
    void on_create() override;
    void on_end_step() override;
    void on_draw() override {}  // the world draw pass draws the arms

private:
    static void draw_one(const WorldPass& p, rt::Instance& a, int player);
};
class voltpugarm : public catarm {
public:
    voltpugarm() : catarm(0) {}
};
class roadkillcatarm : public catarm {
public:
    roadkillcatarm() : catarm(1) {}
};

}  // namespace zw
