/*
 * Flies a spinning gun that copies a weapon and shoots its pattern. Creation only arms alarms; the
 * set-up alarm finds the weapon through plyr and starts the volley alarm, which is armed again
 * after each volley. kPatterns supplies the interval, look and barrels, and volley() turns them
 * into gunamobullet instances that carry the gun's range and owner and a multiple of its speed and
 * damage. The bullets then fly by their own step and need nothing more from the gun.
 */
#include "players/gunamo.hpp"

#include <array>
#include <cmath>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/weapons.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kDamage = 25;
constexpr double kSpin = 15;
constexpr int kSoundPriority = 57;

// Where one bullet of a volley starts, `reach` px from the gun toward its turn + `toward`, and
// where it heads, the gun's turn + `heading`.
struct Barrel {
    double reach, toward, heading;
};

struct GunPattern {
    std::string_view weapon;
    double interval;  // not the arm's rate: the shotgun's is 20 here
    const char* look;
    // How many entries of barrel count, from the front; the rest stay zero and are not fired.
    int barrels;
    std::array<Barrel, 7> barrel;
};

// The flak's volley is drawn at random (below); its row holds only its interval and look.
constexpr std::array<GunPattern, 6> kPatterns = {{
    {"pistol", 8, "gnpistolamo", 1, {{{0, 0, 0}}}},
    {"shotgun", 20, "gnshotgunamo", 5, {{{21, 15, 0}, {21, 15, 30}, {21, 15, -30}, {21, 15, 15}, {21, 15, -15}}}},
    {"subm", 2, "gnsubmamo", 1, {{{0, 0, 0}}}},
    {"gatling", 4, "gngatlingamo", 1, {{{0, 0, 0}}}},
    {"flak", 30, "gnflakamo", 0, {}},
    {"tyriant", 10, "gntyriantamo", 7,
     {{{12, 0, 0}, {16, 0, 0}, {16, 0, -90}, {16, 0, 45}, {16, 0, -45}, {5, -90, 0}, {5, 90, 0}}}},
}};

constexpr double kFlakShells = 5, kFlakExtra = 2;  // 5 + ceil(random(2)) shells
constexpr double kFlakReach = 10, kFlakSpread = 20;

// Null for a name outside the table, which interval_of() turns into 0 and volley() into no shots.
const GunPattern* pattern_of(std::string_view weapon) {
    for (const GunPattern& g : kPatterns)
        if (g.weapon == weapon) return &g;
    return nullptr;
}

}  // namespace

double gunamo::interval_of(std::string_view weapon) {
    const GunPattern* g = pattern_of(weapon);
    return g ? g->interval : 0;
}

void gunamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "gunamo");
    image_speed = 0;
    weapon.clear();
    interval = 0;
    // The owner is looked up an alarm later, so a creator can still set plyr after on_create, as
    // volley() does for its bullets.
    alarm[kSetUp] = 1;
    alarm[kLife] = kLifeFrames;
}

void gunamo::on_alarm(int n) {
    if (n == kLife) {
        destroy();
    } else if (n == kSetUp) {
        const int owner = plyr_player(plyr, true);
        if (owner >= 0) weapon = glob().p[static_cast<std::size_t>(owner)].wpn.get(1).text();
        interval = interval_of(weapon);
        if (const GunPattern* g = pattern_of(weapon)) sprite_index = sprite_id(eng(), g->look);
        if (interval > 0) alarm[kVolley] = interval;
    } else if (n == kVolley && interval > 0) {
        volley();
        alarm[kVolley] = interval;
    }
}

void gunamo::on_step() {
    gravity = 0;
    if (beyond_range()) {
        destroy();
        return;
    }
    // This turns a pistol gun 120 degrees between volleys 8 frames apart, and a gatling one 60
    // degrees between volleys 4 frames apart.
    image_angle += kSpin;
}

// Ends the firing animation that volley() starts and rests on the first image until the next
// volley.
void gunamo::on_animation_end() {
    image_index = 0;
    image_speed = 0;
}

void gunamo::volley() {
    const GunPattern* g = pattern_of(weapon);
    if (!g) return;
    rt::Engine& e = eng();
    image_index = 1;
    image_speed = 1;
    const double turn = image_angle;
    // At a turn of 90 the shotgun barrel {21, 15, 30} starts 21 px away toward 105 and heads for
    // 120.
    auto fire = [&](double reach, double toward, double heading) {
        const double bx = x + rt::lengthdir_x(reach, turn + toward);
        const double by = y + rt::lengthdir_y(reach, turn + toward);
        auto* b = dynamic_cast<parentamo*>(create_for<gunamobullet>(e, bx, by));
        if (!b || !b->alive()) return;
        b->set_direction(turn + heading);
        b->image_angle = b->direction();
        b->set_speed(kBulletSpeed * speed());
        // Replaces the value from the bullet's own on_create: a gun with dam 25 gives 12.5.
        b->dam = kBulletDamage * dam;
        b->rng = rng;
        b->plyr = plyr;
    };
    if (g->weapon == "flak") {
        const int shells = static_cast<int>(kFlakShells + std::ceil(e.random.random(kFlakExtra)));
        for (int n = 0; n < shells; ++n) {
            // A draw of 5 sends the shell 15 degrees off the gun's turn.
            const double spread = e.random.random(kFlakSpread);
            fire(kFlakReach, 0, kFlakSpread - spread);
        }
    } else {
        for (int n = 0; n < g->barrels; ++n) fire(g->barrel[n].reach, g->barrel[n].toward, g->barrel[n].heading);
    }
    const Weapon* w = weapon_named(g->weapon);
    if (!w || !e.audio) return;
    const int s = e.audio->bank().find(w->id);
    // The sound is not started again while the same one is still playing, so quick volleys and
    // several guns do not stack it.
    if (s < 0 || e.audio->is_sound_playing(s)) return;
    if (const int h = play_sound_at(e, w->id, x, y, kSoundPriority)) e.audio->set_gain(h, w->gain, 0);
}

void gunamo::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("weapon", weapon);
    f.add("interval", interval);
}

void gunamobullet::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "gunamobullet");
}

void gunamobullet::on_step() {
    bullet_speed_rule();
    if (beyond_range()) {
        destroy();
        return;
    }
    image_xscale = image_yscale = damage_scale();
}

void gunamobullet::on_end_step() { hit_and_go(-1); }

RT_KIND(gunamo, parentamo);
RT_KIND(gunamobullet, parentamo);

}  // namespace zw
