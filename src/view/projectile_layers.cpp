// Decisions taken where the looks are left open:
// - An invisible projectile is not drawn (its state changes still happen); only the implosion shows
//   whether or not it is visible, since it is never drawn plain.
// - The implosion's two frames keep the instance's colour blend and opacity.
// - The glow copies of the lazer and the flame push each axis of their scale away from zero by a
//   draw of its own, as the forest fire's do.
#include "view/projectile_layers.hpp"

#include "game/by_name.hpp"
#include "game/pending_kinds.hpp"
#include "game/world_pass.hpp"
#include "players/babyamo.hpp"
#include "players/boomerangamo.hpp"
#include "players/chainsawamo.hpp"
#include "players/eyeballamo.hpp"
#include "players/flameamo.hpp"
#include "players/grenadeamo.hpp"
#include "players/gunamo.hpp"
#include "players/implosionamo.hpp"
#include "players/javelinamo.hpp"
#include "players/lazeramo.hpp"
#include "players/molotovamo.hpp"
#include "players/snowballamo.hpp"
#include "players/parentamo.hpp"
#include "players/playerbullet.hpp"
#include "players/pukeamo.hpp"
#include "players/waspamo.hpp"

namespace zw {

namespace {

// How a projectile kind is drawn before (or instead of) its plain picture.
enum class Look {
    afterimage,           // a copy at the previous position, same turn, opacity 0.35, from speed 5
    slow_afterimage,      // the same from speed 3
    unscaled_afterimage,  // the same at scale 1
    turned_afterimage,    // at every speed, turned back by 30 degrees
    streak,               // stretched from its previous position, from speed 5 while F is above 40
    implosion,            // its two frames turning against each other, never plain
    green,                // afterimage and plain picture under a random shade of green
};

struct Row {
    rt::Kind* (*kind)(const rt::Engine&);
    Look look;
};

constexpr double kAfterimageAlpha = 0.35, kAfterimageSpeed = 5, kSlowAfterimageSpeed = 3;
constexpr double kTurnedBack = 30;
constexpr double kStreakAlpha = 0.8, kStreakSpeed = 5, kStreakFps = 40;
constexpr double kImplosionTurn = 10;

// The kinds after the plain bullets, in their drawing order.
constexpr Row kRows[] = {
    {&kind_for<molotovamo>, Look::afterimage},
    {&kind_for<grenadeamo>, Look::afterimage},
    {&kind_for<waspamo>, Look::afterimage},
    {&kind_for<eyeballamo>, Look::afterimage},
    {&kind_for<chainsawamo>, Look::turned_afterimage},
    {&kind_for<babyamo>, Look::unscaled_afterimage},
    {&kind_for<snowballamo>, Look::afterimage},
    {&kind_for<minisnowballamo>, Look::afterimage},
    {&kind_for<javelinamo>, Look::afterimage},
    {&kind_for<implosionamo>, Look::implosion},
    {&kind_for<gunamobullet>, Look::streak},
    {&kind_for<gunamo>, Look::afterimage},
    {&kind_for<boomerangamo>, Look::slow_afterimage},
    {&kind_for<pukeamo>, Look::green},
};

void afterimage(const WorldPass& p, const rt::Instance& i, double from_speed) {
    if (i.speed() >= from_speed) p.afterimage(i, i.image_angle, kAfterimageAlpha);
}

void implosion(const WorldPass& p, const rt::Instance& i) {
    for (const double frame : {0.0, 1.0}) {
        const double xs = 1 + p.rnd(0.2);
        const double ys = 0.8 + p.rnd(0.2);
        const double turn = frame == 0 ? kImplosionTurn : -kImplosionTurn;
        p.sprite(i.sprite_index, frame, i.x, i.y, xs, ys, p.C * turn, i.image_blend, i.image_alpha);
    }
}

// A random shade of green: (32, 59, 23) times a real below 4.
rt::Colour vomit_green(const WorldPass& p) {
    const double k = p.rnd(4);
    return rt::rgb(static_cast<int>(32 * k), static_cast<int>(59 * k), static_cast<int>(23 * k));
}

// Whether the look draws random shades or sizes, which are drawn with or without a renderer.
bool draws_at_random(Look look) { return look == Look::implosion || look == Look::green; }

void draw_row(const WorldPass& p, const Row& row) {
    // The other looks only draw: without a renderer there is nothing to do.
    if (!p.r && !draws_at_random(row.look)) return;
    p.each(row.kind(p.e), [&](rt::Instance& i) {
        if (row.look == Look::implosion) {
            implosion(p, i);
            return;
        }
        if (!i.visible) return;
        switch (row.look) {
            case Look::afterimage: afterimage(p, i, kAfterimageSpeed); break;
            case Look::slow_afterimage: afterimage(p, i, kSlowAfterimageSpeed); break;
            case Look::unscaled_afterimage:
                if (i.speed() >= kAfterimageSpeed)
                    p.sprite(i.sprite_index, i.image_index, i.xprevious, i.yprevious, 1, 1, i.image_angle,
                             i.image_blend, kAfterimageAlpha);
                break;
            case Look::turned_afterimage: p.afterimage(i, i.image_angle - kTurnedBack, kAfterimageAlpha); break;
            case Look::streak:
                if (i.speed() >= kStreakSpeed && p.F > kStreakFps) streak(p, i, kStreakAlpha);
                break;
            case Look::green:
                p.flash(vomit_green(p));
                afterimage(p, i, kAfterimageSpeed);
                p.plain(i);
                p.unflash();
                return;
            case Look::implosion: break;
        }
        p.plain(i);
    });
}

}  // namespace

void projectile_layers(const WorldPass& p) {
    if (!any_for<parentamo>(p.e)) return;
    parentamo::lighter_bonus(p);
    p.normal();
    p.passthrough();
    playerbullet::world_draw(p);
    for (const Row& row : kRows) draw_row(p, row);
}

void glowing_projectiles(const WorldPass& p) {
    p.each<lazeramo>([&](rt::Instance& i) {
        if (i.visible) p.plain(i);
        i.image_alpha = 0.5 + p.rnd(0.2);
        if (!i.visible) return;
        glow_copies(p, i, i.sprite_index, 1);
        p.plain(i);
    });
    p.each<flameamo>([&](rt::Instance& i) {
        if (i.visible) afterimage(p, i, kAfterimageSpeed);
        i.image_alpha = 0.7 + p.rnd(0.2);
        if (!i.visible) return;
        glow_copies(p, i, i.sprite_index, 1);
        p.plain(i);
    });
}

}  // namespace zw
