/*
 * Holds the drawing steps that several kinds share during a world pass. Most of the painting goes
 * through the WorldPass helpers, which skip it without a renderer. The random draws in glow_copies
 * and footsteps are made regardless, so the sequence stays the same with or without a screen.
 */
#include "game/world_pass.hpp"

#include <cmath>

#include "game/chance.hpp"
#include "game/drawing.hpp"

namespace zw {

double field_or(const rt::Instance& i, std::string_view name, double fallback) {
    return real_field(i, name).value_or(fallback);
}

void draw_plain(const WorldPass& p, rt::Instance& i) { p.plain(i); }

void streak(const WorldPass& p, const rt::Instance& i, double alpha) {
    // The renderer is dereferenced below, so this step must test for it itself.
    if (!p.r || !p.e.sprites) return;
    const rt::SpriteInfo* s = p.e.sprites->info(i.sprite_index);
    if (!s) return;
    draw_motion_smear(*p.r, i.sprite_index, i.image_index, i.xprevious, i.yprevious, i.x, i.y, s->width * i.image_xscale,
                      s->height * i.image_yscale, i.direction(), alpha);
}

void glow_copies(const WorldPass& p, const rt::Instance& i, int sprite, double alpha) {
    // Pushes a scale away from zero without changing its sign: -1 with a draw of 0.1 becomes -1.3,
    // so a mirrored sprite stays mirrored. Zero counts as positive.
    auto away = [&](double s) { return s + (s < 0 ? -1 : 1) * (0.2 + p.rnd(0.3)); };
    const int n = 1 + whole_count(p.rnd(4));
    for (int k = 0; k < n; ++k) {
        // Separate statements fix the order of the draws; as call arguments their order would be
        // unspecified.
        const double sx = away(i.image_xscale);
        const double sy = away(i.image_yscale);
        const double a = (0.3 + p.rnd(0.25)) * alpha;
        p.sprite(sprite, i.image_index - 1, i.xprevious, i.yprevious, sx, sy, i.image_angle, rt::kWhite, a);
    }
}

void footsteps(const WorldPass& p, const rt::Instance& i, double clock, double step_gain, double later) {
    const bool beat = std::fmod(std::round(clock), 18) == 0 || std::fmod(std::round(clock + later), 18) == 0;
    if (!beat) return;
    // The pitch is drawn on every beat but the gain only for a negative step_gain, so that
    // argument changes how many random numbers are used.
    const double pitch = 0.7 + p.rnd(0.6);
    const double gain = step_gain < 0 ? 0.8 + p.rnd(0.2) : step_gain;
    p.sound(i, "barefoot", 57, pitch, gain);
}

void walker(const WorldPass& p, rt::Instance& i, const Walker& w, bool gun_body, bool legs) {
    const bool right = i.image_xscale == 1;
    const double facing = right ? 1 : -1;
    const int leg = sprite_id(p.e, w.leg);
    // Facing right puts P1 at the back, facing left puts P2 there. Each leg keeps its own frame,
    // so turning round swaps the layers and not the stride.
    const double bx = right ? i.x + w.p1x : i.x + w.p2x, by = right ? i.y + w.p1y : i.y + w.p2y;
    const double bf = right ? p.C + 11 : p.C;
    const double fx = right ? i.x + w.p2x : i.x + w.p1x, fy = right ? i.y + w.p2y : i.y + w.p1y;
    const double ff = right ? p.C : p.C + 11;
    if (legs) {
        p.sprite(leg, bf, bx, by, i.image_xscale, i.image_yscale, 0, rt::kWhite, 1);
        p.sprite(leg, bf, bx, by, i.image_xscale, i.image_yscale, 0, rt::rgb(118, 65, 44), 0.5);
    }
    if (gun_body)
        p.sprite(i.sprite_index, i.image_index, i.x, i.y, 1, facing, field_or(i, "aim", 0), rt::kWhite, 1);
    else
        p.sprite(i.sprite_index, i.image_index, i.x, i.y, facing, 1, 0, rt::kWhite, 1);
    if (legs) p.sprite(leg, ff, fx, fy, i.image_xscale, i.image_yscale, 0, rt::kWhite, 1);
}

}  // namespace zw
