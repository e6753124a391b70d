// The arm's share of aiming through its cursor: the precision toggle, lock-on with its choice and
// switch of targets, the removal of a cursor no longer used, and aiming at the cursor.
#include <algorithm>

#include "players/aimcursor.hpp"
#include "players/catarm.hpp"
#include "players/cats.hpp"
#include "game/by_name.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr int kAimSoundPriority = 70;
constexpr char kPrecisionSound[] = "aimprecision";
constexpr char kLockOnSound[] = "aimlockon";
constexpr char kSwitchSound[] = "aimswitch";

void play_at_cursor(rt::Engine& e, const char* sound, const aimcursor& c) {
    play_sound_at(e, sound, c.x, c.y, kAimSoundPriority);
}

// The eligible target whose box lies nearest the point (first in instance order among equals).
lockonparent* nearest_eligible(const rt::Engine& e, const std::vector<lockonparent*>& targets, double x, double y) {
    lockonparent* best = nullptr;
    double best_d = 0;
    for (lockonparent* t : targets) {
        if (!lockon_eligible(*t)) continue;
        const double d = e.space().distance_to_point(*t, x, y);
        if (!best || d < best_d) {
            best = t;
            best_d = d;
        }
    }
    return best;
}

}  // namespace

void catarm::precision_and_lockon() {
    rt::Engine& e = eng();
    const PlayerGlobals& p = pg();
    if (p.switchtargetkey == kKeyPressed && p.lockonkey == kKeyOff) {
        if (gprecision == 0) {
            gprecision = 1;
            aimcursor* c = aim_cursor(e, player);
            if (!c) c = make_aim_cursor(e, player, x, y);
            if (c) play_at_cursor(e, kPrecisionSound, *c);
        } else {
            gprecision = 0;  // the cursor goes in the removal stage below
        }
    }
    // The lock-on key counts from its press to its release, both frames included.
    if (p.lockonkey == kKeyOff) return;
    const std::vector<lockonparent*> targets = lockon_targets(e);
    if (targets.empty()) return;
    gprecision = 0;
    aimcursor* c = aim_cursor(e, player);
    if (!c) {
        c = make_aim_cursor(e, player, x, y);
        if (!c) return;
        play_at_cursor(e, kLockOnSound, *c);
    }
    // A held target stays held, even when another comes nearer or it becomes ineligible.
    if (!c->target.get(e)) c->target = Ref<lockonparent>::to(nearest_eligible(e, targets, x, y));
    if (p.switchtargetkey == kKeyPressed && targets.size() > 1) switch_target(*c, targets);
}

// To the target held longest ago (never held first), then the one nearest the cursor, then the
// first in instance order; saw blades and ineligible targets are passed over. The sound plays even
// when no other target could be taken.
void catarm::switch_target(aimcursor& c, const std::vector<lockonparent*>& targets) {
    rt::Engine& e = eng();
    const lockonparent* held = c.target.get(e);
    lockonparent* candidate = nullptr;
    auto nearer = [&](const rt::Instance& a, const rt::Instance& b) {
        return rt::point_distance(a.x, a.y, c.x, c.y) < rt::point_distance(b.x, b.y, c.x, c.y);
    };
    for (lockonparent* t : targets) {
        if (!switch_eligible(*t)) continue;
        if (!candidate) {
            if (t != held) candidate = t;
            continue;
        }
        if (t->lockontime < candidate->lockontime ||
            (t->lockontime == candidate->lockontime && t != held && nearer(*t, *candidate)))
            candidate = t;
    }
    if (candidate) c.target = Ref<lockonparent>::to(candidate);
    play_at_cursor(e, kSwitchSound, c);
}

void catarm::remove_unused_cursor() {
    if (pg().lockonkey != kKeyOff || gprecision != 0) return;
    while (aimcursor* c = aim_cursor(eng(), player)) c->destroy();
}

// Over the stick while precision aim or lock-on is in use. A cursor standing exactly on the arm
// (made there this frame) gives no direction: the aim is kept, as for a centred stick.
void catarm::cursor_aim() {
    rt::Engine& e = eng();
    if (gprecision != 1 && pg().lockonkey == kKeyOff) return;
    if (!pad_connected(e, player)) return;
    const aimcursor* c = aim_cursor(e, player);
    if (!c) return;
    if (c->x != x || c->y != y) image_angle = rt::point_direction(x, y, c->x, c->y);
    if (c->x < x) image_yscale = -1;
    else if (c->x > x) image_yscale = 1;
}

}  // namespace zw
