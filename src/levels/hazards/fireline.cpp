/*
 * Rolls a bar's length, turning direction and speed once at creation, then turns it and tests it
 * against both cats in each draw.
 */
#include "levels/hazards/fireline.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "players/cats.hpp"
#include "players/hurtplayer.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

// Three independent 1-in-16 bonuses of 1.
double bonuses(const fireline::Whole& whole) {
    double b = 0;
    // All three draws are made whatever they give, so a roll takes exactly ten numbers from its
    // source.
    for (int k = 0; k < 3; ++k)
        if (whole(15) == 0) b += 1;
    return b;
}

}  // namespace

void fireline::roll(const Whole& whole) {
    // The least is 4 + 0 - 3 = 1 segment, so the bar is never empty.
    length = 4 + static_cast<double>(whole(4));
    length += bonuses(whole);
    length -= static_cast<double>(whole(3));
    dir = whole(1) == 0 ? -1 : 1;
    spd = 3 + static_cast<double>(whole(3));
    spd += bonuses(whole);
}

void fireline::on_create() {
    rt::Random& r = eng().random;
    sprite_index = sprite_id(eng(), "fireline");
    roll([&r](int n) { return r.irandom(n); });
}

void fireline::on_draw() {
    rt::Engine& e = eng();
    image_angle += spd * dir;
    if (rt::Renderer* r = renderer(e))
        for (int k = 0; k < static_cast<int>(length); ++k)
            r->draw_sprite_ext(sprite_index, image_index, x + rt::lengthdir_x(kGap * k, image_angle),
                               y + rt::lengthdir_y(kGap * k, image_angle), 1, 1, image_angle, rt::kWhite, 1);
    // The tested line runs one gap past the last segment's origin: at length 4 the segments start
    // at 0, 8, 16 and 24 px, and the line ends at 32.
    const double x2 = x + rt::lengthdir_x(kGap * length, image_angle);
    const double y2 = y + rt::lengthdir_y(kGap * length, image_angle);
    for (int player = 0; player < 2; ++player) {
        const rt::Kind* body = own_kind(e, cat_kinds(player).body);
        if (body && e.space().collision_line(x, y, x2, y2, body, false, nullptr))
            hurtplayer(*this, cat_kinds(player).name);
    }
}

RT_KIND(fireline, rt::Instance);

}  // namespace zw
