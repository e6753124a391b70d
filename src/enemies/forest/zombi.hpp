#pragma once
// The forest's zombi: it walks 1 px a frame between walls and edges, only while inside the view's
// width; outside it stands, but still falls.
#include "enemies/forest/forestwalker.hpp"

namespace zw {

struct EnemyPass;

class zombi : public forestwalker {
public:
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    // Its block in the behaviour pass.
    static void block(EnemyPass& pass, rt::Instance& self);


    void on_create() override {
        setup("zombi", 55);
        vardir = 1;
    }
};

}  // namespace zw
