#pragma once
// The explosive barrel: solid, shot for the explosions it holds. Its blast rings come with the
// hazards' enemy-hurting explosion.
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"

namespace zw {

class redbarrel : public enemyparent {
public:
    double explode = 0;  // 1 once it has begun to blow up
    void on_create() override {
        sprite_index = sprite_id(eng(), "redbarrel");
        solid = true;
        contract(45);
    }
    void fields(rt::FieldSink& f) const override {
        enemyparent::fields(f);
        f.add("explode", explode);
    }
};

}  // namespace zw
