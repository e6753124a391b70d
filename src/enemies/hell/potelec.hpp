#pragma once
// The electric shot, fired by the hell potato and the forest boss's side cannons. It takes its
// speed `spd` one frame after it is made, in the direction its maker gave it (away from the forest
// boss room it turns to the nearer cat itself, and there being no cat ends it at once). It fades
// over 100 frames, bounces off blocks, and hits a cat on the line it flew along with a hit of its
// own: the fire shield stops it only around the cat's position, the shield item never takes it,
// no whistle is tried, and the electric shot nearest the cat is used up.
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

class potelec : public rt::Instance {
public:
    enum Alarm : int { kGo = 0 };
    static constexpr double kFade = 0.01;
    static constexpr int kCracklePriority = 57;

    double dam = 1;
    double spd = 0;  // its speed from the frame after it was made
    double rng = 0;  // given by its makers, unused
    double on = 1;   // the flicker: its sprite shows on the frames it is 1

    static std::vector<const char*> collision_kinds() { return {"block"}; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_collision(rt::Instance& other) override;
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
