#pragma once
// Forest enemy; its behaviour pass runs in the camera object's step once the level is live.
#include "enemies/enemyparent.hpp"

namespace zw {

class gunsquid : public standinenemy {
public:
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    double arml = 0, armr = 0;  // arm angles, read by the world draw pass
    void on_create() override { setup("gunsquid", 150); }
    void fields(rt::FieldSink& f) const override {
        standinenemy::fields(f);
        f.add("arml", arml);
        f.add("armr", armr);
    }
};

}  // namespace zw
