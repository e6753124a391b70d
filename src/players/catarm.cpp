// The weapon arm's step, stage by stage: follow the body, aim, charge, count down, fire, turn the
// wheels, show the weapon in hand.
#include "players/catarm.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/pass_draw.hpp"
#include "game/world_pass.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/shootfx.hpp"
#include "players/weapons.hpp"
#include "run/cosmetic.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/mathx.hpp"
#include "view/guicontrol.hpp"

namespace zw {

namespace {

// Charge gained in a frame, so 40 frames add 1.
constexpr double kChargeStep = 0.025;
constexpr int kWeaponSlots = 6, kAmmoSlots = 14;

// Where a turn starts three of the HUD's icons: at the rest position of the slot each entry came
// from (player 1's; player 2's wheels hang from the bottom edge, y = 352 - y).
struct IconStart {
    double WheelSlots::*x;
    double WheelSlots::*y;
    double at_x, at_y;
};
// One wheel key: the key and wheel it works on as members of the player's record, the highest slot
// to search, the direction, the sound and the icons to move.
struct WheelTurn {
    std::string PlayerGlobals::*key;
    rt::Array<rt::Value> PlayerGlobals::*wheel;
    int top;
    bool forward;
    const char* sound;
    IconStart icons[3];
};
// In the order the keys are tried within one frame.
const WheelTurn kTurns[] = {
    {&PlayerGlobals::slcwpnrkey, &PlayerGlobals::wpn, kWeaponSlots, true, "wpnslc",
     {{&WheelSlots::xwvi, &WheelSlots::ywvi, 14, 96},
      {&WheelSlots::xwi, &WheelSlots::ywi, 54, 90},
      {&WheelSlots::xwii, &WheelSlots::ywii, 68, 84}}},
    {&PlayerGlobals::slcwpnlkey, &PlayerGlobals::wpn, kWeaponSlots, false, "wpnslc",
     {{&WheelSlots::xwi, &WheelSlots::ywi, -14, 96},
      {&WheelSlots::xwii, &WheelSlots::ywii, 14, 96},
      {&WheelSlots::xwiii, &WheelSlots::ywiii, 54, 90}}},
    {&PlayerGlobals::slcamodkey, &PlayerGlobals::amo, kAmmoSlots, true, "amoslc",
     {{&WheelSlots::xaxiv, &WheelSlots::yaxiv, 96, 14},
      {&WheelSlots::xai, &WheelSlots::yai, 90, 54},
      {&WheelSlots::xaii, &WheelSlots::yaii, 84, 68}}},
    {&PlayerGlobals::slcamoukey, &PlayerGlobals::amo, kAmmoSlots, false, "amoslc",
     {{&WheelSlots::xai, &WheelSlots::yai, 96, -14},
      {&WheelSlots::xaii, &WheelSlots::yaii, 96, 14},
      {&WheelSlots::xaiii, &WheelSlots::yaiii, 90, 54}}},
};

// False as well without a mixer or when the bank lacks the sound. The test is by sound alone,
// whoever started it.
bool sound_playing(const rt::Engine& e, const char* sound) {
    if (!e.audio) return false;
    const int s = e.audio->bank().find(sound);
    return s >= 0 && e.audio->is_sound_playing(s);
}

}  // namespace

// Empty when the engine has no such kind, so callers can loop over the result without a check.
std::vector<catarm*> cat_arms(const rt::Engine& e, int player) {
    std::vector<catarm*> out;
    const rt::Kind* k = own_kind(e, cat_kinds(player).arm);
    if (!k) return out;
    for (rt::Instance* i : e.instances_of(k))
        if (auto* a = dynamic_cast<catarm*>(i)) out.push_back(a);
    return out;
}

catarm* cat_arm(const rt::Engine& e, int player) {
    const std::vector<catarm*> arms = cat_arms(e, player);
    return arms.empty() ? nullptr : arms.front();
}

// Rotates slots 1 to k, where k is the last slot from 2 up that is not "nothing"; gaps below k
// travel along. Forward turns pistol, saw, nothing, bow into saw, nothing, bow, pistol; backward
// gives bow, pistol, saw, nothing. False means there was nothing to turn to.
bool turn_wheel(rt::Array<rt::Value>& w, int top, bool forward) {
    int k = 0;
    for (int i = top; i >= 2 && k == 0; --i)
        if (w.get(i).text() != "nothing") k = i;
    if (k == 0) return false;
    if (forward) {
        const rt::Value first = w.get(1);
        // Runs upward so that each slot is read before it is overwritten; the backward turn runs
        // downward for the same reason. The end entry that would be lost is saved first.
        for (int i = 1; i < k; ++i) w[i] = w.get(i + 1);
        w[k] = first;
    } else {
        const rt::Value last = w.get(k);
        for (int i = k; i >= 2; --i) w[i] = w.get(i - 1);
        w[1] = last;
    }
    return true;
}

void catarm::on_create() {
    sprite_index = sprite_id(eng(), kind()->name);
    image_index = 0;
    image_speed = 0;  // the frame is the weapon in hand, set every step
    image_angle = 0;
    image_yscale = 1;
}

// The order matters. The body comes first, because without one the arm is destroyed and the rest
// must not run. Aim and charge are settled before firing, so a shot uses this frame's values. The
// wheels turn after it, so a switch pressed together with the trigger counts from the next shot,
// while the picture changes at once.
void catarm::on_step() {
    if (!follow_body()) return;
    precision_and_lockon();
    remove_unused_cursor();
    stick_aim();
    cursor_aim();  // overrides the stick
    battery();
    // Counted down before the test: a `rof` of 5 set by a shot allows the next one exactly 5
    // frames later. The test is for exactly 0, so weapons need whole frame counts.
    if (rof > 0) rof -= 1;
    if (pg().shootkey == kKeyOn && rof == 0) fire();
    turn_wheels();
    const Weapon* w = weapon_named(pg().wpn.get(1).text());
    image_index = w ? w->frame : 0;
}

bool catarm::follow_body() {
    auto* body = dynamic_cast<catbody*>(cat_body(eng(), player));
    if (!body) {
        destroy();
        return false;
    }
    // The hand sits 2 px from the body's origin, turned and mirrored with it: at angle 0 and full
    // scale it is 2 px to the right, with `xs` -1 it is 2 px to the left.
    x = body->x + 2 * body->xs * rt::dcos(body->angle * body->ys);
    y = body->y - 2 * body->ys * rt::dsin(body->angle * body->xs * body->ys);
    return true;
}

void catarm::stick_aim() {
    if (!pad_connected(eng(), player) || aimmode != "gamepad") return;
    const PlayerGlobals& p = pg();
    // A centred stick gives no direction, so the arm keeps its last angle.
    if (p.gpxr != 0 || p.gpyr != 0) image_angle = rt::point_direction(0, 0, p.gpxr, p.gpyr);
    auto* body = dynamic_cast<catbody*>(cat_body(eng(), player));
    if (body && body->xs != 1 && body->xs != -1) body->xs = 1;
    // Mirrors the weapon when it points left, as turning alone would show it upside down. A stick
    // held straight up or down keeps the last side.
    if (p.gpxr < 0) image_yscale = -1;
    else if (p.gpxr > 0) image_yscale = 1;
}

void catarm::battery() {
    rt::Engine& e = eng();
    if (pg().battery != 1) return;
    if (charge < kFullCharge) {
        charge += kChargeStep;
        // Adding 0.025 again and again gathers rounding error, so the test allows a tiny
        // shortfall. The charge is then set to the exact limit, which keeps this block from
        // running again and the chime from repeating until a shot resets it.
        if (charge >= kFullCharge - 1e-9) {
            charge = kFullCharge;
            play_tuned(e, "coinget", 55, 1.44);
        }
    }
    arm_sparks(e, *this, charge);
    // The hum rises with the charge; any copy of the wheel sound playing, the other player's
    // included, keeps it from starting again.
    if (charge < kFullCharge && !sound_playing(e, "wpnslc")) play_tuned(e, "wpnslc", 22, 0.3 * charge, 0.1);
}

// Fires only with a known weapon and, for any ammo but "default", at least some of it left. An
// early return leaves `rof` at 0, so the arm can fire in the first frame that ammo is there again.
void catarm::fire() {
    rt::Engine& e = eng();
    PlayerGlobals& p = pg();
    const Weapon* w = weapon_named(p.wpn.get(1).text());
    if (!w) return;
    const std::string loaded = p.amo.get(1).text();
    if (loaded != "default") {
        double* count = ammo_count(p, loaded);
        if (!count || *count <= 0) return;
        *count -= 1;
    }
    // Flips the sign on each shot, so successive shots alternate between 1 and -1 when it starts
    // at 1.
    if (p.pkamp == 1) shot = -shot;
    // The values are handed over after creation, so the effect's own creation code cannot see them
    // yet. An effect that did not survive its creation is left alone.
    auto muzzle = [&](double angle, double hh) {
        rt::Kind* k = own_kind(e, cat_kinds(player).muzzle);
        auto* m = k ? dynamic_cast<catshootfx*>(e.create(k, x, y)) : nullptr;
        if (!m || !m->alive()) return;
        m->image_angle = angle;
        m->charge = charge;
        m->shot = shot;
        m->hh = hh;
    };
    muzzle(image_angle, 0);
    // The second muzzle points the opposite way and costs no further ammo, since one shot has been
    // paid for already.
    if (p.helpinghand == 1) muzzle(image_angle + 180, 1);
    // Reset only after both muzzles have copied the charge; any earlier and they would fire
    // uncharged.
    charge = 1;
    rof = w->rof;
}

void catarm::turn_wheels() {
    rt::Engine& e = eng();
    PlayerGlobals& p = pg();
    for (const WheelTurn& t : kTurns) {
        // The wheel turns only if its key was pressed in this frame, and a wheel with nothing to
        // turn to makes no sound and leaves the icons alone.
        if (p.*t.key != kKeyPressed || !turn_wheel(p.*t.wheel, t.top, t.forward)) continue;
        play_sound(e, t.sound, 40);
        if (auto* g = e.first<guicontrol>()) {
            WheelSlots& s = g->slots[static_cast<std::size_t>(player)];
            for (const IconStart& i : t.icons) {
                s.*i.x = i.at_x;
                // A start at y 96 for player 1 becomes 256 for player 2. Without a `guicontrol`
                // the wheel has still turned; only the icons are left as they were.
                s.*i.y = player == 0 ? i.at_y : 352 - i.at_y;
            }
        }
    }
}

void catarm::run_draw(const PassDraw& k) {
    if (!k.r) return;
    rt::Renderer& r = *k.r;
    // Three port widths, long enough for the line to run on well beyond the screen's width.
    const double reach = 3.0 * k.e.view.port_w;
    for (int player = 0; player < 2; ++player) {
        const CatKinds& cat = cat_kinds(player);
        const PlayerGlobals& pl = glob().p[static_cast<std::size_t>(player)];
        if (pl.aimassist != 1) continue;
        for (rt::Instance* arm : instances_named(k.e, cat.arm()->name)) {
            const double ang = arm->image_angle;
            // Colour and alpha belong to the shared renderer, so they are saved here and put back
            // after the lines.
            const rt::Colour oc = r.colour();
            const double oa = r.alpha();
            r.set_colour(cat.aim_colour);
            r.set_alpha(0.5);
            auto line = [&](double dir) {
                r.draw_line(arm->x + rt::lengthdir_x(14, dir), arm->y + rt::lengthdir_y(14, dir),
                              arm->x + rt::lengthdir_x(reach, dir), arm->y + rt::lengthdir_y(reach, dir));
            };
            line(ang);
            if (pl.helpinghand == 1) line(ang + 180);
            r.set_colour(oc);
            r.set_alpha(oa);
        }
    }
}

void catarm::world_draw(const WorldPass& p, int player) {
    for (catarm* a : cat_arms(p.e, player))
        if (a->alive() && a->active()) a->world_draw_one(p);
}

// With the helping hand a full arm flashes white three frames in four: a flash set for the copy
// is still in force when the arm itself is drawn.
void catarm::world_draw_one(const WorldPass& p) const {
    if (charge > 1) {
        // Width and height are drawn separately, so the glow flickers in shape as well as size: at
        // charge 2 each lies between 0.6 and 1.
        const double sx = (0.5 - p.rnd(0.2)) * charge, sy = (0.5 - p.rnd(0.2)) * charge;
        const double ang = p.rnd(360);
        p.sprite("charge", 0, x, y, sx, sy, ang, rt::kWhite, 0.4 + p.rnd(0.4));
    }
    if (pg().helpinghand == 1) {
        // The rounded-up number is 1 or 2 with equal chance, so the copy flashes half the time.
        // The arm stays plain only when this toss and its own both fail, one time in four.
        if (charge >= kFullCharge && std::ceil(p.rnd(2)) == 1) p.flash(rt::kWhite);
        p.sprite(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle + 180, image_blend,
                 image_alpha);
    }
    if (charge >= kFullCharge && std::ceil(p.rnd(2)) == 1) p.flash(rt::kWhite);
    p.plain(*this);
    // Ends the flash here so that it does not colour whatever is drawn next.
    p.unflash();
}

void catarm::fields(rt::FieldSink& f) const {
    f.add("rof", rof);
    f.add("aimmode", aimmode);
    f.add("gprecision", gprecision);
    f.add("charge", charge);
    f.add("shot", shot);
}

// Both kinds are registered directly under `rt::Instance` with no shared arm kind between them, so
// `cat_arms` looks up each player's own kind and casts.
RT_KIND(voltpugarm, rt::Instance);
RT_KIND(roadkillcatarm, rt::Instance);

}  // namespace zw
