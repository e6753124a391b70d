// The players' HUD panels: how the wheel slots glide home, what slots, money and prompts read, how
// much health the gauge shows, when a panel shows and how fast the circles turn, how the HUD fades
// near the view's left edge, and how the panels stand still when the game cannot keep up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_fixture.hpp"
#include "game/globals.hpp"
#include "view/guicontrol.hpp"
#include "view/hud_rules.hpp"

namespace {

using cam_test::CatCameraRoom;

// Glides a coordinate for long enough to settle.
double settle(double from, double home, double up, double down) {
    // Sixty steps are far more than the table below needs: its longest way is 14 units at 4 a
    // step.
    double v = from;
    for (int i = 0; i < 60; ++i) v = zw::glide_step(v, home, up, down);
    return v;
}

TEST(HudWheelSlots, FourUnitStepsRestAtHomeOnlyFromMultiplesOfFourAndTheOthersAlwaysArrive) {
    // `up` and `down` go straight to glide_step as its two step sizes; `rests` is the value
    // expected after the sixty steps.
    struct Case {
        const char* what;
        double from, home, up, down, rests;
    };
    // From 68 the path is 64, 60, 56, 52: the gap of 14 is no multiple of 4, so 54 is jumped over.
    // From 48 the result must be 52 as well; a value swinging between 52 and 56 would read 56
    // after an even number of steps. Pairs of 2 and 1 can close any whole gap, so they end at
    // home.
    const Case cases[] = {
        {"weapon slot 2 sent to x 68 stops short", 68, 54, 4, 4, 52},
        {"weapon x from 8 above", 62, 54, 4, 4, 54},
        {"weapon x from 8 below", 46, 54, 4, 4, 54},
        {"weapon x from 6 below", 48, 54, 4, 4, 52},
        {"weapon y from above", 97, 90, 2, 1, 90},
        {"weapon y from an odd distance below", 85, 90, 2, 1, 90},
        {"ammo x from above", 99, 90, 2, 1, 90},
        {"ammo x from below", 81, 90, 2, 1, 90},
        {"ammo y from 8 above", 62, 54, 4, 4, 54},
        {"ammo y from 6 above", 60, 54, 4, 4, 52},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(settle(c.from, c.home, c.up, c.down), c.rests) << c.what;
}

TEST(HudWheelSlots, ASlotPushedByAWheelTurnGlidesBackAFrameAtATime) {
    CatCameraRoom r("forest1");
    r.cat(0, 200, 200);
    // Lives left and a cat in the room are both needed for the panel to show; without them the
    // slots would not be drawn.
    zw::glob().p[0].live = 3;
    r.cam->slots[0].xwii = 68;
    r.cam->slots[0].yai = 30;  // ammo slot 1 above home (14)
    r.engine->perform(*r.cam, rt::Ev::draw_gui);
    // One draw is one glide step: each coordinate has come 4 nearer, 68 to 64 and 30 to 26.
    EXPECT_DOUBLE_EQ(r.cam->slots[0].xwii, 64);
    EXPECT_DOUBLE_EQ(r.cam->slots[0].yai, 26);
    for (int i = 0; i < 20; ++i) r.engine->perform(*r.cam, rt::Ev::draw_gui);
    // After 21 draws the weapon slot stands at 52, two short of its home of 54, since 14 is no
    // multiple of 4. The ammo slot had 16 to go, four whole steps, and reaches 14 exactly. An odd
    // number of draws here, against the even sixty in settle, shows that 52 is a true rest.
    EXPECT_DOUBLE_EQ(r.cam->slots[0].xwii, 52);
    EXPECT_DOUBLE_EQ(r.cam->slots[0].yai, 14);
}

TEST(HudSlotTexts, LettersByWeaponAndIconFrameAndTheAmmoCount) {
    // A count of 0 is written as "~", not as "0".
    EXPECT_EQ(zw::ammo_slot_text("D", 0), "D# x~");
    EXPECT_EQ(zw::ammo_slot_text("G", 50), "G# x50");
    // Weapon and ammo letters overlap: "M" is the gatling here but the molotov among the ammo
    // letters, and "S" and "F" are shared too. The two tables cannot be merged.
    const std::pair<const char*, const char*> weapons[] = {{"pistol", "P"}, {"subm", "SM"},   {"shotgun", "S"},
                                                           {"flak", "F"},   {"gatling", "M"}, {"tyriant", "T"},
                                                           {"nothing", ""}};
    for (const auto& [w, letter] : weapons) EXPECT_STREQ(zw::weapon_letter(w), letter) << w;
    EXPECT_EQ(zw::weapon_icon("pistol"), 1);
    EXPECT_EQ(zw::weapon_icon("nothing"), 0);
    EXPECT_EQ(zw::weapon_icon("tyriant"), 6);
    // Indexed by the icon frame that amofind returns: a wasp gives frame 6 and so "W". Frame 0 and
    // the gun frames 14 to 19 all read "GN".
    const char* letters[] = {"GN", "D", "E", "G", "M", "B", "W", "L", "C", "F", "S", "BM", "SP", "I",
                             "GN", "GN", "GN", "GN", "GN", "GN"};
    for (int f = 0; f < 20; ++f) EXPECT_STREQ(zw::ammo_letter(f), letters[f]) << "frame " << f;
}

TEST(HudMoney, TwoDecimalsAfterADollarSign) {
    EXPECT_EQ(zw::money_text(0), "$0.00");
    // The cents are padded to two digits and the thousands get no separator.
    EXPECT_EQ(zw::money_text(1234.5), "$1234.50");
    EXPECT_EQ(zw::money_text(0.25), "$0.25");
}

TEST(HudHealth, ThirtySixUnitsAHitPointOfAtMostSixtyFour) {
    struct Case {
        double hp;
        bool whole;
        double part;
    };
    // The first hit point is the whole part and the rest is measured beyond it: 1.5 leaves 0.5 *
    // 36 = 18. Below 1 there is no whole part and the fraction itself counts, so 0.5 also gives
    // 18. With 4, 3 * 36 = 108 is held at 64, and negative health gives 0.
    const Case cases[] = {{2, true, 36}, {1.5, true, 18}, {1, true, 0}, {0.5, false, 18}, {0, false, 0}, {-1, false, 0},
                          {4, true, 64}};
    for (const Case& c : cases) {
        const zw::HealthGauge g = zw::health_gauge(c.hp);
        EXPECT_EQ(g.first_whole, c.whole) << "hp " << c.hp;
        EXPECT_DOUBLE_EQ(g.part, c.part) << "hp " << c.hp;
    }
}

TEST(HudPrompts, OnlyBoundWheelActionsShowASocketAndAPrompt) {
    zw::PlayerGlobals p;
    // -1 marks an unbound action. getbuttonprompt would give it the catch-all frame 17, so the
    // action has to be left out before its prompt is looked up.
    p.gslcwpnl = -1;
    p.gslcwpnr = 32774;
    p.gslcamou = -1;
    p.gslcamod = 32773;
    const std::vector<zw::WheelPrompt> one = zw::wheel_prompts(p, 0);
    ASSERT_EQ(one.size(), 2u);
    // Sockets are tied to the action, not to the place in the list: with two actions left out, the
    // remaining ones still get 3 and 5.
    EXPECT_EQ(one[0].socket, 3);
    EXPECT_EQ(one[0].prompt, 8);
    EXPECT_DOUBLE_EQ(one[0].x, 33);
    EXPECT_DOUBLE_EQ(one[0].y, 113);
    EXPECT_EQ(one[1].socket, 5);
    EXPECT_EQ(one[1].prompt, 7);
    const std::vector<zw::WheelPrompt> two = zw::wheel_prompts(p, 1);
    ASSERT_EQ(two.size(), 2u);
    // Player 2's sockets are numbered 6 higher than player 1's for the same actions, and the first
    // prompt sits 126 lower, at 239 instead of 113. The bindings are the same object; just the
    // player index differs.
    EXPECT_EQ(two[0].socket, 9);
    EXPECT_DOUBLE_EQ(two[0].y, 239);
    EXPECT_EQ(two[1].socket, 11);
    EXPECT_DOUBLE_EQ(two[1].y, 319);
    p.gslcwpnl = 32778;  // the start button: bound, shown as the catch-all prompt
    // The newly bound action comes first in the list, so front() is the one under test.
    EXPECT_EQ(zw::wheel_prompts(p, 0).front().prompt, 17);
}

TEST(HudPanels, APanelShowsWithABodyOrInAShopWithLivesLeftOnceTheLevelIsLive) {
    // `lives` is a double because it is copied into the player's `live`; `shown` serves both the
    // rule itself and the draw that follows.
    struct Case {
        const char* what;
        const char* room;
        bool body;
        double lives;
        bool live;
        bool shown;
    };
    const Case cases[] = {
        {"a cat playing", "forest1", true, 3, true, true},
        {"a dead cat outside a shop", "forest1", false, 3, true, false},
        {"no cat in a shop", "forest1shop", false, 3, true, true},
        {"no lives left", "forest1", true, 0, true, false},
        {"before the go-live", "forest1", true, 3, false, false},
    };
    for (const Case& c : cases) {
        // The shop flag is worked out here from the room's name, as panel_shown takes the plain
        // facts. The drawing below then has to reach the same answer from a real room.
        EXPECT_EQ(zw::panel_shown(c.body, std::string(c.room) == "forest1shop", c.lives, c.live), c.shown) << c.what;
        // The circle turns only while the panel is drawn.
        CatCameraRoom r(c.room, 4000, 352, c.live);
        zw::glob().players = 1;
        // A drawn panel turns the circle by 1 plus the streak, so a streak of 2 gives 3 for one
        // draw, and 0 tells that no panel was drawn.
        zw::glob().murderstreak = 2;
        zw::glob().p[0].live = c.lives;
        if (c.body) r.cat(0, 200, 200);
        r.engine->perform(*r.cam, rt::Ev::draw_gui);
        EXPECT_DOUBLE_EQ(r.cam->panelangle, c.shown ? 3 : 0) << c.what;
    }
}

TEST(HudPanels, InCoOpBothCirclesTurnByOneAngleThatGrowsTwiceAFrame) {
    CatCameraRoom r("forest1");
    zw::glob().players = 2;
    zw::glob().murderstreak = 4;
    zw::glob().p[0].live = zw::glob().p[1].live = 3;
    r.cat(0, 200, 200);
    r.cat(1, 240, 200);
    for (int i = 0; i < 3; ++i) r.engine->perform(*r.cam, rt::Ev::draw_gui);
    // Both panels add to the camera's single angle: 3 draws * 2 panels * (1 + 4) = 30.
    EXPECT_DOUBLE_EQ(r.cam->panelangle, 3 * 2 * (1 + 4));
    // Player 2 out of lives: only player 1's panel turns it.
    zw::glob().p[1].live = 0;
    r.engine->perform(*r.cam, rt::Ev::draw_gui);
    // One panel now adds 5 for the draw, which makes 35.
    EXPECT_DOUBLE_EQ(r.cam->panelangle, 3 * 2 * (1 + 4) + 5);
}

TEST(HudPanels, BelowFifteenFramesASecondThePanelsStandStillButTheScrollAndWobbleGoOn) {
    CatCameraRoom r("forest1");
    zw::glob().players = 1;
    zw::glob().p[0].live = 3;
    // A used-up wasp in slot 1 is what a drawn panel would drop, since the icon lookup edits the
    // wheel. Its staying shows that the lookup did not run at all.
    zw::glob().p[0].wasps = 0;
    zw::glob().p[0].amo[1] = rt::Value("wasp");
    zw::glob().p[0].amo[2] = rt::Value("default");
    r.cat(0, 200, 200);
    r.cam->slots[0].xwii = 68;
    // One below the limit; 15 further down is the first rate at which the panels move.
    r.engine->fps_real = 14;
    r.engine->perform(*r.cam, rt::Ev::draw_gui);
    EXPECT_DOUBLE_EQ(r.cam->slots[0].xwii, 68);
    EXPECT_DOUBLE_EQ(r.cam->panelangle, 0);
    EXPECT_EQ(zw::glob().p[0].amo.get(1).text(), "wasp") << "no used-up ammo is dropped";
    // The scroll and the wobble have each moved by one frame's step in this same draw, so they do
    // not depend on the frame rate test.
    EXPECT_DOUBLE_EQ(r.cam->upx, -1);
    EXPECT_DOUBLE_EQ(r.cam->upy, -9);
    EXPECT_DOUBLE_EQ(r.cam->shake, 0.25);
    r.engine->fps_real = 15;
    r.engine->perform(*r.cam, rt::Ev::draw_gui);
    // Still the first step from 68, as the slow frame did not count.
    EXPECT_DOUBLE_EQ(r.cam->slots[0].xwii, 64);
    EXPECT_EQ(zw::glob().p[0].amo.get(1).text(), "default") << "the used-up kind leaves the wheel";
}

TEST(HudWobble, TurnsAtFifteenWithinAFrameAndRestsAFrameAtMinusFifteen) {
    CatCameraRoom r("forest1");
    zw::glob().players = 1;
    std::vector<double> seen;
    // One draw more than a cycle, so that seen[241] is the first value of the second round.
    for (int i = 0; i < 241 + 1; ++i) {
        r.engine->perform(*r.cam, rt::Ev::draw_gui);
        seen.push_back(r.cam->shake);
    }
    // The wobble moves 0.25 a draw, so seen[0] is 0.25 and the 60th draw reaches 15. Going down to
    // -15 takes 30 / 0.25 = 120 draws, up to seen[179]. After the resting draw, 60 more bring it
    // to 0 at seen[240], and seen[241] is 0.25 again. Quarters are exact in binary, so no error
    // builds up.
    EXPECT_DOUBLE_EQ(seen[59], 15);
    EXPECT_DOUBLE_EQ(seen[60], 14.75) << "it turns at 15 within one frame";
    EXPECT_DOUBLE_EQ(seen[179], -15);
    EXPECT_DOUBLE_EQ(seen[180], -15) << "it rests a frame at -15";
    EXPECT_DOUBLE_EQ(seen[241], seen[0]) << "a cycle of 241 frames";
}

TEST(HudLayer, FadesByTheLeftmostCatsPlaceInTheViewNeverBelowOneFifth) {
    // x1 and x2 are fractions of the view's width from its left edge, and count just when `one` or
    // `two` puts that cat in the room.
    struct Case {
        const char* what;
        bool one, two;
        double x1, x2, opacity;
    };
    // The rows fit 0.2 + 2 * place, held between 0.2 and 1: a tenth in gives 0.4, and 0.4 in
    // already gives 1. A missing cat must not count as one at place 0, which the row with player 2
    // alone would show.
    const Case cases[] = {
        {"no cat", false, false, 0, 0, 1},
        {"a cat at the left edge", true, false, 0, 0, 0.2},
        {"a cat a tenth in", true, false, 0.1, 0, 0.4},
        {"a cat from 40 percent in", true, false, 0.5, 0, 1},
        {"player 2 alone", false, true, 0, 0.1, 0.4},
        {"player 2 left of player 1", true, true, 0.5, 0.1, 0.4},
        {"player 1 left of player 2", true, true, 0.1, 0.5, 0.4},
        {"a cat left of the view", true, false, -0.5, 0, 0.2},
    };
    for (const Case& c : cases) {
        CatCameraRoom r("forest1");
        const rt::View& v = r.view();
        // The view's own x is added because cats are placed in room coordinates, while the fade
        // goes by the place within the view.
        if (c.one) r.cat(0, v.x + c.x1 * v.w, 200);
        if (c.two) r.cat(1, v.x + c.x2 * v.w, 200);
        EXPECT_NEAR(zw::hud_layer_opacity(*r.engine), c.opacity, 1e-9) << c.what;
    }
}

}  // namespace

namespace {

TEST(HudStreakGauge, FullAtAKillWhateverTheMdmaOwnersAndShrinkingWithTheTimer) {
    struct Case {
        const char* what;
        double timer, mdmai, mdmaii, share;
    };
    // The full timer grows by a fifth for each owner of mdma: 100, then 120, then 144. The share
    // is taken of that, so a fresh kill reads 1 in each case. A stopped timer of -1 gives 0, not a
    // negative share.
    const Case cases[] = {
        {"just after a kill", 100, 0, 0, 1},       {"half-way", 50, 0, 0, 0.5},
        {"one mdma owner at a kill", 120, 1, 0, 1}, {"player 2 owns mdma", 120, 0, 1, 1},
        {"both own mdma at a kill", 144, 1, 1, 1}, {"timer run out", 0, 0, 0, 0},
        {"timer stopped (-1)", -1, 0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(zw::streak_share(c.timer, c.mdmai, c.mdmaii), c.share, 1e-12) << c.what;
    // One copy for every four kills, rounded down and held at 10: 39 gives 9, 40 gives 10 and so
    // does 90.
    const std::pair<double, int> copies[] = {{2, 0}, {4, 1}, {7, 1}, {8, 2}, {39, 9}, {40, 10}, {90, 10}};
    for (const auto& [ms, n] : copies) EXPECT_EQ(zw::streak_copies(ms), n) << "streak " << ms;
}

TEST(HudExtraLives, EachFifteenthKillAddsItsCountToTheTotal) {
    // The total is 1 + 2 + ... up to the number of whole fifteens: a streak of 45 has three, so 1
    // + 2 + 3 = 6.
    const std::pair<double, int> cases[] = {{0, 0}, {14, 0}, {15, 1}, {29, 1}, {30, 3}, {45, 6}, {60, 10}};
    for (const auto& [ms, lives] : cases) EXPECT_EQ(zw::extra_lives_total(ms), lives) << "streak " << ms;
}

TEST(HudBossBar, EachRoomsBarAtFullAndHalfHealthStaysOnTheScreen) {
    struct Case {
        const char* what;
        const char* room;
        double hp, full, height;
    };
    // The height is 352 * hp / full, held between 0 and 352. The forest and city rows pass a full
    // health of 0 and still get a bar, so their full values, 6000 and 15000, are fixed in the
    // rule. The sewers and hell rows use the value passed in, and a full health of 0 gives height
    // 0 there instead of a division by zero. -1 means the room has no bar, which is not the same
    // as an empty bar of 0.
    const Case cases[] = {
        {"forest boss full", "forestboss", 6000, 0, 352},
        {"forest boss half", "forestboss", 3000, 0, 176},
        {"sewers boss full", "sewersboss", 9000, 9000, 352},
        {"sewers boss half", "sewersboss", 4500, 9000, 176},
        {"hell boss full", "hellboss", 16000, 16000, 352},
        {"hell boss half", "hellboss", 8000, 16000, 176},
        {"city boss full", "cityboss", 15000, 0, 352},
        {"city boss half", "cityboss", 7500, 0, 176},
        {"overkilled while it dies", "forestboss", -400, 0, 0},
        {"healed past its start", "cityboss", 20000, 0, 352},
        {"a boss without its full health", "sewersboss", 100, 0, 0},
        {"the final boss has no bar", "finalboss", 100, 100, -1},
        {"a level has no bar", "forest1", 100, 100, -1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(zw::boss_bar_height(c.room, c.hp, c.full), c.height) << c.what;
}

TEST(HudStreakGauge, FadesToNoLessThanTwoThirdsNearTheLeftEdge) {
    struct Case {
        const char* what;
        bool cat;
        double x, opacity;
    };
    // The rows fit twice the cat's place, held between 0.65 and 1: at 0.4 that is 0.8, at 0.5 it
    // is 1. This is a different curve from hud_layer_opacity, which is already at 1 by 0.4.
    const Case cases[] = {{"no cat", false, 0, 1}, {"a cat at the left edge", true, 0, 0.65},
                          {"a cat 40 percent in", true, 0.4, 0.8}, {"a cat in the middle", true, 0.5, 1}};
    for (const Case& c : cases) {
        CatCameraRoom r("forest1");
        const rt::View& v = r.view();
        if (c.cat) r.cat(0, v.x + c.x * v.w, 200);
        EXPECT_NEAR(zw::streak_opacity(*r.engine), c.opacity, 1e-9) << c.what;
    }
}

}  // namespace
