#pragma once
// The forest's burning squid: it runs left 4 px a frame, jumps at walls and left edges (in the box
// it turns at walls instead), and carries its burning loop on an emitter of its own.
#include "enemies/enemyparent.hpp"

namespace zw {

struct EnemyPass;

class squidonfire : public standinenemy {
public:
    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    // Its block in the behaviour pass.
    static void block(EnemyPass& pass, rt::Instance& self);

    double vardir = -4;  // pixels a frame
    int emit = 0;        // its sound emitter (0: none)
    int scr = 0;         // its loop's voice (0: none)

    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_create() override;
    void on_collision(rt::Instance& other) override;
    void on_destroy() override { release(); }
    void on_room_end() override { release(); }
    // The emitter and its loop go with the squid however it ends, parked too.
    void release() override;
    void fields(rt::FieldSink& f) const override {
        standinenemy::fields(f);
        f.add("vardir", vardir);
        f.add("emit", emit);
        f.add("scr", scr);
    }
};

}  // namespace zw
