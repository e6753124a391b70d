// The cats' movement in their step: clinging to floors, walls and ceilings, walking around blocks
// and their corners, walking and running by the stick, falling, the jumps and the swim stroke.
#include <cmath>

#include "game/by_name.hpp"
#include "game/pending_kinds.hpp"
#include "levels/terrain/block.hpp"
#include "players/cats.hpp"
#include "players/fireshield.hpp"
#include "players/matchfire.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/catbody.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "startup/savecontroller.hpp"
#include "levels/liquids/sewagefall.hpp"

namespace zw {

namespace {

double up(double v) { return std::ceil(v); }
using rt::sign;

// The release frame still counts as held, so the step on which the run key is let go is handled as
// a running one and clinging resumes on the step after.
bool held(const std::string& state) { return state == kKeyPressed || state == kKeyOn || state == kKeyReleased; }
// A key state not yet computed counts as "off".
bool off(const std::string& state) { return !held(state); }

}  // namespace

void catbody::on_step() {
    rt::Engine& e = eng();
    PlayerGlobals& p = pg();
    const std::string& run = p.runkey;
    const bool run_held = held(run);

    // The run bookkeeping goes on also while the player is done.
    update_bl();
    if (!run_held || run == kKeyReleased) ggf = 0;
    if (run == kKeyPressed || run == kKeyOn) {
        // Counts steps in a row with the cat moving against its facing; one step of agreement
        // starts it over. Starting a run from the ceiling can do it: mm is still -1 then, so xs is
        // set against walkspd until run is released.
        if (walkspd != 0 && sign(walkspd) != xs) moonwalk += 1;
        else moonwalk = 0;
        if (moonwalk == 150 && glob().moonwalkforonemin == 0) {
            // The flag reaches the disk with the save at the next room start.
            if (auto* sc = e.first<savecontroller>()) sc->hatunlock[17] = 1;
            glob().moonwalkforonemin = 1;
            play_here("achievementget");
        }
    }
    if (active != 1) return;

    const double grav = glob().grav;
    // A running cat is upright and falls with the full gravity, also in a liquid.
    gravity_direction = glob().gravdir;
    // A cat on a wall still has angle 90 on its first running step, so its gravity is set only on
    // the next one, once the branch below has put it upright.
    if (run_held && angle == 0) {
        if (free_at(0, 1)) {
            gravity = grav;
            ys = 1;
        } else {
            gravity = 0;
        }
    }
    // Clinging or falling.
    if (!run_held) {
        // Both sides must be clear, 2 px above and below or 3 px left and right. A surface on
        // either side keeps the cat clinging without gravity.
        const bool airborne = (angle == 0 && free_at(0, 2) && free_at(0, -2)) ||
                              (angle == 90 && free_at(-3, 0) && free_at(3, 0));
        if (airborne) {
            gravity = in_liquid() ? grav / 3 : grav;
            angle = 0;
            ys = 1;
            mm = 1;
        } else {
            gravity = 0;
            // This is still the last step's wwok, worked out again further down. On a solid
            // platform it is 0 and the speeds are left alone.
            if (wwok == 1) {
                set_vspeed(0);
                set_hspeed(0);
            }
        }
    } else {
        angle = 0;
        ys = 1;
    }
    // Picture and facing.
    const std::string stem = cat_kinds(player).name;
    if (vspeed() != 0) {
        sprite_index = sprite_id(e, stem + "jumpland");
        image_index = vspeed() < 0 ? 0 : 1;
        image_speed = 0;
    } else if (rt::round_half_away(walkspd) != 0) {
        xs = sign(walkspd) * ys * mm;
        const int walk = sprite_id(e, stem + "walk");
        // The frame restarts only when the picture changes; resetting it on each step would freeze
        // the animation.
        if (sprite_index != walk) image_index = 0;
        sprite_index = walk;
        image_speed = std::fabs(walkspd) / 2;
    } else {
        const int idle = sprite_id(e, stem + "idle");
        if (sprite_index != idle) image_index = 0;
        sprite_index = idle;
        image_speed = 1;
    }
    // A fast fall with the fire flower leaves fire shields.
    if (p.fireflower == 1 && std::fabs(vspeed()) >= 7 && !touches(rt::kind_of<fireshield>()) &&
        e.count<fireshield>() <= 2)
        e.create<fireshield>(x, y + vspeed());
    // Fall limit.
    if (p.pot == 1 && p.jumpkey == kKeyOn && vspeed() > 1) set_vspeed(1);
    else if (vspeed() > 10) set_vspeed(10);
    // Comes before walking and jumping because it sets the angle and ys that choose the
    // acceleration, the corner walker and the jumps allowed.
    if (!run_held && wwok == 1) catch_surfaces();
    // Walking speed from the stick. Targets between 2 and 4 become 3, which touches only rightward
    // targets: a stick at 0.7 walks at 3 to the right but at -2.1 to the left.
    {
        const double acc = (angle == 0 && ys == 1) ? 0.5 : 1;
        const double stick = p.gpxl;
        double t = 0;
        if (pad_connected() && stick != 0) {
            t = run_held ? -4 : -std::fabs(3 * stick);
            if (stick > 0) t = -t;
        }
        if (t > 2 && t < 4) t = 3;
        if (p.cocaine == 1 && run == kKeyOn) t *= 2;
        // Both tests run, so a step past the target is taken back at once: at 2.5 with target 3,
        // an acc of 1 goes to 3.5 and back to 2.5, while an acc of 0.5 lands on 3.
        if (walkspd < t) walkspd += acc;
        if (walkspd > t) walkspd -= acc;
        // On the floor, where acc is 0.5, a stick below 0.6 never starts a cat from rest: its
        // first 0.5 is cleared again on each step.
        if (std::fabs(walkspd) < 0.6 && std::fabs(stick) < 0.6) walkspd = 0;
        target_ = t;
    }
    // A solid platform under the feet: walk plainly on it.
    wwok = 1;
    if (rt::Instance* j = e.space().instance_place(*this, x, y + 1, rt::kind_of<jumpthrupf>()); j && j->solid) wwok = 0;
    if (run == kKeyReleased) mm = 1;
    // The corner walkers need a current block. Without one the cat moves plainly sideways, and
    // only when the whole step is free.
    if (!run_held && wwok == 1 && bl.get(e)) {
        walk_surfaces();
    } else if (free_at(up(walkspd), 0)) {
        x += up(walkspd);
    }
    // Knock-back wears off by 1 a frame; a remainder below 1 swings to the other sign.
    if (hspeed() != 0) set_hspeed(hspeed() - sign(hspeed()));
    // A still, upright cat a pixel above ground snaps down to it.
    if (hspeed() == 0 && vspeed() == 0 && angle == 0 && ys == 1 && jump == 0 && jumpspd == 0 && free_at(0, 1))
        e.space().move_contact_solid(*this, glob().gravdir, 2);
    // Timing runs first, on the jump taken in an earlier step, and jump_starts then turns jumpspd
    // into motion. A new jump therefore gets its speed one step after the press, and a key already
    // released by then cancels it.
    jump_timing();
    jump_starts();
    // The double jump comes back once the cat stands still vertically.
    if (vspeed() == 0 && jumpspd == 0) djump = 1;
}

// ---- catching surfaces ----

bool catbody::probe_right(double d) {
    // Each probe that finds a block turns the cat onto it; one that finds none changes nothing, so
    // catch_surfaces can try them in turn.
    if (!block_at(d, 0)) return false;
    angle = 90;
    ys = 1;
    // Jump 3 is the leap off this same wall, so it is spared; clearing it here would end the leap
    // before jump_timing gives it speed.
    if (jump == 1 || jump == 2 || jump == 4) jump = jumpspd = 0;
    if (jumpspd == 0) eng().space().move_contact_solid(*this, 0, d);
    jumpspd = 0;
    return true;
}

// The mirror of probe_right: ys is -1 with the wall on the left, and the jump spared is 4, the
// leap off that wall.
bool catbody::probe_left(double d) {
    if (!block_at(-d, 0)) return false;
    angle = 90;
    ys = -1;
    if (jump == 1 || jump == 2 || jump == 3) jump = jumpspd = 0;
    if (jumpspd == 0) eng().space().move_contact_solid(*this, 180, d);
    jumpspd = 0;
    return true;
}

bool catbody::probe_down(double d) {
    if (!block_at(0, d)) return false;
    angle = 0;
    ys = 1;
    jumpspd = 0;
    // A jump just taken from this floor has no speed yet. It is kept, and only a cat without a
    // jump is pulled down to contact.
    if (jump == 0) eng().space().move_contact_solid(*this, 270, d);
    return true;
}

bool catbody::probe_up(double d, double f) {
    if (!block_at(0, -(d + f))) return false;
    if (angle == 0 && ys == 1) {
        // Coming from upright, mm turns along with ys, so the product of the two, and with it the
        // walking direction for a given stick, stays the same.
        mm = -1;
        jump = 0;
    }
    angle = 0;
    ys = -1;
    if (jumpspd == 0 && jump == 0) eng().space().move_contact_solid(*this, 90, d + 1);
    jumpspd = 0;
    return true;
}

void catbody::catch_surfaces() {
    const double w = walkspd;
    // The reach is one pixel more than the rounded-up speed: 2.5 looks 4 px ahead.
    const double d = up(std::fabs(w)) + 1;
    const double e = sign(w) * mm;
    const double f = eng().room_name() == "finalboss" ? 1 : 0;
    bool found = false;
    if (angle == 0) {
        // The surface ahead is tried first, so at an inner corner it wins over the one the cat is
        // on. The first hit ends the search, since it has already changed angle and ys.
        if (e * ys > 0) found = probe_right(d);
        else if (e * ys < 0) found = probe_left(d);
        found = found || probe_down(d) || probe_up(d, f);
    } else {
        if (e * ys < 0) found = probe_down(d);
        else if (e * ys > 0) found = probe_up(d, f);
        found = found || probe_right(d) || probe_left(d);
    }
    if (!found) {
        angle = 0;
        ys = 1;
    }
}

// ---- walking along surfaces and around corners ----

void catbody::walk_surfaces() {
    // While the stick is held, mm keeps its value through corners, so the cat goes on the same way
    // round a block. With a zero target it is chosen afresh; on a ceiling -1 makes right on the
    // stick mean right.
    if (target_ == 0) mm = (angle == 0 && ys == -1) ? -1 : 1;
    if (mm == 1) {
        if (angle == 90) corner_wall_mm1();
        else corner_floor_mm1();
    } else {
        // Two separate tests: corner_wall_mm_1 may set angle to 0, and the floor walker then also
        // runs in this step.
        if (angle == 90) corner_wall_mm_1();
        if (angle == 0) corner_floor_mm_1();
    }
}

namespace {
// The size of a block as its scales stretch it.
double block_w(const rt::Instance& b) { return 16 * b.image_xscale; }
double block_h(const rt::Instance& b) { return 16 * b.image_yscale; }
}  // namespace

// The four walkers share one plan. With the way ahead free they follow the block and swing round
// its end; with it blocked they turn onto the surface in the way. Here a positive speed climbs a
// wall on the right and descends one on the left.
void catbody::corner_wall_mm1() {
    const double w = walkspd;
    if (free_at(0, up(w) * -ys)) {
        if (!free_at(ys, 0)) {
            make_current_block(block_at(ys, 0));
            if (rt::Instance* b = bl.get(eng())) {
                const double cx = b->x + (ys == 1 ? 0 : block_w(*b));
                // For a 16 px block at y 200, the cat lands at 193 when climbing over the top and
                // at 222 when passing under the bottom.
                const double cy = b->y + (w * -ys < 0 ? -7 : block_h(*b) + 6);
                // The second test asks whether the wall has ended one step on. At speed 0 it
                // equals the contact test that just failed, so a still cat is never turned.
                if (free_abs(cx, cy) && free_at(ys, up(w) * -ys)) {
                    const double oys = ys;
                    angle = 0;
                    xs = oys;
                    ys = sign(w * oys);
                    x = cx;
                    y = cy;
                    walkspd = 0;
                }
            }
        }
        if (free_at(0, up(walkspd) * -ys)) y += up(walkspd * -ys);
    } else {
        const double oxs = xs, oys = ys;
        // Climbing a right wall (ys 1, xs 1, speed 2) into a ceiling gives ys -1, xs -1 and a move
        // of 2 px to the left, away from the wall.
        ys = -sign(w * oxs) * oys;
        angle = 0;
        xs = sign(w * ys);
        x += up(w * ys);
        walkspd = 0;
    }
}

void catbody::corner_floor_mm1() {
    const double w = walkspd;
    if (free_at(up(w * ys), 0)) {
        if (!free_at(0, ys)) {
            make_current_block(block_at(0, ys));
            if (rt::Instance* b = bl.get(eng())) {
                // For a 16 px block at x 100, leaving by the right end puts the cat at 120 and by
                // the left end at 92.
                const double cx = b->x + (w * ys > 0 ? block_w(*b) + 4 : -8);
                const double cy = b->y + (ys == 1 ? 0 : block_h(*b));
                if (free_abs(cx, cy) && free_at(up(w * ys), ys)) {
                    const double oys = ys;
                    angle = 90;
                    xs = -oys;
                    ys = -sign(w * oys);
                    x = cx;
                    y = cy;
                    walkspd = 0;
                }
            }
        }
        if (free_at(up(walkspd) * ys, 0)) x += up(walkspd * ys);
        else walkspd = 0;
    } else {
        // The order matters: xs and the move below use the new ys. Walking right at 2 into a wall
        // gives ys 1, xs 1 and 2 px up.
        ys = sign(w * ys);
        xs = sign(w * ys);
        angle = 90;
        y += up(-w * ys);
        walkspd = 0;
    }
}

// With mm -1 the same speed runs the other way: a positive one descends a wall on the right.
void catbody::corner_wall_mm_1() {
    const double w = walkspd;
    if (free_at(0, -up(-w * ys))) {
        if (!free_at(ys, 0)) {
            make_current_block(block_at(ys, 0));
            if (rt::Instance* b = bl.get(eng())) {
                const double cx = b->x + (ys == 1 ? 0 : block_w(*b));
                const double cy = b->y + (w * ys < 0 ? -7 : block_h(*b) + 6);
                if (free_abs(cx, cy) && free_at(ys, up(w * ys))) {
                    const double oys = ys;
                    angle = 0;
                    xs = oys;
                    ys = sign(-w * oys);
                    x = cx;
                    y = cy;
                    walkspd = 0;
                }
            }
        }
        if (free_at(0, up(walkspd) * ys)) y -= up(-walkspd * ys);
    } else {
        const double oxs = xs, oys = ys;
        // Descending a right wall at 2, xs is -1 and ys 1, so k is -1; that gives ys 1 for the
        // floor and a move of 2 px left. The speed is kept, unlike in corner_wall_mm1.
        const double k = sign(oxs) * sign(oys) < 0 ? -1 : 1;
        angle = 0;
        ys = sign(w * oxs) * k;
        xs = -sign(w * ys);
        x -= up(w * xs) * k;
        if (ys == -1) y -= 1;
    }
}

// On a ceiling (ys -1) a speed of 2 moves right here, where corner_floor_mm1 would move left.
void catbody::corner_floor_mm_1() {
    const double w = walkspd;
    if (free_at(-up(w * ys), 0)) {
        if (!free_at(0, ys)) {
            make_current_block(block_at(0, ys));
            if (rt::Instance* b = bl.get(eng())) {
                const double cx = b->x + (-w * ys > 0 ? block_w(*b) + 4 : -8);
                const double cy = b->y + (ys == 1 ? 0 : block_h(*b));
                if (free_abs(cx, cy) && free_at(-up(w * ys), ys)) {
                    const double oys = ys;
                    angle = 90;
                    xs = -oys;
                    ys = sign(w * oys);
                    x = cx;
                    y = cy;
                    walkspd = 0;
                }
            }
        }
        if (free_at(up(-walkspd * ys), 0)) x += up(-walkspd * ys);
        else walkspd = 0;
    } else {
        const double oys = ys;
        angle = 90;
        ys = sign(-w * oys);
        xs = sign(-w * ys);
        y += up(-w * ys);
    }
}

// ---- jumps ----

void catbody::jump_timing() {
    const std::string& js = pg().jumpkey;
    // Ending a jump leaves vspeed as it is, so the cat keeps its rise and gravity wears it down.
    if (js == kKeyReleased || off(js) || jumpspd > jumpheight) jump = jumpspd = 0;
    if (jump != 0) {
        if (jumpspd == 0 && !off(js)) {
            play_here("jump");
            // The speed starts at 4 and gains 0.3 a step while the key is held (4.3, 4.6 and so
            // on) until it reaches jumpheight.
            jumpspd = 4;
            if (pg().firefire == 1 && (jump == 3 || jump == 4) && !touches(rt::kind_of<fireshield>()))
                eng().create<fireshield>(x, y);
            if (jump == 5) {
                // Spent when the double jump gets its speed; on_step gives it back.
                djump = 0;
                if (!touches(rt::kind_of<fireshield>())) eng().create<fireshield>(x, y);
            }
        } else if (jumpspd < jumpheight) {
            jumpspd += 0.3;
        } else {
            jumpspd = jump = 0;
        }
    }
    if (jump == 0 && jumpspd > 0) jumpspd = 0;
}

void catbody::jump_starts() {
    rt::Engine& e = eng();
    const PlayerGlobals& p = pg();
    const std::string& js = p.jumpkey;
    const bool pressed = js == kKeyPressed;
    const bool run_off = off(p.runkey);
    // A swim stroke needs a free pixel on all four sides, so a cat touching a surface jumps from
    // it instead. Strokes add up: a fall of 2 becomes a rise of 1.
    if (pressed && (in_liquid() || touches(kind_for<sewagefall>(eng()))) && free_at(0, 1) && free_at(0, -1) && free_at(1, 0) &&
        free_at(-1, 0)) {
        set_vspeed(vspeed() - 3);
        play_here("sewagesplash");
        return;
    }
    if (!(pressed || (jump != 0 && jumpspd != 0 && !off(js)))) {
        jump = jumpspd = 0;
        return;
    }
    const auto take = [&](double kind) {
        // The kind differs only on the step that starts the jump, so each jump makes at most one
        // match fire.
        if (jump != kind && p.match == 1)
            if (auto* f = dynamic_cast<matchfire*>(create_for<matchfire>(e, x, y)); f && f->alive())
                f->plyr = cat_kinds(player).name;
        jump = kind;
    };
    const bool upright = angle == 0 && ys == 1;
    // Reads jump anew at each call, so once one start below has taken a jump, the later ones no
    // longer pass.
    const auto fresh = [&] { return pressed && jump == 0 && jumpspd == 0; };
    // Floor jump, else the double jump.
    if ((fresh() && upright && !free_at(0, 1)) || jump == 1) {
        // On the press itself jumpspd is 0, so this stops vertical motion; the rise begins when
        // jump_timing has set the speed.
        set_vspeed(-jumpspd);
        take(1);
    } else if ((pressed && free_at(0, 1) && upright && p.firehat == 1 && djump != 0) || jump == 5) {
        set_vspeed(-jumpspd);
        take(5);
    }
    if (run_off && ((fresh() && angle == 0 && ys == -1 && !free_at(0, -1)) || jump == 2)) {
        // Clinging has set gravity to 0, so it is restored for the drop from the ceiling.
        gravity = glob().grav;
        set_vspeed(jumpspd);
        take(2);
    }
    if (run_off && ((fresh() && angle == 90 && ys == 1 && !free_at(1, 0)) || jump == 3)) {
        xs = -1;
        set_hspeed(-jumpspd);
        set_vspeed(-jumpspd);
        take(3);
    }
    if (run_off && ((fresh() && angle == 90 && ys == -1 && !free_at(-1, 0)) || jump == 4)) {
        xs = 1;
        set_hspeed(jumpspd);
        set_vspeed(-jumpspd);
        take(4);
    }
}

}  // namespace zw
