#pragma once
// The spike trap of the box levels: a plate on one face of a block. A cat stepping on it sets off
// its warning; then the spikes come out (`activated` 1), stay out (2), go back (3) and the trap is
// idle again (0). Its turn is the face it sits on: 0 on top, 90 the left face, 180 underneath,
// 270 the right face; the spikes point away from the block.
#include "runtime/core/engine.hpp"

namespace zw {

class spiketrap : public rt::Instance {
public:
    static constexpr int kMountAlarm = 0;
    static constexpr double kMountFrames = 150;
    double activated = 0;
    // The camera's begin step in the box room: every cat's contact with every trap (player 1's
    // first), then the traps whose spikes are back in go idle.
    static void box_pass(rt::Engine& e);
    void on_create() override;
    void on_alarm(int n) override;
    void on_animation_end() override;
    RT_DRAWS_NOTHING  // drawn by the camera's world draw pass in the box room
    void fields(rt::FieldSink& f) const override { f.add("activated", activated); }

private:
    void touched(rt::Instance& body, int player);
};

}  // namespace zw
