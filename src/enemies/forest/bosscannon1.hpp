#pragma once
// The saw cannon on the forest boss's lead tank. It tells the safe's code: for each digit place in
// turn, picked at random, it marks the place and fires as many saws as the digit there, one every
// `alar` frames, then ticks once in silence; the next place's start marks the last one told. An
// open safe ends the telling of the cycle. The lead tank's code clock starts each cycle.
#include "enemies/forest/bossbarrel.hpp"

namespace zw {

struct SawTiming;

class bosscannon1 : public bossbarrel {
public:
    enum Alarm : int { kTell = 0, kTurn = 1 };
    static constexpr double kUntold = 0, kTelling = 1, kTold = 2;  // the marks
    static constexpr double kSawSpeed = 10;

    double show[3] = {0, 0, 0};  // `show1` to `show3`: the marks of the digit places
    double shooting = 0;         // the place being told, 1 to 3; 0 none
    double shot = 0;             // saws still to fire for it
    double alar = 30;            // frames between saws

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    RT_DRAWS_NOTHING  // the run controller's draw pass draws it
    void fields(rt::FieldSink& f) const override;

    // A new code was drawn: the telling starts again at this pace (the marks stay as they are).
    void start_telling(const SawTiming& t);
    // The mark of digit place 1 to 3.
    double mark(int place) const { return show[place - 1]; }

private:
    void tell();
    void fire_saw();
};

}  // namespace zw
