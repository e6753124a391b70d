#pragma once
// The forest boss's second and third tanks rock gently and hurt a cat that touches them from above
// or from the left while the pilot fights. `bosstank2` hangs from the ceiling beside the lead tank,
// which carries it along; it goes when the pilot's death has shrunk it away.
#include "runtime/core/engine.hpp"

namespace zw {

class rockingtank : public rt::Instance {
public:
    static constexpr double kRock = 0.1, kRockTo = 2, kTouch = 1;

    double swing = -1;  // the rocking direction

protected:
    // While the pilot fights: the hurt and the rocking. Whether the pilot fights.
    bool fight_step();
};

class bosstank2 : public rockingtank {
public:
    void on_create() override;
    void on_step() override;
    void fields(rt::FieldSink& f) const override { f.add("swing", swing); }
};

// Whether the forest pilot exists and is not dying.
bool forest_pilot_fights(const rt::Engine& e);

}  // namespace zw
