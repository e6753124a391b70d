#include "enemies/ebioparticle.hpp"

#include <cmath>

#include "enemies/damageparticle.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"

namespace zw {

namespace {

constexpr char kText[] = "ENEMY  BIO##UNLOCKED!";
constexpr rt::Colour kShade = rt::rgb(35, 35, 35);

}  // namespace

void ebioparticle::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "ebioparticle");
    image_speed = 0;
    const double h = -6 + e.random.random(12);
    set_hspeed(h);
    set_vspeed(-1.5 * std::fabs(h));
    float_away(*this, counter, 1.0 / 6);
    play_sound_at(e, "enemybio", x, y, 0, 0.8 + e.random.random(0.4));
}

void ebioparticle::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    const rt::Font* f = font(glob().shopfont);
    // The colour is drawn afresh every frame, with or without a picture, so that a headless run
    // draws the same numbers as a shown one.
    const rt::Colour c = random_rgb(e.random, 255, 255, 255);
    if (!r || !f) return;
    const DrawStateKeeper keep(*r);
    const TextStateKeeper keep_text(*r);
    r->set_font(f);
    r->set_halign(rt::HAlign::center);
    r->set_valign(rt::VAlign::middle);
    r->set_colour(c);
    r->set_alpha(0.5);
    r->draw_text_transformed(xprevious, yprevious, kText, 1.25, 1.25, (counter - 1) / 2);
    r->set_colour(kShade);
    r->set_alpha(0.8);
    r->draw_text_transformed(x, y, kText, 1.25, 1.25, counter / 2);
}

RT_KIND(ebioparticle, rt::Instance);

}  // namespace zw
