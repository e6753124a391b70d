/*
 * Sets up the liquid particles and carries out each kind's share of the room particle pass.
 * Creation picks the sprite, the size or frame, and for most kinds a gravity direction; the
 * strength of gravity comes later, from the pass, which looks for a block one pixel below. Each
 * share gets the same ParticleStep, holding the terrain and liquid kinds its tests look for.
 * Specks, spray and foam also run a life timer of their own.
 */
#include "run/particles.hpp"

#include <algorithm>
#include <cmath>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/pass_draw.hpp"
#include "game/world_pass.hpp"
#include "run/gamecontrol_coins.hpp"
#include "run/gamecontrol_draw.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kLife = 60;

// One of the sprite's frames first to last (1-based, as the art counts them), held still.
void pick_frame(rt::Instance& p, int first, int last) {
    p.image_speed = 0;
    // For frames 7 to 10 this is 6 plus a whole number from 0 to 3, so image_index runs from 6 to
    // 9.
    p.image_index = (first - 1) + std::floor(p.eng().random.random(last - first + 1));
}

}  // namespace

// A draw of 0 would round up to 0, so the timer is held to at least 1 frame.
void timedparticle::start_life() { alarm[0] = std::max(1.0, std::ceil(eng().random.random(kLife))); }

void timedparticle::on_alarm(int n) {
    if (n != 0) return;
    if (one_in(eng().random, 2)) destroy();
    else start_life();
}

void bubble::on_create() {
    rt::Random& r = eng().random;
    // waterbubble sets its own sprite before it calls this, and the test keeps that choice.
    if (sprite_index < 0) sprite_index = sprite_id(eng(), "bubble");
    image_xscale = image_yscale = 0.65 + r.random(0.25);
    set_vspeed(-2);
}

void waterbubble::on_create() {
    sprite_index = sprite_id(eng(), "waterbubble");
    bubble::on_create();
}

void waterfloatparticle::on_create() {
    sprite_index = sprite_id(eng(), "waterfloatparticle");
    pick_frame(*this, 1, 7);
    image_angle = eng().random.random(360);
    // 90 points up, so the gravity set in pass_step lifts the speck, while the 270 of spray and
    // foam pulls down.
    gravity_direction = 90;
    start_life();
}

void baseparticle::on_create() {
    rt::Random& r = eng().random;
    sprite_index = sprite_id(eng(), "baseparticle");
    pick_frame(*this, 7, 10);
    set_vspeed(-r.random(5));
    set_hspeed(random_swing(r, 2, 2));
    gravity_direction = 270;
    start_life();
}

void foamparticle::on_create() {
    if (eng().fps_real < 30) {
        destroy();
        return;
    }
    sprite_index = sprite_id(eng(), "foamparticle");
    pick_frame(*this, 7, 10);
    set_vspeed(-eng().random.random(3));
    gravity_direction = 270;
    start_life();
}


// The two bases share code only; they are no kinds of the game.
bool ParticleStep::at(double x, double y, const rt::Kind* k) const {
    // A null kind matches nothing, which covers rooms without that terrain or liquid.
    return k && e.space().collision_point(x, y, k, true, nullptr) != nullptr;
}

double ParticleStep::fall_gravity(const rt::Instance& p, double g) const { return at(p.x, p.y + 1, block) ? 0 : g; }

namespace {

void shrink(rt::Instance& p, double by) {
    // Stops at 0, since a negative scale would mirror the picture. A bubble starts between 0.65
    // and 0.90 and loses 0.05 a pass, so it shrinks to nothing in about 13 to 18 passes.
    p.image_xscale = std::max(0.0, p.image_xscale - by);
    p.image_yscale = std::max(0.0, p.image_yscale - by);
}

// Spray falls on its own gravity, no faster than 6, and goes once it is back in the liquid.
void spray_step(const ParticleStep& st, const rt::Kind* spray) {
    if (!spray) return;
    for (rt::Instance* s : st.e.instances_of(spray)) {
        if (!s->alive()) continue;
        s->gravity = st.fall_gravity(*s, 1);
        // Limits only the fall; the negative speed of spray thrown upward passes unchanged.
        s->set_vspeed(std::min(s->vspeed(), 6.0));
        if (st.at(s->x, s->y, st.liquid)) st.e.destroy(*s);
    }
}

}  // namespace

// Blood and sparks fall, turn and shrink away.
void hit_particle_step(const ParticleStep& st, const rt::Kind* kind) {
    if (!kind) return;
    rt::Engine& e = st.e;
    for (rt::Instance* p : e.instances_of(kind)) {
        if (!p->alive()) continue;
        if (st.low) {
            e.destroy(*p);
            continue;
        }
        p->gravity = st.fall_gravity(*p, 1);
        // Resting on a block (no gravity) it keeps its speed and slides until it has shrunk.
        p->set_hspeed(toward_zero(p->hspeed(), p->gravity));
        p->image_angle += 5;
        // One draw serves both axes, so the shape is kept. At 0.01 to 0.11 a pass, a particle of
        // scale 1 lasts between about 10 and 100 passes.
        const double by = 0.01 + e.random.random(0.1);
        p->image_xscale -= by;
        p->image_yscale -= by;
        if (p->image_xscale <= 0 || p->image_yscale <= 0) e.destroy(*p);
    }
}

void bubble::pass_step(const ParticleStep& st) {
    for (rt::Instance* b : instances_for<bubble>(st.e)) {
        if (!b->alive()) continue;
        if (st.low) {
            st.e.destroy(*b);
            continue;
        }
        b->image_angle += 20;
        shrink(*b, 0.05);
    }
}

void waterfloatparticle::pass_step(const ParticleStep& st) {
    for (rt::Instance* s : instances_for<waterfloatparticle>(st.e)) {
        if (!s->alive()) continue;
        // A speck lives only inside liquid. With no liquid kind in the room the last test fails
        // for each speck, and all of them go.
        if (st.low || st.at(s->x, s->y, st.block) || !st.at(s->x, s->y, st.liquid)) {
            st.e.destroy(*s);
            continue;
        }
        s->gravity = st.fall_gravity(*s, 0.5);
    }
}

void baseparticle::pass_step(const ParticleStep& st) { spray_step(st, kind_for<baseparticle>(st.e)); }
void foamparticle::pass_step(const ParticleStep& st) { spray_step(st, kind_for<foamparticle>(st.e)); }

RT_KIND(bubble, rt::Instance);
RT_KIND(waterbubble, bubble);
RT_KIND(waterfloatparticle, rt::Instance);
RT_KIND(baseparticle, rt::Instance);
RT_KIND(foamparticle, rt::Instance);

}  // namespace zw
