#pragma once
// The kitten satellite: a companion that swings round its cat, meows now and then and, on its shot
// timer, beams the enemy farthest from it for 15 frames, hurting the first enemy on the line (and,
// while beaming, whatever it touches). Enemies and explosions hurt it like a cat: a red blink of 60
// frames after each hurt, none inside either cat's fire shield or from a barrel or a stunned ordinary
// enemy (those cut its end step short, its recovery included), and it dies in a blast on its third
// hurt. It goes with its cat's body; the next body brings a new one. Its creator hands it its owner,
// the body kind, so its hits never make blood drops or bolts.
#include "game/ref.hpp"
#include "players/parentamo.hpp"

namespace zw {

class kittensatellite : public parentamo {
public:
    enum Alarm : int { kMeow = 0, kShot = 1, kStop = 2 };
    static constexpr double kDamage = 10;
    static constexpr double kRange = 64;
    static constexpr double kRecovery = 60;
    static constexpr int kShotFrames = 15;

    double hp = 2;
    double recov = 0;     // frames of protection left
    double shooting = 0;  // 1 while beaming
    Ref<> target;         // the enemy beamed at

    bool orbits() const override { return false; }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_end_step() override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

private:
    void meow(double pitch = 1);
    bool hurt_check();  // false: the rest of the end step is skipped
};

}  // namespace zw
