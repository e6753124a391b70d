#pragma once
// A burning patch: made by the bottle, and in trails by the falling capsules and the entry box. It
// settles on what is below it (always looking down the screen, whatever the gravity), burns for 90
// frames hitting every enemy it overlaps in every frame, smokes, and then shrinks away. A creator
// needs to set nothing: the patch counts as player 1's, with its arm as owner.
#include "players/parentamo.hpp"

namespace zw {

struct PassDraw;

class molotovfire : public parentamo {
public:
    enum Alarm : int { kBurn = 0 };
    static constexpr double kDamage = 5;
    static constexpr double kRange = 64;
    static constexpr int kBurnFrames = 90;
    static constexpr double kGrowth = 1.25;  // for each player holding the binoculars
    static constexpr double kShrink = 0.05;  // a frame on both axes

    double shrink = 0;  // 1 once it shrinks

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the run controller's draw pass draws it
    void fields(rt::FieldSink& f) const override;
};

// What every burning patch does, the players' and the forest boss's bottles' alike: it settles on
// what is below it (at most 16 px down the screen), burns for 90 frames (alarm 0), grows 1.25 times
// for each player holding the binoculars, rests on what is one pixel below it or on a platform,
// once burnt out shrinks away, and smokes.
namespace burning_patch {
void start(rt::Instance& patch, const char* sprite, int ignite_priority);
// The end step's motion, shrinking and smoke; false when the patch has shrunk away (destroyed).
bool end_step(rt::Instance& patch, bool shrinking);
// Touching terrain: down onto it and still.
void land(rt::Instance& patch);
}  // namespace burning_patch

}  // namespace zw
