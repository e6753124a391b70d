#pragma once
// The forest boss's side cannons, twins on one rule: `bosscannon2` under the hanging tank from the
// fight's start, and `bosscannon3`, mirrored, under the flying tank that `bosscannon2` calls in when
// the pilot is down to half health. Each runs one chain of alarms: an electric shot, after which
// exactly one of a bottle pair, a bullet burst or the next electric shot is due, sooner or later
// by the pilot's health; a burst schedules the next electric shot itself.
#include "enemies/forest/bossbarrel.hpp"

namespace zw {

// How a twin differs: its look and mirror, where it fires, how its barrel turns and its delays.
// A delay is base + random(30) - weak x f, f the pilot's health fraction.
struct SideCannonRules {
    const char* sprite;
    double mirror;                 // its x scale
    double fire_offset;            // firing direction = barrel angle + this
    double roto_from, roto_spread;  // each new `roto`: from + random(spread)
    double bottles_at;             // pilot hp at or below which bottle pairs may follow a shot
    double bottles, bottles_weak;
    double burst_at;               // ... bursts
    double burst, burst_weak;
    double plain, plain_weak;      // otherwise the next electric shot
};

class sidecannon : public bossbarrel {
public:
    enum Alarm : int { kShot = 0, kTurn = 1, kBurstSwitch = 2, kBurstBullet = 3, kBottles = 4 };
    static constexpr double kStartRoto = 150;
    static constexpr double kRange = 480, kShotSpeed = 10, kBulletScale = 0.5;
    static constexpr double kBurstEvery = 2, kBurstLength = 30;
    static constexpr int kPriority = 57;

    double submshoot = -1;  // 1 while a burst is on

    virtual const SideCannonRules& rules() const = 0;

    void on_create() override;
    void on_alarm(int n) override;
    void on_draw() override { draw_self(); }
    void fields(rt::FieldSink& f) const override;

protected:
    // Turns the barrel; each twin first takes its place.
    void aim_step() { turn_barrel(); }

private:
    double fire_direction() const { return image_angle + rules().fire_offset; }
    void electric_shot();
    void bottle_pair();
    void burst_switch();
    void burst_bullet();
};

class bosscannon2 : public sidecannon {
public:
    static const SideCannonRules kRules;
    const SideCannonRules& rules() const override { return kRules; }
    void on_step() override;
};

class bosscannon3 : public sidecannon {
public:
    static const SideCannonRules kRules;
    const SideCannonRules& rules() const override { return kRules; }
    void on_step() override;
};

// The pilot's health as a fraction of its start, and whether the pilot exists.
struct PilotHealth {
    bool exists;
    double hp, f;
};
PilotHealth forest_pilot_health(const rt::Engine& e);

}  // namespace zw
