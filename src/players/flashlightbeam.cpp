/*
 * Keeps a beam on its owner's body and hurts what it overlaps. Each end step looks the body up
 * afresh by name, ends the beam when the body is gone or has zero gravity, and otherwise turns and
 * moves the beam before testing for an enemy. Drawing lays a random number of additive copies
 * under one in the blend mode found on entry.
 */
#include "players/flashlightbeam.hpp"

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/pass_draw.hpp"
#include "players/enemyshot.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

double room_clock(const rt::Engine& e) {
    const auto* gc = first_typed<gamecontrol>(e);
    return gc ? gc->clock() : 0;
}

// An empty plyr or a name with no kind gives null, just as a kind without an instance does.
rt::Instance* owner_body(const parentamo& p) {
    const rt::Engine& e = p.eng();
    const rt::Kind* k = p.plyr.empty() ? nullptr : kind_named(e, p.plyr);
    return k ? e.first(k) : nullptr;
}

void flashlightbeam::on_create() {
    contract(kDamage);
    rng = kRange;
    sprite_index = sprite_id(eng(), "flashlightbeam");
    set_speed(0);
}

void flashlightbeam::on_end_step() {
    rt::Engine& e = eng();
    const rt::Instance* cat = owner_body(*this);
    if (!cat || cat->gravity == 0) {
        destroy();
        return;
    }
    // A clock of 2 and a vertical speed of -3 give -90 degrees; at a vertical speed of 0 the angle
    // is 0.
    image_angle = room_clock(e) * kSwing * cat->vspeed();
    x = cat->x;
    y = cat->y;
    set_speed(0);
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    if (rt::Instance* en = enemies ? e.space().instance_place(*this, x, y, enemies) : nullptr) enemyshot(*this, en, -1);
}

void flashlightbeam::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    const rt::BlendMode before = r ? r->blend() : rt::BlendMode::normal;
    if (r) r->set_blend(rt::BlendMode::add);
    // The random draws are made even without a renderer, so the generator advances alike with and
    // without one.
    const int copies = one_to(e.random, 4);
    for (int i = 0; i < copies; ++i) {
        const double grow = 0.2 + e.random.random(0.3);
        const double turn = -5 + e.random.random(10);
        const double alpha = 0.1 + e.random.random(0.25);
        if (r)
            r->draw_sprite_ext(sprite_index, image_index - image_speed, x, y, image_xscale + grow, image_yscale + grow,
                               image_angle + turn, image_blend, alpha);
    }
    const double alpha = 0.5 + e.random.random(0.3);
    if (!r) return;
    r->set_blend(before);
    draw_as_is(*r, *this, alpha);
}

RT_KIND(flashlightbeam, parentamo);

}  // namespace zw
