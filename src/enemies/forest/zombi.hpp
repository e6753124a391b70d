#pragma once
// The forest's zombi: it walks 1 px a frame between walls and edges, only while inside the view's
// width; outside it stands, but still falls.
#include "enemies/enemyparent.hpp"

namespace zw {

struct EnemyPass;

class zombi : public standinenemy {
public:
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    // Its block in the behaviour pass.
    static void block(EnemyPass& pass, rt::Instance& self);

    double vardir = 1;

    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_create() override {
        setup("zombi", 55);
        vardir = 1;
    }
    void on_collision(rt::Instance& other) override;
    void fields(rt::FieldSink& f) const override {
        standinenemy::fields(f);
        f.add("vardir", vardir);
    }
};

}  // namespace zw
