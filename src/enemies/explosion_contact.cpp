/*
 * Takes hp straight from enemies an explosion overlaps, and draws explosions more lavishly as the
 * murder streak grows. The collision phase brings each overlapping pair to the contact rule, while
 * drawing reads the streak and the instances without changing either. Explosion kinds call the two
 * helpers at the end when they are created.
 */
#include "enemies/explosion_contact.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/damageparticle.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "game/world_pass.hpp"
#include "levels/destructibles/exbox.hpp"
#include "levels/destructibles/redbarrel.hpp"
#include "levels/hazards/watermine.hpp"

namespace zw {

namespace {

constexpr int kExplosionPriority = 57;

bool is_named(const rt::Instance& i, const char* kind) {
    const rt::Kind* k = kind_named(i.eng(), kind);
    return k && i.is(k);
}

}  // namespace

// The order of the tests matters: members an explosion cannot hurt leave before hp is touched,
// those that merely show no number leave after it. One already dead loses nothing more.
void explosion_contact(rt::Instance& explosion, rt::Instance& target) {
    auto* en = dynamic_cast<enemyparent*>(&target);
    if (!en || !en->alive()) return;
    if (en->is<neckmanhead>() || en->is<neckmanneck>()) return;
    if (is_named(*en, pending::astrogator) && real_field(*en, "invulnerable").value_or(0) == 1) return;
    en->hp -= kExplosionDamage;
    if (en->is<redbarrel>() || en->is(kind_for<watermine>(en->eng())) || en->is<exbox>()) return;
    show_damage(explosion.eng(), explosion.x, explosion.y, kExplosionDamage, 0);
}

void explosion::draw_all(const WorldPass& p, const rt::Kind* kind, rt::Colour tint) {
    // A streak of 7 gives floor(3.5) = 3 copies, a streak below 2 gives none, and from 30 on the
    // count stays at 15.
    const int copies = static_cast<int>(std::min(15.0, std::floor(p.g.murderstreak / 2)));
    p.each(kind, [&](rt::Instance& i) {
        const rt::Box b = p.e.bbox(i);
        for (int n = 0; n < copies; ++n) {
            if (n > 0 && p.F <= 20) break;
            const double cx = b.left + p.rnd(b.right - b.left + 1), cy = b.top + p.rnd(b.bottom - b.top + 1);
            const double ang = -30 + p.rnd(60);
            const rt::Colour c = random_rgb(p.e.random, 255, 255, 255);
            p.sprite(i.sprite_index, i.image_index, cx, cy, i.image_xscale, i.image_yscale, ang, c, 0.55 + p.rnd(0.25));
        }
        p.sprite(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle, tint, 0.95);
    });
}

void explosion::go_off() {
    set_speed(0);
    gravity = 0;
    play_sound_at(eng(), "explosion", x, y, kExplosionPriority);
}

void explosion::grow(double per_holder) {
    // Growth compounds: at 1.5 two holders give 2.25, and no holder gives 1, which leaves the
    // scale alone. It multiplies the present scale, so a scale assigned afterwards replaces the
    // growth.
    const double by = std::pow(per_holder, players_holding(&PlayerGlobals::binoculars));
    image_xscale *= by;
    image_yscale *= by;
}

}  // namespace zw
