/*
 * Runs as one of two states held in `latched`, both driven from the end step. Free, it moves by
 * the bullet's rule and then sweeps for a target; clinging, it copies the enemy's place plus a
 * stored offset. `hit` is the only way from the first state to the second, and it starts the fuse.
 * After that either the fuse alarm or the loss of the enemy leads to `blow_up`, which ends the
 * instance.
 */
#include "players/babyamo.hpp"

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "levels/hazards/hpexplosion.hpp"
#include "players/enemyshot.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kDamage = 5;
constexpr double kFreeFrames = 4;  // frames 0 to 3 while free
constexpr double kSpinPerSpeed = 10;

}  // namespace

void babyamo::on_create() {
    contract(kDamage);
    sprite_index = sprite_id(eng(), "babyamo");
    latched = 0;
    enemy = {};
    xdis = ydis = 0;
}

void babyamo::on_alarm(int n) {
    if (n == kFuse && latched == 1) blow_up();
}

// The frame wrap may go below zero for a moment: at frame 3.5 with speed 0.5 it stores -0.5, which
// the animation then advances to 0.
void babyamo::on_end_step() {
    rt::Engine& e = eng();
    if (latched == 0) {
        // The animation moves on after the end step: wrapping here keeps the drawn frame in 0 to 3.
        if (image_index + image_speed >= kFreeFrames) image_index -= kFreeFrames;
        bullet_speed_rule();
        if (beyond_range()) {
            set_speed(0);
            gravity = 0;
        }
        if (speed() == 0 && vspeed() == 0) {
            destroy();
            return;
        }
        image_angle += kSpinPerSpeed * speed();
    } else {
        const rt::Instance* en = enemy.get(e);
        if (!en) {
            blow_up();
            return;
        }
        x = en->x + xdis;
        y = en->y + ydis;
        image_angle = rt::point_direction(x, y, en->x, en->y);
        // The place was written straight into `x` and `y`, so the collision space must be told of
        // it.
        e.space().refresh(*this);
    }
    keep_sound("babyamo");
    if (latched == 0)
        if (rt::Instance* t = sweep()) hit(*t);
}

// The baby's own hit: it counts on every member of the enemy family, shelled or guarded.
void babyamo::hit(rt::Instance& target) {
    auto* en = dynamic_cast<enemyparent*>(&target);
    if (!en || !en->alive()) return;
    direct_hit(*this, *en, {dam, 1, true, true, true, source_of(*this)});
    latched = 1;
    image_index = kLatchedFrame;
    enemy = Ref<>::to(en);
    // The offset is fixed at contact: a baby at x 110 on an enemy at 100 keeps `xdis` 10 and is
    // put at 130 once the enemy reaches 120.
    xdis = x - en->x;
    ydis = y - en->y;
    alarm[kFuse] = kFuseFrames;
    set_speed(0);
    gravity = 0;
}

void babyamo::blow_up() {
    rt::Engine& e = eng();
    if (rt::Instance* b = create_for<hpexplosion>(e, x, y); b && b->alive()) {
        b->image_xscale = b->image_yscale = kBlastScale;
        b->sprite_index = sprite_id(e, "explosion2");
        e.space().refresh(*b);
    }
    destroy();
}

void babyamo::on_collision(rt::Instance& other) {
    if (!terrain(other)) {
        parentamo::on_collision(other);
        return;
    }
    if (orbit != 1 && latched == 0) eng().space().move_bounce_solid(*this, true);
}

// While it clings, the animation restarts at frame 4 instead of 0, so the flying frames do not
// show again.
void babyamo::on_animation_end() {
    if (latched == 1) image_index = kLatchedFrame;
}

void babyamo::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("latched", latched);
    f.add("enemy", enemy.id());
    f.add("xdis", xdis);
    f.add("ydis", ydis);
}

RT_KIND(babyamo, parentamo);

}  // namespace zw
