#pragma once
// What the forest's walkers share: their walking direction, and their landing on a block (unless
// stunned: no more fall, and down onto what they touch, 8 px at most).
#include "enemies/enemyparent.hpp"

namespace zw {

class forestwalker : public standinenemy {
public:
    double vardir = 0;  // -1 left, 1 right (the burning squid: pixels a frame)

    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_collision(rt::Instance& other) override;
    void fields(rt::FieldSink& f) const override {
        standinenemy::fields(f);
        f.add("vardir", vardir);
    }
};

}  // namespace zw
