#pragma once
// The grenade's blast, also set off by shot balloons, tilted box blasts, the pill's vomit and the
// city's insects. It hurts enemies by the explosion contact rule, 10 hp a frame whatever made it,
// and never the cats. A creator needs to set nothing; a scale set right after creation replaces the
// binoculars growth.
#include "enemies/explosion_contact.hpp"

namespace zw {

class grenadeexplosion : public hurtingexplosion {
public:
    static constexpr double kGrowth = 1.25;  // for each player holding the binoculars
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    void on_create() override;
};

}  // namespace zw
