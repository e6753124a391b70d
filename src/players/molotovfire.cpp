#include "players/molotovfire.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/cats.hpp"
#include "players/enemyshot.hpp"
#include "run/cosmetic.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kSettleReach = 16;
constexpr double kDown = 270;
constexpr int kIgnitePriority = 57;

}  // namespace

void molotovfire::on_create() {
    rt::Engine& e = eng();
    contract(kDamage);
    if (const rt::Kind* arm = cat_kinds(0).arm()) plyr = arm->name;
    rng = kRange;
    shrink = 0;
    sprite_index = sprite_id(e, "molotovfire");
    image_xscale = image_yscale = 1;
    alarm[kBurn] = kBurnFrames;
    settle();
    image_index = 0;
    play_sound_at(e, "fireignite", x, y, kIgnitePriority);
    const double by = std::pow(kGrowth, players_holding(&PlayerGlobals::binoculars));
    image_xscale *= by;
    image_yscale *= by;
}

void molotovfire::settle() { eng().space().move_contact_solid(*this, kDown, kSettleReach); }

void molotovfire::on_alarm(int n) {
    if (n == kBurn) shrink = 1;
}

void molotovfire::on_end_step() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    gravity_direction = g.gravdir;
    // The patch rests on what lies one pixel down the screen, whichever way gravity pulls.
    const bool on_solid = !e.space().place_free(*this, x, y + 1);
    gravity = on_solid ? 0 : g.grav;
    const rt::Kind* shelves = kind_for<jumpthrupf>(e);
    if (on_solid || (shelves && e.space().place_meeting(*this, x, y + 1, shelves))) {
        gravity = 0;
        set_vspeed(0);
    }
    // A patch of scale 1 shrinks in exactly 20 frames, 1.25 in 25 and 1.5625 in 32.
    if (shrink == 1 && !shrink_by(kShrink)) return;
    if (e.fps_real >= kSmokeFps) fire_smoke();
    if (rt::Instance* hit = sweep()) enemyshot(*this, hit, -1);
}

void molotovfire::on_collision(rt::Instance& other) {
    if (!terrain(other)) {
        parentamo::on_collision(other);
        return;
    }
    if (orbit == 1) return;
    settle();
    set_vspeed(0);
}

void molotovfire::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("shrink", shrink);
}

RT_KIND(molotovfire, parentamo);

}  // namespace zw
