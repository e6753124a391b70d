#include "levels/destructibles/exbox.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "levels/destructibles/destructible.hpp"
#include "levels/terrain/block.hpp"
#include "players/cats.hpp"
#include "players/parentamo.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kAxisAlpha = 0.2;

double wrap360(double a) {
    a = std::fmod(a, 360);
    if (a < 0) a += 360;
    // fmod of a tiny negative angle plus 360 can round up to 360 itself.
    return a >= 360 ? 0 : a;
}

bool right_angle(double a) { return a == 0 || a == 90 || a == 180 || a == 270; }

// The flat colour that shows the box's axis, drawn anew each frame.
rt::Colour axis_colour(rt::Random& r, double angle) {
    if (angle == 0) return random_rgb(r, 1, 1, 256);
    if (angle == 90) return random_rgb(r, 1, 256, 1);
    if (angle == 180) {
        const int v = static_cast<int>(r.random(256));
        return rt::rgb(v, 0, v);
    }
    if (angle == 270) return random_rgb(r, 256, 1, 1);
    return random_colour(r);
}

}  // namespace

exbox::Ring exbox::ring_points(double x, double y, double angle, int n) {
    const double d = kRingStep * n;
    const std::pair<double, double> flat[2] = {{x + d, y}, {x - d, y}};
    const std::pair<double, double> upright[2] = {{x, y - d}, {x, y + d}};
    const std::pair<double, double> falling[2] = {{x - d, y - d}, {x + d, y + d}};
    const std::pair<double, double> rising[2] = {{x - d, y + d}, {x + d, y - d}};
    Ring out;
    if (angle == 0) out.points.assign(std::begin(flat), std::end(flat));
    else if (angle == 90) out.points.assign(std::begin(upright), std::end(upright));
    else if (angle == 180) out.points.assign(std::begin(falling), std::end(falling));
    else if (angle == 270) out.points.assign(std::begin(rising), std::end(rising));
    else {
        out.grenade = true;
        for (const auto* set : {flat, upright, falling, rising}) out.points.insert(out.points.end(), set, set + 2);
    }
    return out;
}

// Decision: a resting box turns toward lower angles and lands on whichever right angle it comes
// within 6 degrees of, so 93 lands on 90 at once and 140 turns down to 90 as well. The snap makes
// the four right angles exact, which the blast pattern and the axis colour test for.
double exbox::settled(double angle, double grav) {
    angle = wrap360(angle);
    if (right_angle(angle)) return angle;
    const double nearest = std::round(angle / 90) * 90;
    if (std::fabs(angle - nearest) <= kSnap) return wrap360(nearest);
    const double next = wrap360(angle - kSettle * grav);
    const double below = std::floor(angle / 90) * 90;
    // A turn that would pass the right angle below without coming within the snap lands on it.
    return angle - kSettle * grav < below ? wrap360(below) : next;
}

// The friction as written subtracts from a small positive speed only when it is at least the step
// and turns a small negative one positive, so every box once moved would creep right for ever; it
// moves the speed toward 0 and stops there, as the coins' friction does.
double exbox::rub(double hspeed, double step) {
    if (hspeed > 0) return std::max(0.0, hspeed - step);
    if (hspeed < 0) return std::min(0.0, hspeed + step);
    return 0;
}

void exbox::on_create() {
    sprite_index = sprite_id(eng(), "exbox");
    solid = true;
    contract(kHp);
}

void exbox::on_step() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    gravity_direction = g.gravdir;
    if (nothing_below(*this)) {
        gravity = kFall * g.grav;
        image_angle = wrap360(image_angle - speed());
    } else {
        gravity = 0;
        image_angle = settled(image_angle, g.grav);
    }
    set_hspeed(rub(hspeed(), kFall * g.grav));
    // Each cat's body in turn pushes it straight away, only into free space: a box pushed at a
    // wall stays out of the wall.
    for (int player = 0; player < 2; ++player) {
        rt::Instance* body = cat_body(e, player);
        if (!body || !e.overlaps(*this, *body)) continue;
        const double dir = rt::point_direction(body->x, body->y, x, y);
        const double nx = x + rt::lengthdir_x(kPush, dir), ny = y + rt::lengthdir_y(kPush, dir);
        if (e.space().place_free(*this, nx, ny)) {
            x = nx;
            y = ny;
            e.space().refresh(*this);
        }
    }
    go_off_when_spent(kFirstRing);
}

void exbox::blow_ring(int n) {
    rt::Engine& e = eng();
    const Ring r = ring_points(x, y, image_angle, n);
    for (const auto& [px, py] : r.points) blast(e, px, py, r.grenade ? BlastKind::grenade : BlastKind::enemy);
}

void exbox::on_collision(rt::Instance& other) {
    if (other.is(kind_for<parentamo>(eng()))) {
        motion_set(other.direction(), kKnock * other.speed());
        return;
    }
    land_on_block(*this, direction());
}

void exbox::on_draw() {
    rt::Engine& e = eng();
    const bool flash = take_hit(*this, HurtSound::every_frame);
    draw_flashing(*this, flash);
    const rt::Colour axis = axis_colour(e.random, image_angle);
    if (rt::Renderer* r = renderer(e); r && sprite_index >= 0) {
        r->set_flash(axis);
        r->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, rt::kWhite,
                           kAxisAlpha);
        r->clear_flash();
    }
}

RT_KIND(exbox, enemyparent);

}  // namespace zw
