#pragma once
// The spreading lava of the hell levels: 16 x 16 pieces, each on its own cell, that pour down into
// empty space and run along floors. A piece shows one of four looks by its neighbours; the corner
// look is mirrored when the lava goes on to its right, and a mirrored piece stands 16 px to the
// right (its origin is then its right edge), so that it keeps its cell. A cat touching any piece
// takes a hit on every frame of contact, which its recovery limits.
#include "runtime/core/engine.hpp"

namespace zw {

class plava : public rt::Instance {
public:
    static constexpr int kSpreadAlarm = 0;
    static constexpr int kLookAlarm = 1;
    static constexpr double kFirstSpread = 30;
    static constexpr double kSpreadFps = 30;  // spreads only above this measured rate
    static constexpr double kLookFps = 20;    // changes its look only above this one
    static constexpr double kBehindVortex = 360;

    bool mirrored() const { return image_xscale < 0; }
    // The look by the neighbours, as on creation and after each spread.
    void choose_look();
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    RT_DRAWS_NOTHING  // drawn in the run controller's draw pass
    void fields(rt::FieldSink& f) const override;

private:
    void spread();
    void set_look(const char* sprite, bool mirror);
    bool lava_at(double dx, double dy) const;   // another piece meets this one's box moved so far
    bool block_box(double dx, double dy) const;  // a block meets this one's box moved so far
    bool block_point(double px, double py) const;
    void pour(double nx, double ny);
};

}  // namespace zw
