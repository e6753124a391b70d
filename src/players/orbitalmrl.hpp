#pragma once
// The orbital rocket: made at its cat (with a blast there), it swings round the cat until its launch
// timer, then flies at the enemy farthest from it, growing, spinning and leaving a trail, and hurts
// whatever it touches on the way in every frame. Each later run of the timer turns a flying rocket
// toward the enemy farthest from it then; a timer that finds no enemy only sets itself again. A
// launched rocket outside the view is gone once it has grown past twice its size; the body's strike
// timer makes the next. Its creator hands it its owner, the body kind.
#include "game/ref.hpp"
#include "players/parentamo.hpp"

namespace zw {

class orbitalmrl : public parentamo {
public:
    enum Alarm : int { kLaunch = 0 };
    static constexpr double kDamage = 6;
    static constexpr double kRange = 64;
    static constexpr double kSpeed = 7;
    static constexpr double kGrowth = 0.1;  // a frame in flight, both axes
    static constexpr double kGone = 2;      // outside the view beyond this scale

    double launched = 0;
    Ref<> target;

    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_end_step() override;
    void on_outside_view() override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
