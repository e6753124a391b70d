/*
 * Ties each drop to the enemy nearest to its starting place and lets it fly until its scale runs
 * out or its sweep finds something else. The step sets gravity and shrinks the drop, the end step
 * tests the path just flown, and the draw only reads the result. `source` links creation to the
 * hit test, and a drop that finds no enemy at creation is destroyed at once.
 */
#include "players/bloodamo.hpp"

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"
#include "game/pending_kinds.hpp"
#include "players/enemyshot.hpp"
#include "runtime/collision/space.hpp"
#include "levels/liquids/sewage.hpp"

namespace zw {

namespace {

constexpr double kSpin = 5;
constexpr double kShrink = 0.01, kShrinkSpread = 0.1;
constexpr double kSewageShare = 1.0 / 3;
constexpr double kStreakSpeed = 5;  // from this speed on
constexpr double kStreakFps = 20;   // above this measured rate
constexpr double kStreakAlpha = 0.8;

}  // namespace

void bloodamo::on_create() {
    rt::Engine& e = eng();
    contract(kBaseDamage);
    sprite_index = sprite_id(e, "bloodamo");
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    rt::Instance* near = enemies ? e.space().nearest(x, y, enemies) : nullptr;
    source = Ref<>::to(near);
    if (!near) destroy();
}

void bloodamo::on_step() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    gravity_direction = g.gravdir;
    if (e.space().place_free(*this, x, y + 1))
        gravity = touches_for<sewage>(*this) ? g.grav * kSewageShare : g.grav;
    else
        gravity = 0;
    image_angle += kSpin;
    // Each frame takes 0.01 to 0.11 off the scale, so a drop of scale 1 lasts between 10 and 100
    // frames, about 17 on average. The amount varies, hence the test for zero or less rather than
    // exactly zero.
    image_xscale -= kShrink + e.random.random(kShrinkSpread);
    image_yscale = image_xscale;
    if (image_xscale <= 0) destroy();
}

void bloodamo::on_end_step() {
    rt::Instance* hit = sweep();
    // A sweep that returns the source ends the test for this frame and the drop flies on through
    // it.
    if (!hit || hit == source.get(eng())) return;
    enemyshot(*this, hit, -1);
    destroy();
}

void bloodamo::on_draw() {
    rt::Engine& e = eng();
    // The colour is drawn before the renderer check, so a run without a renderer uses up the same
    // random number.
    const rt::Colour red = rt::rgb(static_cast<int>(e.random.random(256)), 0, 0);
    rt::Renderer* r = renderer(e);
    if (!r) return;
    r->set_flash(red);
    if (speed() >= kStreakSpeed && e.fps_real > kStreakFps && e.sprites)
        if (const rt::SpriteInfo* s = e.sprites->info(sprite_index))
            draw_motion_smear(*r, sprite_index, image_index, xprevious, yprevious, x, y, s->width * image_xscale,
                              s->height * image_yscale, direction(), kStreakAlpha);
    draw_as_is(*r, *this, image_alpha);
    r->clear_flash();
}

void bloodamo::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("source", source.id());
}

RT_KIND(bloodamo, parentamo);

}  // namespace zw
