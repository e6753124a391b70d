#pragma once
// Forest enemy; its behaviour pass runs in the camera object's step once the level is live.
#include "enemies/enemyparent.hpp"

namespace zw {

class zombi : public standinenemy {
public:
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    void on_create() override { setup("zombi", 55); }
};

}  // namespace zw
