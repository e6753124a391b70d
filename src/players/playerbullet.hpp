#pragma once
// The one bullet kind of all six weapons, as the muzzle lays it out: its creation values and the
// pattern fields the muzzle sets (range, launch speed, direction offset, damage, owner). Its set-up
// one frame later, flight and hits come with the projectile core; until then the bullet leaves at
// its set-up frame (playerbullet.cpp).
#include "runtime/core/engine.hpp"

namespace zw {

class playerbullet : public rt::Instance {
public:
    enum Alarm : int { kSetUp = 0, kDestroyable = 1 };

    double dam = 25, ordam = 25;
    const rt::Kind* plyr = nullptr;  // owner; none until the set-up
    double rng = 0, orbit = -1, charge = 1;
    double spd = 0, dur = 0;         // launch speed, direction offset from the arm's aim
    const rt::Kind* pl = nullptr;    // the firing player's arm kind
    double hh = 0, destroyable = 0;

    void on_create() override;
    void on_alarm(int n) override;
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
