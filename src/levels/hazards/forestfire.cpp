/*
 * Burns enemies and cats that touch a strip of fire, and gives the strip its smoke and glow.
 * Creation starts two alarms: one records the vertical scale, the other makes smoke and rearms
 * itself. The enemy pass applies the recorded scale and sets the opacity that the world draw uses.
 */
#include "levels/hazards/forestfire.hpp"

#include <cmath>

#include "enemies/enemy_pass.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"
#include "game/world_pass.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "run/cosmetic.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

void forestfire::on_create() {
    changeparent::on_create();
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "forestfire");
    image_index = e.random.random(604);
    ys = 0;
    alarm[kSmokeAlarm] = 5;
    alarm[kScaleAlarm] = 1;
}

void forestfire::on_alarm(int n) {
    rt::Engine& e = eng();
    if (n == kScaleAlarm) {
        // Until this runs ys is 0, which pass_step takes as nothing recorded.
        ys = image_yscale;
        return;
    }
    if (n != kSmokeAlarm) return;
    // No smoke while the game runs slow or the air is already full of it.
    const rt::Kind* smoke = kind_for<smokeparticle>(e);
    if (e.fps_real >= 30 && (smoke ? e.count(smoke) : 0) < kSmokeLimit) {
        const rt::SpriteInfo* info = e.sprites ? e.sprites->info(sprite_index) : nullptr;
        const double o = info ? info->xorig : 0;
        rt::Random& r = e.random;
        const double sx = x - o + r.random(2 * o);
        // At scale 1 smoke starts 28 to 34 px above the origin; at -1 the sign flips and it starts
        // as far below.
        const double sy = y - (34 - r.random(6)) * image_yscale;
        if (rt::Instance* puff = create_for<smokeparticle>(e, sx, sy)) {
            puff->set_hspeed(-0.5 + r.random(1));
            // With gravdir 270 an upright fire gives -270, which is 90, so smoke rises; at scale
            // -1 it gets 270 and sinks.
            puff->gravity_direction = rt::wrap_angle(-glob().gravdir * image_yscale);
        }
    }
    // Rearmed even when no puff was made, so smoke resumes once the limits allow it.
    alarm[kSmokeAlarm] = 4 + e.random.random(3);
}

void forestfire::world_draw(const WorldPass& p) {
    const int fire = sprite_id(p.e, "fire2");
    p.each<forestfire>([&](rt::Instance& i) {
        glow_copies(p, i, fire, i.image_alpha);
        p.sprite(fire, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle, rt::kWhite, i.image_alpha);
    });
}

void forestfire::pass_step(EnemyPass& pass, rt::Instance& self) {
    auto& f = static_cast<forestfire&>(self);
    rt::Engine& e = pass.e;
    const rt::Space& s = e.space();
    f.image_alpha = 0.7 + e.random.random(0.2);
    const double y = f.y, yscale = f.image_yscale;
    if (f.y < 0) f.y += 1;
    // A fire laid upside down along the ceiling stays so, whatever turned it since.
    if (f.ys != 0) f.image_yscale = f.ys;
    // The collision space must learn of the new position or scale before the contact tests below.
    if (f.y != y || f.image_yscale != yscale) e.space().refresh(f);
    // One enemy a strip a frame: a pile in one fire burns over several frames.
    if (auto* victim = dynamic_cast<enemyparent*>(pass.enemy_touching(f))) victim->hp = -1;
    for (int player = 0; player < 2; ++player) {
        auto* cat = dynamic_cast<catbody*>(cat_body(e, player));
        if (cat && cat->recov == 0 && s.meet(f, *cat)) cat->hp = -1;
    }
}

RT_KIND(forestfire, changeparent);

}  // namespace zw
