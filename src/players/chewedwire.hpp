#pragma once
// A live wire of the item "chewedwire": a charge laid on the block a cat hits. The wire the cat
// makes (the master) lives twice as long as others and, by how hard the cat struck (its vertical
// speed then, either way), spreads new wires to the blocks 1 to 4 steps to either side at 5, 10, 15
// and 20 frames. A wire hurts the first enemy it touches in every frame, and goes at the end of its
// animation, with the view, or one frame after it was made when no solid lies under it. Its hits
// count as player 1's arm's, whoever made it. Its creator hands the master its flag and speed.
#include "players/parentamo.hpp"

namespace zw {

class chewedwire : public parentamo {
public:
    enum Alarm : int { kCheck = 0, kSpread = 1 };  // the four spread timers are kSpread to kSpread + 3
    static constexpr double kDamage = 2;
    static constexpr double kRange = 64;
    static constexpr double kAnimation = 0.5;  // halved for a master
    static constexpr int kSpreads = 4;

    double master = 0;  // 1 for the wire the cat made
    double impact = 0;  // the cat's vertical speed as it struck

    // The least impact speed (either way) for each spread step, and the wires it makes: at x - 16k
    // and x + 16 + 16k for step k from 1.
    static constexpr double kSpreadSpeed[kSpreads] = {4, 6, 10, 15};
    static constexpr int kSpreadFrames[kSpreads] = {5, 10, 15, 20};

    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_animation_end() override { destroy(); }
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

private:
    void spread(int step);
};

}  // namespace zw
