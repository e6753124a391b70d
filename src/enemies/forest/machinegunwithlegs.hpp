#pragma once
// Forest enemy; its behaviour pass runs in the camera object's step once the level is live.
#include "enemies/enemyparent.hpp"

namespace zw {

class machinegunwithlegs : public standinenemy {
public:
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    double aim = 0;  // gun angle, read by the world draw pass
    void on_create() override { setup("machinegunwithlegs", 100); }
    void fields(rt::FieldSink& f) const override {
        standinenemy::fields(f);
        f.add("aim", aim);
    }
};

}  // namespace zw
