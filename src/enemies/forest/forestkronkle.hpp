#pragma once
// The forest boss's pilot, the fight's body: it sits in the code safe, hidden (no sprite, so nothing
// touches, hits or locks onto it) until the safe opens, and takes its hits in its own draw only
// while the safe is open. At hp 0 it runs the machine's death: 90 frames of boss explosions while
// the tanks spin away, then the goal.
#include "enemies/enemyparent.hpp"

namespace zw {

class forestkronkle : public enemyparent {
public:
    static constexpr double kStartHp = 6000;
    static constexpr double kDeathFrames = 90;
    static constexpr int kDeathAlarm = 0;
    static constexpr double kDeathPose = 8, kVoiceFrame = 11, kLastIdleFrame = 6;

    double killed = 0;  // 1 from the first step at hp 0

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_draw() override;
    void on_destroy() override;
    void fields(rt::FieldSink& f) const override;

    // Shown with the open safe, hidden again when it locks.
    void show(bool shown);

private:
    void dying_step();
};

// Whether the forest safe stands open.
bool forest_safe_open(const rt::Engine& e);

}  // namespace zw
