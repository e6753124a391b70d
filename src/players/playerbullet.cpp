/*
 * Carries a shot from a hidden, waiting instance to its hit or its conversion. Creation sets two
 * alarms; the first runs setup, which reads the pattern fields, applies the owner's items and lets
 * convert replace the bullet with another kind. on_step waits for set_up, while the end step's
 * sweep runs from the start. Drawing happens in the shared world pass, which skips bullets still
 * invisible.
 */
#include "players/playerbullet.hpp"

#include <algorithm>
#include <cmath>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/world_pass.hpp"
#include "game/globals.hpp"
#include "levels/terrain/block.hpp"
#include "players/ammo_conversion.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/enemyshot.hpp"
#include "players/pukeamo.hpp"
#include "players/weapons.hpp"
#include "run/cosmetic.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kBaseDamage = 25;
constexpr int kDestroyableAfter = 5;
constexpr double kMuscle = 1.75, kMuscleSpread = 60;
constexpr double kChillDamage = 2, kChillSpeed = 0.66;
constexpr double kSubmFactor = 0.65;
constexpr double kStreakSpeed = 5, kStreakFps = 30, kStreakAlpha = 0.8;

// The conversion sound is quieter for weapons that fire many bullets at once.
double conversion_gain(std::string_view weapon) {
    if (weapon == "shotgun") return 1.0 / 3;
    if (weapon == "flak" || weapon == "tyriant") return 1.0 / 7;
    return 1;
}

// Runs after the new projectile's own creation, so these values replace the ones its set-up chose.
// `dam` and `ordam` get the same figure, which makes the lighter multiply the damage already
// raised by the items. Without `orbit` the projectile keeps its own setting.
void hand_on(parentamo& to, const parentamo& from, double speed, double direction, double damage, bool orbit) {
    to.set_direction(direction);
    to.set_speed(speed);
    to.rng = from.rng;
    to.plyr = from.plyr;
    to.dam = to.ordam = damage;
    if (orbit) to.orbit = from.orbit;
}

}  // namespace

void playerbullet::on_create() {
    contract(kBaseDamage);
    spd = dur = hh = destroyable = 0;
    pl = nullptr;
    set_up = false;
    sprite_index = sprite_id(eng(), "playerbullet");
    visible = false;
    image_speed = 0;
    // The one-frame wait gives the creator time to fill in `pl`, `spd`, `dur` and the rest after
    // the create call.
    alarm[kSetUp] = 1;
    // Until this alarm fires, a bullet overlapping a block is not removed by on_step.
    alarm[kDestroyable] = kDestroyableAfter;
}

void playerbullet::on_alarm(int n) {
    if (n == kSetUp) setup();
    else if (n == kDestroyable) destroyable = 1;
}

int playerbullet::player() const {
    if (!pl) return -1;
    for (int p = 0; p < 2; ++p)
        if (const rt::Kind* arm = cat_kinds(p).arm(); arm && arm->name == pl->name) return p;
    return -1;
}

// The factors multiply in order: a `dam` of 25 becomes 43.75 with the muscle drink, 65.625 with a
// charge of 3 and 131.25 with the chill pill. convert comes after them, so the new projectile
// inherits the result.
void playerbullet::setup() {
    rt::Engine& e = eng();
    const int who = player();
    const rt::Kind* arm_kind = pl ? kind_named(e, pl->name) : nullptr;
    const rt::Instance* arm = arm_kind ? e.first(arm_kind) : nullptr;
    // The aim is read from the living arm, and `who` indexes the player globals below, so a bullet
    // lacking either ends here.
    if (!arm || who < 0) {
        destroy();
        return;
    }
    PlayerGlobals& p = glob().p[static_cast<std::size_t>(who)];
    set_up = true;
    plyr = pl->name;
    image_angle = arm->image_angle + dur + (hh == 1 ? 180 : 0);
    set_direction(image_angle);
    if (p.muscledrink == 1) {
        dam *= kMuscle;
        spd *= kMuscle;
        // Turns the flight by up to 30 degrees either way; image_angle keeps the arm's aim.
        set_direction(direction() - kMuscleSpread / 2 + e.random.random(kMuscleSpread));
    }
    set_speed(spd);
    rt::Instance* glow = nullptr;
    if (charge > 2) {
        if (auto* g = dynamic_cast<chargeparticle*>(create_for<chargeparticle>(e, x, y)); g && g->alive()) {
            g->ob = Ref<>::to(this);
            g->charge = charge;
            glow = g;
        }
        // Half the charge is the factor, so the test above 2 means it always strengthens: a charge
        // of 3 gives 1.5 on speed, damage and range. `spd` already holds the muscle drink's
        // factor.
        const double f = charge * 0.5;
        set_speed(spd * f);
        dam *= f;
        ordam *= f;
        rng *= f;
    }
    visible = true;
    auto* body = dynamic_cast<catbody*>(cat_body(e, who));
    // Applies only while the body's walkspd is exactly 0, and slows the shot as it doubles the
    // damage.
    if (p.chillpill == 1 && body && body->walkspd == 0) {
        dam *= kChillDamage;
        ordam *= kChillDamage;
        set_speed(speed() * kChillSpeed);
        play_tuned(e, "chillpill", 30);
        const int puffs = 3 + static_cast<int>(e.random.irandom(3));
        for (int i = 0; i < puffs; ++i) {
            rt::Instance* s = create_for<smokeparticle>(e, x, y);
            if (!s || !s->alive()) continue;
            s->set_direction(e.random.random(360));
            s->set_speed(e.random.random(4));
        }
    }
    // Must come before convert, which destroys this bullet on success. The vomit takes the damage
    // and speed with all item factors in, leaves 45 degrees off the shot, and starts 4 px along
    // the body's facing, with the axes swapped when its angle is not 0.
    if (p.antiantiemetic == 1 && body) {
        const double mx = body->angle == 0 ? body->x + 4 * body->xs : body->x + 1;
        const double my = body->angle == 0 ? body->y + 1 : body->y - 4 * body->xs;
        if (auto* puke = dynamic_cast<parentamo*>(create_for<pukeamo>(e, mx, my)); puke && puke->alive())
            hand_on(*puke, *this, speed() / 1.5, direction() + 45, dam, true);
    }
    // A converted bullet is gone, so the "subm" cut below reaches plain bullets only: 25 becomes
    // 16.25.
    if (convert(glow)) return;
    if (p.wpn.get(1).text() == "subm") {
        dam *= kSubmFactor;
        ordam *= kSubmFactor;
    }
}

// Turns the bullet into its owner's loaded ammo kind; false when it stays a plain bullet.
bool playerbullet::convert(rt::Instance* glow) {
    rt::Engine& e = eng();
    // Indexes with player() unchecked, relying on setup having turned away a bullet whose player
    // is -1.
    const PlayerGlobals& p = glob().p[static_cast<std::size_t>(player())];
    const AmmoConversion* c = ammo_conversion(p.amo.get(1).text());
    rt::Kind* kind = c ? c->kind(e) : nullptr;
    // Nothing has been changed up to here, so the caller can carry on with the plain bullet.
    if (!kind) return false;
    // The charge glow refers to this bullet, which is about to go, so it is passed to the
    // replacement. With no glow the cast gives null and nothing happens; in a row the last living
    // segment keeps it.
    auto aim = [&](rt::Instance* made) {
        if (auto* g = dynamic_cast<chargeparticle*>(glow)) g->ob = Ref<>::to(made);
    };
    const double damage = dam * c->damage;
    if (c->row) {
        // The row covers the range from the bullet's place outward: a range of 2.5 spacings rounds
        // to 3 segments, at 0, 1 and 2 spacings. A range under half a spacing makes none, yet the
        // bullet still goes.
        const int segments = static_cast<int>(rt::round_half_away(rng / kSegmentSpacing));
        for (int i = 0; i < segments; ++i) {
            const double d = kSegmentSpacing * i;
            rt::Instance* s = e.create(kind, x + rt::lengthdir_x(d, direction()), y + rt::lengthdir_y(d, direction()));
            if (!s || !s->alive()) continue;
            if (auto* seg = dynamic_cast<parentamo*>(s)) hand_on(*seg, *this, 0, direction(), damage, false);
            s->image_angle = direction();
            aim(s);
        }
    } else {
        const double dir = direction() + (c->turn > 0 ? e.random.random(c->turn) : 0);
        rt::Instance* made = e.create(kind, x, y);
        if (auto* m = dynamic_cast<parentamo*>(made); m && m->alive()) hand_on(*m, *this, speed() * c->speed, dir, damage, c->orbit);
        if (made && made->alive()) aim(made);
    }
    if (c->sound && e.audio) {
        // A handle of 0 means there is no playing sound whose gain could be set.
        if (const int h = play_sound_at(e, c->sound, x, y, 57); h) e.audio->set_gain(h, conversion_gain(p.wpn.get(1).text()), 0);
    }
    destroy();
    return true;
}

void playerbullet::on_step() {
    if (!set_up) return;
    rt::Engine& e = eng();
    bullet_speed_rule();
    if (beyond_range()) {
        destroy();
        return;
    }
    image_xscale = image_yscale = damage_scale();
    // An orbiting bullet passes through blocks; the others are tested only once the second alarm
    // has fired.
    if (destroyable == 1 && orbit == -1) {
        const rt::Kind* blocks = kind_for<block>(e);
        if (blocks && e.space().place_meeting(*this, x, y, blocks)) destroy();
    }
}

void playerbullet::on_end_step() {
    rt::Instance* hit = sweep_in_run();
    if (!hit) return;
    enemyshot(*this, hit, -1);
    // Before its set-up the bullet deals its hit and stays.
    if (set_up) destroy();
}

void playerbullet::world_draw(const WorldPass& p) {
    if (!p.r) return;  // it only draws: without a renderer there is nothing to do
    p.each<playerbullet>([&](rt::Instance& i) {
        if (!i.visible) return;  // not set up yet
        // The streak goes first so that the bullet is drawn over it.
        if (i.speed() >= kStreakSpeed && p.F > kStreakFps) streak(p, i, kStreakAlpha);
        p.plain(i);
    });
}

void playerbullet::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("spd", spd);
    f.add("dur", dur);
    if (pl) f.add("pl", pl->name);
    else f.add("pl", 0.0);
    f.add("hh", hh);
    f.add("destroyable", destroyable);
}

RT_KIND(playerbullet, parentamo);

}  // namespace zw
