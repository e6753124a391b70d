// The cats' drawing in the camera's world draw pass: each body's picture composed on its own
// surface (tail, body, headband, hat and its overlay, cigar and smoke), laid with its turn, the
// off-screen marker, the hurt flash, the motion trail and the shield. The motion trail is made
// with or without a renderer, so the instances in a headless run match a drawn one; only the
// snapshot of the picture needs a renderer.
#include "players/catbody.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/by_name.hpp"
#include "game/glowtext.hpp"
#include "game/world_pass.hpp"
#include "players/cat_layers.hpp"
#include "players/cats.hpp"
#include "players/fireshield.hpp"
#include "run/cosmetic.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace zw {

namespace {

double overlay_frame(const WorldPass& p, const catbody& c, int hat) {
    const double s = std::max({std::fabs(c.hspeed()), std::fabs(c.vspeed()), std::fabs(c.walkspd)});
    switch (hat) {
        case 4:
        case 6: return p.C * (1 + p.g.murderstreak / 5);
        case 5:
        case 26: return p.C * s / 2;
        case 9: return p.C;
        case 18: return c.image_index + s / 2;
        default: return 0;
    }
}

void compose(const WorldPass& p, catbody& c, int player, int hat) {
    rt::Renderer& r = *p.r;
    if (!r.surface_set_target(static_cast<int>(c.zwomp))) return;
    r.clear(rt::kBlack, 0);
    CatPicture pic;
    pic.player = player;
    pic.hat = hat;
    pic.body = c.sprite_index;
    pic.body_frame = c.image_index;
    pic.tail = cat_tail(player, hat);
    pic.clock = p.C;
    pic.overlay_frame = overlay_frame(p, c, hat);
    pic.hp = c.hp;
    draw_cat_layers(p.e, r, pic, 16, 16);
    r.surface_reset_target();
}

// An after-image at (x, y) showing `picture`; a picture made for it (`owned`) is freed with it.
void trail(const WorldPass& p, double x, double y, int picture, bool owned) {
    auto* t = p.e.create<motiontrailparticle>(x, y);
    if (!t) {
        if (owned && picture >= 0 && p.e.bank) p.e.bank->remove(picture);
        return;
    }
    if (picture < 0) return;  // no picture to give: it keeps its own blank one
    t->trail_image = picture;
    t->owns_image = owned;
}

void cat(const WorldPass& p, catbody& c, int player) {
    rt::Engine& e = p.e;
    if (c.active != 1) return;
    if (c.recov > 0 && std::fmod(p.C, 5) == 0) return;
    const PlayerGlobals& pg = p.g.p[static_cast<std::size_t>(player)];
    const int hat = static_cast<int>(pg.hat);
    const rt::View& v = e.view;

    if (v.w > 360 || v.h > 176 || c.recov > 0)
        p.sprite("locs", cat_kinds(player).marker_frame, c.x, c.y, v.w / 360, v.h / 176, 0, rt::kWhite, 0.6 + p.rnd(0.4));

    const rt::Kind* shield_kind = kind_for<fireshield>(e);
    if (shield_kind && e.space().place_meeting(c, c.x, c.y, shield_kind)) p.flash(rt::kBlack);
    if (c.recov > 0) p.flash(kHitRed);

    rt::Renderer* r = p.r;
    if (r && !r->surface_exists(static_cast<int>(c.zwomp))) {
        c.zwomp = r->surface_create(32, 32);  // made transparent
    }

    // The lion-bodied hero walks, jumps and idles as the lion from then on.
    c.sprite_index = cat_body_for_hat(e, player, hat, c.sprite_index);
    if (r && p.F > 20) compose(p, c, player, hat);

    const rt::Colour colour = pg.muscledrink == 1 ? rt::rgb(static_cast<int>(p.rnd(255)), 0, 0) : rt::kWhite;
    double px = c.x, py = c.y, turn = c.angle;
    if (c.vspeed() != 0) turn = p.C * 15 * c.vspeed();
    else if (c.angle == 0) py = c.y - 2 * c.ys, turn = 0;
    else if (c.ys == -1 && c.angle == 90) px = c.x + 4, turn = 90;
    if (r) draw_surface_center_ext(*r, static_cast<int>(c.zwomp), px, py, c.xs, c.ys, turn, colour, 1);

    const bool fast = std::fabs(c.hspeed()) >= 7 || std::fabs(c.vspeed()) >= 7 || std::fabs(c.walkspd) > 4;
    if (fast && p.F >= 40 && p.room != "finalboss") {
        trail(p, c.x, c.y, r && e.bank ? r->sprite_from_surface(*e.bank, static_cast<int>(c.zwomp), 0, 0, 32, 32, 16, 16,
                                                             "zwomptrail")
                                      : -1,
              true);
        if (shield_kind)
            if (rt::Instance* f = e.space().collision_point(c.x, c.y, shield_kind, false, nullptr))
                trail(p, f->x, f->y, f->sprite_index, false);
    }
    p.unflash();

    if (pg.shield == 1) {
        p.blend(rt::BlendMode::add);
        p.sprite("shield", p.C, c.x, c.y, c.shield, c.shield, p.C * 5, rt::kWhite, c.shield / 2);
        p.blend(rt::BlendMode::normal);
    }
}

}  // namespace

void catbody::world_draw(const WorldPass& p, int player) {
    p.each(cat_kinds(player).name, [&](rt::Instance& i) {
        if (auto* c = dynamic_cast<catbody*>(&i); c && c->player == player) cat(p, *c, player);
    });
}

}  // namespace zw
