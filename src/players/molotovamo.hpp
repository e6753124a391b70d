#pragma once
// The bottle: flies by the bullet's rule, slows beyond its range, spins, and bursts on the first
// solid instance it overlaps (at once when it was made inside terrain) into one fire patch whose
// damage follows the bottle's. It never hits an enemy itself.
#include "players/parentamo.hpp"

namespace zw {

class molotovamo : public parentamo {
public:
    void on_create() override;
    void on_end_step() override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
};

}  // namespace zw
