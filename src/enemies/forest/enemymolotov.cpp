/*
 * Slows a thrown bottle until gravity takes over and swaps it for a burning patch where it meets a
 * solid. The patch leaves its start, landing and shrinking to `burning_patch`, and its burn alarm
 * sets the flag that tells the end step to shrink it.
 */
#include "enemies/forest/enemymolotov.hpp"

#include "enemies/forest/kronklesaw.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "players/molotovfire.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

namespace {

constexpr double kDrag = 0.35, kDragSpread = 0.1;
constexpr double kGhost = 0.35;
constexpr int kFirePriority = 30;

}  // namespace

// Made rising at 10; the cannon's direction then turns that into 10 along its aim.
void enemymolotov::on_create() {
    sprite_index = sprite_id(eng(), "enemymolotov");
    set_vspeed(-kSpeed);
}

void enemymolotov::on_end_step() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    gravity_direction = g.gravdir;
    // Drag and gravity exclude each other. From 10 the bottle loses 0.35 to 0.45 a step, so it
    // starts to fall after 12 to 15 steps; if falling takes it above 5 again, the drag returns.
    if (speed() > kFast) {
        set_speed(speed() - (kDrag + e.random.random(kDragSpread)));
        gravity = 0;
    } else {
        gravity = g.grav;
    }
    // Applied on each step out of range, so the speed decays geometrically: 5, 4.55, 4.13.
    if (rt::point_distance(xstart, ystart, x, y) > rng) set_speed(speed() / kBrake);
    image_angle += kSpin;
    hurt_touching_cats(*this);
    // The hurt comes first, so a cat touched on the very step of the burst is still hit.
    if (e.space().place_free(*this, x, y)) return;
    play_sound_at(e, "molotovshatter", x, y, kSmashPriority);
    create_for<enemymolotovfire>(e, x, y);
    destroy();
}

void enemymolotov::on_draw() {
    rt::Renderer* r = renderer(eng());
    // A faint copy at the previous position trails the bottle while it is fast.
    if (r && sprite_index >= 0 && speed() >= kFast)
        r->draw_sprite_ext(sprite_index, image_index, xprevious, yprevious, image_xscale, image_yscale, image_angle,
                           rt::kWhite, kGhost);
    draw_self();
}

void enemymolotovfire::on_create() {
    shrink = 0;
    burning_patch::start(*this, "enemymolotovfire", kFirePriority);
}

void enemymolotovfire::on_alarm(int n) {
    if (n == molotovfire::kBurn) shrink = 1;
}

void enemymolotovfire::on_end_step() {
    hurt_touching_cats(*this);
    burning_patch::end_step(*this, shrink == 1);
}

void enemymolotovfire::on_collision(rt::Instance&) { burning_patch::land(*this); }

RT_KIND(enemymolotov, rt::Instance);
RT_KIND(enemymolotovfire, rt::Instance);

}  // namespace zw
