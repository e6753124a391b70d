#include "levels/hazards/staticob.hpp"

#include <cmath>

#include "enemies/enemy_die.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "levels/pickups/coin.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

// A coin heading into the cloud is reflected about the line from the cloud's centre to it. One
// heading out already is left alone: it is leaving, and speeding it up again on every frame it
// still overlaps would fling it away at many times its speed.
bool bounce_off(rt::Instance& c, double cx, double cy) {
    double nx = c.x - cx, ny = c.y - cy;
    const double n = std::hypot(nx, ny);
    const double hs = c.hspeed(), vs = c.vspeed();
    if (n == 0) {
        c.set_hspeed(-hs);
        c.set_vspeed(-vs);
        return true;
    }
    nx /= n;
    ny /= n;
    const double dot = hs * nx + vs * ny;
    if (dot >= 0) return false;
    c.set_hspeed(hs - 2 * dot * nx);
    c.set_vspeed(vs - 2 * dot * ny);
    return true;
}

rt::Colour random_red(rt::Random& rnd) { return rt::rgb(static_cast<int>(rnd.random(256)), 0, 0); }

}  // namespace

void staticob::on_create() {
    sprite_index = sprite_id(eng(), "staticob");
    const double size = 1 + eng().random.random(2);
    image_xscale = image_yscale = size;
    contract(kHp);
}

void staticob::on_step() {
    rt::Engine& e = eng();
    if (hp <= 0) {
        enemy_die(*this, kCoins, 2);
        return;
    }
    // One hum for all of them, started again whenever it ends.
    if (!sound_is_playing(e, "statob")) play_sound_at(e, "statob", x, y, 50);
    for (int player = 0; player < 2; ++player)
        if (auto* cat = dynamic_cast<catbody*>(cat_body(e, player)); cat && cat->recov == 0 && e.overlaps(*this, *cat))
            cat->hp = -1;
    if (const rt::Kind* ck = kind_for<coin>(e))
        for (rt::Instance* c : e.space().instances_place(*this, x, y, ck)) {
            if (bounce_off(*c, x, y)) {
                c->set_speed(c->speed() * 1.25);
                c->set_direction(c->direction() + e.random.random(30));
            }
        }
}

void staticob::on_draw() {
    rt::Engine& e = eng();
    rt::Random& rnd = e.random;
    rt::Renderer* r = renderer(e);
    // Drawn one by one: the order of a call's arguments is not fixed, the run must be.
    const int red = static_cast<int>(rnd.random(256));
    const int green = static_cast<int>(rnd.random(256));
    const int blue = static_cast<int>(rnd.random(256));
    const rt::Colour flat = rt::rgb(red, green, blue);
    if (r) r->set_flash(flat);
    if (hurt == 1) {
        if (!sound_is_playing(e, "enemyhurt")) play_sound_at(e, "enemyhurt", x, y, 70);
        if (r) r->set_flash(rt::rgb(255, 0, 0));
        hp -= dam;
    }
    const rt::Colour first = random_red(rnd);
    if (r) r->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, first, 1);
    const int copies = 4 + static_cast<int>(std::ceil(rnd.random(4)));
    for (int k = 0; k < copies; ++k) {
        const double dx = -5 + rnd.random(10), dy = -5 + rnd.random(10), grow = rnd.random(0.4);
        const double turn = -20 + rnd.random(40);
        const rt::Colour c = random_red(rnd);
        const double alpha = rnd.random(0.45);
        if (r)
            r->draw_sprite_ext(sprite_index, image_index, x + dx, y + dy, image_xscale + grow, image_yscale + grow,
                               image_angle + turn, c, alpha);
    }
    if (r) r->clear_flash();
}

RT_KIND(staticob, enemyparent);

}  // namespace zw
