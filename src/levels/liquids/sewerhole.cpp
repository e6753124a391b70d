#include "levels/liquids/sewerhole.hpp"

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kArrowAbove = 48;
constexpr double kTextSide = 16, kTextAbove = 52;
constexpr double kTurnPerTick = 2.5;  // degrees a step of the room's clock

}  // namespace

// Decided among the openings that exist now: one made later nearer the corner does not take the
// hint away, and shows none itself.
void sewerhole::on_create() {
    changeparent::on_create();
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "sewerhole");
    const rt::Kind* k = kind_for<sewerhole>(e);
    first = k && e.space().nearest(0, 0, k) == this ? 1 : 0;
    yy = 0;
}

void sewerhole::on_step() {
    if (first != 1) return;
    yy += kBob;
    if (yy > kBobEnd) yy = 0;
}

void sewerhole::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    if (r && sprite_index >= 0)
        r->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
    if (first != 1) return;
    rt::Random& rnd = e.random;
    const gamecontrol* gc = e.first<gamecontrol>();
    const double clock = gc ? gc->clock() : 0;
    // Drawn in this order whether or not there is a screen, so a headless run draws as a shown one.
    const double can_scale = 0.8 + rnd.random(0.2);
    const double can_turn = rnd.random(25);
    const rt::Colour can_colour = random_colour(rnd);
    const double can_dx = rnd.random(2), can_dy = rnd.random(3);
    const double go_scale = 0.6 + rnd.random(0.2);
    const rt::Colour go_colour = random_colour(rnd);
    const double go_dx = rnd.random(2), go_dy = rnd.random(3);
    if (!r) return;
    if (const int arrow = sprite_id(e, "goalpr"); arrow >= 0)
        r->draw_sprite_ext(arrow, 1, x, y - kArrowAbove + yy, 1, 1, 0, rt::kWhite, 1);
    const rt::Font* f = font(glob().font1);
    if (!f) return;
    const TextStateKeeper keep(*r);
    const rt::Colour tint = r->colour();
    r->set_font(f);
    r->set_valign(rt::VAlign::middle);
    r->set_halign(rt::HAlign::right);
    r->set_colour(can_colour);
    r->draw_text_transformed(x - kTextSide - can_dx, y - kTextAbove - can_dy, "CAN GO", can_scale, can_scale, can_turn);
    r->set_halign(rt::HAlign::left);
    r->set_colour(go_colour);
    r->draw_text_transformed(x + kTextSide + go_dx, y - kTextAbove - go_dy, "GO GO VOLTBQPUGZWOMP", go_scale, go_scale,
                             kTurnPerTick * clock);
    r->set_colour(tint);
}

void sewerhole::fields(rt::FieldSink& f) const {
    f.add("first", first);
    f.add("yy", yy);
}

RT_KIND(sewerhole, changeparent);

}  // namespace zw
