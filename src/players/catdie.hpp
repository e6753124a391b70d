#pragma once
// Stand-ins for the cats' death kinds: a dead cat shows its death animation where it fell; the
// respawn comes with its own work.
#include "runtime/core/engine.hpp"

namespace zw {

class catdie : public rt::Instance {
public:
    explicit catdie(int player_index) : player(player_index) {}
    const int player;
    void on_create() override;
    void on_animation_end() override { image_speed = 0; }
};
class voltpugdie : public catdie {
public:
    voltpugdie() : catdie(0) {}
};
class roadkillcatdie : public catdie {
public:
    roadkillcatdie() : catdie(1) {}
};

}  // namespace zw
