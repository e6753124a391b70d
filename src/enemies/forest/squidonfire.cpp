/*
 * Moves the squid and keeps its sound in step with it. The block runs, jumps and falls first, then
 * moves the emitter to the new position and starts the loop when needed. The emitter made in
 * on_create belongs to this instance and must go back through release.
 */
#include "enemies/forest/squidonfire.hpp"

#include <cmath>

#include "enemies/enemy_pass.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/forest/forest_moves.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"

namespace zw {

namespace {
constexpr double kJump = -7;
constexpr double kHearFrom = 424;  // past the view's left edge
constexpr int kLoopPriority = 55;
}  // namespace

void squidonfire::on_create() {
    setup("squidonfire", 35);
    vardir = -4;
    scr = 0;
    emit = 0;
    // Without a mixer emit stays 0, which the block and release both take as having no sound.
    if (rt::Mixer* m = eng().audio) {
        emit = m->emitter_create();
        m->emitter_position(emit, x, y);
        m->emitter_gain(emit, 1);
        m->emitter_falloff(emit, 50, 200);
    }
}

// Several endings can call this for the same squid; clearing emit makes a repeated call harmless.
void squidonfire::release() {
    rt::Mixer* m = eng().audio;
    if (m && emit != 0 && m->emitter_exists(emit)) m->emitter_free(emit);
    emit = 0;
    scr = 0;
}

void squidonfire::on_collision(rt::Instance&) {
    set_vspeed(0);
    if (stunned == 0) settle(*this, 8);
}

void squidonfire::block(EnemyPass& pass, rt::Instance& self) {
    auto& s = static_cast<squidonfire&>(self);
    s.image_speed = 1;
    if (s.stunned != 0) {
        stun_freeze(s);
    } else {
        fall_rule(s, true);
        if (!block_at(s, s.vardir, 0)) {
            s.x += s.vardir;
        } else {
            s.set_vspeed(kJump);
            // In the box a wall both launches it and turns it round; elsewhere it keeps its
            // direction and tries to clear the wall.
            if (pass.box) s.vardir = -s.vardir;
        }
        // Ground below but none 4 px to the left means a left edge, so it jumps.
        if (!block_at(s, -4, 1) && block_at(s, 0, 1)) s.set_vspeed(kJump);
    }
    if (rt::Mixer* m = pass.e.audio; m && s.emit != 0) {
        m->emitter_position(s.emit, s.x, s.y);
        // The loop waits until the squid is within 424 px of the view's left edge, and starts
        // again if its voice has stopped.
        if (s.x <= pass.e.view.x + kHearFrom && (s.scr == 0 || !m->is_playing(s.scr))) {
            const int loop = m->bank().find("squidfireloop");
            if (loop >= 0) s.scr = m->play_on(s.emit, loop, kLoopPriority, true);
        }
    }
    s.image_xscale = s.vardir > 0 ? -1 : s.vardir < 0 ? 1 : s.image_xscale;
}

void squidonfire::world_draw(const WorldPass& p) {
    p.each<squidonfire>([&](rt::Instance& i) {
        hit_rule(p, i, [&](rt::Instance& s) {
            p.sprite("squidfire", p.C, s.x, s.y + 7, s.image_xscale, s.image_yscale);
            p.plain(s);
        });
    });
}

RT_KIND(squidonfire, enemyparent);

}  // namespace zw
