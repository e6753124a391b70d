/*
 * Applies a projectile's hit to an enemy by one of two routes. enemyshot() first drops targets
 * that refuse hits, then sprays blood, tries a fork bolt, adds the damage and shows the number;
 * direct_hit() does the same work from a caller's settings and without those refusals. Both share
 * spray_blood() and fork_bolt(), and both find the owner from the shot's `plyr`, with -1 standing
 * for no owner and so for no item effects. Damage is added to the target's `dam`, so several hits
 * in one frame sum up.
 */
#include "players/enemyshot.hpp"

#include <string>

#include "enemies/bloodpart.hpp"
#include "enemies/damageparticle.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/forest/slime.hpp"
#include "enemies/forest/slimeparticle.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "game/ref.hpp"
#include "game/room_traits.hpp"
#include "levels/destructibles/exbox.hpp"
#include "levels/destructibles/redbarrel.hpp"
#include "levels/hazards/sawblade.hpp"
#include "levels/hazards/watermine.hpp"
#include "players/bloodamo.hpp"
#include "players/forkbolt.hpp"
#include "players/parentamo.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/fields.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kBloodFps = 40;   // blood from this measured rate on
constexpr double kDirectBloodFps = 30;  // the same for a hit a projectile applies itself
constexpr double kNumberFps = 40;  // numbers above it
constexpr int kMaxForkBolts = 5;
constexpr double kForkReach = 96, kForkReachPerBolt = 16;

// A null kind matches nothing, so a test against a kind the engine does not have simply fails.
bool of_kind(const rt::Instance& i, const rt::Kind* k) { return k && i.is(k); }
bool of_kind(const rt::Instance& i, const char* pending_name) { return of_kind(i, kind_named(i.eng(), pending_name)); }

double real_or(const rt::Instance& i, const char* field, double fallback) {
    return real_field(i, field).value_or(fallback);
}

// The targets that neither bleed nor fork: barrels, saws, mines and explosive boxes.
bool inanimate(const rt::Instance& t) {
    return t.is<redbarrel>() || t.is<sawblade>() || of_kind(t, kind_for<watermine>(t.eng())) || t.is<exbox>();
}

// The hits the target refuses: the astrogator in its shell and the final boss's guarded parts.
bool exempt(const rt::Instance& t) {
    // The shell test holds in any room; every test after the room check concerns the final boss
    // alone.
    const rt::Engine& e = t.eng();
    if (of_kind(t, pending::astrogator) && real_or(t, "invulnerable", 0) == 1) return true;
    if (!room_traits(e.room_name()).final_boss) return false;
    const rt::Instance* frame = first_named(e, pending::guyboss);
    // While the frame exists, a hidden target is refused, and while the frame itself is hidden
    // only a visible `guymind` can be hit.
    if (frame) {
        if (!t.visible) return true;
        if (!frame->visible && !of_kind(t, pending::guymind)) return true;
    }
    if (of_kind(t, pending::guybosslimbwp)) {
        // `limb` holds an instance id. The point is refused as long as that limb's x is still its
        // starting x.
        const auto limb = real_field(t, "limb");
        if (const rt::Instance* l = limb ? e.find(static_cast<int>(*limb)) : nullptr; l && l->x == l->xstart)
            return true;
    }
    if (of_kind(t, pending::guybossmindeye) && frame) {
        // With at least one limb point in the room, the eye is refused until both lid values reach
        // 11 and no point has `hp` above 0. A missing lid field counts as 11 and a missing `hp` as
        // 0, so neither blocks the hit. With no points left, this test is skipped.
        const std::vector<rt::Instance*> points = instances_named(e, pending::guybosslimbwp);
        if (!points.empty()) {
            bool standing = false;
            for (const rt::Instance* wp : points) standing |= real_or(*wp, "hp", 0) > 0;
            if (real_or(*frame, "lidlsi", 11) < 11 || real_or(*frame, "lidrsi", 11) < 11 || standing) return true;
        }
    }
    if (of_kind(t, pending::guybossscreen) && real_or(t, "hp", 0) <= 0) return true;
    return false;
}

}  // namespace

HitSource source_of(const rt::Instance& i) { return {i.x, i.y, i.direction(), i.speed()}; }

void spray_blood(parentamo& shot, const rt::Instance& target, int owner) {
    spray_blood(shot, target, owner, source_of(shot));
}

void spray_blood(parentamo& shot, const rt::Instance& target, int owner, const HitSource& from) {
    rt::Engine& e = shot.eng();
    const GameGlobals& g = glob();
    rt::Kind* kind = nullptr;
    bool projectile = false;
    // The sign is tested first because -1 must not become an array index.
    if (owner >= 0 && g.p[static_cast<std::size_t>(owner)].rustysyringe == 1) {
        kind = kind_for<bloodamo>(e);
        projectile = true;
    } else if (target.is<slime>()) {
        kind = kind_for<slimeparticle>(e);
    } else {
        kind = kind_for<bloodpart>(e);
    }
    if (!kind) return;
    const int drops = static_cast<int>(rt::round_half_away(15 + e.random.random(5)));
    for (int i = 0; i < drops; ++i) {
        const double dir = from.direction + random_swing(e.random, 45, 90);
        // The divisor lies between 1.5 and 3, so a source speed of 12 gives drops between -4 and
        // -8. The negative speed is what sends them back against the direction of the hit.
        const double spd = -from.speed / (3 - e.random.random(1.5));
        const double xs = 0.5 + e.random.random(0.5);
        rt::Instance* d = e.create(kind, from.x, from.y);
        // A drop can be refused by the engine or be gone as soon as it is created; neither may be
        // written to.
        if (!d || !d->alive()) continue;
        d->set_direction(dir);
        d->set_speed(spd);
        d->image_xscale = xs;
        if (auto* b = dynamic_cast<parentamo*>(d); b && projectile) {
            b->rng = shot.rng;
            b->plyr = shot.plyr;
            b->dam = shot.dam / 2;  // its `ordam` stays its own
        }
    }
}

void fork_bolt(parentamo& shot, rt::Instance& target, int owner, bool limited) {
    rt::Engine& e = shot.eng();
    rt::Kind* bolts = kind_for<forkbolt>(e);
    if (!bolts || owner < 0 || glob().p[static_cast<std::size_t>(owner)].fork != 1) return;
    const int alive = e.count(bolts);
    if (limited && (alive >= kMaxForkBolts || room_traits(e.room_name()).final_boss || inanimate(target))) return;
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    // A count of 1 is the target itself, which leaves nobody to jump to.
    if (e.count(enemies) <= 1) return;
    rt::Instance* next = e.space().nearest(target.x, target.y, enemies, &target);
    if (!next || next == &target || (limited && inanimate(*next))) return;
    // Each living bolt shortens the reach by 16: none gives 96, three give 48, five give 16. This
    // also curbs the unlimited case, since from seven bolts on the reach is negative and no
    // distance passes.
    if (rt::point_distance(target.x, target.y, next->x, next->y) > kForkReach - kForkReachPerBolt * alive) return;
    auto* bolt = dynamic_cast<forkbolt*>(e.create(bolts, shot.x, shot.y));
    if (!bolt || !bolt->alive()) return;
    // The two ends are kept as ids, not pointers, so an enemy destroyed in the meantime leaves
    // nothing dangling.
    bolt->en = target.id();
    bolt->en2 = next->id();
}

void direct_blood(parentamo& shot, const rt::Instance& target, const HitSource& from, bool syringe) {
    if (target.is<redbarrel>() || shot.eng().fps_real < kDirectBloodFps) return;
    // Passing -1 as the owner hides the syringe from spray_blood(), which then makes ordinary
    // blood.
    spray_blood(shot, target, syringe ? plyr_player(shot.plyr, true) : -1, from);
}

void direct_hit(parentamo& shot, enemyparent& target, const DirectHit& hit) {
    if (!target.alive()) return;
    rt::Engine& e = shot.eng();
    if (hit.blood) direct_blood(shot, target, hit.from, hit.syringe);
    if (hit.fork) fork_bolt(shot, target, plyr_player(shot.plyr, true), false);
    target.dam += hit.dam;
    target.hurt = 1;
    target.alarm[enemyparent::kHitAlarm] = hit.hit_alarm;
    // A source at rest (the rainbow's) leaves its number where it is.
    const double rise = hit.from.speed == 0 ? 0 : -hit.from.speed / (3 + e.random.random(2));
    show_damage(e, hit.from.x, hit.from.y, hit.dam, rise);
}

void enemyshot(parentamo& shot, rt::Instance* target, double stun) {
    auto* en = dynamic_cast<enemyparent*>(target);
    // A null target ends here too, since casting null gives null.
    if (!en || !en->alive() || exempt(*en)) return;
    rt::Engine& e = shot.eng();
    // Only what an arm fired counts for the owner's items.
    const int owner = plyr_player(shot.plyr, true);
    if (!inanimate(*en) && e.fps_real >= kBloodFps) spray_blood(shot, *en, owner);
    fork_bolt(shot, *en, owner, true);
    en->dam += shot.dam;
    en->hurt = 1;
    en->alarm[enemyparent::kHitAlarm] = 1;
    // `hp` has not yet lost this hit's damage, so a killing hit still shows its number, while an
    // enemy already at 0 shows none.
    if (en->hp > 0 && e.fps_real > kNumberFps)
        show_damage(e, shot.x, shot.y, shot.dam, -shot.speed() / (3 + e.random.random(2)));
    if (stun != -1) enemy_stun(*en, stun, Ref<>::to(&shot));
}

}  // namespace zw
