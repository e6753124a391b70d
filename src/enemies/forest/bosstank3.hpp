#pragma once
// The forest boss's flying tank, mirrored, that joins when the pilot is down to half health: it
// keeps to the view's left edge (the lead tank sets its x), floats up and down in the view's upper
// half, and its rotor's loop follows it.
#include "enemies/forest/bosstank2.hpp"

namespace zw {

class bosstank3 : public rockingtank {
public:
    static constexpr double kHeliDx = 80;
    static constexpr int kHeliPriority = 55;

    double floatdir = 1;  // `float`: its vertical step, +1 or -1
    int emit = 0;         // its sound emitter (0: none)

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void on_destroy() override { release(); }
    void on_room_end() override { release(); }
    void fields(rt::FieldSink& f) const override;

private:
    void drift();
    void release();
};

}  // namespace zw
