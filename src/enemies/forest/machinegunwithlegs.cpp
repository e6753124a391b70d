/*
 * Runs a walking gun whose two alarms hand over to each other: the end of walking starts the
 * animation and the fire timer, and the end of firing freezes the animation and starts the walk
 * timer. The per-frame block moves it and sweeps the aim in both phases, and reads the animation
 * state to decide when to shoot. Stunning stops the block's movement and shots, but not the
 * alarms' handover.
 */
#include "enemies/forest/machinegunwithlegs.hpp"

#include <cmath>

#include "enemies/enemy_pass.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/enemybullet.hpp"
#include "enemies/forest/forest_moves.hpp"
#include "game/by_name.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {
constexpr double kSweep = 5;
constexpr double kMuzzle = 16;
constexpr double kBulletSpeed = 20;
constexpr double kStep = 3;
}  // namespace

void machinegunwithlegs::on_create() {
    setup("machinegunwithlegs", 100);
    vardir = -1;
    image_xscale = -1;
    aim = 90;
    dir = kSweep;
    start_walking();
}

void machinegunwithlegs::start_walking() {
    image_speed = 0;
    image_index = 0;
    alarm[kWalkAlarm] = kWalkFrames;
    // Stopping the fire timer leaves just one of the two alarms running, as the handover in
    // on_alarm expects.
    alarm[kFireAlarm] = -1;
}

void machinegunwithlegs::on_alarm(int n) {
    if (n == kWalkAlarm) {
        image_index = 1;
        image_speed = 1;
        alarm[kFireAlarm] = kFireFrames;
    } else if (n == kFireAlarm) {
        image_index = 0;
        image_speed = 0;
        alarm[kWalkAlarm] = kWalkFrames;
    } else {
        forestwalker::on_alarm(n);
    }
}

// Facing right the quarter is 0 to 90, facing left 90 to 180. The limits are tested before the
// move and strictly, so the aim overshoots by one step: 90 goes to 95, then back to 90. After a
// turn from right to left, an aim of 20 is below 90 and climbs into the new quarter.
void sweep_aim(double& aim, double& dir, bool right) {
    const double low = right ? 0 : 90;
    if (aim > low + 90) dir = -kSweep;
    if (aim < low) dir = kSweep;
    aim += dir;
}

void machinegunwithlegs::block(EnemyPass& pass, rt::Instance& self) {
    auto& m = static_cast<machinegunwithlegs&>(self);
    if (m.stunned != 0) {
        stun_freeze(m, Freeze{true, true, false});
    } else {
        turn_at_walls(m, m.vardir, 6, true, false);
        m.x += kStep * m.vardir;
        face(m, m.vardir);
        sweep_aim(m.aim, m.dir, facing_right(m));
        // Shots are tied to frame 1 of the running animation, so the animation's length sets the
        // rate of fire. on_alarm starts the phase on that frame.
        if (m.image_speed != 0 && static_cast<int>(m.image_index) == 1) {
            sound_at(pass.e, "subm", m.x, m.y, 45, 0.5, 2);
            if (rt::Instance* b = create_for<enemybullet>(pass.e, m.x + rt::lengthdir_x(kMuzzle, m.aim),
                                                          m.y + rt::lengthdir_y(kMuzzle, m.aim))) {
                b->image_angle = m.aim;
                b->image_xscale = b->image_yscale = 0.5;
                b->motion_set(m.aim, kBulletSpeed);
            }
        }
        fall_rule(m, true);
    }
    // Parked, its phase timers ran out with nobody there to set them again (or, parked while
    // firing, it would fire for ever).
    if (m.alarm[kWalkAlarm] <= 0 && m.alarm[kFireAlarm] <= 0) m.start_walking();
}

void machinegunwithlegs::world_draw(const WorldPass& p) {
    const Walker mini{"minileg", 4, -1, 0, -1};
    p.each<machinegunwithlegs>([&](rt::Instance& i) {
        footsteps(p, i, p.C, -1);
        hit_rule(p, i, [&](rt::Instance& s) { walker(p, s, mini, true, true); });
    });
}

RT_KIND(machinegunwithlegs, enemyparent);

}  // namespace zw
