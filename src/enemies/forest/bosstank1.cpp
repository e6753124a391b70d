/*
 * Leads the forest fight as its moving base: alarms start the fight and repeat the code clock, and
 * each rolling step sets where the safe and the other two tanks stand. `intro` chooses between
 * falling and rolling as well as between the two ways of drawing, and the fight alarm clears it
 * after creating the cannons, the safe and the hanging tank. The pilot's `killed` stops the
 * hurting, the breaking and the code clock, while the rolling and carrying go on.
 */
#include "enemies/forest/bosstank1.hpp"

#include <nlohmann/json.hpp>
#include <cmath>

#include "enemies/bossintro.hpp"
#include "enemies/forest/bosscannon1.hpp"
#include "enemies/forest/bosscannon2.hpp"
#include "enemies/forest/bosstank2.hpp"
#include "enemies/forest/bosstank3.hpp"
#include "enemies/forest/forestbosssafe.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pass_draw.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/catbody.hpp"
#include "players/catrespawn.hpp"
#include "players/cats.hpp"
#include "players/hurtplayer.hpp"
#include "run/cosmetic.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

void bosstank1::run_draw(const PassDraw& k) {
    for (rt::Instance* t : instances_for<bosstank1>(k.e)) {
        if (const auto* tank = dynamic_cast<const bosstank1*>(t); tank && tank->intro == 1) {
            if (!k.r) continue;
            rt::Renderer& r = *k.r;
            // The assembled machine: cannons either side, the body upside down above, the tank,
            // its safe with three digit windows and the done overlay.
            const int cannon = k.sprite("bosscannon1"), safe = k.sprite("forestbosssafe");
            r.draw_sprite_ext(cannon, 0, t->x - 32, t->y - 16, 1, 1, 0, rt::kWhite, 1);
            r.draw_sprite_ext(cannon, 0, t->x + 32, t->y - 16, -1, 1, 0, rt::kWhite, 1);
            // The negated vertical scale turns the tank's own sprite upside down, 48 px above the
            // real one.
            r.draw_sprite_ext(t->sprite_index, t->image_index, t->x, t->y - 48, t->image_xscale, -t->image_yscale, 0,
                              rt::kWhite, 1);
            draw_as_is(r, *t, 1);
            r.draw_sprite_ext(safe, 0, t->x, t->y - 8, 1, 1, 0, rt::kWhite, 1);
            // The windows are centred at x - 8, x and x + 8; with d = -1 the fill runs from x - 11
            // to x - 5.
            for (int d = -1; d <= 1; ++d)
                fill_rect(r, t->x + 8 * d - 3, t->y - 14, t->x + 8 * d + 3, t->y - 6, rt::rgb(20, 20, 20), 1);
            r.draw_sprite_ext(t->sprite_index, 3, t->x, t->y, t->image_xscale, t->image_yscale, 0, rt::kWhite, 0.5);
        } else {
            t->solid = true;
            // on_create() holds the frame at speed 0 and this starts the animation after the
            // intro. It stands outside the renderer test, so a run that draws nothing gets the
            // same state.
            t->image_speed = 1;
            if (k.r) draw_as_is(*k.r, *t, t->image_alpha);
        }
    }
}

namespace {

constexpr int kLandingPriority = 44;
constexpr double kTouch = 3;

forestkronkle* pilot(const rt::Engine& e) { return first_typed<forestkronkle>(e); }

}  // namespace

// Both bounds are exclusive: a pilot at exactly 4000 already gets {17, 15}, and one at exactly
// 2000 gets {12, 5}.
SawTiming saw_timing(double pilot_hp) {
    if (pilot_hp > 4000) return {30, 30};
    if (pilot_hp > 2000) return {17, 15};
    return {12, 5};
}

void bosstank1::on_create() {
    sprite_index = sprite_id(eng(), "bosstank1");
    create_for<bossintro>(eng(), x, y);
    // Only the fight alarm is armed here; the code clock is armed when it fires, so no code is
    // drawn during the intro.
    alarm[kFight] = kFightAt;
    image_speed = 0;
}

void bosstank1::on_step() {
    if (intro == 1) arrive();
    else roll();
    if (scale_gone(image_xscale)) destroy();
}

// Falls to the ground, landing in dust and thunder.
void bosstank1::arrive() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    if (y < kGround) {
        gravity = g.grav / 3;
        gravity_direction = g.gravdir;
    }
    // The landing effects depend on height alone, with y strictly between 97 and 102, so they
    // repeat on each step spent in that band and stop once y is clamped to the ground.
    if (y > kGround - 5 && y < kGround) {
        const rt::SpriteInfo* s = sprite();
        const double w = s ? s->width * std::abs(image_xscale) : 0;
        // Walks back from the full width in steps of 3 px with a one in three chance of a puff at
        // each: a width of 96 gives 32 tries and about 11 puffs.
        for (double p = w; p > 0; p -= 3) {
            if (e.random.random(3) < 1) {
                rt::Instance* puff = create_for<smokeparticle>(e, x + p, 139 - e.random.random(6));
                if (puff) {
                    puff->image_xscale = 4 + e.random.random(2);
                    puff->image_yscale = 4 + e.random.random(2);
                }
            }
            play_sound(e, "stockexplode", kLandingPriority);
        }
    }
    // The exact clamp undoes any overshoot and leaves y outside both tests above, so gravity is
    // not switched on again.
    if (y >= kGround) {
        y = kGround;
        gravity = 0;
        set_vspeed(0);
    }
}

// The two shifts are tested separately, not as one diagonal move: with a shift of 3 the mask is
// tried at y - 3, then at x - 3. Returning at the first touch means at most one cat is hurt per
// call.
bool hurt_from_above_or_left(rt::Instance& tank, double shift) {
    rt::Engine& e = tank.eng();
    const rt::Space& sp = e.space();
    for (int player = 0; player < 2; ++player) {
        const rt::Kind* cat = own_kind(e, cat_kinds(player).body);
        if (!cat) continue;
        if (!sp.place_meeting(tank, tank.x, tank.y - shift, cat) && !sp.place_meeting(tank, tank.x - shift, tank.y, cat))
            continue;
        hurtplayer(tank, cat_kinds(player).name);
        return true;
    }
    return false;
}

// The fight: carries the safe and the hanging tank, rolls left, breaks its way through.
void bosstank1::roll() {
    rt::Engine& e = eng();
    // These offsets match the ones used when the fight alarm creates the safe, so it does not jump
    // on the first rolling step.
    if (rt::Instance* safe = first_for<forestbosssafe>(e)) {
        safe->x = x + 90;
        safe->y = y - 13;
    }
    for (rt::Instance* t : instances_for<bosstank2>(e)) {
        t->x = x + 84;
        t->y = 0;
    }
    for (rt::Instance* t : instances_for<bosstank3>(e)) t->x = e.view.x - 32;
    // Moving after the placing above leaves the safe and the hanging tank a constant half pixel
    // behind their nominal offsets.
    x -= kRoll;
    // Cancels any fall left over from the arrival, so the tank keeps its height while it rolls.
    gravity = 0;
    set_vspeed(0);
    const forestkronkle* p = pilot(e);
    if (!p || p->killed != 0) return;
    // One block at most goes per step, which spreads the breaking of a wall over several steps.
    break_one(*this, kind_for<block>(e));
    // Platforms, unlike blocks, are spared while either cat's respawn instance exists.
    if (!any_for<voltpugrespawn>(e) && !any_for<roadkillrespawn>(e)) break_one(*this, kind_for<jumpthrupf>(e));
    if (hurt_from_above_or_left(*this, kTouch)) {
        solid = false;
        alarm[kSolidAgain] = kSpell;
    }
}

void bosstank1::on_alarm(int n) {
    rt::Engine& e = eng();
    if (n == kFight) {
        alarm[kCode] = kFirstCode;
        create_for<bosscannon1>(e, x + 54, y + 10);
        // The safe's on_create() brings in the pilot, the digits and the done button, so they are
        // there when the first code is drawn 60 frames later.
        create_for<forestbosssafe>(e, x + 90, y - 13);
        // The 43 places the tank only until the next roll(), which carries it at x + 84. The
        // cannon is placed from the tank and is skipped if the tank could not be made.
        if (rt::Instance* hanging = create_for<bosstank2>(e, x + 43, 0))
            create_for<bosscannon2>(e, hanging->x - 36, hanging->y + 57);
        intro = 0;
        e.trace("boss", {{"what", "fight start"}, {"x", x}, {"y", y}});
    } else if (n == kCode) {
        const forestkronkle* p = pilot(e);
        // Leaving before the alarm is set again ends the code clock once the pilot is dying. A
        // missing pilot does not end it: the timing then falls back to the starting health.
        if (p && p->killed != 0) return;
        auto* safe = first_typed<forestbosssafe>(e);
        if (safe) safe->draw_code();
        const SawTiming t = saw_timing(p ? p->hp : forestkronkle::kStartHp);
        // The new code is in the safe before the cannon starts telling. A pilot at 3000, for
        // example, gives 17 frames between saws and 15 to the first.
        if (auto* cannon = first_typed<bosscannon1>(e)) cannon->start_telling(t);
        // Counted from the tank's creation, codes come at frames 600, 1680, 2760 and so on.
        alarm[kCode] = kCodeEvery;
        e.trace("boss", {{"what", "code drawn"}, {"code", safe ? safe->code : ""}, {"alar", t.alar}, {"first", t.first}});
    } else if (n == kSolidAgain) {
        const forestkronkle* p = pilot(e);
        if (!p || p->killed == 0) solid = true;
    }
}

RT_KIND(bosstank1, rt::Instance);

}  // namespace zw
