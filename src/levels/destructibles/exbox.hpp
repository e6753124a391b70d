#pragma once
// The explosive box of the box levels: it falls and tumbles at three quarters of the gravity,
// settles on a right angle once at rest, slides under friction, is pushed by the cats and knocked
// by player projectiles. Once its hp has run out it blows up like a barrel, but its rings run
// along its axis: the angle it rests at decides where they go, and a box caught at any other angle
// blows up in all eight directions with the grenade's blast.
#include <vector>

#include "levels/destructibles/destructible.hpp"

namespace zw {

class exbox : public blastcarrier {
public:
    static constexpr double kHp = 45;
    static constexpr double kFirstRing = 5, kRingFrames = 10;
    static constexpr double kRingStep = 16;  // px between rings
    static constexpr double kFall = 0.75;   // share of the gravity it falls with, and of it its friction
    static constexpr double kSettle = 5;    // degrees a frame, times the gravity, toward a right angle
    static constexpr double kSnap = 6;      // degrees from a right angle at which it lands on it
    static constexpr double kPush = 2;      // px a cat's body pushes it a frame
    static constexpr double kKnock = 0.75;  // share of a projectile's speed it takes

    static std::vector<const char*> collision_kinds() { return {"block", "parentamo"}; }

    // The blast points of ring `n` (1 to 3) around (x, y) for a box at `angle`, and whether they
    // are the grenade's (any angle but a right one).
    struct Ring {
        std::vector<std::pair<double, double>> points;
        bool grenade = false;
    };
    static Ring ring_points(double x, double y, double angle, int n);
    // The angle a resting box has one frame later (degrees, held in [0, 360)).
    static double settled(double angle, double grav);
    // The horizontal speed one frame of friction leaves: toward 0 by `step`, never past it.
    static double rub(double hspeed, double step);

    void on_create() override;
    void on_step() override;
    void on_collision(rt::Instance& other) override;
    void on_draw() override;  // takes its hits here

protected:
    // Along its axis at the angle it has when the ring comes.
    void blow_ring(int n) override;
    double ring_gap() const override { return kRingFrames; }
};

}  // namespace zw
