/*
 * Tests both players' cats against one surface piece at the end of each step and turns vertical
 * speed into droplets and a sound. The droplet kind, the opacity and the crossing test are
 * virtual, so the box variant swaps those and keeps the loop.
 */
#include "levels/liquids/sewagetop.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "levels/liquids/waterparticle.hpp"
#include "players/cats.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr int kSplashPriority = 25;
constexpr double kDropletsAbove = 6;

}  // namespace

void sewagetop::on_create() {
    changeparent::on_create();
    sprite_index = sprite_id(eng(), look());
    image_alpha = opacity();
    image_speed = 1;
}

double sewagetop::opacity() const { return eng().room_name() == "sewers2" ? 0.225 : 0.45; }

rt::Kind* sewagetop::droplet() const { return kind_for<waterparticle>(eng()); }
rt::Kind* watertop::droplet() const { return kind_for<boxwaterparticle>(eng()); }

bool sewagetop::crossed_by(const rt::Instance& body, int) const { return eng().overlaps(*this, body); }

bool watertop::crossed_by(const rt::Instance& body, int player) const {
    if (player == 0) return sewagetop::crossed_by(body, player);
    // One point is tested, edges included: with x at 32, a body from 20 to 40 passes across, and
    // one from 34 to 50 does not.
    const rt::Box b = eng().bbox(body);
    return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

void sewagetop::on_end_step() {
    rt::Engine& e = eng();
    if (e.fps_real <= kSplashFps) return;
    rt::Kind* drop = droplet();
    for (int player = 0; player < 2; ++player) {
        rt::Instance* body = cat_body(e, player);
        if (!body || body->vspeed() == 0 || !crossed_by(*body, player)) continue;
        const int n = whole_count(std::fabs(body->vspeed()));
        // The player is set after creation has run, which is soon enough because the droplet first
        // reads it in its alarm a frame later.
        for (int k = 0; k < n && drop; ++k)
            if (auto* d = dynamic_cast<waterparticle*>(e.create(drop, body->x, y - kDropletsAbove))) d->player = player;
        // Outside the droplet loop, so a crossing asks for the sound once per cat, even with no
        // droplet kind. The check keeps neighbouring pieces from stacking the same splash.
        if (!sound_is_playing(e, "sewagesplash")) play_sound_at(e, "sewagesplash", x + 8, y, kSplashPriority);
    }
}

RT_KIND(sewagetop, changeparent);
RT_KIND(watertop, sewagetop);

}  // namespace zw
