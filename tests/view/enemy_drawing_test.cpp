// The enemies of the sewers, hell and city as the world draw pass paints them, read from the
// recorded draw calls: wings that spin only while stunned, the shelled astrogator in purple, the
// wall rider's placements, the walking screen's ghost, the tongue guns, the shrimp's tether, the
// hector's body parts, the shots' after-images, and the legs of the forest walkers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../enemies/zone_kinds_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "levels/terrain/block.hpp"
#include "run/cosmetic.hpp"
#include "world_room_fixture.hpp"

namespace {

using world_test::shoot;

// The two flash colours told apart below: purple for an astrogator in its shell, red for an enemy
// that has been hit.
constexpr rt::Colour kPurple = rt::rgb(128, 0, 128);
constexpr rt::Colour kRed = rt::rgb(255, 0, 0);

// The order of the bases matters: bases are built as listed, so reg is ready before WorldRoom's
// constructor receives it.
struct ZoneWorld : zw_test::ZoneKinds, world_test::WorldRoom {
    explicit ZoneWorld(const std::string& room) : WorldRoom(room, true, true, reg) {}
    // The cast gives null for a kind that is not a t_zone_enemy, and the tests use the result at
    // once, so pass zone kinds here. Others, such as the toast, go through WorldRoom::enemy.
    zw_test::t_zone_enemy* zone(const char* kind, double x, double y) {
        return dynamic_cast<zw_test::t_zone_enemy*>(WorldRoom::enemy(kind, x, y));
    }
    // The draw pass takes its animation clock from this image_index, so a test sets it before
    // draw() to get fixed frames and angles.
    void clock(double c) { room.gc->image_index = c; }
    // The calls come in drawing order and belong to the latest draw() alone, which is why tests
    // that draw several times in one world can still expect exact counts.
    std::vector<world_test::RecordingRenderer::Call> of(const char* sprite) const { return renderer.of(sprite); }
};

TEST(EnemyDrawing, WingsStandStillUnlessTheirEnemyIsStunnedAndStopAtOnceWhenTheStunEnds) {
    for (const char* kind : {"cannon", "flyingfrog"}) {
        ZoneWorld w("hell1");
        zw_test::t_zone_enemy* en = w.zone(kind, 100, 80);
        struct Case {
            double clock, stunned, before, after;
        };
        // The wings turn 40 degrees per clock step, in opposite directions: clock 5 gives 200 and
        // -200, clock 6 gives 240 and -240. The last case ends the stun at clock 7, and the angle
        // must be 0 at once rather than 280 or a slow return. The cases share one world, so their
        // order is part of the test.
        for (const Case c : {Case{5, 0, 0, 0}, Case{5, 1, 200, -200}, Case{6, 1, 240, -240}, Case{7, 0, 0, 0}}) {
            w.clock(c.clock);
            en->stunned = c.stunned;
            w.draw();
            const auto wings = w.of("demonwing");
            ASSERT_EQ(wings.size(), 2u) << kind;
            EXPECT_EQ(wings[0].angle, c.before) << kind << " at " << c.clock;
            EXPECT_EQ(wings[1].angle, c.after) << kind << " at " << c.clock;
            // One wing before the body, one after it.
            const int body = w.renderer.first(kind);
            ASSERT_GE(body, 0);
            EXPECT_LT(w.renderer.first("demonwing"), body);
        }
    }
}

TEST(EnemyDrawing, AShelledAstrogatorShowsPurpleAndKeepsItsHealthEvenWhenHit) {
    struct Case {
        double invulnerable, stunned;
        bool hit;
        rt::Colour flash;  // 0: none
        double hp;
    };
    // The astrogator starts with 10 health. In its shell a hit of 4 leaves 10, and the flash is
    // purple with or without a hit or a stun; out of it the same hit leaves 6 and flashes red.
    for (const Case c : {Case{1, 0, true, kPurple, 10}, Case{1, 1, true, kPurple, 10}, Case{1, 0, false, kPurple, 10},
                         Case{0, 0, true, kRed, 6}, Case{0, 0, false, 0, 10}}) {
        ZoneWorld w("sewers1");
        zw_test::t_zone_enemy* a = w.zone("astrogator", 100, 80);
        a->invulnerable = c.invulnerable;
        a->stunned = c.stunned;
        // Values picked to show up in the call: the angle must come from ang, and the opacity of
        // 0.4 must be ignored in favour of 1.
        a->ang = 33;
        a->image_alpha = 0.4;
        if (c.hit) shoot(*a, 4);
        w.draw();
        const auto calls = w.of("astrogator");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].flash_colour, c.flash) << c.invulnerable << " " << c.hit;
        EXPECT_EQ(a->hp, c.hp) << c.invulnerable << " " << c.hit;
        EXPECT_EQ(calls[0].angle, 33) << "turned to its spin";
        EXPECT_EQ(calls[0].alpha, 1) << "at full opacity";
    }
}

TEST(EnemyDrawing, AWallRiderIsPlacedByWhichWayUpItRidesAndOtherwiseNotDrawnThoughHit) {
    struct Case {
        double angle, ys;
        bool drawn;
        double x, y;
    };
    // At angle 0 an upside-down rider (ys -1) moves 2 px down, from 80 to 82. At angle 90 the
    // shift is sideways: x 98 for ys 1 and 102 for ys -1. A ys of 0, or an angle of 45 or 180,
    // matches no placement and draws nothing.
    for (const Case c : {Case{0, 1, true, 100, 80}, Case{0, -1, true, 100, 82}, Case{90, 1, true, 98, 80},
                         Case{90, -1, true, 102, 80}, Case{0, 0, false, 0, 0}, Case{45, 1, false, 0, 0},
                         Case{180, 1, false, 0, 0}}) {
        ZoneWorld w("city1");
        zw_test::t_zone_enemy* r = w.zone("walrider", 100, 80);
        r->angle = c.angle;
        r->ys = c.ys;
        // Mirrored on purpose, to see that xs reaches the draw call unchanged alongside the
        // placement.
        r->xs = -1;
        shoot(*r, 3);
        w.draw();
        const auto calls = w.of("walrider");
        // Checked before the skip below, so the undrawn cases are held to it too: 10 less the hit
        // of 3 is 7.
        EXPECT_EQ(r->hp, 7) << "the hit is subtracted whether or not it is drawn";
        ASSERT_EQ(calls.size(), c.drawn ? 1u : 0u) << c.angle << " " << c.ys;
        if (!c.drawn) continue;
        EXPECT_EQ(calls[0].x, c.x);
        EXPECT_EQ(calls[0].y, c.y);
        EXPECT_EQ(calls[0].angle, c.angle);
        EXPECT_EQ(calls[0].xs, -1);
        EXPECT_EQ(calls[0].ys, c.ys);
        EXPECT_TRUE(calls[0].flash);
    }
}

TEST(EnemyDrawing, AWalkingScreenLeavesAGhostWhenItMovesFourPixelsAFrameNotThree) {
    // The sign of the movement does not matter: 3 and -3 leave no ghost, 4 and -5 do. A ghost adds
    // three leg calls and four screen calls, which takes 3 and 3 to 6 and 7.
    struct Case {
        double moved;
        std::size_t legs, screens;
    };
    // Itself: back leg twice and the front leg; the static screen and the charge screen twice. The
    // ghost adds the same with a second static screen.
    for (const Case c : {Case{0, 3, 3}, Case{3, 3, 3}, Case{-3, 3, 3}, Case{4, 6, 7}, Case{-5, 6, 7}}) {
        ZoneWorld w("sewers1");
        w.clock(10);
        zw_test::t_zone_enemy* s = w.zone("crtwithlegs", 100, 80);
        // The movement is the distance from xprevious to x, so moving the previous place back
        // stands in for a step; yprevious equals y to keep the vertical part at zero.
        s->xprevious = 100 - c.moved;
        s->yprevious = 80;
        s->aim = 20;
        s->charge = 2.7;
        w.draw();
        const auto legs = w.of("leg"), screens = w.of("crtscreen");
        ASSERT_EQ(legs.size(), c.legs) << c.moved;
        ASSERT_EQ(screens.size(), c.screens) << c.moved;
        if (c.legs == 6) {
            // The ghost where it was, at half strength, on the doubled clock: its back leg (P1,
            // facing right) shows 2C + 11.
            EXPECT_EQ(legs[0].x, 100 - c.moved + 4);
            EXPECT_EQ(legs[0].frame, 31);
            EXPECT_EQ(legs[0].alpha, 0.5);
            EXPECT_EQ(legs[1].alpha, 0.25);
            EXPECT_EQ(screens[0].frame, 11);
            EXPECT_EQ(screens[0].angle, 29);
            EXPECT_EQ(screens[0].alpha, 0.5);
            // The ghost's two static screens come first, so its charge screen is at index 2. A
            // charge of 2.7 shows frame 2.
            EXPECT_EQ(screens[2].frame, 2) << "the charge screen by the charge's whole part";
        }
        // The ghost is drawn first, so the walker's own three leg calls are the last three.
        // Counting from the end finds them with or without a ghost.
        const auto& me = legs[legs.size() - 3];
        EXPECT_EQ(me.x, 104);
        EXPECT_EQ(me.y, 84);
        // The walker runs on the plain clock: its back leg shows 10 + 11 = 21, where the ghost's
        // doubled clock gives 20 + 11 = 31. The front leg shows the clock itself, 10.
        EXPECT_EQ(me.frame, 21);
        EXPECT_EQ(me.alpha, 1);
        EXPECT_EQ(legs.back().x, 96) << "the front leg";
        EXPECT_EQ(legs.back().frame, 10);
        // The static screen keeps its own random colour even when the walker is hit.
        EXPECT_TRUE(screens[screens.size() - 3].flash);
        EXPECT_NE(screens[screens.size() - 3].flash_colour, kRed);
    }
}

TEST(EnemyDrawing, TheWalkingScreensStaticScreenIsNeverRedButTheRestShowsTheHit) {
    ZoneWorld w("sewers1");
    zw_test::t_zone_enemy* s = w.zone("crtwithlegs", 100, 80);
    // No movement means no ghost, so the three screen calls are the walker's own: the static
    // screen at index 0, then the charge screen twice.
    s->xprevious = 100;
    s->hp = 100;
    shoot(*s, 10);
    w.draw();
    EXPECT_EQ(s->hp, 90);
    const auto screens = w.of("crtscreen");
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_NE(screens[0].flash_colour, kRed);
    EXPECT_EQ(screens[1].flash_colour, kRed);
    EXPECT_EQ(screens[2].flash_colour, kRed);
    for (const auto& l : w.of("leg")) EXPECT_EQ(l.flash_colour, kRed);
    EXPECT_EQ(w.of("crtwithlegs").at(0).flash_colour, kRed);
}

TEST(EnemyDrawing, ATongueGunShowsOnceOutOfTheMouthAndRestsAtFrameFourWhileNotFiring) {
    struct Case {
        const char* kind;
        const char* sprite;  // the frog's own look, null for its kind's
        double gunx, shooting;
        bool gun;
        double gunindex;
    };
    // The gun is drawn at 20 px from the frog but not at 8, and not while a frog wears its jump
    // sprite; the flying frog wears that same sprite and still shows it. The rest frame 4 replaces
    // the starting 2 only when the gun is drawn and not firing.
    for (const Case c : {Case{"frog", nullptr, 120, 0, true, 4}, Case{"frog", nullptr, 120, 1, true, 2},
                         Case{"frog", nullptr, 108, 0, false, 2}, Case{"frog", "frogjump", 120, 0, false, 2},
                         Case{"flyingfrog", "frogjump", 120, 0, true, 4}}) {
        ZoneWorld w(std::string(c.kind) == "frog" ? "sewers1" : "hell1");
        zw_test::t_zone_enemy* f = w.zone(c.kind, 100, 80);
        if (c.sprite) f->sprite_index = zw::sprite_id(w.e(), c.sprite);
        f->gunx = c.gunx;
        f->guny = 80;
        f->gundir = 15;
        f->gunindex = 2;
        f->shooting = c.shooting;
        w.draw();
        const auto guns = w.of("frogminigun");
        EXPECT_EQ(guns.size(), c.gun ? 1u : 0u) << c.kind << " " << c.gunx;
        // Drawing writes to gunindex itself, so the enemy's field is checked as well as the frame
        // in the call, even where no gun was drawn.
        EXPECT_EQ(f->gunindex, c.gunindex) << c.kind << " " << c.gunx;
        if (guns.empty()) continue;
        EXPECT_EQ(guns[0].x, c.gunx);
        EXPECT_EQ(guns[0].frame, c.gunindex);
        EXPECT_EQ(guns[0].angle, 15);
    }
}

// Whether the column shows the tether's colour within a pixel of the row.
bool tether_at(const rt::Image& img, int x, int y) {
    // Three rows are tried because a line between half-pixel positions may round to the row above
    // or below.
    for (int dy = -1; dy <= 1; ++dy)
        if (rt::pixel_alpha(img.at(x, y + dy)) > 0 && rt::unpremultiply(img.at(x, y + dy)) == 0x883F39u) return true;
    return false;
}

TEST(EnemyDrawing, TheShrimpsTetherGoesWithItsBlock) {
    ZoneWorld w("sewers1");
    zw_test::t_zone_enemy* s = w.zone("shrimp", 50.5, 100.5);
    rt::Instance* b = zw::place_block(w.e(), 150, 92);
    ASSERT_NE(b, nullptr);
    // The shrimp holds the block by id, not by pointer, so drawing can find out that the block is
    // gone after it is destroyed. Column 104, probed below, lies between the shrimp at 50.5 and
    // the block at 150.
    s->block = b->id();
    s->latched = 1;
    EXPECT_TRUE(tether_at(w.draw(), 104, 100)) << "a line to the block's centre";
    s->latched = 0;
    EXPECT_FALSE(tether_at(w.draw(), 104, 100)) << "only while it holds on";
    // Latched again before the block is destroyed, so that the missing line can be put down to the
    // lost block and not to the release.
    s->latched = 1;
    w.e().destroy(*b);
    EXPECT_FALSE(tether_at(w.draw(), 104, 100)) << "gone with its block";
    EXPECT_EQ(w.renderer.count("shrimp"), 1);
}

TEST(EnemyDrawing, AHectorsBodyPartShowsItsHectorsHitAndNothingOnceTheHectorIsGone) {
    ZoneWorld w("hell1");
    zw_test::t_zone_enemy* h = w.zone("hector", 100, 80);
    zw_test::t_zone_enemy* part = w.zone("hectorbody", 130, 80);
    part->pt = h->id();
    h->hp = 100;
    shoot(*h, 5);
    shoot(*part, 5);
    // Set after the shot, so any health missing from 100 at the end would have been taken by the
    // draw.
    part->hp = 100;
    w.draw();
    const auto legs = w.of("hectorleg");
    // Both leg calls come from the body part, not from the hector: they are still there in the
    // last check, after the hector is destroyed.
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].flash_colour, kRed) << "its hector is hurt";
    // The angle is random, so the tests compare the pieces with the first leg instead of a fixed
    // number. The same angle is also stored in the part's image_angle.
    EXPECT_EQ(legs[1].angle, legs[0].angle + 180);
    EXPECT_EQ(w.of("hectorbody").at(0).angle, legs[0].angle) << "turned at random, with its legs";
    EXPECT_EQ(part->image_angle, legs[0].angle);
    EXPECT_EQ(part->hp, 100) << "a body part takes no hits of its own";
    w.e().destroy(*h);
    w.draw();
    // The part's pt now names an instance that no longer exists. The part must still be drawn, but
    // without any flash.
    for (const auto& c : w.renderer.calls) EXPECT_FALSE(c.flash) << c.sprite;
    EXPECT_EQ(w.of("hectorleg").size(), 2u);
}

TEST(EnemyDrawing, ShotsLeaveTheirAfterImagesAndTheShipStandsOnItsLegs) {
    ZoneWorld w("hell1");
    rt::Instance* rocket = w.room.make("chickenrocket", 100, 50);
    rocket->image_angle = 30;
    rocket->xprevious = 90;
    rt::Instance* bullet = w.room.make("shipenemybullet", 200, 50);
    bullet->image_index = 2;
    bullet->image_angle = 12;
    bullet->xprevious = 190;
    zw_test::t_zone_enemy* ship = w.zone("ship", 150, 120);
    ship->legangle = 70;
    ship->image_angle = 100;
    w.draw();
    const auto rockets = w.of("chickenrocket");
    // The after-image is painted first, so the shot itself lies over it. It stands at xprevious,
    // 90, and its angle of 20 is ten degrees short of the rocket's 30.
    ASSERT_EQ(rockets.size(), 2u);
    EXPECT_EQ(rockets[0].x, 90);
    EXPECT_EQ(rockets[0].angle, 20);
    EXPECT_EQ(rockets[0].alpha, 0.35);
    EXPECT_EQ(rockets[1].x, 100);
    const auto bullets = w.of("shipenemybullet");
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(bullets[0].frame, 1) << "the frame before its current one";
    EXPECT_EQ(bullets[0].angle, 12);
    EXPECT_EQ(bullets[0].alpha, 0.5);
    const auto ships = w.of("ship");
    ASSERT_EQ(ships.size(), 2u);
    EXPECT_EQ(ships[0].frame, 1) << "its legs";
    EXPECT_EQ(ships[0].angle, 70);
    // The legs take legangle as it is, but the body does not take image_angle as it is: 100 comes
    // out as 10.
    EXPECT_EQ(ships[1].angle, 10);
}

TEST(EnemyDrawing, TheYoghurtMansBeamShowsOnlyWhileOnAndLeavesNormalDrawingBehind) {
    for (const double mode : {0.0, 1.0}) {
        ZoneWorld w("hell1");
        zw_test::t_zone_enemy* y = w.zone("yaehgurtman", 300.5, 60.5);
        y->mode = mode;
        y->image_angle = 0;  // the beam runs out behind it, to the left
        y->hp = 100;
        // The hit makes the draw use its flash, so the check that flashing is off afterwards has
        // something to catch.
        shoot(*y, 1);
        const rt::Image img = w.draw();
        // The beam runs from 5 px ahead of it to 360 px behind (x + 6, y - 4): across the view.
        int red = 0;
        // Counts columns with something painted in rows 52 to 65; despite the name red, any pixel
        // that is not transparent counts. The scan stops at 260, to the left of the enemy at
        // 300.5. With the beam on, more than 150 of the 220 columns must be lit; with it off, no
        // more than 150 may be.
        for (int x = 40; x < 260; ++x) {
            bool lit = false;
            for (int y = 52; y < 66; ++y) lit |= rt::pixel_alpha(img.at(x, y)) > 0;
            red += lit;
        }
        EXPECT_EQ(red > 150, mode == 1) << mode;
        // Blend mode and flash are state of the renderer, so leaving either on would change
        // whatever is drawn next.
        EXPECT_EQ(w.renderer.blend(), rt::BlendMode::normal);
        EXPECT_FALSE(w.renderer.flashing());
    }
}

TEST(EnemyDrawing, AHuskLeavesADarkTrailOfItselfAboveThirtyFiveFramesASecond) {
    // The two rates sit on either side of the limit, which is strict: 36 makes a trail, 35 does
    // not. The trail is an instance created by the draw itself.
    for (const double fps : {36.0, 35.0}) {
        ZoneWorld w("city1");
        w.e().fps_real = fps;
        w.zone("husk", 100, 80);
        w.draw();
        const auto trails = w.e().all<zw::motiontrailparticle>();
        ASSERT_EQ(trails.size(), fps > 35 ? 1u : 0u) << fps;
        if (trails.empty()) continue;
        EXPECT_TRUE(trails[0]->husk);
        EXPECT_EQ(trails[0]->trail_image, zw::sprite_id(w.e(), "husk"));
        EXPECT_FALSE(trails[0]->owns_image) << "the husk's own sprite is never freed";
    }
}

TEST(EnemyDrawing, AToastInTheAirShowsNoLegsAndOnTheGroundWalksOnTwo) {
    // Vertical speed is all that differs between the two runs: 0 counts as on the ground, -3 as in
    // the air. On the ground the two legs take three draw calls.
    for (const double vspeed : {0.0, -3.0}) {
        ZoneWorld w("forest1");
        rt::Instance* t = w.WorldRoom::enemy("toast", 100, 80);
        t->set_vspeed(vspeed);
        w.draw();
        EXPECT_EQ(w.renderer.count("minimuscleleg"), vspeed == 0 ? 3 : 0) << vspeed;
        EXPECT_EQ(w.renderer.count("toast"), 1);
    }
}

}  // namespace

namespace {

// Puts the enemies into states that bring out their extra parts, such as a gun away from the
// mouth, a 6 px step for the ghost, and a stun for the wings. The picture is written out for a
// person to look at; the checks cover only that the sprites were drawn.
TEST(EnemyDrawing, ScreenshotOfTheSewersAndHellKindsInTheBox) {
    ZoneWorld w("box");
    w.clock(7);
    zw_test::t_zone_enemy* frog = w.zone("frog", 40.5, 60.5);
    frog->gunx = 70;
    frog->guny = 50;
    frog->gundir = 200;
    zw_test::t_zone_enemy* crt = w.zone("crtwithlegs", 110.5, 60.5);
    crt->xprevious = 104.5;
    crt->yprevious = 60.5;
    crt->aim = 10;
    zw_test::t_zone_enemy* shrimp = w.zone("shrimp", 160.5, 60.5);
    rt::Instance* b = zw::place_block(w.e(), 200, 20);
    shrimp->block = b->id();
    shrimp->latched = 1;
    zw_test::t_zone_enemy* cannon = w.zone("cannon", 40.5, 130.5);
    cannon->stunned = 1;
    zw_test::t_zone_enemy* yg = w.zone("yaehgurtman", 300.5, 140.5);
    yg->mode = 1;
    zw_test::t_zone_enemy* a = w.zone("astrogator", 250.5, 60.5);
    a->invulnerable = 1;
    zw_test::t_zone_enemy* ship = w.zone("ship", 110.5, 130.5);
    ship->legangle = 45;
    shoot(*ship, 1);
    const rt::Image img = w.draw();
    EXPECT_TRUE(rt::write_png(img, ::testing::TempDir() + "enemy_drawing_box.png"));
    for (const char* s : {"frog", "frogminigun", "crtscreen", "leg", "shrimp", "demonwing", "cannon", "yaehgurtman",
                          "astrogator", "ship"})
        EXPECT_GT(w.renderer.count(s), 0) << s;
    // Recorded calls alone do not prove that pixels were painted, so the picture must also hold
    // more than 2000 that are not transparent.
    int painted = 0;
    for (rt::Pixel px : img.pixels) painted += rt::pixel_alpha(px) > 0;
    EXPECT_GT(painted, 2000);
}

}  // namespace
