#pragma once
// The rules that the ordinary enemies of every zone share, written once: how a walker falls and
// floats, how a stun freezes it, which cat it turns to, how it circles a point, how a slow shot
// sinks, and how the shots and attachments that the behaviour pass steps hurt a cat. Each kind's
// block in the pass (enemies/enemy_pass.hpp) calls the ones its behaviour names, at its own place.
#include "runtime/core/engine.hpp"

namespace zw {

// ---- the ground-and-liquid fall rule ----

// In liquid: the origin lies inside a sewage body (box water counts).
bool in_liquid(const rt::Instance& en);
// On ground: a block lies 1 px below the mask.
bool on_ground(const rt::Instance& en);
// One frame of the rule: speeds held within 4 px a frame in liquid; gravity `grav` (30 % more in
// liquid), none on ground. `take_gravdir` also turns the gravity to the global `gravdir`, for the
// kinds whose behaviour says so; the others keep the direction they have.
void fall_rule(rt::Instance& en, bool take_gravdir);

// ---- the stun freeze ----

// What a stunned kind loses each frame. The usual form loses all three; a kind keeps one where its
// behaviour says so.
struct Freeze {
    bool gravity = true, speed = true, animation = true;
};
void stun_freeze(rt::Instance& en, Freeze what = {});

// ---- the nearer player ----

// Who wins when both cats stand at the same distance.
enum class Tie { voltpug, roadkillcat };
// The nearer cat body by distance between origins, the tie going as given; the one body when only
// one exists; null when neither does. `enemy_get_player` is this with the tie to `roadkillcat`.
rt::Instance* nearer_cat(const rt::Instance& self, Tie tie);

// ---- the orbit heading ----

// The heading that circles the point (px, py) from (x, y): the direction to the point, plus 90,
// minus 360 / (d² × 3.1415 + `extra`), in degrees. The shrimp passes `extra` 1. On the point
// itself (and so close that the inward term no longer is a number) no heading circles it: the
// mover keeps `current`, the heading it has.
double orbit_heading(double x, double y, double px, double py, double current, double extra = 0);

// ---- the slowing shot rule ----

// One frame: at 0.45 a frame or faster the shot loses a random amount below 0.45; its gravity
// turns to `gravdir` (unless `take_gravdir` is false: a shot that keeps the direction of its
// creation); once no faster than 10 × `grav`, its gravity is `grav` − speed / 10.
void slowing_shot(rt::Instance& shot, bool take_gravdir = true);

// ---- hits on the cats ----

// Which cats one test may hurt in a frame: player 1's body, or else player 2's (`first`), or each
// body that the test meets (`each`).
enum class Hits { first, each };

// The caller hurts (through `hurtplayer`) the bodies that contain the point; the number hurt.
int hurt_at_point(rt::Instance& caller, double x, double y, Hits who);
// The same for the bodies that the line touches.
int hurt_on_line(rt::Instance& caller, double x1, double y1, double x2, double y2, Hits who);
// The same for the bodies that the caller's mask overlaps where it stands.
int hurt_on_overlap(rt::Instance& caller, Hits who);
// The swept player hit: the line from the shot's previous position to its current one, player 1
// first. The shot is not used up.
int swept_hit(rt::Instance& shot);

}  // namespace zw
