/*
 * Keeps a small flame burning in place, from a hidden start through clinging to a block until it
 * shrinks to nothing. Two alarms drive it: one calls cling, which also makes it visible, the other
 * sets shrink, which the end step reads. The end step stops its motion first, then shrinks it, and
 * only a flame that is left sweeps for an enemy.
 */
#include "players/matchfire.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"
#include "levels/terrain/block.hpp"
#include "players/enemyshot.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr int kFirePriority = 57;
constexpr double kSettleReach = 16;

}  // namespace

void matchfire::on_create() {
    rt::Engine& e = eng();
    contract(kDamage);
    rng = kRange;
    shrink = 0;
    sprite_index = sprite_id(e, "matchfire");
    // The scale is 0.65, 0.8125 or about 1.016 for none, one or two players holding the
    // binoculars.
    image_xscale = image_yscale = kScale * std::pow(kBinoculars, players_holding(&PlayerGlobals::binoculars));
    visible = false;
    play_sound_at(e, "fireball", x, y, kFirePriority);
    alarm[kLife] = kLifeFrames;
    alarm[kCling] = kClingFrames;
}

void matchfire::cling() {
    const rt::Engine& e = eng();
    const rt::Kind* blocks = kind_for<block>(e);
    const rt::Space& s = e.space();
    auto block_at = [&](double px, double py) { return blocks && s.collision_point(px, py, blocks, true, nullptr); };
    // The first block found wins, in the order above, left, right. The flame is then moved up
    // against it, by 8 px at most.
    if (block_at(x, y - kClingReach)) {
        image_angle = 180;
        s.move_contact_solid(*this, 90, kClingReach);
    } else if (block_at(x - kClingReach, y)) {
        image_angle = -90;
        s.move_contact_solid(*this, 180, kClingReach);
    } else if (block_at(x + kClingReach, y)) {
        image_angle = 90;
        s.move_contact_solid(*this, 0, kClingReach);
    }
    // It shows even when no block was found, else it would burn unseen.
    visible = true;
}

void matchfire::on_alarm(int n) {
    if (n == kLife) shrink = 1;
    else if (n == kCling) cling();
}

void matchfire::on_end_step() {
    gravity = 0;
    set_vspeed(0);
    set_speed(0);
    // False means the flame is already destroyed, so the sweep must not follow. A scale of 0.8125
    // takes 17 frames.
    if (shrink == 1 && !shrink_by(kShrink)) return;  // from 0.65 in exactly 13 frames
    if (rt::Instance* hit = sweep()) enemyshot(*this, hit, -1);
}

void matchfire::on_collision(rt::Instance& other) {
    if (!terrain(other)) {
        parentamo::on_collision(other);
        return;
    }
    // Direction 270 is down the screen, so it drops at most 16 px.
    eng().space().move_contact_solid(*this, 270, kSettleReach);
    set_vspeed(0);
}

void matchfire::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (!r) {
        // The glow's draws are made all the same, so a run with a picture and one without keep step.
        fire_glow(nullptr, e.random, *this);
        return;
    }
    draw_as_is(*r, *this, image_alpha);
    const rt::BlendMode before = r->blend();
    r->set_blend(rt::BlendMode::add);
    fire_glow(r, e.random, *this);
    r->set_blend(before);
}

void matchfire::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("shrink", shrink);
}

RT_KIND(matchfire, parentamo);

}  // namespace zw
