#pragma once
// The enemy family: every enemy, boss part and shootable target carries the enemy contract, and a
// test on `enemyparent` finds them all.
#include <functional>

#include "game/world_pass.hpp"
#include "run/changeparent.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

class enemyparent : public changeparent {
public:
    static constexpr int kStunAlarm = 10;
    static constexpr int kHitAlarm = 11;

    double hp = 0;
    double dam = 0;    // damage taken since the hit alarm last fired
    double hurt = 0;   // 1 from a hit until the hit alarm fires
    double stunned = 0;
    double stunner = 0;
    double lockontime = 0;

    void on_alarm(int n) override;
    void on_end_step() override;
    void fields(rt::FieldSink& f) const override;
};

// What the ordinary enemies share until their behaviour is written: their sprite and health. Not a
// kind of its own; each enemy is a child kind of `enemyparent`.
class standinenemy : public enemyparent {
public:
    void setup(const char* sprite, double health);
    void on_draw() override {}  // the ordinary enemies are drawn by the camera's world draw pass
};

// The sound a kind adds to its hit in the world draw pass.
struct HitSound {
    const char* name = nullptr;
    int priority = 70;
    double pitch = 1;
};

// The world draw pass's hit rule for the enemy family: stun flash, hit (sound, red flash, damage),
// the drawing, the flash cleared. `stun_flash` is off for sawblades; `invulnerable` turns the
// flash purple and keeps the damage off. An instance outside the family is just drawn.
void hit_rule(const WorldPass& p, rt::Instance& inst, const std::function<void(rt::Instance&)>& draw,
              HitSound extra = {}, bool stun_flash = true);

}  // namespace zw
