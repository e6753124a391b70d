/*
 * Runs the side cannons as a chain of alarms in which each attack schedules the next. An electric
 * shot chooses its successor by the pilot's health: another electric shot, a bottle pair or a
 * burst, and the last two lead back to an electric shot. Both cannons share this code and differ
 * by their rules tables and by the tank they follow. Each step places the cannon on its tank
 * before aiming; the hanging one also brings in the flying tank with its cannon.
 */
#include "enemies/forest/bosscannon2.hpp"

#include "enemies/enemybullet.hpp"
#include "enemies/forest/bosstank2.hpp"
#include "enemies/forest/bosstank3.hpp"
#include "enemies/forest/enemymolotov.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "enemies/hell/potelec.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"

namespace zw {

namespace {

constexpr double kFirstShot = 30, kFirstShotSpread = 45;
constexpr double kTurnEvery = 15, kTurnSpread = 10;
constexpr double kSpread = 30;  // every follow-up delay: + random(30)
constexpr double kRearm = 150, kRearmWeak = 90;  // after a bottle pair
constexpr double kBurstShot = 60;  // the electric shot after a burst starts: + random(30)
constexpr double kBottleSplay = 15;
constexpr double kFlyingEntry = 3000;
constexpr double kHangDx = 36, kHangDy = 57;

}  // namespace

// The values are matched to the struct's fields by position, so adding or moving a field means
// changing both rows.
const SideCannonRules bosscannon2::kRules = {"bosscannon2", 1, 180, 1, 15, 3000, 220, 90, 4500, 210, 90, 260, 90};
const SideCannonRules bosscannon3::kRules = {"bosscannon3", -1, 0, -20, 15, 2400, 180, 60, 3000, 180, 60, 360, 120};

// `f` is the share of the starting hp left, 1 at full health. With no pilot it is 0, so a caller
// that must tell a missing pilot from a dying one has to test `exists`.
PilotHealth forest_pilot_health(const rt::Engine& e) {
    const auto* p = first_typed<forestkronkle>(e);
    if (!p) return {false, 0, 0};
    return {true, p->hp, p->hp / forestkronkle::kStartHp};
}

void sidecannon::on_create() {
    rt::Engine& e = eng();
    setup(rules().sprite, kStartRoto);
    image_xscale = rules().mirror;
    // -1 means no burst is running; the switch flips the sign, so its first run starts one.
    submshoot = -1;
    alarm[kTurn] = kTurnEvery + e.random.random(kTurnSpread);
    alarm[kShot] = kFirstShot + e.random.random(kFirstShotSpread);
}

void sidecannon::on_alarm(int n) {
    rt::Engine& e = eng();
    switch (n) {
        case kTurn:
            roto = rules().roto_from + e.random.random(rules().roto_spread);
            alarm[kTurn] = kTurnEvery + e.random.random(kTurnSpread);
            break;
        case kShot: electric_shot(); break;
        case kBottles: bottle_pair(); break;
        case kBurstSwitch: burst_switch(); break;
        case kBurstBullet: burst_bullet(); break;
        default: break;
    }
}

void sidecannon::electric_shot() {
    rt::Engine& e = eng();
    const double d = fire_direction();
    const Point m = muzzle(d);
    play_sound_at(e, "cannonshot", x, y, kPriority);
    if (auto* s = dynamic_cast<potelec*>(create_for<potelec>(e, m.x, m.y)); s && s->alive()) {
        s->rng = kRange;
        s->spd = kShotSpeed;
        s->set_direction(d);
    }
    fire_animation();
    const PilotHealth p = forest_pilot_health(e);
    // Without a pilot no further attack is scheduled and the chain ends here, though the turn
    // alarm goes on.
    if (!p.exists) return;
    const SideCannonRules& r = rules();
    // The chances are drawn one after the other, each only where the health allows it.
    if (p.hp <= r.bottles_at && one_in(e.random, 2)) {
        // Exactly one of the three alarms is set. Where the health allows both special attacks,
        // bottles follow half the time, a burst a quarter and a plain shot the remaining quarter.
        alarm[kBottles] = r.bottles + e.random.random(kSpread) - r.bottles_weak * p.f;
    } else if (p.hp <= r.burst_at && one_in(e.random, 2)) {
        alarm[kBurstSwitch] = r.burst + e.random.random(kSpread) - r.burst_weak * p.f;
    } else {
        alarm[kShot] = r.plain + e.random.random(kSpread) - r.plain_weak * p.f;
    }
}

void sidecannon::bottle_pair() {
    rt::Engine& e = eng();
    const double d = fire_direction();
    const Point m = muzzle(d);
    play_sound_at(e, "cannonshot", x, y, kPriority);
    // Both bottles leave the same muzzle: firing at 190 sends one at 175 and one at 190.
    for (double dir : {d - kBottleSplay, d}) {
        if (auto* b = dynamic_cast<enemymolotov*>(create_for<enemymolotov>(e, m.x, m.y)); b && b->alive()) {
            b->rng = kRange;
            b->set_direction(dir);
        }
    }
    fire_animation();
    const PilotHealth p = forest_pilot_health(e);
    // The wait shrinks with the pilot's health share: 60 to 90 frames at full hp, 105 to 135 at
    // half.
    alarm[kShot] = kRearm + e.random.random(kSpread) - kRearmWeak * p.f;
}

// The same alarm starts and ends a burst. The starting flip sets it again for the end; the ending
// flip returns early and schedules nothing.
void sidecannon::burst_switch() {
    submshoot = -submshoot;
    if (submshoot != 1) return;
    alarm[kBurstBullet] = kBurstEvery;
    alarm[kBurstSwitch] = kBurstLength;
    // Counted from the start of the burst, not its end. This keeps the attack chain alive, since
    // the bullets never set the shot alarm.
    alarm[kShot] = kBurstShot + eng().random.random(kSpread);
}

void sidecannon::burst_bullet() {
    // A bullet alarm still pending when the burst ends stops here and is not set again.
    if (submshoot != 1) return;
    rt::Engine& e = eng();
    const double d = fire_direction();
    const Point m = muzzle(d);
    if (auto* b = dynamic_cast<enemybullet*>(create_for<enemybullet>(e, m.x, m.y)); b && b->alive()) {
        b->rng = kRange;
        b->image_xscale = b->image_yscale = kBulletScale;
        b->image_angle = d;
        b->motion_set(d, kShotSpeed);
    }
    play_sound_at(e, "subm", x, y, kPriority);
    fire_animation();
    alarm[kBurstBullet] = kBurstEvery;
}

void sidecannon::fields(rt::FieldSink& f) const {
    f.add("submshoot", submshoot);
    f.add("roto", roto);
}

void bosscannon2::on_step() {
    rt::Engine& e = eng();
    if (const rt::Instance* hanging = first_for<bosstank2>(e)) {
        x = hanging->x - kHangDx;
        y = hanging->y + kHangDy;
    }
    aim_step();
    const PilotHealth p = forest_pilot_health(e);
    // The check for an existing flying tank keeps this from making a new pair every step while the
    // pilot's hp stays at 3000 or less.
    if (p.exists && p.hp <= kFlyingEntry && !any_for<bosstank3>(e)) {
        const double ex = e.view.x + 32, ey = e.view.y - 64;
        // The tank is made before its cannon, which destroys itself on any step that finds no
        // flying tank.
        create_for<bosstank3>(e, ex, ey);
        create_for<bosscannon3>(e, ex, ey);
    }
}

void bosscannon3::on_step() {
    const rt::Instance* flying = first_for<bosstank3>(eng());
    if (!flying) {
        // The cannon goes with its tank, and the return keeps the destroyed instance from being
        // placed or aimed.
        destroy();
        return;
    }
    x = flying->x + kHangDx;
    y = flying->y + kHangDy;
    aim_step();
}

RT_KIND(bosscannon2, rt::Instance);
RT_KIND(bosscannon3, rt::Instance);

}  // namespace zw
