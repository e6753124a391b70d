#include "levels/hazards/forestfire.hpp"

#include <cmath>

#include "enemies/enemy_pass.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/pass_draw.hpp"
#include "game/world_pass.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

void forestfire::on_create() { sprite_index = sprite_id(eng(), "forestfire"); }
void lava::on_create() { sprite_index = sprite_id(eng(), "lava"); }

void lava::draw_shaken(const PassDraw& k, const rt::Instance& l, int sprite, double frame, double dy, double alpha) {
    rt::Random& rnd = k.e.random;
    const double ds = -0.1 + rnd.random(0.2);
    const double x = l.x - 1 + rnd.random(2), y = l.y + dy - 1 + rnd.random(2);
    k.r.draw_sprite_ext(sprite, frame, x, y, l.image_xscale + ds, l.image_yscale + ds, l.image_angle, l.image_blend,
                        alpha);
}

void lava::run_draw(const PassDraw& k) {
    rt::Renderer& r = k.r;
    rt::Random& rnd = k.e.random;
    const int top = k.sprite("plavatop");
    for (rt::Instance* l : instances_for<lava>(k.e)) {
        if (l->x < k.vx - 32 || l->x > k.vx + 360 + 32) continue;
        draw_as_is(r, *l, 0.2);
        r.draw_sprite_ext(top, k.game_clock, l->x, l->y - 16, 1, 1, 0, rt::kWhite, 0.2);
        draw_shaken(k, *l, l->sprite_index, l->image_index, 0, 0.3 + rnd.random(0.3));
        draw_shaken(k, *l, top, k.game_clock, -16, 0.3 + rnd.random(0.3));
    }
}

void forestfire::world_draw(const WorldPass& p) {
    const int fire = sprite_id(p.e, "fire2");
    auto away = [&](double s) { return s + (s < 0 ? -1 : 1) * (0.2 + p.rnd(0.3)); };
    p.each<forestfire>([&](rt::Instance& i) {
        const int n = static_cast<int>(std::ceil(p.rnd(4)));
        for (int k = 0; k < n; ++k) {
            const double sx = away(i.image_xscale), sy = away(i.image_yscale);
            p.sprite(fire, i.image_index - 1, i.xprevious, i.yprevious, sx, sy, i.image_angle, rt::kWhite,
                     (0.3 + p.rnd(0.25)) * i.image_alpha);
        }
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
    if (f.y != y || f.image_yscale != yscale) e.space().refresh(f);
    // One enemy a strip a frame: a pile in one fire burns over several frames.
    if (auto* victim = dynamic_cast<enemyparent*>(pass.enemy_touching(f))) victim->hp = -1;
    for (int player = 0; player < 2; ++player) {
        auto* cat = dynamic_cast<catbody*>(cat_body(e, player));
        if (cat && cat->recov == 0 && s.meet(f, *cat)) cat->hp = -1;
    }
}

RT_KIND(forestfire, changeparent);
RT_KIND(lava, rt::Instance);

}  // namespace zw
