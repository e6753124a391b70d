#pragma once
// The explosion that hurts enemies and counts nothing: shot water mines, the sewers boss's small
// saucers and grenades, implosions, counter copies, the kitten satellite and the orbital rockets
// make it, and may set its scale afterwards.
#include "enemies/explosion_contact.hpp"

namespace zw {

class enexplosion : public hurtingexplosion {
public:
    static constexpr double kGrowth = 1.5;  // for each player holding the binoculars
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    void on_create() override;
};

}  // namespace zw
