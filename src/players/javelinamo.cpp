/*
 * Flies a javelin that pins enemies to itself, carries them along and makes them bleed. No list of
 * the pinned is kept: holds() reads it from each enemy's stunned and stunner, and the hold and
 * bleed alarms act on those that pass. While it flies, the end step sweeps for an enemy and meet()
 * hits, stuns and moves it. Touching terrain sets the speed to 0, after which the javelin no
 * longer sweeps but its alarms run on.
 */
#include "players/javelinamo.hpp"

#include <algorithm>

#include "enemies/enemyparent.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "game/by_name.hpp"
#include "game/pending_kinds.hpp"
#include "levels/hazards/sawblade.hpp"
#include "players/enemyshot.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kDamage = 25;
constexpr int kStabPriority = 57;

bool boss_part(const rt::Instance& en) {
    if (en.is<forestkronkle>() || en.is<neckmanhead>() || en.is<neckmanneck>()) return true;
    const rt::Engine& e = en.eng();
    // These kinds are looked up by name, and a name without a kind is skipped.
    for (const char* name : {pending::cowboss, pending::flappybirdguy, pending::flappybirdparasite, pending::guybossscreen,
                             pending::guybossmindeye, pending::guymind, pending::guybosslimbwp, pending::guybossparasite})
        if (const rt::Kind* k = kind_named(e, name); k && en.is(k)) return true;
    return false;
}

}  // namespace

bool implosion_exempt(const rt::Instance& enemy) { return boss_part(enemy); }

bool javelin_exempt(const rt::Instance& enemy) { return boss_part(enemy) || enemy.is<sawblade>(); }

void javelinamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "javelinamo");
    alarm[kLife] = kLifeFrames;
    alarm[kHold] = kHoldFrames;
}

bool javelinamo::holds(const rt::Instance& enemy) const {
    const auto* en = dynamic_cast<const enemyparent*>(&enemy);
    // Once another instance becomes the stunner, the enemy is no longer held, without any call
    // here.
    return en && en->stunned == 1 && en->stunner.id() == id() && !javelin_exempt(*en);
}

// Over the awake members held now: a parked one is gone from the javelin.
template <class F>
void javelinamo::each_held(F&& fn) {
    for (rt::Instance* i : instances_for<enemyparent>(eng()))
        if (i->alive() && holds(*i)) fn(static_cast<enemyparent&>(*i));
}

void javelinamo::on_alarm(int n) {
    rt::Engine& e = eng();
    if (n == kLife) {
        destroy();
    } else if (n == kHold) {
        each_held([&](enemyparent& en) {
            en.x = x;
            en.y = y;
            e.space().refresh(en);
        });
        alarm[kHold] = kHoldFrames;
    } else if (n == kBleed) {
        each_held([&](enemyparent& en) {
            direct_hit(*this, en, {kBleedDamage, 2, true, true, false, source_of(en)});
        });
        // The first count is started by meet(); from then on it re-arms even when no enemy is
        // held.
        alarm[kBleed] = kBleedFrames;
    }
}

void javelinamo::on_end_step() {
    rt::Engine& e = eng();
    if (beyond_range()) {
        destroy();
        return;
    }
    // The count covers flying javelins too, but only one that has stopped removes itself here.
    if (speed() == 0 && (e.count(kind_for<javelinamo>(e)) > kMaxStuck || e.fps_real < kStuckFps)) {
        destroy();
        return;
    }
    image_xscale = damage_scale();
    // A damage scale of 0.5 shortens the javelin but leaves its thickness at 1.
    image_yscale = std::max(1.0, image_xscale);
    image_angle = direction();
    if (speed() == 0) return;
    if (rt::Instance* en = sweep()) meet(*en);
}

void javelinamo::meet(rt::Instance& enemy) {
    auto* en = dynamic_cast<enemyparent*>(&enemy);
    if (!en || !en->alive()) return;
    rt::Engine& e = eng();
    const HitSource here = source_of(*this);
    direct_blood(*this, *en, here);
    // A held enemy is not hit again while the javelin carries it; an exempt one never counts as
    // held, so it is hit each time it is met.
    if (!holds(*en)) {
        play_sound_at(e, "javelinstab", x, y, kStabPriority);
        direct_hit(*this, *en, {dam, 1, false, true, true, here});
    }
    if (javelin_exempt(*en)) return;
    // The stun lasts as long as the javelin has left to live, so it ends when the javelin would.
    if (!enemy_stun(*en, alarm[kLife], Ref<>::to(this))) return;
    // The held enemies share one alarm, so each new pin restarts the bleed countdown for all of
    // them.
    alarm[kBleed] = kBleedFrames;
    en->x = x;
    en->y = y;
    e.space().refresh(*en);
}

void javelinamo::on_collision(rt::Instance& other) {
    if (!terrain(other)) {
        parentamo::on_collision(other);
        return;
    }
    // A javelin that has stopped must not be moved again by later touches.
    if (speed() == 0) return;
    // The touch runs from where it stood before this frame's move: it goes on until it meets the wall.
    const double heading = direction();
    set_speed(0);
    eng().space().move_contact_solid(*this, heading, kStickReach);
}

RT_KIND(javelinamo, parentamo);

}  // namespace zw
