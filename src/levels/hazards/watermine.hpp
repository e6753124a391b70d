#pragma once
// The sewers' chained mine. A cat touching it sets it off as a chain of explosions that hurt cats;
// shot to pieces, or touched by a dropped cigar, it goes off as a chain that hurts enemies instead.
// Nine blasts in all: the centre (twice the size), the four diagonal neighbours 10 frames later,
// the four straight ones 10 frames after that, and the mine is gone. While a moving cat or cigar is
// near, it blinks red and beeps.
#include "enemies/enemyparent.hpp"

namespace zw {

class watermine : public enemyparent {
public:
    static constexpr double kHp = 45;
    static constexpr int kDiagonalAlarm = 0;
    static constexpr int kStraightAlarm = 1;
    static constexpr double kChainFrames = 10;
    static constexpr double kNeighbour = 16;    // px from the centre blast to each neighbour
    static constexpr double kWarnReach = 32;    // px from the mine to the watched point
    static constexpr double kWatchAbove = 10;   // the watched point lies this far above an origin

    double explode = 0;                 // 1 once it has gone off
    rt::Kind* splode = nullptr;         // the kind of its chain's explosions, once it has gone off

    // Whether its chain hurts enemies only: it went off by a shot or a cigar. An invisible mine
    // whose chain is still running must not hurt a cat by contact then.
    bool harmless_chain() const;
    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    // Its own drawing, with the hit taken here: the rules run with or without a screen.
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

private:
    void go_off(rt::Kind* kind);
    void blasts(const double (&offsets)[4][2]);
    bool warning() const;
};

}  // namespace zw
