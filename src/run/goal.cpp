/*
 * Runs the exit box: it falls onto the terrain, takes in the cats, closes and leaves the room. The
 * begin step tests each player's cat and may switch to the closing sprite; the end of that
 * animation sets the leave alarm, and the alarm changes the room. The players' done flags in the
 * globals carry the state between the test and the drawing. Two more alarms keep the start
 * position clear and send the box back there when it ends up inside terrain or a hazard.
 */
#include "run/goal.hpp"

#include <cmath>

#include "levels/hazards/spiketrap.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/cells/room_cells.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/hazards/lava.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "run/gamecontrol.hpp"
#include "run/money.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "startup/savecontroller.hpp"
#include "levels/hazards/plava.hpp"

namespace zw {

namespace {

constexpr int kHatGottaGoFast = 14;
constexpr int kHatLessThanDollar = 15;

// A null from cat_body stays null through the cast, so callers test the result before using it.
catbody* body_of(const rt::Engine& e, int player) { return static_cast<catbody*>(cat_body(e, player)); }

}  // namespace

void goal::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "goal");
    image_index = 0;
    image_speed = 0;
    ay = 0;
    // Only one box may exist: a newcomer removes itself and returns before it clears the ground or
    // sets an alarm.
    for (const goal* other : e.all<goal>())
        if (other != this) {
            destroy();
            return;
        }
    clear_spot(x, y);
    alarm[kClearSpot] = kFirstClearFrames;
    alarm[kSafety] = kSafetyFrames;
}

// Blocks, then spike traps, under the sprite's rectangle placed at (px, py) go, until none is left.
void goal::clear_spot(double px, double py) {
    rt::Engine& e = eng();
    for (const rt::Kind* k : {kind_for<block>(e), kind_for<spiketrap>(e)}) {
        if (!k) continue;
        // The place is asked again after each round of removals and the loop ends only on an empty
        // answer. Destroying one instance may take another in the same list with it, hence the
        // test for alive.
        for (;;) {
            const std::vector<rt::Instance*> hit = e.space().instances_place(*this, px, py, k);
            if (hit.empty()) break;
            for (rt::Instance* i : hit)
                if (i->alive()) e.destroy(*i);
        }
    }
}

void goal::back_to_start() {
    x = xstart;
    y = ystart;
    // The position was written directly, so the collision space has to be told, or later queries
    // would use the old place.
    eng().space().refresh(*this);
}

void goal::on_alarm(int n) {
    rt::Engine& e = eng();
    switch (n) {
    case kLeave:
        if (e.audio) e.audio->stop_all();
        if (e.room_name() == "howtozwomp") e.goto_room("title");
        else e.next_room();
        break;
    case kClearSpot:
        // The start position is cleared, not the current one: back_to_start() puts the box there,
        // however far it has fallen since.
        clear_spot(xstart, ystart);
        alarm[kClearSpot] = kClearFrames;
        break;
    case kSafety:
        for (const rt::Kind* k :
             {kind_for<block>(e), kind_for<lava>(e), kind_for<plava>(e), kind_for<forestfire>(e)}) {
            if (k && e.space().collision_point(x, y, k, true, this)) {
                back_to_start();
                // Leaves the loop over the kinds, not the switch, so the alarm below is set again
                // whether or not the box was moved.
                break;
            }
        }
        alarm[kSafety] = kSafetyFrames;
        break;
    default:
        break;
    }
}

void goal::on_outside_room() { back_to_start(); }

// ---------------------------------------------------------------- falling and terrain

void goal::on_step() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    gravity_direction = g.gravdir;
    const rt::View& v = e.view;
    const bool inside_view = x > v.x && x < v.x + v.w && y > v.y && y < v.y + v.h;
    const bool on_platform = e.space().place_meeting(*this, x, y + 1, rt::kind_of<jumpthrupf>());
    // The box falls only while the pixel below is free, no platform is there, its origin is
    // strictly inside the view and the level is live. If one of these fails it loses its speed as
    // well as its gravity, so a box left behind by the view hangs still.
    if (e.space().place_free(*this, x, y + 1) && !on_platform && inside_view && level_live(e)) {
        gravity = g.grav;
    } else {
        gravity = 0;
        set_speed(0);
    }
}

void goal::on_collision(rt::Instance& other) {
    if (!other.is<block>()) return;
    set_vspeed(0);
    eng().space().move_contact_solid(*this, gravity_direction, 8);
}

void goal::on_end_step() {
    rt::Engine& e = eng();
    if (level_live(e)) {
        if (rt::Instance* b = e.space().instance_place(*this, x, y, rt::kind_of<block>())) {
            // Pushes the box 2 pixels a frame away from the block's origin until they no longer
            // overlap. With the block at (100, 200) and the box at (110, 200) the direction is 0
            // and x becomes 112.
            const double dir = rt::point_direction(b->x, b->y, x, y);
            x += rt::lengthdir_x(2, dir);
            y += rt::lengthdir_y(2, dir);
            e.space().refresh(*this);
        }
    }
    if (e.room_name() == "box") {
        if (!e.space().place_meeting(*this, x, y, rt::kind_of<boxroom>())) back_to_start();
    }
}

// ---------------------------------------------------------------- the done test

bool goal::closing() const { return sprite_index >= 0 && sprite_index == sprite_id(eng(), "goalfin"); }

void goal::close() {
    sprite_index = sprite_id(eng(), "goalfin");
    image_speed = 1;
}

bool goal::enters(int player) {
    rt::Engine& e = eng();
    catbody* cat = body_of(e, player);
    // The cat must be active and moving down, so jumping up through the box or standing in it does
    // not count.
    if (!cat || cat->active != 1 || cat->vspeed() <= 0 || !e.overlaps(*this, *cat)) return false;
    GameGlobals& g = glob();
    const PlayerGlobals& partner = g.p[1 - player];
    play_sound(e, "goal", 99);
    // An inactive cat fails the test above, so it cannot enter twice.
    cat->active = 0;
    g.p[static_cast<std::size_t>(player)].done = 1;
    image_speed = 1;
    if (partner.done == 1 || partner.live == 0 || !body_of(e, 1 - player)) close();
    if (cat->ggf == 1) award_hat(e, kHatGottaGoFast);
    return true;
}

void goal::done_test() {
    GameGlobals& g = glob();
    if (g.p[0].done != 0 && g.p[1].done != 0) return;
    // The order is safe for two cats landing in one frame: the first finds its partner not done
    // and leaves the box open, then the second finds done at 1 and closes it.
    if (g.p[0].done == 0) enters(0);
    if (g.p[1].done == 0) enters(1);
    if (g.players != 2) return;
    // A player without lives counts as through once the partner is.
    for (int i = 0; i < 2; ++i) {
        PlayerGlobals& me = g.p[i];
        if (me.live == 0 && g.p[1 - i].done == 1 && me.done == 0) {
            // With both flags set, done_test() returns early from the next frame on, so close()
            // does not start the stopped picture again.
            me.done = 1;
            close();
        }
    }
}

void goal::on_begin_step() { done_test(); }

void goal::on_animation_end() {
    rt::Engine& e = eng();
    if (closing()) {
        image_index = kClosedFrame;
        // A stopped picture does not end again, so the leave alarm is not set back to its full
        // count.
        image_speed = 0;
        alarm[kLeave] = kLeaveFrames;
    } else {
        // The box took in one cat and still waits for the other: back to the first frame, ready
        // for the next entry.
        image_index = 0;
        image_speed = 0;
    }
    // Compared in whole cents: money is a sum of coin values, and $0.99 made of 99 coins must not
    // read as a hair under or over what it shows.
    const GameGlobals& g = glob();
    if (g.players == 1 && cents(g.p[0].money) < 100 && e.room_name() != "howtozwomp")
        award_hat(e, kHatLessThanDollar);
}

// ---------------------------------------------------------------- drawing

void goal::on_draw() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    ay -= 0.5;
    // The arrow goes through -0.5, -1 and so on to -4, and -4.5 becomes 0, a cycle of 9 draws.
    if (ay < -4) ay = 0;
    // Drawn whether or not there is a screen, so that the random sequence does not depend on it.
    const double bob = e.random.random(3);
    rt::Renderer* r = renderer(e);
    if (!r) return;
    const int pointer = sprite_id(e, "goalpr");
    const bool open = g.p[0].done == 0 || g.p[1].done == 0;
    if (pointer >= 0 && open) {
        r->draw_sprite_ext(pointer, 0, x - 8, y - 43 - bob, 1, 1, 0, rt::kWhite, 1);
        r->draw_sprite_ext(pointer, 1, x + 6, y - 24 + ay, 1, 1, 0, rt::kWhite, 1);
    }
    draw_self();
    if (pointer < 0) return;
    const catbody* vp = body_of(e, 0);
    const catbody* rk = body_of(e, 1);
    if (vp && rk) {
        // Frame 3 shows while the second player's cat is inactive, as enters() leaves it, and the
        // first's is still active; frame 2 is the reverse.
        if (rk->active == 0 && vp->active == 1) r->draw_sprite_ext(pointer, 3, x + 16, y, 1, 1, 0, rt::kWhite, 1);
        if (rk->active == 1 && vp->active == 0) r->draw_sprite_ext(pointer, 2, x + 16, y, 1, 1, 0, rt::kWhite, 1);
    }
    if (g.p[0].done == 1 && g.p[1].done == 1) r->draw_sprite_ext(pointer, 4, x - 10, y - 16, 1, 1, 0, rt::kWhite, 1);
}

void goal::fields(rt::FieldSink& f) const {
    f.add("ay", ay);
    f.add("closing", closing());
}

RT_KIND(goal, changeparent);

}  // namespace zw
