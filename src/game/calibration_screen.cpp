/*
 * Formats and draws the pieces of settings pages. The calibration page is built in layers: the
 * background, the four values, then the highlighted row. Without the font only the values are left
 * out.
 */
#include "game/calibration_screen.hpp"

#include "game/drawing.hpp"
#include "game/glowtext.hpp"
#include "runtime/core/text.hpp"

namespace zw {

namespace {
constexpr rt::Colour kInk = rt::rgb(35, 35, 35);
}  // namespace

std::string percent_text(double volume) { return rt::number_text(100 * volume) + "%"; }

// A scale of 0.1 becomes 1.0 and shows as "100%".
std::string scale_text(double scale) { return percent_text(0.9 + scale); }

void draw_sprite_named(rt::Renderer& r, const rt::SpriteBank* bank, std::string_view name, double frame, double x,
                       double y, double alpha) {
    // A missing bank and an unknown name both end as -1, so one test covers them.
    const int s = bank ? bank->find(name) : -1;
    if (s >= 0) r.draw_sprite_ext(s, frame, x, y, 1, 1, 0, rt::kWhite, alpha);
}

void draw_ink_text(rt::Renderer& r, double x, double y, std::string_view text) {
    const rt::Colour before = r.colour();
    // The halo goes down first so that the ink lands on top, and both calls take the same -1, -1
    // so their lines break alike.
    draw_string_glow_ext(r, x, y, text, rt::kWhite, -1, -1);
    r.set_colour(kInk);
    r.draw_text_ext(x, y, text, -1, -1);
    r.set_colour(before);
}

void draw_calibration_screen(rt::Renderer& r, const rt::SpriteBank* bank, const GameGlobals& g) {
    draw_sprite_named(r, bank, "picturemenu", 0, 0, 0);
    if (const rt::Font* f = font(g.shopfont)) {
        TextStateKeeper keep(r);
        r.set_font(f);
        r.set_valign(rt::VAlign::middle);
        r.set_halign(rt::HAlign::right);
        draw_ink_text(r, 170, 80, rt::number_text(g.screenx));
        draw_ink_text(r, 170, 96, rt::number_text(g.screeny));
        r.set_halign(rt::HAlign::left);
        draw_ink_text(r, 190, 80, scale_text(g.screenxs));
        draw_ink_text(r, 190, 96, scale_text(g.screenys));
    }
    draw_sprite_named(r, bank, "settingsops", 1, 180, 160);
}

}  // namespace zw
