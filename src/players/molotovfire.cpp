/*
 * Runs burning patches in two layers. The burning_patch functions move, shrink and smoke any
 * instance, while the class adds owner, damage, range and the shrink flag. The burn alarm sets
 * that flag and end_step receives it as an argument, so another user of these functions must keep
 * a flag of its own.
 */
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
    contract(kDamage);
    // This must follow contract, which empties the owner. Without an arm kind the owner stays
    // empty, and a creator may still replace it afterwards.
    if (const rt::Kind* arm = cat_kinds(0).arm()) plyr = arm->name;
    rng = kRange;
    shrink = 0;
    burning_patch::start(*this, "molotovfire", kIgnitePriority);
}

void molotovfire::on_alarm(int n) {
    if (n == kBurn) shrink = 1;
}

void molotovfire::on_end_step() {
    // False means the patch was destroyed in the call, so it must not sweep.
    if (!burning_patch::end_step(*this, shrink == 1)) return;
    if (rt::Instance* hit = sweep()) enemyshot(*this, hit, -1);
}

namespace burning_patch {

namespace {

void settle(rt::Instance& patch) { patch.eng().space().move_contact_solid(patch, kDown, kSettleReach); }

}  // namespace

void start(rt::Instance& patch, const char* sprite, int ignite_priority) {
    rt::Engine& e = patch.eng();
    patch.sprite_index = sprite_id(e, sprite);
    patch.image_xscale = patch.image_yscale = 1;
    patch.alarm[molotovfire::kBurn] = molotovfire::kBurnFrames;
    // It settles at scale 1 and grows only at the end, so the binoculars do not change the box
    // used for the drop. The growth is 1, 1.25 or 1.5625.
    settle(patch);
    patch.image_index = 0;
    play_sound_at(e, "fireignite", patch.x, patch.y, ignite_priority);
    const double by = std::pow(molotovfire::kGrowth, players_holding(&PlayerGlobals::binoculars));
    patch.image_xscale *= by;
    patch.image_yscale *= by;
}

bool end_step(rt::Instance& patch, bool shrinking) {
    rt::Engine& e = patch.eng();
    const GameGlobals& g = glob();
    patch.gravity_direction = g.gravdir;
    // The patch rests on what lies one pixel down the screen, whichever way gravity pulls.
    const bool on_solid = !e.space().place_free(patch, patch.x, patch.y + 1);
    // Gravity is set anew in each end step, so a patch starts to fall again once its support is
    // gone.
    patch.gravity = on_solid ? 0 : g.grav;
    const rt::Kind* shelves = kind_for<jumpthrupf>(e);
    // Platforms get a test of their own, so a patch also rests on one that place_free does not
    // report.
    if (on_solid || (shelves && e.space().place_meeting(patch, patch.x, patch.y + 1, shelves))) {
        patch.gravity = 0;
        patch.set_vspeed(0);
    }
    // A patch of scale 1 shrinks in exactly 20 frames, 1.25 in 25 and 1.5625 in 32.
    if (shrinking && !shrink_by(patch, molotovfire::kShrink)) return false;
    // Smoke is left out at low frame rates, which also leaves out its random draws.
    if (e.fps_real >= kSmokeFps) fire_smoke(patch);
    return true;
}

void land(rt::Instance& patch) {
    settle(patch);
    patch.set_vspeed(0);
}

}  // namespace burning_patch

void molotovfire::on_collision(rt::Instance& other) {
    if (!terrain(other)) {
        parentamo::on_collision(other);
        return;
    }
    // An orbiting patch ignores terrain, which would otherwise stop it. contract starts orbit at
    // -1.
    if (orbit == 1) return;
    burning_patch::land(*this);
}

void molotovfire::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("shrink", shrink);
}

RT_KIND(molotovfire, parentamo);

}  // namespace zw
