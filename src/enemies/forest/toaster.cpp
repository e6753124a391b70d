/*
 * Moves a walking enemy, keeps its two tear alarms alternating and spawns its toast once. The
 * alarms arm each other; when the chain breaks, the behaviour block starts it again through
 * `restart_tears`. `loaded` links both halves: clearing it at the launch also makes the first eye
 * end its turn without a tear.
 */
#include "enemies/forest/toaster.hpp"

#include "enemies/enemy_pass.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/forest/forest_moves.hpp"
#include "enemies/forest/toast.hpp"
#include "game/by_name.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {
constexpr double kTearSpeed = 8;
constexpr double kEyeGap = 15;
constexpr double kLaunchReach = 80;
constexpr double kHop = -7;
}  // namespace

void toaster::on_create() {
    setup("toasterwtoast", 100);
    vardir = -1;
    image_xscale = -1;
    loaded = true;
    alarm[kFirstEye] = 15;
}

void toaster::on_alarm(int n) {
    rt::Random& r = eng().random;
    const double dir = facing_right(*this) ? 0 : 180;
    if (n == kFirstEye) {
        // Returning here leaves both alarms stopped. A stun differs: it skips the tear but still
        // arms the other eye.
        if (!loaded) return;
        if (stunned == 0) cry_tear(*this, x - 2, y - 5, kTearSpeed, dir, 1.6 + r.random(0.3), 0.7);
        alarm[kSecondEye] = kEyeGap;
    } else if (n == kSecondEye) {
        // This eye asks only for ground: a tear due as the toast leaves still comes.
        if (!block_at(*this, 0, 1)) return;
        if (stunned == 0) cry_tear(*this, x + 2, y - 5, kTearSpeed, dir, 1.6 + r.random(0.3), 0.7);
        alarm[kFirstEye] = kEyeGap;
    } else {
        forestwalker::on_alarm(n);
    }
}

// Both alarms are tested because one is normally stopped while the other counts; testing one alone
// would start a second chain.
void restart_tears(rt::Instance& self, int first, int second) {
    if (self.alarm[first] <= 0 && self.alarm[second] <= 0) self.alarm[first] = kEyeGap;
}

void toaster::block(EnemyPass& pass, rt::Instance& self) {
    auto& t = static_cast<toaster&>(self);
    if (t.stunned != 0) {
        stun_freeze(t);
        return;
    }
    rt::Random& r = pass.e.random;
    double step = 4;
    if (t.gravity == 0) {
        step = 1;
        // Both sides are tested whichever way it walks, so a wall or gap behind it starts a hop
        // too.
        if (block_at(t, 2, 0) || !block_at(t, 2, 1)) t.set_vspeed(kHop);
        if (block_at(t, -2, 0) || !block_at(t, -2, 1)) t.set_vspeed(kHop);
    }
    t.x += step * t.vardir;
    face(t, t.vardir);
    if (rt::Instance* cat = nearer_cat(t, Tie::roadkillcat)) {
        // The step was already taken, so a turn toward the cat moves it from the next pass on.
        t.vardir = cat->x < t.x ? -1 : 1;
        if (rt::point_distance(t.x, t.y, cat->x, cat->y) < kLaunchReach && block_at(t, 0, 1) && t.loaded) {
            sound_at(pass.e, "toasterlaunch", t.x, t.y, 50, 1 + r.random(0.3));
            sound_at(pass.e, "toasterspring", t.x, t.y, 50, 2.5);
            // Cleared before the toast is made, so this branch cannot run twice.
            t.loaded = false;
            t.sprite_index = sprite_id(pass.e, "toaster");
            if (auto* b = static_cast<toast*>(create_for<toast>(pass.e, t.x, t.y - 6))) {
                b->set_vspeed(-12);
                b->vardir = t.vardir;
                b->image_xscale = t.image_xscale;
            }
        }
    }
    restart_tears(t, kFirstEye, kSecondEye);
    t.image_speed = 1;
    fall_rule(t, true);
}

void toaster::world_draw(const WorldPass& p) {
    const Walker legs{"minileg", 3, 0, -3, 0};
    p.each<toaster>([&](rt::Instance& i) {
        footsteps(p, i, p.C, -1);
        hit_rule(p, i, [&](rt::Instance& s) { walker(p, s, legs, false, true); });
    });
}

RT_KIND(toaster, enemyparent);

}  // namespace zw
