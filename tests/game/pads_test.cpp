/*
 * Feeds scripted pad and keyboard events into whole runs of a level and reads what each player's
 * globals hold after given frames. A script is handed over once the run has started, and each call
 * of run.run then plays on from the last frame, so the counts add up. Button states, stick values
 * and pad slots are read through glob(), and pauses by counting the objects made. Stick shaping
 * and slot assignment are also called directly with tables of values.
 */
#include "game/pads.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "run/run_fixture.hpp"

namespace {

using zw::glob;

// A forest level live from frame 286 on, with the pads and keys the script gives.
std::vector<rt::RoomDef> rooms() {
    return {zw_test::play_room("forest1", 3000), zw_test::play_room("forest1shop")};
}

// Makes one script line, such as "1 pad0 axis", the axis code and "0.900000" for a tilt of 0.9.
// The line break is included, so lines can be joined with +.
std::string axis_line(long frame, int slot, int code, double v) {
    return std::to_string(frame) + " pad" + std::to_string(slot) + " axis " + std::to_string(code) + " " +
           std::to_string(v) + "\n";
}

TEST(PadSticks, LeftStickAxesIgnoreSmallTiltsAndSnapLightOnesToAWalk) {
    struct Case {
        double in, out;
    };
    // Tilts below 0.25 give 0, those from 0.25 up to 0.6 give 0.6, and larger ones pass unchanged.
    // The sign is kept, so -0.3 becomes -0.6.
    const Case cases[] = {{0.24, 0},  {0.25, 0.6}, {0.59, 0.6}, {0.6, 0.6}, {0.8, 0.8}, {1, 1},
                          {-0.3, -0.6}, {-0.24, 0}, {-0.7, -0.7}, {0, 0}};
    zw_test::Run run(rooms());
    run.start("forest1");
    std::string script = "0 pad0 connect\n";
    long f = 1;
    for (const Case& c : cases) {
        // Each case has a frame of its own, starting after the connection in frame 0. The vertical
        // axis gets the opposite tilt in the same frame, so every value is tried with both signs.
        script += axis_line(f, 0, rt::pad::axis_left_h, c.in);
        script += axis_line(f, 0, rt::pad::axis_left_v, -c.in);
        ++f;
    }
    run.script(script);
    for (const Case& c : cases) {
        run.run(1);
        EXPECT_DOUBLE_EQ(glob().p[0].gpxl, c.out) << "tilt " << c.in;
        EXPECT_DOUBLE_EQ(glob().p[0].gpyl, -c.out) << "tilt " << -c.in;
    }
}

TEST(PadSticks, RightStickIgnoresItsInnerQuarterAndNeverAimsHarderThanFullTilt) {
    struct Case {
        double x, y, out_x, out_y;
    };
    // The stick's length, less 0.25 and divided by 0.75, scales both axes. For (0.5, 0) the scale
    // is 0.25 / 0.75, a third, which gives about 0.167; for (0.6, 0.8) the length is 1 and nothing
    // changes.
    const Case cases[] = {
        {0.5, 0, 0.5 * (0.25 / 0.75), 0},
        {0.25, 0, 0, 0},
        {0.2, -0.1, 0, 0},
        {1, 0, 1, 0},
        {0, -1, 0, -1},
        {0.6, 0.8, 0.6, 0.8},
        // A square gate's corner: the scale would be about 1.55; it stops at 1.
        {1, 1, 1, 1},
        {-1, 1, -1, 1},
    };
    for (const Case& c : cases) {
        // The outputs start at 9, a value no case expects, so a stick inside the dead zone must
        // have its zeros written and not just left alone.
        double ox = 9, oy = 9;
        zw::shape_right_stick(c.x, c.y, ox, oy);
        EXPECT_NEAR(ox, c.out_x, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(oy, c.out_y, 1e-12) << c.x << "," << c.y;
    }
    // Through the pad into player 2's globals, with player 1 on the other pad.
    zw_test::Run run(rooms());
    run.start("forest1", 2);
    run.script("0 pad0 connect\n0 pad1 connect\n" + axis_line(1, 1, rt::pad::axis_right_h, 0.5) +
               axis_line(1, 0, rt::pad::axis_right_v, 1));
    run.run(1);
    // The pads push different axes, so a mix-up of slots would show: player 2 gets the sideways
    // 0.5, scaled to a third of itself, and player 1 just the full vertical tilt.
    EXPECT_NEAR(glob().p[1].gpxr, 0.5 / 3, 1e-12);
    EXPECT_EQ(glob().p[1].gpyr, 0);
    EXPECT_EQ(glob().p[0].gpxr, 0);
    EXPECT_EQ(glob().p[0].gpyr, 1);
}

TEST(PadKeys, AButtonMovesThroughPressedOnReleasedAndOffOneFrameAtATime) {
    zw_test::Run run(rooms());
    run.start("forest1");
    run.script(
        "0 pad0 connect\n"
        "2 pad0 32774 down\n"
        "4 pad0 32774 up\n"
        "6 pad0 32774 down\n"  // a tap inside one frame
        "6 pad0 32774 up\n"
        "8 pad0 32774 down\n"
        "8 pad0 32774 up\n"
        "8 pad0 32774 down\n");  // down, up and down again: still held at the frame's end
    // The press in frame 2 gives "pressed", then "on"; the release in frame 4 gives "released",
    // then "off". The tap in frame 6 still counts as "pressed" but goes straight to "off" in frame
    // 7 without a "released". In frame 8 the button ends up down, so "on" follows.
    const std::vector<std::string> expect = {"off", "pressed", "on", "released", "off", "pressed",
                                             "off", "pressed", "on", "on"};
    for (std::size_t f = 0; f < expect.size(); ++f) {
        run.run(1);
        EXPECT_EQ(glob().p[0].shootkey, expect[f]) << "frame " << f + 1;
    }
}

TEST(PadKeys, EveryActionFollowsItsOwnBindingAndActionsSharingAButtonMoveTogether) {
    zw_test::Run run(rooms());
    run.start("forest1");
    // This refers to the live record, so the bindings changed below are the ones the first frame
    // reads.
    auto& p = glob().p[0];
    // shoot is bound to 32774 by default, so jump now follows that button as well.
    p.gjump = p.gshoot;                 // two actions on one button
    p.gslcwpnl = -1;                    // unbound
    p.gslcamou = rt::pad::axis_left_h;  // not a button
    run.script(
        "0 pad0 connect\n"
        "1 pad0 32774 down\n"
        "1 pad0 32775 down\n"
        "1 pad0 32772 down\n"
        "3 pad0 32774 up\n");
    struct Row {
        // A pointer to a member lets one loop read a different key state of the same player for
        // each row.
        std::string zw::PlayerGlobals::*state;
        const char* name;
        std::vector<std::string> frames;  // after frames 1 to 4
    };
    // Just the shoot button is let go, in frame 3, so shoot and jump end while run and switch
    // target stay "on". No event is sent for the lock on button. The unbound action and the one
    // bound to an axis must stay "off" throughout.
    const Row rows[] = {
        {&zw::PlayerGlobals::shootkey, "shoot", {"pressed", "on", "released", "off"}},
        {&zw::PlayerGlobals::jumpkey, "jump", {"pressed", "on", "released", "off"}},
        {&zw::PlayerGlobals::runkey, "run", {"pressed", "on", "on", "on"}},
        {&zw::PlayerGlobals::switchtargetkey, "switch target", {"pressed", "on", "on", "on"}},
        {&zw::PlayerGlobals::lockonkey, "lock on", {"off", "off", "off", "off"}},
        {&zw::PlayerGlobals::slcwpnlkey, "unbound", {"off", "off", "off", "off"}},
        {&zw::PlayerGlobals::slcamoukey, "bound to an axis", {"off", "off", "off", "off"}},
    };
    for (int f = 0; f < 4; ++f) {
        run.run(1);
        for (const Row& r : rows) EXPECT_EQ(p.*r.state, r.frames[static_cast<std::size_t>(f)]) << r.name << ", frame " << f + 1;
    }
    for (const auto& s : {glob().p[1].shootkey, glob().p[1].runkey}) EXPECT_EQ(s, "off") << "player 2 has no pad";
}

TEST(PadSlots, EachPlayerGetsThePadTheSystemAndPlayerCountGiveIt) {
    struct Case {
        bool console;
        int players;
        std::set<int> connected;
        double p1, p2;  // slots after the assignment, starting from (7, 8) so kept values show
    };
    // On desktop a lone player gets the lowest connected slot, and with two players a single pad
    // goes to player 2. On console a lone player gets slot 1 before slot 2, and slot 0 alone
    // changes nothing. Two console players get slots 1 and 2 when exactly two pads are connected,
    // whichever they are. With no pad, or with all three for two console players, both values are
    // kept.
    const Case cases[] = {
        {false, 1, {}, 7, 8},
        {false, 1, {0}, 0, -1},
        {false, 1, {1}, 1, -1},
        {false, 1, {0, 1}, 0, -1},
        {false, 2, {}, 7, 8},
        {false, 2, {0}, -1, 0},
        {false, 2, {1}, -1, 1},
        {false, 2, {0, 1}, 0, 1},
        {true, 1, {}, 7, 8},
        {true, 1, {0}, 7, 8},  // the front end's slot stays
        {true, 1, {1}, 1, -1},
        {true, 1, {2}, 2, -1},
        {true, 1, {0, 2}, 2, -1},
        {true, 1, {1, 2}, 1, -1},
        {true, 2, {0}, -1, 0},
        {true, 2, {1}, -1, 1},
        {true, 2, {2}, 7, 8},
        {true, 2, {0, 1}, 1, 2},
        {true, 2, {0, 2}, 1, 2},
        {true, 2, {1, 2}, 1, 2},
        {true, 2, {0, 1, 2}, 7, 8},
    };
    for (const Case& c : cases) {
        // A new input for each case keeps earlier connections out. The number of slots depends on
        // the system, since console cases use slot 2 too.
        rt::Input input(zw::counted_pad_slots(c.console));
        for (int s : c.connected) input.post({0, rt::InputKind::pad_connect, s});
        // The posted connections take effect when the frame begins, so this has to come before the
        // slots are assigned.
        input.begin_frame(0);
        zw::PlayerGlobals p1, p2;
        p1.cont = 7;
        p2.cont = 8;
        zw::assign_pad_slots(&input, c.console, c.players, p1, p2);
        std::string pads;
        for (int s : c.connected) pads += std::to_string(s) + " ";
        EXPECT_EQ(p1.cont, c.p1) << (c.console ? "console, " : "desktop, ") << c.players << " players, pads " << pads;
        EXPECT_EQ(p2.cont, c.p2) << (c.console ? "console, " : "desktop, ") << c.players << " players, pads " << pads;
    }
}

TEST(PadSlots, UnpluggingPlayerTwosPadHandsPlayerOnesPadToPlayerTwoUntilItIsBack) {
    zw_test::Run run(rooms());
    run.start("forest1", 2);
    run.script(
        "0 pad0 connect\n"
        "0 pad1 connect\n"
        "1 pad0 32774 down\n" +
        axis_line(1, 0, rt::pad::axis_left_h, 0.9) +
        "3 pad1 disconnect\n"
        "5 pad1 connect\n");
    auto& g = glob();
    run.run(2);
    EXPECT_EQ(g.p[0].cont, 0);
    EXPECT_EQ(g.p[1].cont, 1);
    // The button went down in frame 1, so by frame 2 the state has moved on from "pressed".
    EXPECT_EQ(g.p[0].shootkey, "on");
    EXPECT_EQ(g.p[0].gpxl, 0.9);
    run.run(1);  // frame 3: slot 1 is gone
    // With one pad left and two players, the assignment gives that pad to player 2 and -1 to
    // player 1.
    EXPECT_EQ(g.p[0].cont, -1);
    EXPECT_EQ(g.p[1].cont, 0);
    EXPECT_EQ(g.p[0].shootkey, "off");
    EXPECT_EQ(g.p[0].gpxl, 0) << "a player without a pad does not walk on";
    // The button was already held when the pad changed hands, so player 2 sees "on" at once and
    // not "pressed". Player 1 likewise goes to "off" without a "released".
    EXPECT_EQ(g.p[1].shootkey, "on") << "player 2 now reads the pad in slot 0";
    EXPECT_EQ(g.p[1].gpxl, 0.9);
    run.run(2);  // frame 5: back
    EXPECT_EQ(g.p[0].cont, 0);
    EXPECT_EQ(g.p[1].cont, 1);
    // The button in slot 0 was never let go in the script, so player 1 finds it held again as soon
    // as the slot returns.
    EXPECT_EQ(g.p[0].shootkey, "on");
    EXPECT_EQ(g.p[1].shootkey, "off");
    EXPECT_EQ(g.p[1].gpxl, 0);
}

TEST(PadSlots, APadUnpluggedMidRunLetsGoOfEveryButtonAndStickOnThatFrame) {
    zw_test::Run run(rooms());
    run.start("forest1");
    run.script("0 pad0 connect\n"
               "1 pad0 32774 down\n"
               "1 pad0 32775 down\n" +
               axis_line(1, 0, rt::pad::axis_left_h, -1) + axis_line(1, 0, rt::pad::axis_right_v, 1) +
               "4 pad0 disconnect\n");
    auto& p = glob().p[0];
    run.run(3);
    EXPECT_EQ(p.runkey, "on");
    EXPECT_EQ(p.gpxl, -1);
    run.run(1);
    EXPECT_EQ(p.cont, 0) << "one player keeps the slot with no pad anywhere";
    // The held buttons are "off" in the very frame of the disconnection, with no "released"
    // between.
    for (const std::string* s : {&p.shootkey, &p.runkey, &p.jumpkey, &p.lockonkey}) EXPECT_EQ(*s, "off");
    EXPECT_EQ(p.gpxl, 0);
    EXPECT_EQ(p.gpyl, 0);
    EXPECT_EQ(p.gpxr, 0);
    EXPECT_EQ(p.gpyr, 0);
}

TEST(PauseKey, PausesOnlyOnceTheLevelIsLiveAndNeverInAShop) {
    struct Case {
        const char* room;
        int players;
        std::string press;  // script line body after the frame number
        long frame;
        int pauses;
    };
    // A press counts in the frame it happens, not while the key stays down: the key pressed in
    // frame 285 is never let go and the run goes on to frame 288, past the level's start, yet no
    // pause appears.
    const Case cases[] = {
        {"forest1", 1, "key ENTER down", 100, 0},
        {"forest1", 1, "key ENTER down", 285, 0},
        {"forest1", 1, "key ENTER down", 286, 0},  // the begin step reads keys before the go-live alarm
        {"forest1", 1, "key ENTER down", 287, 1},
        {"forest1", 1, "key M down", 300, 1},
        {"forest1", 1, "pad0 32778 down", 300, 1},
        {"forest1", 1, "pad0 32769 down", 300, 0},  // not the start button
        {"forest1", 1, "key SPACE down", 300, 0},
        {"forest1", 2, "pad1 32778 down", 300, 1},
        {"forest1shop", 1, "key ENTER down", 300, 0},
        {"forest1shop", 1, "pad0 32778 down", 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + ": " + c.press + " in frame " + std::to_string(c.frame));
        zw_test::Run run(rooms());
        run.start(c.room, c.players);
        run.script("0 pad0 connect\n0 pad1 connect\n" + std::to_string(c.frame) + " " + c.press + "\n");
        // Moving the view to 100 shows that the pause object's place follows the view: 100 + 8 =
        // 108 across, while y stays at 8.
        run.engine->view.x = 100;
        // Three frames are played past the press, so a late or repeated pause would be counted
        // too.
        run.run(static_cast<int>(c.frame) + 3);
        EXPECT_EQ(run.count("pause"), c.pauses);
        if (c.pauses == 1) {
            const rt::Instance* p = run.engine->first(run.engine->kinds().find("pause"));
            EXPECT_EQ(p->x, 108) << "made at the run controller, inside the view's corner";
            EXPECT_EQ(p->y, 8);
        }
    }
}

TEST(PauseKey, EnterAndStartInTheSameFrameMakeOnePauseScreen) {
    zw_test::Run run(rooms());
    run.start("forest1", 2);
    run.script("0 pad0 connect\n0 pad1 connect\n290 key ENTER down\n290 pad0 32778 down\n290 pad1 32778 down\n");
    // Two further frames run after the three presses of frame 290, so a second pause screen made a
    // little later would also be caught.
    run.run(292);
    EXPECT_EQ(run.count("pause"), 1);
}

}  // namespace
