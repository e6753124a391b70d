#pragma once
// The forest boss's lead tank, created when `forestboss` goes live: it drops from the sky with the
// title banner, starts the fight 540 frames later, then rolls slowly left carrying the code safe,
// breaking what stands in its way and hurting cats that touch it from above or the left. Its code
// clock draws a new safe code every 1080 frames.
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;

// The saw cannon's timing for a new code, by the pilot's health: frames between saws and the
// frames to its first saw.
struct SawTiming {
    double alar, first;
};
SawTiming saw_timing(double pilot_hp);

// The forest tanks hurt a cat that touches them from above or from the left: the tank's mask moved
// `shift` px up or left meets the body (player 1's first, player 2's only when player 1's does not
// touch). Whether one was hurt.
bool hurt_from_above_or_left(rt::Instance& tank, double shift);
// Whether a scale that shrinks (or grows) by steps of 0.05 has reached 0: the steps add up with
// rounding errors, so 1 reaches it in exactly 20.
inline bool scale_gone(double s) { return s <= 1e-9; }

class bosstank1 : public rt::Instance {
public:
    enum Alarm : int { kCode = 0, kFight = 1, kSolidAgain = 6 };
    static constexpr double kFightAt = 540, kFirstCode = 60, kCodeEvery = 1080, kSpell = 120;
    static constexpr double kGround = 102, kRoll = 0.5;

    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    double intro = 1;  // 1 while the intro scene runs

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    RT_DRAWS_NOTHING
    void fields(rt::FieldSink& f) const override { f.add("intro", intro); }

private:
    void arrive();
    void roll();
};

}  // namespace zw
