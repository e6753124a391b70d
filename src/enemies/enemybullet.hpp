#pragma once
// The bullet that enemies of several zones and the bosses fire at the cats. Its heading is its
// drawn angle, set again every step, so gravity changes only its speed: fired fast it slows by
// 0.05 a frame, and at 5 or below gravity takes over, so one fired upward dies away (at 3) and one
// fired downward speeds up. It flies on through the cat it hurts; a block or the view's edge ends it.
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

class enemybullet : public rt::Instance {
public:
    double dam = 1;  // every enemy shot is the one hit of hurtplayer, whatever this holds
    double rng = 0;  // given by the shooters, unused

    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_create() override;
    void on_step() override;
    void on_collision(rt::Instance&) override { destroy(); }
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;
};

// The swept hit of an enemy shot: the line it flew along since the last frame, against player 1's
// body and, only when that missed, player 2's; the body met gets a hit. True when one was met.
bool swept_player_hit(rt::Instance& shot);

// The shot's sprite smeared from its previous to its current position at 0.8 opacity, then the
// sprite itself; the smear only at `smear_from` speed or more.
void draw_enemy_shot(rt::Instance& shot, double smear_from);

}  // namespace zw
