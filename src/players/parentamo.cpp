/*
 * Gives the players' shots their shared state and helpers: damage, owner, range, orbit, sweeping,
 * bouncing, shrinking and the handover to a counter copy. A shot calls contract first on creation,
 * and owner and range are filled in after it. The begin step steers orbiting members, collisions
 * go to counter_handoff, and a shot's own end step usually sweeps and passes the hit to enemyshot.
 * The owner is held as a kind's name, which plyr_player turns into a player and orbit_motion into
 * an instance.
 */
#include "players/parentamo.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "enemies/enemyparent.hpp"
#include "game/chance.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/world_pass.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/counter.hpp"
#include "players/enemyshot.hpp"
#include "run/cosmetic.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

// The circle the orbit keeps: inside it the member circles, outside it is pulled straight back.
constexpr double kOrbitRadius = 48;
constexpr double kSlowSpeed = 5;
constexpr double kSlowing = 0.35, kSlowingSpread = 0.1;
constexpr double kScalePerDamage = 0.04, kMaxScale = 2.5;
constexpr int kSoundPriority = 57;
constexpr double kSmokePuffs = 3;  // random(3) a frame, rounded
constexpr double kSmokeAbove = 18, kSmokeAboveSpread = 6;
constexpr double kSmokeDrift = 0.5;
// Repeated subtraction of a step such as 0.05 may leave a tiny rest instead of 0, which would cost
// an extra frame.
constexpr double kGone = 1e-9;  // a scale this close to 0 is none

constexpr double kLighterNear = 48, kLighterFar = 64, kLighterBonus = 1.6;
constexpr double kLighterFlameFps = 25;

// 1 to 4 flickering flames about where the shot was a frame ago, then one steady flame on it.
void lighter_flames(const WorldPass& p, const parentamo& s, int fire) {
    p.blend(rt::BlendMode::add);
    const double scale = s.image_xscale / 2;
    // The random draws depend on this count, so a change to the loop shifts what later users of
    // the same random source get.
    const int n = 1 + whole_count(p.rnd(4));
    for (int k = 0; k < n; ++k) {
        const double fx = s.xprevious - 2 + p.rnd(4);
        const double fy = s.yprevious - 2 + p.rnd(4);
        const double alpha = 0.2 + p.rnd(0.25);
        p.sprite(fire, p.C, fx, fy, scale, scale, s.image_angle, rt::kWhite, alpha);
    }
    p.sprite(fire, p.C, s.x, s.y, scale, scale, s.image_angle, rt::kWhite, 0.5);
    p.blend(rt::BlendMode::normal);
}

}  // namespace

void parentamo::lighter_bonus(const WorldPass& p) {
    const GameGlobals& g = p.g;
    if (g.p[0].lighter != 1 && g.p[1].lighter != 1) return;
    const int fire = sprite_id(p.e, "fireshield");
    p.each<parentamo>([&](rt::Instance& i) {
        auto* s = dynamic_cast<parentamo*>(&i);
        if (!s) return;
        // A shot with an unknown owner gives -1 and is passed over before the number is used as an
        // index.
        const int who = plyr_player(s->plyr);
        if (who < 0 || g.p[static_cast<std::size_t>(who)].lighter != 1 || !s->takes_lighter()) return;
        const double d = rt::point_distance(s->x, s->y, s->xstart, s->ystart);
        if (d <= kLighterNear) {
            // The bonus is taken from ordam, not dam, so it does not pile up from frame to frame:
            // 10 stays at 16. A lasting change of damage must therefore be made to ordam as well.
            s->dam = s->ordam * kLighterBonus;
            if (p.F > kLighterFlameFps) lighter_flames(p, *s, fire);
        } else if (d < kLighterFar) {
            // Between 48 and 64 px the plain damage is put back. From 64 px on dam is left as it
            // is.
            s->dam = s->ordam;
        }
    });
}

// Gives 0 or 1 for the player whose arm, or body unless arms_only is set, has this name, and -1
// for no match.
int plyr_player(std::string_view plyr, bool arms_only) {
    if (plyr.empty()) return -1;
    for (int p = 0; p < 2; ++p) {
        const CatKinds& c = cat_kinds(p);
        if (const rt::Kind* arm = c.arm(); arm && plyr == arm->name) return p;
        if (!arms_only && plyr == c.name) return p;
    }
    return -1;
}

// Resets the whole shared state, so whatever a shot sets for itself must come afterwards. Until a
// range is given, beyond_range is true as soon as the shot has moved.
void parentamo::contract(double damage) {
    dam = damage;
    ordam = damage;
    plyr.clear();
    rng = 0;
    orbit = -1;
    charge = 1;
}

void parentamo::on_begin_step() { orbit_motion(); }

void parentamo::orbit_motion() {
    if (orbit != 1 || plyr.empty() || !orbits()) return;
    rt::Engine& e = eng();
    const rt::Kind* k = kind_named(e, plyr);
    const rt::Instance* owner = k ? e.first(k) : nullptr;
    if (!owner) return;
    const double d = rt::point_distance(x, y, owner->x, owner->y);
    // Outside the circle it heads straight for the owner at a tenth of the distance, so 100 px
    // away it moves 10 px a frame.
    if (d > kOrbitRadius) {
        set_direction(rt::point_direction(x, y, owner->x, owner->y));
        set_speed(d / 10);
    } else if (d > 0) {
        // Inside, it moves almost at right angles to the owner, tilted inward by an amount that
        // grows as it gets closer: about 0.05 degrees at 48 px and 4.6 at 5 px.
        set_direction(rt::point_direction(x, y, owner->x, owner->y) + 90 - 360 / (3.1415 * d * d));
        set_speed(d / 10);
    } else {
        set_speed(0);
    }
}

void parentamo::on_collision(rt::Instance& other) { counter_handoff(other); }

// False means that a collision event could do nothing for this member. That needs the inherited
// handler, enemies as the only targets, no solid enemy and no counter waiting. The last part
// mirrors the conditions in counter_handoff, so the two must change together.
bool parentamo::takes_collisions() const {
    if (kind()->collision_handler != rt::kind_type<parentamo>()) return true;
    const rt::Engine& e = eng();
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    for (const rt::Kind* target : kind()->collides_with)
        if (target != enemies) return true;
    // A solid enemy pushes the member back in the event.
    if (e.space().any_solid(enemies)) return true;
    if (!kind_for<counter>(e)) return false;
    for (int p = 0; p < 2; ++p) {
        if (glob().p[static_cast<std::size_t>(p)].counter != 1) continue;
        const auto* body = dynamic_cast<const catbody*>(cat_body(e, p));
        if (body && body->counterwho.get(e)) return true;
    }
    return false;
}

// When this enemy is the one a player's counter is set on, the shot is replaced by a copy at the
// same place. True means the shot is destroyed.
bool parentamo::counter_handoff(rt::Instance& enemy) {
    rt::Engine& e = eng();
    rt::Kind* copies = kind_for<counter>(e);
    if (!copies || !alive()) return false;
    for (int p = 0; p < 2; ++p) {
        auto* body = dynamic_cast<catbody*>(cat_body(e, p));
        if (!body || glob().p[static_cast<std::size_t>(p)].counter != 1) continue;
        if (body->counterwho.get(e) != &enemy) continue;
        // A copy already overlapping the shot blocks a second one, so copies do not stack up on
        // one spot.
        if (e.space().instance_place(*this, x, y, copies)) continue;
        rt::Instance* copy = e.create(copies, x, y);
        // The copy belongs to the body kind, not to the arm.
        if (auto* c = dynamic_cast<parentamo*>(copy); c && c->alive()) c->plyr = cat_kinds(p).name;
        destroy();
        return true;
    }
    return false;
}

rt::Instance* parentamo::sweep(bool in_run) const {
    const rt::Engine& e = eng();
    // No look for any enemy first: the family is large, and a query of a kind with no instance
    // finds nothing anyway.
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    if (!enemies) return nullptr;
    const rt::Box now = e.space().box(*this);
    if (now.empty()) return nullptr;
    // The box's far edges lie one pixel past its last pixels: the rectangle runs from corner to
    // corner of the sprite's box, both corners included.
    const double dx = xprevious - x, dy = yprevious - y;
    // The area spans the present box and the same box at the last position, so a fast shot does
    // not jump over an enemy. With a box from 116 to 124 after a move from x 100 to 120, it runs
    // from 96 to 125. On a slanted path it also takes in the corners beside the path.
    const double left = std::min(now.left, now.left + dx), top = std::min(now.top, now.top + dy);
    const double right = std::max(now.right, now.right + dx) + 1, bottom = std::max(now.bottom, now.bottom + dy) + 1;
    if (in_run) return e.space().collision_rectangle_in_run(left, top, right, bottom, enemies, true, *this);
    return e.space().collision_rectangle(left, top, right, bottom, enemies, true, this);
}

void parentamo::bullet_speed_rule() {
    const GameGlobals& g = glob();
    gravity_direction = g.gravdir;
    // Above speed 5 a shot flies without gravity and loses 0.35 to 0.45 a frame, so from 12 it
    // takes about 18 frames to slow down. Below that it falls, and if falling takes it past 5
    // again it is slowed again.
    if (speed() > kSlowSpeed) {
        set_speed(speed() - (kSlowing + eng().random.random(kSlowingSpread)));
        gravity = 0;
    } else {
        gravity = g.grav;
    }
}

// Measured in a straight line from the start, not along the path flown.
bool parentamo::beyond_range() const { return rt::point_distance(xstart, ystart, x, y) > rng; }

// Damage 25 gives scale 1, and from 62.5 on it stays at 2.5.
double parentamo::damage_scale() const { return std::clamp(kScalePerDamage * dam, -kMaxScale, kMaxScale); }

void parentamo::keep_sound(const char* name) {
    rt::Engine& e = eng();
    if (!e.audio) return;
    const int s = e.audio->bank().find(name);
    // The test is for the sound as a whole, so several shots calling this share one playing sound.
    // An unknown name is ignored.
    if (s >= 0 && !e.audio->is_sound_playing(s)) play_sound_at(e, name, x, y, kSoundPriority);
}

void parentamo::fire_smoke() { zw::fire_smoke(*this); }

void fire_smoke(rt::Instance& fire) {
    rt::Engine& e = fire.eng();
    const rt::SpriteInfo* info = e.sprites ? e.sprites->info(fire.sprite_index) : nullptr;
    const double ox = info ? info->xorig : 0;
    const int puffs = static_cast<int>(rt::round_half_away(e.random.random(kSmokePuffs)));
    for (int i = 0; i < puffs; ++i) {
        // Puffs spread evenly over one sprite origin's width to either side. Without sprite data
        // they all rise from x itself.
        const double px = fire.x - ox + e.random.random(2 * ox);
        const double py = fire.y - kSmokeAbove - e.random.random(kSmokeAboveSpread);
        rt::Instance* s = create_for<smokeparticle>(e, px, py);
        if (s && s->alive()) s->set_hspeed(-kSmokeDrift + e.random.random(2 * kSmokeDrift));
    }
}

bool parentamo::terrain(const rt::Instance& other) { return other.is<block>(); }

void parentamo::swing_round(const rt::Instance& centre, double reach, double slowing) {
    // The added 1 keeps the division below from ever meeting zero. For a slowing of 10, a centre
    // 49 px away gives speed 5.
    const double d = rt::point_distance(x, y, centre.x, centre.y) + 1;
    const double towards = rt::point_direction(x, y, centre.x, centre.y);
    motion_set(d > reach ? towards : towards + 90 - 360 / (d * d * 3.1415), d / slowing);
}

bool parentamo::shrink_by(double step) { return zw::shrink_by(*this, step); }

bool shrink_by(rt::Instance& inst, double step) {
    inst.image_xscale -= step;
    inst.image_yscale -= step;
    // Only the horizontal scale decides. On false the instance is already destroyed, and the
    // caller must stop using it.
    if (inst.image_xscale > kGone) return true;
    inst.destroy();
    return false;
}

void parentamo::end_on_terrain(rt::Instance& other) {
    if (terrain(other)) destroy();
    else parentamo::on_collision(other);
}

// True only after a bounce. An orbiting shot passes through terrain, and other contacts go to the
// counter handover.
bool parentamo::touch_bounce(rt::Instance& other, bool precise) {
    if (!terrain(other)) {
        parentamo::on_collision(other);
        return false;
    }
    if (orbit == 1) return false;
    eng().space().move_bounce_solid(*this, precise);
    return true;
}

// True means the shot is destroyed, so the caller should return at once. The hit comes first
// because enemyshot still needs the shot.
bool parentamo::hit_and_go(double stun) {
    rt::Instance* hit = sweep();
    if (!hit) return false;
    enemyshot(*this, hit, stun);
    destroy();
    return true;
}

void parentamo::fields(rt::FieldSink& f) const {
    f.add("dam", dam);
    f.add("ordam", ordam);
    // An empty owner is written as the number 0, not as empty text.
    if (plyr.empty()) f.add("plyr", 0.0);
    else f.add("plyr", plyr);
    f.add("rng", rng);
    f.add("orbit", orbit);
    f.add("charge", charge);
}

RT_KIND(parentamo, rt::Instance);

}  // namespace zw
