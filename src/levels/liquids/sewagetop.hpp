#pragma once
// One 16 px piece of a liquid's surface strip. A cat crossing it (moving up or down through it)
// throws up as many droplets as its vertical speed, with a splash.
#include "run/changeparent.hpp"

namespace zw {

class sewagetop : public changeparent {
public:
    static constexpr double kSplashFps = 35;  // splashes only above this measured rate
    void on_create() override;
    void on_end_step() override;
    RT_DRAWS_NOTHING  // drawn by the liquids' layer of the camera's world draw pass

protected:
    virtual const char* look() const { return "sewagetop"; }
    virtual double opacity() const;
    virtual rt::Kind* droplet() const;
    // Whether the cat's body is crossing this piece.
    virtual bool crossed_by(const rt::Instance& body, int player) const;
};

// The box water's surface: as bright in every room; player 2's cat is tested by this piece's
// origin lying in its body, player 1's by overlap.
class watertop : public sewagetop {
protected:
    const char* look() const override { return "watertop"; }
    double opacity() const override { return 0.45; }
    rt::Kind* droplet() const override;
    bool crossed_by(const rt::Instance& body, int player) const override;
};

}  // namespace zw
