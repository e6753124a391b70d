/*
 * Shows damage as a number that drifts and turns, drawn twice for a faint trail. show_damage
 * creates it and only then fills in dam and the vertical speed, because on_create resets dam and
 * sets up the motion. After that on_step advances counter, from which on_draw works out the angle.
 */
#include "enemies/damageparticle.hpp"

#include <bit>
#include <cmath>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "game/pending_kinds.hpp"
#include "runtime/core/text.hpp"
#include "levels/liquids/sewage.hpp"

namespace zw {

namespace {

constexpr double kLeastFps = 20;

}  // namespace

void damageparticle::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "damageparticle");
    image_speed = 0;
    dam = 0;
    set_hspeed(-6 + e.random.random(12));
    float_away(*this, counter, 1.0 / 3);
}

void float_away(rt::Instance& text, double& counter, double share) {
    const GameGlobals& g = glob();
    counter = -20 + text.eng().random.random(40);
    // Halves whatever speed is already set, so on_create picks the sideways speed first; the
    // vertical speed from show_damage comes later and stays whole.
    text.set_speed(text.speed() / 2);
    text.gravity_direction = g.gravdir;
    text.gravity = g.grav * share * (touches_for<sewage>(text) ? 0.5 : 1);
}

std::string damageparticle::shown() const {
    // Comparing bits rather than values lets an unchanged NaN still match, so the text is rebuilt
    // only when dam really changes.
    const auto bits = std::bit_cast<std::uint64_t>(dam);
    if (!shown_made_ || bits != shown_bits_) {
        shown_text_ = rt::number_text(std::round(dam));
        shown_bits_ = bits;
        shown_made_ = true;
    }
    return shown_text_;
}

void damageparticle::on_step() {
    counter += 1;
    if (eng().fps_real < kLeastFps) destroy();
}

void damageparticle::on_draw() {
    rt::Renderer* r = renderer(eng());
    const rt::Font* f = font(glob().amofont);
    if (!r || !f) return;
    const std::string text = shown();
    const DrawStateKeeper keep(*r);
    const TextStateKeeper keep_text(*r);
    r->set_font(f);
    r->set_halign(rt::HAlign::center);
    r->set_valign(rt::VAlign::middle);
    r->set_colour(rt::kWhite);
    r->set_alpha(0.5);
    // The shadow takes last frame's place and angle: at counter 10 it is turned 4.5 and the face
    // 5.
    r->draw_text_transformed(xprevious, yprevious, text, 1, 1, (counter - 1) * 0.5);
    r->set_alpha(0.8);
    r->draw_text_transformed(x, y, text, 1, 1, counter * 0.5);
}

void damageparticle::fields(rt::FieldSink& f) const {
    f.add("dam", dam);
    f.add("counter", counter);
}

damageparticle* show_damage(rt::Engine& e, double x, double y, double dam, double vspeed) {
    auto* d = e.create<damageparticle>(x, y);
    // Creation can yield nothing or an instance already destroyed, so callers must expect null.
    if (!d || !d->alive()) return nullptr;
    d->dam = dam;
    d->set_vspeed(vspeed);
    return d;
}

RT_KIND(damageparticle, rt::Instance);

}  // namespace zw
