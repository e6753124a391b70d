/*
 * Holds the start and fall that pukeamo and pillpuke share, then pukeamo's own rules for ending on
 * range, blocks and enemies. vomit_fall can destroy its argument, so each step checks its result
 * before going on.
 */
#include "players/pukeamo.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/terrain/block.hpp"
#include "players/enemyshot.hpp"
#include "runtime/collision/space.hpp"
#include "levels/liquids/sewage.hpp"

namespace zw {

namespace {

constexpr double kScale = 0.4;
constexpr double kShrinkSpread = 0.02;
constexpr double kSpin = 25;
constexpr double kSewageShare = 1.0 / 3;
constexpr int kVomitPriority = 57;

}  // namespace

void start_vomit(parentamo& v) {
    rt::Engine& e = v.eng();
    play_sound_at(e, "puke", v.x, v.y, kVomitPriority);
    v.image_xscale = v.image_yscale = kScale;
}

bool vomit_fall(parentamo& v, bool shrinks) {
    rt::Engine& e = v.eng();
    const GameGlobals& g = glob();
    v.gravity_direction = g.gravdir;
    // Set anew each step, so entering or leaving sewage, or a change of the room's gravity, takes
    // effect at once.
    v.gravity = touches_for<sewage>(v) ? g.grav * kSewageShare : g.grav;
    if (shrinks) {
        // Each axis shrinks by its own random amount, but the x scale alone decides the end. From
        // 0.4, at no more than 0.02 a step, a drop lasts at least 20 steps.
        v.image_xscale -= e.random.random(kShrinkSpread);
        v.image_yscale -= e.random.random(kShrinkSpread);
    }
    v.image_angle += kSpin;
    if (v.image_xscale < 0) {
        v.destroy();
        return false;
    }
    return true;
}

void pukeamo::on_create() {
    // The damage starts at 0; playerbullet hands over the real figure after creation.
    contract(0);
    sprite_index = sprite_id(eng(), "pukeamo");
    walls = 0;
    start_vomit(*this);
    alarm[kWallGuard] = kGuardFrames;
}

void pukeamo::on_alarm(int n) {
    if (n == kWallGuard) walls = 1;
}

void pukeamo::on_step() {
    // While circling it neither shrinks nor ends on blocks, though the range limit still holds.
    const bool circling = orbit == 1;
    if (!vomit_fall(*this, !circling)) return;
    if (beyond_range()) {
        destroy();
        return;
    }
    if (walls == 1 && !circling && eng().space().place_meeting(*this, x, y, kind_for<block>(eng()))) destroy();
}

void pukeamo::on_end_step() {
    if (rt::Instance* hit = sweep()) {
        enemyshot(*this, hit, kStun);
        destroy();
    }
}

void pukeamo::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("walls", walls);
}

RT_KIND(pukeamo, parentamo);

}  // namespace zw
