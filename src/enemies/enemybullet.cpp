/*
 * Steps the common enemy bullet and holds the hit test and the drawing that other enemy shots
 * borrow. Both helpers rely on the shot's previous and current positions, so a shot must finish
 * its own moves before it asks for a hit.
 */
#include "enemies/enemybullet.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "players/cats.hpp"
#include "players/hurtplayer.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kFast = 5, kDrag = 0.05, kDead = 3;
constexpr double kSmearOpacity = 0.8;

}  // namespace

void enemybullet::on_create() { sprite_index = sprite_id(eng(), "enemybullet"); }

void enemybullet::on_step() {
    const GameGlobals& g = glob();
    // Gravity bent the direction during the last move; this puts it back on the drawn angle, which
    // the shooter therefore has to set.
    set_direction(image_angle);
    gravity_direction = g.gravdir;
    // A bullet at 5.02 drops to 4.97 and gets gravity from the next step. A falling one that
    // gravity lifts above 5 comes under the drag again.
    if (speed() > kFast) {
        set_speed(speed() - kDrag);
        gravity = 0;
    } else {
        gravity = g.grav;
    }
    // A bullet that is this slow ends before the hit test, so it hurts nobody in its last frame.
    if (speed() <= kDead) {
        destroy();
        return;
    }
    swept_player_hit(*this);
}

void enemybullet::on_draw() { draw_enemy_shot(*this, kFast); }

void enemybullet::fields(rt::FieldSink& f) const {
    f.add("dam", dam);
    f.add("rng", rng);
}

bool swept_player_hit(rt::Instance& shot) {
    rt::Engine& e = shot.eng();
    for (int player = 0; player < 2; ++player) {
        rt::Instance* body = cat_body(e, player);
        if (!body) continue;
        if (e.space().collision_line(shot.xprevious, shot.yprevious, shot.x, shot.y, body->kind(), true, nullptr)) {
            hurtplayer(shot, cat_kinds(player).name);
            return true;
        }
    }
    return false;
}

void draw_enemy_shot(rt::Instance& shot, double smear_from) {
    rt::Renderer* r = renderer(shot.eng());
    const rt::SpriteInfo* s = shot.sprite();
    if (!r || !s) return;
    // Drawn first, so that the sprite lies over its own smear.
    if (shot.speed() >= smear_from)
        draw_motion_smear(*r, shot.sprite_index, shot.image_index, shot.xprevious, shot.yprevious, shot.x, shot.y,
                          s->width * shot.image_xscale, s->height * shot.image_yscale, shot.direction(), kSmearOpacity);
    shot.draw_self();
}

RT_KIND(enemybullet, rt::Instance);

}  // namespace zw
