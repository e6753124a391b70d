#pragma once
// A room of simple kinds that exercises the engine before the game's own rooms stand: a spawner
// that throws balls on its alarm, balls that fall, bounce on the floor and leave the room.
#include "runtime/core/engine.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

class sandboxball : public rt::Instance {
public:
    double bounces = 0;
    void on_create() override {
        if (eng().sprites) sprite_index = eng().sprites->find("balloon");
        gravity = 0.5;
        set_hspeed(eng().random.random_range(-3, 3));
        set_vspeed(-eng().random.random(6));
    }
    void on_step() override {
        if (y > eng().room_height - 16 && vspeed() > 0) {
            set_vspeed(-vspeed() * 0.7);
            bounces += 1;
        }
    }
    void on_outside_room() override { destroy(); }
    void fields(rt::FieldSink& f) const override { f.add("bounces", bounces); }
};

class sandboxspawner : public rt::Instance {
public:
    double thrown = 0;
    void on_create() override {
        alarm[0] = 1;
        depth = 1000;  // drawn first: it clears the picture
    }
    void on_draw() override {
        if (eng().gfx) eng().gfx->clear(0x102030);
    }
    void on_alarm(int n) override {
        if (n != 0) return;
        eng().create<sandboxball>(x, y);
        thrown += 1;
        alarm[0] = 5;
    }
    void fields(rt::FieldSink& f) const override { f.add("thrown", thrown); }
};

}  // namespace zw
