/*
 * Drives the boss's body through two states split by hp. While hp is above 0, on_step animates it
 * and keeps it on the safe; from the first step at 0 or below, dying_step takes over every step
 * and sets killed and the death alarm. That alarm ends the fight through boss_leave and destroys
 * the instance, and on_destroy then clears the tanks and cannons. A sprite_index of -1 is what
 * hides the body, and on_draw tests for it.
 */
#include "enemies/forest/forestkronkle.hpp"

#include <nlohmann/json.hpp>

#include "enemies/boss_rules.hpp"
#include "enemies/bossexplode.hpp"
#include "enemies/forest/bosscannon1.hpp"
#include "enemies/forest/bosscannon2.hpp"
#include "enemies/forest/bosstank1.hpp"
#include "enemies/forest/bosstank2.hpp"
#include "enemies/forest/bosstank3.hpp"
#include "enemies/forest/forestdigit.hpp"
#include "enemies/forest/forestdonebutton.hpp"
#include "enemies/forest/forestbosssafe.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "players/parentamo.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

namespace {

constexpr int kVoicePriority = 57;
constexpr double kShrink = 0.05, kSpin = 20;

// With no mixer, or no such sound in the bank, the index is -1 and the answer is false.
bool voice_playing(const rt::Engine& e) {
    rt::Mixer* m = e.audio;
    const int s = m ? m->bank().find("sneerbaron") : -1;
    return s >= 0 && m->is_sound_playing(s);
}

// Whether a player projectile touches the instance.
bool touches_shot(const rt::Instance& i) {
    const rt::Kind* shots = kind_for<parentamo>(i.eng());
    return shots && i.eng().space().place_meeting(i, i.x, i.y, shots);
}

void remove_all(rt::Engine& e, std::initializer_list<const rt::Kind*> kinds) {
    for (const rt::Kind* k : kinds)
        if (k)
            for (rt::Instance* i : e.instances_of(k)) e.destroy(*i);
}

// The changes add up step by step: 20 steps come to 1 of scale and 400 degrees of turn.
void spin(rt::Engine& e, const rt::Kind* kind, double xs, double ys, double turn) {
    if (!kind) return;
    for (rt::Instance* t : e.instances_of(kind)) {
        t->image_xscale += xs;
        t->image_yscale += ys;
        t->image_angle += turn;
    }
}

}  // namespace

// No safe counts as closed, which is the case once dying_step has removed it.
bool forest_safe_open(const rt::Engine& e) {
    const auto* safe = first_typed<forestbosssafe>(e);
    return safe && safe->open == 1;
}

void forestkronkle::on_create() {
    contract(kStartHp);
    killed = 0;
    image_speed = 0;
    show(false);
}

void forestkronkle::show(bool shown) {
    visible = shown;
    sprite_index = shown ? sprite_id(eng(), "sneerbaron") : -1;
    // Hiding rewinds the animation, so the next opening starts from frame 0.
    if (!shown) image_index = 0;
}

void forestkronkle::on_step() {
    rt::Engine& e = eng();
    // This comes before the code that follows the safe, so the body stays where it died.
    if (hp <= 0) {
        dying_step();
        return;
    }
    if (visible && killed == 0) {
        sprite_index = sprite_id(e, "sneerbaron");
        // The voice starts only when it is not already playing, so a stream of shots does not
        // stack copies of it.
        if (!voice_playing(e) && touches_shot(*this))
            play_sound_at(e, "sneerbaron", x, y, kVoicePriority);
        if (voice_playing(e)) image_index = kVoiceFrame;
        else image_index = image_index >= kLastIdleFrame ? 0 : image_index + 1;
    } else if (!visible) {
        sprite_index = -1;
    }
    if (const rt::Instance* safe = first_for<forestbosssafe>(e)) {
        x = safe->x - 6;
        y = safe->y;
    }
}

void forestkronkle::dying_step() {
    rt::Engine& e = eng();
    // The killed flag makes this setup run once. Without it the alarm would be set back to 90 on
    // every step and never run out.
    if (killed == 0) {
        boss_achievement(e, BossZone::forest);
        alarm[kDeathAlarm] = kDeathFrames;
        killed = 1;
        // Shown in its death pose for the whole sequence (it can no longer be hurt).
        visible = true;
        sprite_index = sprite_id(e, "sneerbaron");
        image_index = kDeathPose;
        e.trace("boss", {{"what", "pilot at 0"}, {"x", x}, {"y", y}});
    }
    // This runs on every death step, so any of these parts created during the sequence are removed
    // as well. The tanks are left out because they are still spinning; on_destroy removes them.
    remove_all(e, {kind_for<bosscannon1>(e), kind_for<bosscannon2>(e), kind_for<bosscannon3>(e),
                   kind_for<forestbosssafe>(e), kind_for<forestdigit1>(e), kind_for<forestdigit2>(e),
                   kind_for<forestdigit3>(e), kind_for<forestdonebutton>(e)});
    spin(e, kind_for<bosstank1>(e), -kShrink, -kShrink, kSpin);
    spin(e, kind_for<bosstank2>(e), -kShrink, -kShrink, -kSpin);
    spin(e, kind_for<bosstank3>(e), kShrink, kShrink, -kSpin);
    boss_explosion_shower(e, x, y);
}

void forestkronkle::on_alarm(int n) {
    if (n != kDeathAlarm) {
        enemyparent::on_alarm(n);
        return;
    }
    rt::Engine& e = eng();
    // The goal may be null, in which case the trace reports the pilot's own position.
    const rt::Instance* g = boss_leave(e, BossZone::forest, x, y);
    e.trace("boss", {{"what", "goal"}, {"x", g ? g->x : x}, {"y", g ? g->y : y}});
    destroy();
}

void forestkronkle::on_destroy() {
    rt::Engine& e = eng();
    remove_all(e, {kind_for<bosscannon1>(e), kind_for<bosscannon2>(e), kind_for<bosscannon3>(e),
                   kind_for<bosstank1>(e), kind_for<bosstank2>(e), kind_for<bosstank3>(e)});
}

void forestkronkle::on_draw() {
    if (sprite_index < 0) return;
    // No hits after hp 0: the death pose is drawn as it stands.
    boss_draw_with_hit(*this, killed == 0 && forest_safe_open(eng()));
}

void forestkronkle::fields(rt::FieldSink& f) const {
    enemyparent::fields(f);
    f.add("killed", killed);
}

RT_KIND(forestkronkle, enemyparent);

}  // namespace zw
