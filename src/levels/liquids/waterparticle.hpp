#pragma once
// The droplets of liquid: a splash thrown up by a cat crossing a surface, and the droplets of
// liquid the vortex swallows. They leave with the view.
#include "run/particles.hpp"

namespace zw {

// A splash droplet. A frame after it is thrown it takes an upward speed from the cat that threw it
// (by that cat's vertical speed), or goes if that cat is gone; it falls while nothing lies under it
// and goes on touching liquid or a block.
class waterparticle : public timedparticle {
public:
    static constexpr int kRiseAlarm = 1;
    int player = 0;  // whose cat threw it: 0 player 1's, 1 player 2's
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void fields(rt::FieldSink& f) const override { f.add("player", player); }
};
// The box water's splash droplet; it behaves as the sewage one.
class boxwaterparticle : public waterparticle {
public:
    void on_create() override;
};

// A droplet of swallowed liquid: it falls but inside a block and goes when its one timer runs out.
class watersuckedparticle : public viewparticle {
public:
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
};
class boxwatersuckedparticle : public watersuckedparticle {
public:
    void on_create() override;
};

}  // namespace zw
