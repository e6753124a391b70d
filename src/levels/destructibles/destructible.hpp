#pragma once
// What the shootable things of a level share (barrels, explosive boxes, chests, price balloons):
// they fall only while nothing solid is under them, land on blocks, and take their hits in their
// own drawing rather than in the camera's world draw pass.
#include "enemies/enemyparent.hpp"

namespace zw {

// Whether the instance's box moved 1 px down in the room (whatever the gravity direction) meets
// nothing solid.
bool nothing_below(const rt::Instance& i);

// The landing on a block: up to 8 px along `dir` until contact, then no vertical speed.
void land_on_block(rt::Instance& i, double dir);

// How the hurt sound of a destructible plays on a frame with `hurt` 1.
enum class HurtSound {
    every_frame,     // `enemyhurt` at full volume, priority 65, on each such frame
    unless_playing,  // `enemyhurt` at the instance, unless one is playing already
};

// The hit of the frame, taken in the instance's own drawing: on a frame with `hurt` 1 the sound,
// `dam` taken from `hp`, and true so the drawing flashes red.
bool take_hit(enemyparent& en, HurtSound sound);

// The explosions the destructibles blow up in: the enemy-hurting one, or the grenade's.
enum class BlastKind { enemy, grenade };
void blast(rt::Engine& e, double x, double y, BlastKind kind);
// The first blast of a barrel or a box: an enemy-hurting explosion at exactly twice the normal
// size, whatever the binoculars would make of it.
void big_blast(rt::Engine& e, double x, double y);

// What a barrel and an explosive box share (no kind of its own): once its hp has run out it turns
// invisible and not solid, makes the double blast 7 px right of and 9 below its origin, and then
// three rings on its ring alarm, after the last of which it is gone.
class blastcarrier : public enemyparent {
public:
    static constexpr int kRingAlarm = 0;
    static constexpr int kRings = 3;
    static constexpr double kCentreX = 7, kCentreY = 9;

    double explode = 0;  // 1 once it has begun to blow up
    double ring = 0;     // rings made so far

    void on_alarm(int n) override;
    void fields(rt::FieldSink& f) const override;

protected:
    // Goes off, once, when its hp has run out; the first ring comes `first_ring` frames later.
    void go_off_when_spent(double first_ring);
    // Ring n (1 to 3), and the frames from it to the next.
    virtual void blow_ring(int n) = 0;
    virtual double ring_gap() const = 0;
};

// Draws the instance's sprite as it stands, in flat red when `flash`.
void draw_flashing(const rt::Instance& i, bool flash);

}  // namespace zw
