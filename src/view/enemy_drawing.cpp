/*
 * Paints sewer, hell and city enemies, with their shots and blood, by reading fields by name and
 * sending sprites, lines and discs through the pass. Compound looks are built from simpler ones: a
 * frog is a wall walker plus a tongue gun, and yoghurt and reindeer blood are a rocket inside a
 * flash. Drawing order is layering, so what must lie behind is sent first. Colour, alpha and blend
 * mode outlive a call, so the helpers and the beam put them back. Some drawings also act on the
 * game: they write fields, turn the instance, start a sound or create a trail.
 */
#include "view/enemy_drawing.hpp"

#include <cmath>

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "run/cosmetic.hpp"
#include "runtime/core/fields.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr rt::Colour kTongue = rt::rgb(221, 94, 85);
constexpr rt::Colour kTether = rt::rgb(136, 63, 57);
constexpr double kGunOut = 8;          // a tongue gun nearer its frog than this is in its mouth
constexpr double kStaticScreen = 11;   // the screen walker's frame of noise
constexpr double kGhostStep = 4;       // px of sideways motion a frame that leave a ghost
constexpr double kHuskTrailRate = 35;  // frames a second above which a husk leaves its trail

// A colour of random red, green and blue, each below 255.
rt::Colour random_colour(const WorldPass& p) {
    // Three separate declarators fix the order of the random draws as red, green, blue; as
    // arguments of one call their order would be unspecified.
    const int r = static_cast<int>(p.rnd(255)), g = static_cast<int>(p.rnd(255)), b = static_cast<int>(p.rnd(255));
    return rt::rgb(r, g, b);
}

// The renderer keeps its colour between calls, so it is set back to white for whatever is drawn
// next. Without a renderer nothing is drawn, but the caller's arguments have already used their
// random numbers.
void line(const WorldPass& p, double x1, double y1, double x2, double y2, rt::Colour c, double width = 1) {
    if (!p.r) return;
    p.r->set_colour(c);
    if (width == 1) p.r->draw_line(x1, y1, x2, y2);
    else p.r->draw_line_width(x1, y1, x2, y2, width);
    p.r->set_colour(rt::kWhite);
}

// Restores only the colour. Alpha and blend mode are left as found, which lets draw_beam set them
// once around a disc and a line.
void disc(const WorldPass& p, double x, double y, double radius, rt::Colour c) {
    if (!p.r) return;
    p.r->set_colour(c);
    p.r->draw_circle(x, y, radius, false);
    p.r->set_colour(rt::kWhite);
}

double stunned_of(const rt::Instance& i) { return field_or(i, "stunned", 0); }

// ---- the screen walker ----

// Its legs about a drawn position: P1 4 px right and P2 4 px left, both 4 px down; the P1 leg
// shows `clock` + 11 and the P2 leg `clock`; facing right the P1 leg is behind.
struct ScreenLegs {
    // Held by reference: the struct is only meant to live inside one screen_copy call.
    const WorldPass& p;
    const rt::Instance& i;
    int sprite;
    double x, y, clock;
    // Exact test: any scale other than 1 counts as facing left.
    bool right() const { return i.image_xscale == 1; }
    void back(double alpha) const {
        leg(right() ? 4 : -4, right() ? clock + 11 : clock, alpha);
    }
    void front(double alpha) const {
        // The mirror of back(): facing right it shows the leg at -4 on `clock`, facing left the
        // leg at +4 on `clock` + 11.
        leg(right() ? -4 : 4, right() ? clock : clock + 11, alpha);
    }
    void leg(double dx, double frame, double alpha) const {
        p.sprite(sprite, frame, x + dx, y + 4, i.image_xscale, i.image_yscale, 0, rt::kWhite, alpha);
    }
};

// One copy of the walking screen at (x, y) on `clock`, `strength` 1 for itself and 0.5 for its
// ghost, whose static screen shows twice, 9 degrees apart.
void screen_copy(const WorldPass& p, rt::Instance& i, double x, double y, double clock, double strength, bool ghost) {
    const ScreenLegs legs{p, i, sprite_id(p.e, "leg"), x, y, clock};
    const int screen = sprite_id(p.e, "crtscreen");
    const double aim = field_or(i, "aim", 0);
    legs.back(strength);
    // A second, fainter pass thickens the back leg. Under normal blending a ghost's 0.5 and 0.25
    // add up to 1 - 0.5 * 0.75 = 0.625.
    legs.back(strength / 2);
    if (ghost) footsteps(p, i, clock, 1, 22);
    // One random colour serves twice: as the flash over the static here and as the tint over the
    // charge screen below.
    const rt::Colour k = random_colour(p);
    p.flash(k);
    if (ghost) p.sprite(screen, kStaticScreen, x, y, 1, 1, aim + 9, rt::kWhite, strength);
    p.sprite(screen, kStaticScreen, x, y, 1, 1, aim, rt::kWhite, strength);
    // The noise flash ends before the hit flashes begin, or its colour would reach the charge
    // screen and the body.
    p.unflash();
    hit_flashes(p, i);
    // `charge` grows in fractions; 2.7 shows frame 2.
    const double frame = std::floor(field_or(i, "charge", 0));
    p.sprite(screen, frame, x, y, 1, 1, aim, rt::kWhite, strength);
    p.sprite(screen, frame, x, y, 1, 1, aim, k, strength / 2);
    p.sprite(i.sprite_index, p.C, x, y, 1, 1, aim, rt::kWhite, strength);
    legs.front(strength);
}

}  // namespace

// ---------------------------------------------------------------- sewers

void draw_wall_walker(const WorldPass& p, rt::Instance& i) {
    p.sprite(i.sprite_index, i.image_index, i.x, i.y, field_or(i, "xs", 1), field_or(i, "ys", 1), field_or(i, "angle", 0),
             i.image_blend, i.image_alpha);
}

void draw_frog(const WorldPass& p, rt::Instance& i) {
    draw_wall_walker(p, i);
    draw_tongue_gun(p, i, false);
}

void draw_tongue_gun(const WorldPass& p, rt::Instance& i, bool flying) {
    const double gx = field_or(i, "gunx", i.x), gy = field_or(i, "guny", i.y);
    // A missing `gunx` or `guny` falls back to the body's own place, so the distance is 0 and
    // nothing is drawn. Returning here also keeps the croak and the write to `gunindex` for guns
    // that are out.
    if (rt::point_distance(i.x, i.y, gx, gy) <= kGunOut) return;
    // The test for a negative index keeps a frog without a sprite from matching a failed lookup.
    if (!flying && i.sprite_index >= 0 && i.sprite_index == sprite_id(p.e, "frogjump")) return;
    // Written before the gun is drawn below, so the resting frame already shows in this frame.
    if (field_or(i, "shooting", 0) == 0) rt::set_field(i, {"gunindex", std::nullopt, "4"}, nullptr);
    // Starts only when no croak is playing, so several frogs with their guns out share one sound
    // instead of adding another each frame.
    if (!p.playing("frogcroak")) p.sound(i, "frogcroak", 30, flying ? 0.5 + p.rnd(0.5) : 3);
    const double xs = field_or(i, "xs", 1), ys = field_or(i, "ys", 1);
    // A frog on a wall opens its mouth sideways.
    const bool sideways = !flying && field_or(i, "angle", 0) != 0;
    // With `xs` and `ys` 1 at (100, 50) the mouth is at (101, 47) upright and at (97, 51) on a
    // wall; upright with `ys` -1 it is at (101, 53).
    const double mx = sideways ? i.x - 3 * ys : i.x + xs, my = sideways ? i.y + xs : i.y - 3 * ys;
    // All three lines leave the same mouth point and end 1 px apart, so the tongue widens towards
    // the gun, which is drawn over its end.
    for (double dy : {-1.0, 0.0, 1.0}) line(p, mx, my, gx, gy + dy, kTongue);
    p.sprite("frogminigun", field_or(i, "gunindex", 0), gx, gy, 1, 1, field_or(i, "gundir", 0));
}

void draw_screen_walker(const WorldPass& p, rt::Instance& i) {
    // Only sideways motion counts, and exactly 4 px is enough. The ghost goes first so the real
    // screen covers it. It makes its own footsteps call inside screen_copy, so each frame has one
    // such call on either path.
    if (std::abs(i.x - i.xprevious) >= kGhostStep) screen_copy(p, i, i.xprevious, i.yprevious, 2 * p.C, 0.5, true);
    else footsteps(p, i, p.C, -1);
    screen_copy(p, i, i.x, i.y, p.C, 1, false);
}

void draw_astrogator(const WorldPass& p, rt::Instance& i) {
    p.sprite(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, field_or(i, "ang", 0), i.image_blend,
             1);
}

void draw_shrimp(const WorldPass& p, rt::Instance& i) {
    // `block` holds an instance id, looked up anew at each draw because the block can go while
    // `latched` still reads 1. The tether is drawn before the shrimp, so the body covers its near
    // end.
    if (field_or(i, "latched", 0) == 1)
        if (const rt::Instance* b = p.e.find(static_cast<int>(field_or(i, "block", 0))); b && b->alive())
            line(p, i.x, i.y, b->x + 8, b->y + 8, kTether);
    p.plain(i);
}

// ---------------------------------------------------------------- hell

void draw_winged(const WorldPass& p, rt::Instance& i) {
    // Without a stun the product is 0 and both wings lie flat. With `stunned` 2 and p.C 3 they
    // stand at 240 and -240 degrees, one behind the body and one in front.
    const double turn = p.C * 40 * stunned_of(i);
    const int wing = sprite_id(p.e, "demonwing");
    p.sprite(wing, 0, i.x, i.y, 1, 1, turn, rt::kWhite, 1);
    p.plain(i);
    p.sprite(wing, 0, i.x, i.y, 1, 1, -turn, rt::kWhite, 1);
}

void draw_flying_frog(const WorldPass& p, rt::Instance& i) {
    draw_winged(p, i);
    draw_tongue_gun(p, i, true);
}

void draw_beam(const WorldPass& p, rt::Instance& i) {
    if (field_or(i, "mode", 0) != 1) return;
    const double a = i.image_angle;
    // The near end lies 5 px along the angle and the far end 360 px the opposite way, from a point
    // shifted by (6, -4). At angle 0 the beam runs from x + 5 to x - 354.
    const double mx = i.x + rt::lengthdir_x(5, a), my = i.y + rt::lengthdir_y(5, a);
    const double ex = i.x + 6 + rt::lengthdir_x(360, a + 180), ey = i.y - 4 + rt::lengthdir_y(360, a + 180);
    const rt::Colour red = rt::rgb(255, 0, 0);
    p.blend(rt::BlendMode::add);
    // Drawn from the random source before the renderer test, so the count of random numbers used
    // is the same with or without a renderer.
    const double glow = 0.44 + p.rnd(0.33);
    if (p.r) p.r->set_alpha(glow);
    disc(p, mx, my, 4 + p.rnd(2), red);
    // An even choice each frame between 2 and 3 px makes the glow flicker in width too.
    line(p, mx, my, ex, ey, red, std::floor(p.rnd(2)) == 0 ? 2 : 3);
    // The core repeats the shape smaller, thinner and nearly opaque on top of the glow.
    const double core = 0.88 + p.rnd(0.12);
    if (p.r) p.r->set_alpha(core);
    disc(p, mx, my, 2 + p.rnd(2), red);
    line(p, mx, my, ex, ey, red);
    p.blend(rt::BlendMode::normal);
    if (p.r) p.r->set_alpha(1);
}

void draw_hector_body(const WorldPass& p, rt::Instance& i) {
    // Stored on the instance, so the legs and p.plain share the same turn and the angle stays
    // there after the draw.
    i.image_angle = p.rnd(360);
    // The part shows the flashes of its owner, not its own; if `pt` is gone it is drawn without
    // them.
    if (const rt::Instance* pt = p.e.find(static_cast<int>(field_or(i, "pt", 0))); pt && pt->alive()) hit_flashes(p, *pt);
    const int leg = sprite_id(p.e, "hectorleg");
    p.sprite(leg, 0, i.x, i.y, 1, 1, i.image_angle, rt::kWhite, 1);
    p.sprite(leg, 0, i.x, i.y, 1, 1, i.image_angle + 180, rt::kWhite, 1);
    p.plain(i);
    p.unflash();
}

void draw_ship(const WorldPass& p, rt::Instance& i) {
    p.sprite("ship", 1, i.x, i.y, 1, 1, field_or(i, "legangle", 0));
    // An `image_angle` of 90 draws the hull unturned. The legs went first, so the hull covers
    // them.
    p.sprite(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle - 90, i.image_blend,
             i.image_alpha);
}

void draw_rocket(const WorldPass& p, rt::Instance& i) {
    p.afterimage(i, i.image_angle - 10, 0.35);
    p.plain(i);
}

void draw_yoghurt(const WorldPass& p, rt::Instance& i) {
    static constexpr rt::Colour kLooks[] = {rt::rgb(76, 123, 91), rt::rgb(104, 76, 64), rt::rgb(147, 73, 77)};
    // The floor gives 0, 1 or 2, one for each entry of the table.
    p.flash(kLooks[static_cast<int>(std::floor(p.rnd(3)))]);
    // Inside the flash, so the after-image and the body both take the colour.
    draw_rocket(p, i);
    p.unflash();
}

void draw_reindeer_blood(const WorldPass& p, rt::Instance& i) {
    p.flash(rt::rgb(static_cast<int>(p.rnd(255)), 0, 0));
    draw_rocket(p, i);
    p.unflash();
}

void draw_ship_bullet(const WorldPass& p, rt::Instance& i) {
    p.sprite(i.sprite_index, i.image_index - 1, i.xprevious, i.yprevious, i.image_xscale, i.image_yscale, i.image_angle,
             i.image_blend, 0.5);
    p.plain(i);
}

// ---------------------------------------------------------------- city

void draw_husk(const WorldPass& p, rt::Instance& i) {
    // Creation may give null, so the look is copied only onto a particle that exists. It is copied
    // by value, so the trail keeps the pose the husk had at this moment.
    if (p.F > kHuskTrailRate)
        if (auto* t = p.e.create<motiontrailparticle>(i.x, i.y)) {
            t->trail_image = i.sprite_index;
            t->husk = true;
            t->image_index = i.image_index;
            t->image_angle = i.image_angle;
            t->image_xscale = i.image_xscale;
            t->image_yscale = i.image_yscale;
        }
    p.plain(i);
}

void draw_wall_blood(const WorldPass& p, rt::Instance& i) {
    // Red from 155 to 209, so the blood never goes dark.
    p.flash(rt::rgb(155 + static_cast<int>(p.rnd(55)), 0, 0));
    p.plain(i);
    p.unflash();
}

void draw_wall_rider(const WorldPass& p, rt::Instance& i) {
    const double xs = field_or(i, "xs", 1), ys = field_or(i, "ys", 1), angle = field_or(i, "angle", 0);
    double dx = 0, dy = 0;
    // The unturned, upright case needs no shift. The others move the sprite 2 px: at angle 90 with
    // `ys` -1, an x of 100 is drawn at 102. The tests are exact, so an angle of 45 or 270 ends in
    // the return below.
    if (angle == 0 && ys == 1) {
    } else if (angle == 0 && ys == -1) {
        dy = 2;
    } else if (angle == 90 && ys == 1) {
        dx = -2;
    } else if (angle == 90 && ys == -1) {
        dx = 2;
    } else {
        return;  // caught between orientations: shown again once it settles
    }
    p.sprite(i.sprite_index, i.image_index, i.x + dx, i.y + dy, xs, ys, angle, i.image_blend, i.image_alpha);
}

}  // namespace zw
