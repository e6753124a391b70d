#pragma once
// The pill's vomit: drops that a cat clinging to a wall or a ceiling lets fall every 30 frames. A
// drop falls, shrinks and spins; on the first enemy it meets it bursts into a grenade blast, which
// hurts every enemy it touches. It goes on terrain and with the view. It draws itself, in a
// flickering green. Its creator hands it its owner, the body kind.
#include "players/parentamo.hpp"

namespace zw {

class pillpuke : public parentamo {
public:
    static constexpr int kMaxAlive = 12;  // the body makes no more while this many exist

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_step() override;
    void on_collision(rt::Instance& other) override { end_on_terrain(other); }
    void on_outside_view() override { destroy(); }
    void on_draw() override;
};

}  // namespace zw
