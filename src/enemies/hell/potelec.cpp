/*
 * Takes an electric shot from aiming through flight to its end. Creation settles the direction, an
 * alarm sets it moving, and each step turns the sprite, thins it and tests the cats. The test uses
 * the segment between the previous and current positions, so a fast shot cannot pass over a cat
 * between frames.
 */
#include "enemies/hell/potelec.hpp"

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/fireshield.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

namespace {

constexpr double kGhostTurn = 10, kGhost = 0.35;
constexpr const char* kCrackle = "elecshot";

}  // namespace

void potelec::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "potelec");
    image_speed = 0;
    on = 1;
    // The delay lets the maker fill in `spd` after creation; read here, it would still be 0.
    alarm[kGo] = 1;
    if (e.room_name() == "forestboss") {
        play_sound_at(e, kCrackle, x, y, kCracklePriority);
        return;
    }
    const rt::Instance* cat = enemy_get_player(*this);
    if (!cat) {
        destroy();
        return;
    }
    set_direction(rt::point_direction(x, y, cat->x, cat->y));
}

void potelec::on_alarm(int n) {
    if (n == kGo) set_speed(spd);
}

void potelec::on_step() {
    rt::Engine& e = eng();
    image_angle = direction();
    image_yscale -= kFade;
    if (image_yscale <= 1e-9) {  // 100 steps of 0.01 add up to a little over 0
        destroy();
        return;
    }
    const rt::Space& sp = e.space();
    for (int player = 0; player < 2; ++player) {
        auto* body = dynamic_cast<catbody*>(cat_body(e, player));
        if (!body || !sp.collision_line(xprevious, yprevious, x, y, body->kind(), true, nullptr)) continue;
        const rt::Kind* shields = kind_for<fireshield>(e);
        const bool shielded = shields && sp.collision_point(body->x, body->y, shields, true, nullptr);
        // A shielded or recovering cat takes no hit and uses up no shot, so this one flies on.
        if (!shielded && body->recov == 0) {
            // Thrown away from the electric shot nearest the cat, which is used up.
            rt::Instance* nearest = sp.nearest(body->x, body->y, kind());
            body->hit(nearest ? nearest->x : x, {.fire_shield_blocks = false, .shield_absorbs = false, .whistle = false});
            // With several shots about, this may be another one than the shot whose line met the
            // cat.
            if (nearest) e.destroy(*nearest);
        }
        return;  // player 2's cat is tested only when the line missed player 1's
    }
}

void potelec::on_collision(rt::Instance&) {
    play_sound_at(eng(), kCrackle, x, y, kCracklePriority);
    eng().space().move_bounce_solid(*this, false);
}

void potelec::on_draw() {
    // Toggled before the renderer check, so the flicker keeps its rhythm without a picture.
    // Starting from 1, the first draw shows only the ghost.
    on = on == 1 ? 0 : 1;
    rt::Renderer* r = renderer(eng());
    if (!r || sprite_index < 0) return;
    // The ghost is drawn on each visible frame, at the previous position and 10 degrees behind, so
    // the shot never vanishes entirely between flickers.
    r->draw_sprite_ext(sprite_index, image_index, xprevious, yprevious, image_xscale, image_yscale,
                       image_angle - kGhostTurn, rt::kWhite, kGhost);
    if (on == 1) draw_self();
}

void potelec::fields(rt::FieldSink& f) const {
    f.add("dam", dam);
    f.add("spd", spd);
    f.add("rng", rng);
    f.add("on", on);
}

RT_KIND(potelec, rt::Instance);

}  // namespace zw
