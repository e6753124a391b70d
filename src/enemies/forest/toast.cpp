/*
 * Walks the toast on the ground, makes it leap at a near cat and lets it drift in the air, with
 * vertical speed 0 standing for grounded. The two eye alarms set each other through cry, so the
 * tears alternate whatever the block does. Both paths share vardir: walls and leaps change it, and
 * the air path drifts along it.
 */
#include "enemies/forest/toast.hpp"

#include "enemies/enemy_pass.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/forest/forest_moves.hpp"
#include "enemies/forest/toaster.hpp"
#include "game/by_name.hpp"
#include "levels/terrain/block.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {
constexpr double kJumpReach = 48;
constexpr double kJump = -10;
}  // namespace

void toast::on_create() {
    setup("toast", 50);
    vardir = 1;
    alarm[kFirstEye] = 15;
}

// On the ground tears fly the way it faces, with 15 frames to the next eye; in the air they fall
// straight down every 5. The next alarm is set even when a stun holds the tear back, so the chain
// goes on.
void toast::cry(double from_x, double from_y, int next) {
    rt::Random& r = eng().random;
    if (block_at(*this, 0, 1)) {
        if (stunned == 0) cry_tear(*this, from_x, from_y, 8, facing_right(*this) ? 0 : 180, 1.6 + r.random(0.3), 0.7);
        alarm[next] = 15;
    } else {
        if (stunned == 0) cry_tear(*this, from_x, from_y, 12, 270, 1.8 + r.random(0.3), 1);
        alarm[next] = 5;
    }
}

void toast::on_alarm(int n) {
    if (n == kFirstEye) cry(x - 2, y - 4, kSecondEye);
    else if (n == kSecondEye) cry(x + 2, y - 3, kFirstEye);
    else forestwalker::on_alarm(n);
}

// Each block is tested as if it stood at the toast's height, so only its column matters. The block
// is shifted, not the toast, so a shift of 1 acts like moving the toast by -1. The answer is false
// only when some block overlaps unshifted and none does shifted.
bool toast_drifts(const rt::Instance& self, double vardir) {
    const rt::Engine& e = self.eng();
    const rt::Kind* blk = kind_for<zw::block>(e);
    if (!blk) return true;
    const rt::Space& s = e.space();
    bool here = false;
    for (const rt::Instance* b : e.instances_of(blk)) {
        if (!b->alive() || !b->active()) continue;
        if (s.meet_at(*b, b->x + vardir, self.y, self)) return true;
        if (!here && s.meet_at(*b, b->x, self.y, self)) here = true;
    }
    return !here;
}

void toast::block(EnemyPass& pass, rt::Instance& self) {
    auto& t = static_cast<toast&>(self);
    if (t.stunned != 0) {
        stun_freeze(t);
        return;
    }
    if (t.vspeed() == 0) {
        t.sprite_index = sprite_id(pass.e, "toast");
        turn_at_walls(t, t.vardir, 2, false, false);
        t.x += 2 * t.vardir;
        face(t, t.vardir);
        rt::Instance* cat = nearer_cat(t, Tie::roadkillcat);
        // It leaps only from the ground and with the cat nearer than 48 px. The leap sets vardir
        // toward the cat, and a cat at the same x counts as on the right.
        if (cat && rt::point_distance(t.x, t.y, cat->x, cat->y) < kJumpReach && block_at(t, 0, 1)) {
            t.set_vspeed(kJump);
            t.vardir = cat->x < t.x ? -1 : 1;
        }
    } else {
        t.sprite_index = sprite_id(pass.e, "toastair");
        if (toast_drifts(t, t.vardir)) {
            // In the air it moves 1 px a frame, half its walking pace.
            t.x += t.vardir;
            face(t, t.vardir);
        }
    }
    restart_tears(t, kFirstEye, kSecondEye);
    t.image_speed = 1;
    fall_rule(t, true);
}

void toast::world_draw(const WorldPass& p) {
    const Walker legs{"minimuscleleg", 2, 0, -3, 0};
    p.each<toast>([&](rt::Instance& i) {
        // On its legs only while it stands; in flight it is the bare slice.
        const bool ground = i.vspeed() == 0;
        if (ground) footsteps(p, i, p.C, -1);
        hit_rule(p, i, [&](rt::Instance& s) { walker(p, s, legs, false, ground); });
    });
}

RT_KIND(toast, enemyparent);

}  // namespace zw
