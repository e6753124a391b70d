// The muzzle: it follows its arm, and its pattern alarm, one frame after the shot, fires the
// weapon then in hand.
#include "players/shootfx.hpp"

#include <cmath>
#include <vector>

#include "enemies/sparkpart.hpp"
#include "game/by_name.hpp"
#include "players/catarm.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/playerbullet.hpp"
#include "players/weapons.hpp"
#include "run/particles.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

// Player 2's subm bullets hit harder: the same 25 is divided by less.
constexpr double kSubmDivisor[2] = {1.45, 1.25};
constexpr double kBreadRange = 720;

// One bullet of a pattern. Its spawn point lies `d` from the muzzle: x + d·cos(a + turn + mx·s),
// y − d·sin(a + turn + my·s), with a the muzzle's angle and s its mirror, so the subm, gatling and
// flak points swing with the mirror and the others do not.
struct Pellet {
    double d, turn, mx, my;
    double rng, spd, dur, dam;
};

std::vector<Pellet> pattern_of(std::string_view weapon, int player, rt::Random& r) {
    if (weapon == "pistol") return {{12, 0, 0, 0, 480, 15, 0, 1}};
    if (weapon == "shotgun")
        return {{36, 0, 0, 0, 74, 9, 0, 2},
                {36, 0, 0, 0, 58, 9, 30, 1.5},
                {36, 0, 0, 0, 58, 9, -30, 1.5},
                {36, 0, 0, 0, 42, 9, 15, 1},
                {36, 0, 0, 0, 42, 9, -15, 1}};
    if (weapon == "subm") return {{12, 0, 0, 5, 133, 15, 0, 1 / kSubmDivisor[player]}};
    if (weapon == "gatling") return {{36, 0, -4, -4, 800, 15, 0, 2}};
    if (weapon == "flak") {
        // Each flak bullet draws its own speed and offset; the offset is on the counter-clockwise
        // side of the aim whichever way the arm is mirrored.
        const double n = 5 + std::ceil(r.random(2));
        std::vector<Pellet> out;
        for (int i = 0; i < n; ++i) {
            const double spd = 8 + r.random(3);
            const double dur = 20 - r.random(20);
            out.push_back({25, 0, 0, 8, 600, spd, dur, 3});
        }
        return out;
    }
    if (weapon == "tyriant")
        return {{12, 0, 0, 0, 500, 14, 0, 1},  {16, 0, 0, 0, 30, 10, 90, 3}, {16, 0, 0, 0, 30, 8, -90, 3},
                {5, -90, 0, 0, 90, 8, 0, 2},   {5, 90, 0, 0, 80, 10, 0, 2},  {16, 0, 0, 0, 500, 14, 45, 1},
                {16, 0, 0, 0, 500, 14, -45, 1}};
    return {};
}

}  // namespace

void catshootfx::on_create() {
    if (catarm* arm = cat_arm(eng(), player)) {
        x = arm->x;
        y = arm->y;
        image_xscale = arm->image_xscale;
        image_yscale = arm->image_yscale;
    }
    hh = 0;
    charge = 1;
    shot = -1;
    // A starting flash of several frames, so its animation cannot end before the pattern step.
    sprite_index = sprite_id(eng(), "pistolshoot");
    image_speed = 1;
    visible = false;
    alarm[kPattern] = 1;
}

void catshootfx::on_begin_step() {
    if (!cat_body(eng(), player)) destroy();
}

void catshootfx::follow() {
    catarm* arm = cat_arm(eng(), player);
    if (!cat_body(eng(), player) || !arm) {
        destroy();
        return;
    }
    x = arm->x;
    y = arm->y;
    image_xscale = arm->image_xscale;
    image_yscale = arm->image_yscale;
    image_angle = arm->image_angle + (hh == 1 ? 180 : 0);
}

void catshootfx::on_alarm(int n) {
    if (n == kPattern) pattern();
}

void catshootfx::pattern() {
    rt::Engine& e = eng();
    auto* body = dynamic_cast<catbody*>(cat_body(e, player));
    if (!body || !cat_arm(e, player)) {
        destroy();
        return;
    }
    PlayerGlobals& p = pg();
    const Weapon* w = weapon_named(p.wpn.get(1).text());
    if (!w) {
        destroy();
        return;
    }
    visible = true;
    const double a = image_angle, s = image_yscale;

    // The coil throws an airborne cat straight against the shot.
    if (p.coil == 1 && body->gravity != 0) {
        const double r = w->recoil;
        body->set_hspeed(body->hspeed() - r * rt::dcos(a));
        body->set_vspeed(body->vspeed() + r * rt::dsin(a));
        play_tuned(e, "jump", 50, 0.8);
        const int sparks = static_cast<int>(rt::round_half_away(e.random.random(3)));
        for (int i = 0; i < sparks; ++i) {
            const double dir = a - 15 + e.random.random(30);
            rt::Instance* spark = create_for<sparkpart>(e, body->x, body->y);
            if (!spark || !spark->alive()) continue;
            spark->set_direction(dir);
            spark->set_speed(3 * r);
        }
    }

    image_index = 0;
    play_tuned(e, w->id, 50, 1, w->gain);
    sprite_index = sprite_id(e, w->flash);
    const bool bread = p.bread == 1 && w->id != "gatling";
    for (const Pellet& b : pattern_of(w->id, player, e.random)) {
        const double px = x + b.d * rt::dcos(a + b.turn + b.mx * s);
        const double py = y - b.d * rt::dsin(a + b.turn + b.my * s);
        auto* bullet = dynamic_cast<playerbullet*>(create_for<playerbullet>(e, px, py));
        if (!bullet || !bullet->alive()) continue;
        bullet->rng = bread ? kBreadRange : b.rng;
        bullet->spd = b.spd;
        bullet->pl = cat_kinds(player).arm();
        bullet->dur = b.dur;
        bullet->hh = hh;
        bullet->charge = charge;
        bullet->orbit = shot;
        bullet->dam *= b.dam;
    }
}

void catshootfx::fields(rt::FieldSink& f) const {
    f.add("ob", cat_kinds(player).arm()->name);
    f.add("hh", hh);
    f.add("charge", charge);
    f.add("shot", shot);
}

RT_KIND(shootfx, rt::Instance);
RT_KIND(roadkillcatshootfx, rt::Instance);

}  // namespace zw
