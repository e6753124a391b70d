#pragma once
// The gun: a little copy of its owner's weapon that flies straight (no gravity, no slowing) for up
// to 120 frames or its range, spinning 15 degrees a frame and bouncing off terrain. One frame after
// it is made it reads the weapon in its owner's hand and takes that weapon's look and interval;
// from then on it fires that weapon's pattern every interval, in whatever way it is turned, with
// bullets four times its speed doing half its damage. Only the bullets hit.
//
// A gun whose owner holds none of the six weapons has interval 0 and never fires: an interval of
// 0 does not mean every frame.
#include <string>
#include <string_view>

#include "players/parentamo.hpp"

namespace zw {

class gunamo : public parentamo {
public:
    enum Alarm : int { kSetUp = 0, kVolley = 1, kLife = 2 };
    static constexpr int kLifeFrames = 120;
    static constexpr double kBulletSpeed = 4;  // times the gun's speed
    static constexpr double kBulletDamage = 0.5;  // times the gun's `dam`

    std::string weapon;   // the weapon it copies, "" until it has looked
    double interval = 0;  // frames between volleys

    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    bool takes_lighter() const override { return false; }
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_collision(rt::Instance& other) override { touch_bounce(other, false); }
    void on_animation_end() override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
    void fields(rt::FieldSink& f) const override;

    // The interval of the weapon in hand, 0 for anything but the six weapons.
    static double interval_of(std::string_view weapon);

    void volley();
};

// A gun's bullet: flies by the bullet's rule within its range, ends on its first hit or on terrain.
class gunamobullet : public parentamo {
public:
    static std::vector<const char*> collision_kinds() { return terrain_collisions(); }
    bool orbits() const override { return false; }
    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_collision(rt::Instance& other) override { end_on_terrain(other); }
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws it
};

}  // namespace zw
