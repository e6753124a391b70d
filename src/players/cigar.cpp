/*
 * Moves and draws a small loose prop under the game's gravity. Each step picks the gravity from
 * what lies below and around it, and that same value wears off the horizontal speed. A block
 * collision damps the vertical speed and then decides between rest, bounce and removal.
 */
#include "players/cigar.hpp"

#include <algorithm>
#include <cmath>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "levels/liquids/sewage.hpp"
#include "game/pending_kinds.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

void cigar::on_create() {
    sprite_index = sprite_id(eng(), "cigar");
    image_index = 4;
    image_speed = 0;
    alarm[0] = 360;
}

void cigar::on_alarm(int n) {
    if (n == 0) destroy();
}

void cigar::on_step() {
    rt::Engine& e = eng();
    gravity_direction = glob().gravdir;
    if (e.space().place_free(*this, x, y + 1)) {
        const rt::Kind* liquid = kind_for<sewage>(e);
        const bool wet = liquid && e.space().place_meeting(*this, x, y, liquid);
        gravity = wet ? 0.3 * glob().grav : glob().grav;
    } else {
        gravity = 0;
    }
    // The horizontal speed wears off by the gravity, so only in the air.
    const double h = hspeed();
    // Clamped at 0 so that the slowing never turns it round: a speed of 0.2 under a gravity of 0.5
    // ends at 0, not at -0.3.
    if (h > 0) set_hspeed(std::max(0.0, h - gravity));
    else if (h < 0) set_hspeed(std::min(0.0, h + gravity));
}

void cigar::on_collision(rt::Instance&) {
    rt::Engine& e = eng();
    e.space().move_contact_solid(*this, direction(), 8);
    set_vspeed(vspeed() / 1.5);
    // Tested after the damping: a vertical speed of 2.1 has become 1.4 and comes to rest, while 3
    // has become 2 and bounces, or is removed when the measured frame rate is 40 or less.
    if (vspeed() > -1.5 && vspeed() < 1.5) {
        set_vspeed(0);
        set_hspeed(0);
    } else if (e.fps_real > 40) {
        e.space().move_bounce_solid(*this, false);
    } else {
        destroy();
    }
}

void cigar::on_draw() {
    rt::Engine& e = eng();
    // The turning comes before the sink test, so the angle advances even when nothing is drawn.
    if (e.space().place_free(*this, x, y + 1)) image_angle += 10;
    if (!e.draw_sink) return;
    if (sprite_index >= 0) draw_self();
    const int smoke = sprite_id(e, "cigarsmoke");
    const gamecontrol* gc = e.first<gamecontrol>();
    if (smoke >= 0)
        e.draw_sink->draw_sprite_ext(smoke, gc ? gc->clock() : 0, x + rt::lengthdir_x(3, image_angle),
                                     y + rt::lengthdir_y(3, image_angle - 15), 1, 1, 0, 0xFFFFFF, 0.6);
}

RT_KIND(cigar, rt::Instance);

}  // namespace zw
