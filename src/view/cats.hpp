#pragma once
// The two cats as the camera and the HUD see them. The body kinds belong with the players
// (`voltpug` for player 1, `roadkillcat` for player 2); they are found by name, and by their own
// kind, since one body may be built as a child of the other. A body's health is written through
// the CatBody interface that the body kinds carry.
#include "runtime/core/engine.hpp"

namespace zw {

class CatBody {
public:
    virtual ~CatBody() = default;
    virtual double body_hp() const = 0;
    virtual void set_body_hp(double hp) = 0;
};

// Player 1's (0) or player 2's (1) body, null when it does not exist or is asleep.
rt::Instance* cat_body(const rt::Engine& e, int player);
// The respawn capsule of a player, null when there is none.
rt::Instance* cat_capsule(const rt::Engine& e, int player);
// Sets a body's `hp`; a body without the interface is left alone.
void set_cat_hp(rt::Instance& body, double hp);

}  // namespace zw
