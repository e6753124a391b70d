/*
 * Stateless helpers that work on whichever instance is passed in, reading the run's globals afresh
 * at each call. The movement rules write speed, gravity or animation straight onto that instance,
 * so their order within a block matters when two of them set the same field. The hit tests share
 * one loop over the two players and differ only in the geometric test they hand it.
 */
#include "enemies/enemy_rules.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/terrain/block.hpp"
#include "players/cats.hpp"
#include "players/hurtplayer.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "levels/liquids/sewage.hpp"

namespace zw {

namespace {

constexpr double kLiquidSpeed = 4;
constexpr double kLiquidPull = 1.3;
constexpr double kSlowStep = 0.45;

// The body of a player as the engine has it, null when absent.
rt::Instance* body(const rt::Engine& e, int player) { return cat_body(e, player); }

// Hurts the bodies that `meets` says the test meets, player 1's first.
template <class Meets>
int hurt_bodies(rt::Instance& caller, Hits who, Meets&& meets) {
    rt::Engine& e = caller.eng();
    int hurt = 0;
    for (int player = 0; player < 2; ++player) {
        rt::Instance* b = body(e, player);
        if (!b || !meets(*b)) continue;
        // The count is of bodies met, whatever hurtplayer then makes of the hit.
        hurtplayer(caller, cat_kinds(player).name);
        ++hurt;
        if (who == Hits::first) break;
    }
    return hurt;
}

}  // namespace

bool in_liquid(const rt::Instance& en) {
    const rt::Engine& e = en.eng();
    // Box water is a child of the sewage kinds once both stand; asked apart, it counts either way.
    for (const rt::Kind* k : {kind_for<sewage>(e), kind_for<water>(e)})
        if (k && e.space().collision_point(en.x, en.y, k, true, nullptr))
            return true;
    return false;
}

bool on_ground(const rt::Instance& en) {
    const rt::Engine& e = en.eng();
    const rt::Kind* blk = kind_for<block>(e);
    return blk && e.space().place_meeting(en, en.x, en.y + 1, blk);
}

void fall_rule(rt::Instance& en, bool take_gravdir) {
    const GameGlobals& g = glob();
    const bool liquid = in_liquid(en);
    if (liquid) {
        // The clamp is on each axis, so a diagonal drift can still reach about 5.66 px a frame.
        en.set_hspeed(rt::clamp(en.hspeed(), -kLiquidSpeed, kLiquidSpeed));
        en.set_vspeed(rt::clamp(en.vspeed(), -kLiquidSpeed, kLiquidSpeed));
    }
    // Ground wins over liquid: a walker standing on a block under sewage gets no gravity at all.
    en.gravity = on_ground(en) ? 0 : g.grav * (liquid ? kLiquidPull : 1);
    if (take_gravdir) en.gravity_direction = g.gravdir;
}

// fall_rule sets gravity again whenever it runs, so in a frame that uses both, the freeze must
// come after it to hold.
void stun_freeze(rt::Instance& en, Freeze what) {
    if (what.gravity) en.gravity = 0;
    if (what.speed) en.set_speed(0);
    if (what.animation) en.image_speed = 0;
}

rt::Instance* nearer_cat(const rt::Instance& self, Tie tie) {
    const rt::Engine& e = self.eng();
    rt::Instance* p1 = body(e, 0);
    rt::Instance* p2 = body(e, 1);
    if (!p1 || !p2) return p1 ? p1 : p2;
    const double d1 = rt::point_distance(self.x, self.y, p1->x, p1->y);
    const double d2 = rt::point_distance(self.x, self.y, p2->x, p2->y);
    if (d1 == d2) return tie == Tie::voltpug ? p1 : p2;
    return d1 < d2 ? p1 : p2;
}

double orbit_heading(double x, double y, double px, double py, double current, double extra) {
    const double d = rt::point_distance(x, y, px, py);
    const double divisor = d * d * 3.1415 + extra;
    const double inward = 360 / divisor;
    // The divisor is 0 on the point itself when `extra` is 0, and a tiny one can overflow the
    // quotient to infinity. At a distance of 10 with no `extra`, 360 / 314.15 turns the heading
    // inward by about 1.15 degrees.
    if (divisor == 0 || !std::isfinite(inward)) return current;
    return rt::point_direction(x, y, px, py) + 90 - inward;
}

void slowing_shot(rt::Instance& shot, bool take_gravdir) {
    const GameGlobals& g = glob();
    // The amount drawn stays below 0.45, so the speed cannot go negative; a slower shot draws no
    // random number and keeps its speed.
    if (shot.speed() >= kSlowStep) shot.set_speed(shot.speed() - shot.eng().random.random(kSlowStep));
    if (take_gravdir) shot.gravity_direction = g.gravdir;
    // With `grav` 0.5 this starts at speed 5 with gravity 0 and reaches 0.3 at speed 2, so the
    // pull grows smoothly as the shot slows. Above the limit the shot keeps the gravity it had.
    if (shot.speed() <= 10 * g.grav) shot.gravity = g.grav - shot.speed() / 10;
}

int hurt_at_point(rt::Instance& caller, double x, double y, Hits who) {
    const rt::Space& s = caller.eng().space();
    // Floored before the cast, since a cast alone would move -0.5 to pixel 0 instead of -1.
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    return hurt_bodies(caller, who, [&](const rt::Instance& b) { return s.covers(b, px, py); });
}

int hurt_on_line(rt::Instance& caller, double x1, double y1, double x2, double y2, Hits who) {
    const rt::Space& s = caller.eng().space();
    return hurt_bodies(caller, who,
                       [&](const rt::Instance& b) { return s.collision_line(x1, y1, x2, y2, b.kind(), true, nullptr) == &b; });
}

int hurt_on_overlap(rt::Instance& caller, Hits who) {
    const rt::Space& s = caller.eng().space();
    return hurt_bodies(caller, who, [&](const rt::Instance& b) { return s.meet(caller, b); });
}

// Testing the whole path rather than the end point keeps a fast shot from jumping over a cat
// between two frames.
int swept_hit(rt::Instance& shot) {
    return hurt_on_line(shot, shot.xprevious, shot.yprevious, shot.x, shot.y, Hits::first);
}

}  // namespace zw
