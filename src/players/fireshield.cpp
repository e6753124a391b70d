/*
 * Keeps a burning shield on one cat, hurting enemies it overlaps. on_create() picks the cat once,
 * and follow() moves the shield onto it in the begin, normal and end steps, destroying the shield
 * when the cat is gone. It grows until it is full size or starts to shrink, and keep() decides in
 * each end step whether the cat's movement still feeds it. Drawing is done for all shields
 * together in run_draw().
 */
#include "players/fireshield.hpp"

#include <cmath>

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/enemyshot.hpp"
#include "run/cosmetic.hpp"

namespace zw {

namespace {

constexpr int kFirePriority = 57;
// The growth steps add up with rounding errors: full size is taken within this, so a shield grows
// in exactly three steps.
constexpr double kEps = 1e-9;
constexpr double kDoubleJump = 5, kWallJumpLeft = 3, kWallJumpRight = 4;

}  // namespace

void fireshield::on_create() {
    rt::Engine& e = eng();
    contract(kDamage);
    rng = 0;
    shrink = 0;
    sprite_index = sprite_id(e, "fireshield");
    // The factor applies once per player holding the item; with no holder the power is 1 and the
    // size stays as it is.
    const double by = std::pow(kBinoculars, players_holding(&PlayerGlobals::binoculars));
    image_xscale = image_yscale = kStartScale * by;
    play_sound_at(e, "fireball", x, y, kFirePriority);
    const rt::Instance* c = enemy_get_player(*this);  // the nearer cat, player 2's on a tie
    cat = Ref<>::to(c);
    const auto* body = dynamic_cast<const catbody*>(c);
    if (const rt::Kind* arm = cat_kinds(body && body->player == 0 ? 0 : 1).arm()) plyr = arm->name;
}

// False means the shield has just been destroyed, so a caller with more work to do must stop
// there.
bool fireshield::follow() {
    const rt::Instance* c = cat.get(eng());
    if (!c) {
        destroy();
        return false;
    }
    x = c->x;
    y = c->y;
    return true;
}

void fireshield::on_begin_step() {
    parentamo::on_begin_step();
    follow();
}

void fireshield::on_step() {
    if (!follow()) return;
    if (image_xscale < 1 - kEps && shrink == 0) {
        image_xscale += kGrowth;
        image_yscale += kGrowth;
    }
}

bool fireshield::fed_by(const catbody& c) {
    const PlayerGlobals& p = c.pg();
    return (p.fireflower == 1 && std::fabs(c.vspeed()) >= kFedSpeed) || (p.firehat == 1 && c.jump == kDoubleJump) ||
           (p.fireice == 1 && std::fabs(c.hspeed()) >= kFedSpeed) ||
           (p.firefire == 1 && (c.jump == kWallJumpLeft || c.jump == kWallJumpRight));
}

void fireshield::keep() {
    const auto* c = dynamic_cast<const catbody*>(cat.get(eng()));
    // A fed shield is left as it is, but `shrink` is not set back to 0: once shrinking has begun,
    // feeding does not stop it here.
    if (!c || fed_by(*c)) return;
    // Unfed. The fire-ice takes it at once, whatever else is held; any other case shrinks it away,
    // a cat without fire items included (the mended fault above).
    if (c->pg().fireice == 1) {
        destroy();
        return;
    }
    shrink = 1;
}

void fireshield::on_end_step() {
    rt::Engine& e = eng();
    if (!follow()) return;
    if (e.fps_real >= kSmokeFps) fire_smoke();
    keep();
    // keep() may have destroyed the shield, and a destroyed one must neither shrink nor hit.
    if (!alive()) return;
    if (shrink == 1 && !shrink_by(kShrink)) return;
    if (rt::Instance* hit = sweep()) enemyshot(*this, hit, -1);
}

void fireshield::run_draw(const PassDraw& k) {
    rt::Renderer* r = k.r;
    rt::Random& rnd = k.e.random;
    const int shield = k.sprite("fireshield");
    for (rt::Instance* s : instances_for<fireshield>(k.e)) {
        s->sprite_index = shield;
        const int copies = one_to(rnd, 4);
        for (int i = 0; i < copies; ++i) {
            // How much smaller this copy is drawn, not the shield's `shrink` field.
            const double shrink = rnd.random(0.3);
            // The copies sit around the previous position, up to 2 pixels off on each axis, and so
            // trail a moving shield. The random values are taken even without a renderer, which
            // keeps the sequence the same.
            const double x = s->xprevious - 2 + rnd.random(4), y = s->yprevious - 2 + rnd.random(4);
            const double alpha = 0.2 + rnd.random(0.25);
            if (r)
                r->draw_sprite_ext(shield, s->image_index - s->image_speed, x, y, s->image_xscale - shrink,
                                   s->image_yscale - shrink, s->image_angle, s->image_blend, alpha);
        }
        // The shield itself comes last, over its copies, at an alpha of 0.4 to 0.5.
        const double alpha = 0.4 + rnd.random(0.1);
        if (r) draw_as_is(*r, *s, alpha);
    }
}

void fireshield::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("cat", cat.id());
    f.add("shrink", shrink);
}

RT_KIND(fireshield, parentamo);

}  // namespace zw
