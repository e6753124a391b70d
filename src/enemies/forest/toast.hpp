#pragma once
// Forest enemy, launched by toasters; its behaviour pass runs in the camera object's step once the
// level is live.
#include "enemies/enemyparent.hpp"

namespace zw {

class toast : public standinenemy {
public:
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    void on_create() override { setup("toast", 50); }
};

}  // namespace zw
