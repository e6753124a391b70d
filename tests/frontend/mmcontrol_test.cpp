// The title menu's machine: what its creation clears, where each state's entries lead on confirm
// and back, the cursor's wrap and the stick's latch, the menu's own pad assignment, the tutorial
// start, the six-hour idle count, the vignette, and the ways out of the title.
#include "frontend/mmcontrol.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/globals.hpp"
#include "game/pads.hpp"
#include "runtime/input/input.hpp"
#include "runtime/io/ini.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"
#include "title_fixture.hpp"

namespace {

using zw::glob;
using zw::mmcontrol;
using zw_test::Title;

// The save twin is stored XORed with the game's key, and the same operation undoes it. A missing
// twin is reported here, and later reads then fall back on their defaults.
rt::IniData saved_file(const Title& t) {
    const auto twin = t.files.read(zw::kSaveTwin);
    EXPECT_TRUE(twin.has_value());
    return rt::IniData::parse(zw::xor_bytes(twin.value_or(""), zw::game_key()));
}

TEST(TitleMenuCreation, ZeroesBothPlayersMoneyAndEndsTheFirstRunWithASave) {
    // Run with the flag set and already cleared: the title must leave it at 0 in memory and in the
    // save either way.
    for (double firsttime : {1.0, 0.0}) {
        Title t;
        t.run.reset(2);
        glob().p[0].money = 12.5;
        glob().p[1].money = 3;
        glob().firsttime = firsttime;
        // The save controller is made before the title is entered, because the save is read
        // straight after the menu's creation.
        t.run.engine->create<zw::savecontroller>(0, 0);
        t.run.enter("title");
        EXPECT_EQ(glob().p[0].money, 0);
        EXPECT_EQ(glob().p[1].money, 0);
        EXPECT_EQ(glob().firsttime, 0);
        // The default of -1 keeps a save without this entry from passing as a 0.
        EXPECT_EQ(saved_file(t).read_real("settings", "firsttime", -1), 0) << "first run " << firsttime;
        const mmcontrol& mm = *t.mm();
        EXPECT_EQ(mm.menu, "titlani");
        EXPECT_EQ(mm.option, 1);
        // 648000 steps over six hours, or 21600 seconds, makes 30 steps a second.
        EXPECT_EQ(mm.alarm[mmcontrol::kIdleAlarm], 648000);
        // The three letters of the name entry, joined in order, must spell player 1's current
        // name.
        EXPECT_EQ(mm.p1nami + mm.p1namii + mm.p1namiii, glob().p[0].name);
    }
}

// One row of the state table: the menu is put on this state and entry, gets one input, and must
// end on the state and entry named last.
struct Step {
    const char* state;
    double option;
    const char* input;  // "confirm" (Space), "o" (pad O) or "back" (pad button 2)
    const char* to;
    double to_option;
};

// Turns a row's word into the script's name for a key or pad button; a word other than the first
// two counts as back.
std::string input_of(const char* what) {
    const std::string w = what;
    if (w == "confirm") return "key SPACE";
    if (w == "o") return "pad0 32769";
    return "pad0 32770";
}

TEST(TitleMenuStates, EachEntryLeadsWhereItSaysAndBackReturnsToTheEntryThatLedThere) {
    // Going back lands on the parent's entry for this list, not on the number the cursor had:
    // extras is main's second entry, so leaving it from entry 4 or 6 gives main 2. Entries that
    // quit or change room, such as main 4 and qm 2, have their own tests, so each row here can
    // expect to stay in the title.
    const Step steps[] = {
        {"main", 1, "confirm", "zwomp", 1},        {"main", 2, "o", "extras", 1},
        {"main", 3, "confirm", "settings", 1},     {"main", 2, "back", "main", 2},
        {"zwomp", 1, "confirm", "zwomppaign", 1},  {"zwomp", 2, "o", "eternazwomp", 1},
        {"zwomp", 3, "confirm", "howtozwomp", 1},  {"zwomp", 4, "confirm", "main", 1},
        {"zwomp", 3, "back", "main", 1},           {"howtozwomp", 1, "confirm", "zwomp", 3},
        {"howtozwomp", 2, "back", "zwomp", 3},     {"extras", 1, "confirm", "achievements", 1},
        {"extras", 2, "confirm", "bios", 1},       {"extras", 3, "o", "about", 1},
        {"extras", 4, "confirm", "localzwomppaign", 1}, {"extras", 5, "confirm", "qm", 1},
        {"extras", 6, "confirm", "main", 2},       {"extras", 4, "back", "main", 2},
        {"about", 1, "confirm", "extras", 3},      {"about", 1, "back", "extras", 3},
        {"qm", 1, "confirm", "extras", 5},         {"qm", 2, "back", "extras", 5},
        {"zwomppaign", 1, "confirm", "zwomp", 1},  {"eternazwomp", 1, "back", "zwomp", 2},
        // Screens still to come keep their names and go back to the entry that led to them.
        {"achievements", 1, "o", "extras", 1},     {"bios", 1, "back", "extras", 2},
        {"localzwomppaign", 1, "confirm", "extras", 4}, {"settings", 1, "back", "main", 3},
        {"customacont", 1, "back", "controls", 2}, {"controls", 1, "back", "settings", 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.state) + " entry " + std::to_string(static_cast<int>(s.option)) + " " + s.input);
        Title t;
        t.at_main();
        t.mm()->go({s.state, s.option});
        t.run.mixer.stop_all();  // the skip's own confirmation may still sound
        t.press(input_of(s.input));
        EXPECT_EQ(t.mm()->menu, s.to);
        EXPECT_EQ(t.mm()->option, s.to_option);
        const bool no_back = std::string(s.state) == "main" && std::string(s.input) == "back";
        EXPECT_EQ(t.run.playing("menuconfirm"), !no_back) << "the main menu has no back, and no sound for it";
        EXPECT_EQ(t.room(), "title");
    }
}

TEST(TitleMenuStates, ListsWrapAtBothEndsWithTheirSounds) {
    // Each state with its number of entries. In "about", with its single entry, the cursor stays
    // on 1 whichever way it goes, so there only the sounds tell that a move was made.
    const std::pair<const char*, int> lists[] = {{"main", 4}, {"zwomp", 4}, {"howtozwomp", 2},
                                                 {"extras", 6}, {"about", 1}, {"qm", 2}};
    for (auto [state, count] : lists) {
        SCOPED_TRACE(state);
        Title t;
        t.at_main();
        t.mm()->go({state, 1});
        t.press("key W");
        EXPECT_EQ(t.mm()->option, count) << "up from the first entry goes to the last";
        EXPECT_TRUE(t.run.playing("amoslc"));
        t.frames(1);
        t.press("pad0 32782");
        EXPECT_EQ(t.mm()->option, 1) << "down from the last goes to the first";
        EXPECT_TRUE(t.run.playing("wpnslc"));
        t.frames(1);
        t.press("pad0 32781");
        EXPECT_EQ(t.mm()->option, count) << "the d-pad moves as the keys do";
    }
}

// A move takes a fresh push: once the stick has acted it is latched until it reads 0. The cursor
// goes 1, 2, 3 on two separate pushes down, then back to 2 on a push up, and holding that push
// does nothing more.
TEST(TitleMenuStates, AHeldStickMovesOnceAndAgainOnlyAfterComingBackToRest) {
    Title t;
    t.at_main();
    t.stick(0.9);
    EXPECT_EQ(t.mm()->option, 2);
    t.frames(10);
    EXPECT_EQ(t.mm()->option, 2) << "no auto-repeat";
    t.stick(0.3);  // inside the dead zone: reads 0 and re-arms
    EXPECT_EQ(t.mm()->option, 2);
    t.stick(0.9);
    EXPECT_EQ(t.mm()->option, 3);
    t.stick(0);
    t.stick(-0.9);
    EXPECT_EQ(t.mm()->option, 2);
    // The second -0.9 comes without a rest in between, so the latch must hold in the upward
    // direction as well.
    t.stick(-0.9);
    EXPECT_EQ(t.mm()->option, 2);
}

TEST(TitleMenuStates, UpAndDownInOneStepBothAct) {
    Title t;
    t.at_main();
    // Both keys are scripted for the next frame to run, so the menu sees them in the same step.
    // Acting on only one of them would leave the cursor on 4 or 2.
    const long f = t.run.engine->frame() + 1;
    t.script(std::to_string(f) + " key W down\n" + std::to_string(f) + " key S down\n");
    t.frames(1);
    EXPECT_EQ(t.mm()->option, 1) << "up to 4, then down wraps to 1";
}

TEST(TitleMenuStates, ConfirmDuringTheIntroOpensTheMainMenuAtOnce) {
    for (const char* what : {"key SPACE", "pad0 32769"}) {
        Title t;
        t.start();
        t.script("1 pad0 connect\n");
        // Frame 50 is far ahead of the intro's own end at 445, so the menu can only have opened
        // through the press.
        t.frames(50);
        t.press(what);
        EXPECT_EQ(t.mm()->menu, "main") << what;
        EXPECT_EQ(t.fx()->titfram, zw::fxcontrol::kLogoMoving);
    }
}

// Pads connected, in the slots given; each case starts from slots 7 and 8 so that "unchanged" shows.
TEST(TitleMenuPads, TheMenuAssignsPadsByItsOwnRules) {
    struct Case {
        bool console;
        int players;
        std::set<int> pads;
        double p1, p2;
    };
    // On the desktop one player gets the lowest connected slot, and a lone pad with two players
    // goes to player 2. On the console a single player is served by slot 1 only, and two pads give
    // the players 1 and 2 even if slots 0 and 1 are the connected ones. With no pad, or a set that
    // fits no rule, both keep their 7 and 8; -1 means no pad.
    const Case cases[] = {
        {false, 1, {}, 7, 8},      {false, 1, {0}, 0, -1},     {false, 1, {1}, 1, -1},   {false, 1, {0, 1}, 0, -1},
        {false, 2, {}, 7, 8},      {false, 2, {0}, -1, 0},     {false, 2, {1}, -1, 1},   {false, 2, {0, 1}, 0, 1},
        {true, 1, {}, 7, 8},       {true, 1, {1}, 1, -1},      {true, 1, {2}, 7, 8},     {true, 1, {0}, 7, 8},
        {true, 1, {0, 2}, 7, 8},   {true, 1, {0, 1, 2}, 1, -1}, {true, 2, {0}, -1, 0},   {true, 2, {1}, -1, 1},
        {true, 2, {2}, 7, 8},      {true, 2, {0, 2}, 1, 2},    {true, 2, {0, 1}, 1, 2},  {true, 2, {0, 1, 2}, 7, 8},
    };
    for (const Case& c : cases) {
        // The number of slots depends on the platform, so each case builds its own input.
        rt::Input in(zw::counted_pad_slots(c.console));
        for (int s : c.pads) in.post(rt::InputEvent{0, rt::InputKind::pad_connect, s});
        // The connections are only posted above; beginning the frame they carry takes them in, so
        // it has to come before the assignment.
        in.begin_frame(0);
        zw::PlayerGlobals p1, p2;
        p1.cont = 7;
        p2.cont = 8;
        zw::assign_menu_pads(&in, c.console, c.players, p1, p2);
        EXPECT_EQ(p1.cont, c.p1) << (c.console ? "console, " : "desktop, ") << c.players << " players, " << c.pads.size()
                                 << " pads";
        EXPECT_EQ(p2.cont, c.p2) << (c.console ? "console, " : "desktop, ") << c.players << " players, " << c.pads.size()
                                 << " pads";
    }
}

TEST(TitleMenuPads, WithTwoPlayersAndOnePadTheMenuGivesItToPlayerTwoEveryStep) {
    Title t;
    t.start(2);
    t.script("1 pad0 connect\n");
    t.frames(3);
    EXPECT_EQ(glob().p[0].cont, -1);
    EXPECT_EQ(glob().p[1].cont, 0);
    // Undoes the assignment by hand to show that the menu makes it afresh each step and not just
    // when a pad connects.
    glob().p[0].cont = 0;
    t.frames(1);
    EXPECT_EQ(glob().p[0].cont, -1);
    // This dead zone is why a stick at 0.3 reads as 0 and counts as back at rest.
    EXPECT_EQ(t.run.input.deadzone(0), 0.5);
}

TEST(TitleTutorial, StartsSoloOnThreeLivesWithTheDefaultLayoutAfterARunWithLayoutA) {
    Title t;
    // Starts with two players, layout A and no lives, so that each value checked after the
    // tutorial's start has had to change.
    t.at_main(2);
    zw::GameGlobals& g = glob();
    zw::PlayerGlobals& p = g.p[0];
    p.cs = 1;
    zw::use_layout(p, g.a);
    // If layout A had the same run button as the default, finding the default afterwards would
    // prove nothing about that button.
    ASSERT_NE(p.grun, g.d.run);
    p.live = 0;
    ASSERT_TRUE(t.run.playing("bgtitle"));
    t.mm()->go({"howtozwomp", 2});
    t.press("key SPACE");
    EXPECT_EQ(t.room(), "howtozwomp");
    EXPECT_EQ(g.players, 1);
    EXPECT_EQ(p.live, 3);
    EXPECT_EQ(p.cs, 0);
    // Pairs each of the player's nine bindings with its default, so that one left over from layout
    // A is caught.
    const std::pair<double, double> bindings[] = {
        {p.grun, g.d.run},         {p.gjump, g.d.jump},       {p.gshoot, g.d.shoot},
        {p.glockon, g.d.lockon},   {p.gswitchtarget, g.d.switchtarget}, {p.gslcamou, g.d.amoslcu},
        {p.gslcamod, g.d.amoslcd}, {p.gslcwpnl, g.d.wpnslcl}, {p.gslcwpnr, g.d.wpnslcr}};
    for (auto [now, fixed] : bindings) EXPECT_EQ(now, fixed);
    EXPECT_FALSE(t.run.playing("bgtitle"));
    EXPECT_FALSE(t.run.playing("wind"));
}

TEST(TitleIdle, SixHoursWithoutInputMoveTheCursorUpAndUnlockTheHatOnce) {
    Title t;
    t.at_main();
    // Shortens the wait: what happens when the alarm runs out is the same after 5 frames as after
    // six hours.
    t.mm()->alarm[mmcontrol::kIdleAlarm] = 5;
    t.frames(5);
    EXPECT_EQ(t.mm()->option, 4) << "from 1 it wraps to 4";
    // The unlock does not come with the cursor's move but 150 frames later, and the checks at 149
    // and 150 pin the exact frame.
    EXPECT_EQ(t.mm()->alarm[mmcontrol::kSixHoursAlarm], 150);
    EXPECT_EQ(glob().menusixhours, 0);
    t.frames(149);
    EXPECT_EQ(glob().menusixhours, 0);
    t.frames(1);
    EXPECT_EQ(glob().menusixhours, 1);
    const zw::savecontroller& sc = *t.run.engine->first<zw::savecontroller>();
    // Hat numbers are one lower than their index here, so hat 17 sits at 18. The pop-up may still
    // be waiting or already be on show, and either will do.
    EXPECT_TRUE(sc.hatunlock[18] == 1 || sc.hatshown == 18) << "hat 17's pop-up is queued";
    EXPECT_TRUE(t.run.playing("achievementget"));

    // Once earned, a later run-out only moves the cursor.
    t.frames(300);
    // After 300 frames for the first pop-up to pass, the sounds are cut, so that an achievement
    // sound heard later could only come from a second unlock.
    t.run.mixer.stop_all();
    t.mm()->alarm[mmcontrol::kIdleAlarm] = 2;
    t.frames(2);
    EXPECT_EQ(t.mm()->option, 3);
    t.frames(150);
    EXPECT_FALSE(t.run.playing("achievementget"));
    EXPECT_EQ(sc.hatunlock[18], 0);
}

TEST(TitleIdle, UseOfTheMenuOrTimeInASubmenuStartsTheSixHoursAgain) {
    struct Case {
        const char* what;
        const char* state;
        const char* input;  // "" for none
        bool again;
    };
    // In the main and zwomp lists only a move or a confirm counts as use, while merely staying in
    // extras or a layout editor does. Back from zwomp is an input, yet it leaves the count
    // running.
    const Case cases[] = {
        {"up in main", "main", "key W", true},
        {"down in zwomp", "zwomp", "pad0 32782", true},
        {"confirm in main", "main", "key SPACE", true},
        {"back in zwomp does not count", "zwomp", "pad0 32770", false},
        {"time in main alone does not count", "main", "", false},
        {"time in extras counts", "extras", "", true},
        {"time in the endless mode's explanation does not", "eternawhat", "", false},
        {"time during a launch does not", "ani", "", false},
        {"time in a layout editor counts", "customacont", "", true},
    };
    for (const Case& c : cases) {
        Title t;
        t.at_main();
        t.mm()->go({c.state, 1});
        t.mm()->alarm[mmcontrol::kIdleAlarm] = 100;
        if (*c.input) t.press(c.input);
        else t.frames(1);
        // One frame takes 100 to 99. A restart shows the full 648000 and not one less, so it comes
        // after that frame's countdown.
        EXPECT_EQ(t.mm()->alarm[mmcontrol::kIdleAlarm], c.again ? 648000 : 99) << c.what;
    }
    Title t;
    t.at_main();
    t.mm()->go({"custombcont", 1});
    // A button name in setting is what marks a capture in progress; with it the editor no longer
    // restarts the count, unlike the idle editor in the table.
    t.mm()->setting = "run";
    t.mm()->alarm[mmcontrol::kIdleAlarm] = 100;
    t.frames(1);
    EXPECT_EQ(t.mm()->alarm[mmcontrol::kIdleAlarm], 99) << "not while a button is being captured";
}

TEST(TitleVignette, HiddenInTheMainMenuAndAtSevenTenthsInASubmenuAfterFourteenFrames) {
    Title t;
    t.at_main();
    EXPECT_EQ(t.mm()->vigop, 0);
    t.mm()->go({"extras", 1});
    // Fourteen even steps to 0.7 are 0.05 each, which would make 0.65 here. The checks that follow
    // want exactly 0.7, and want it to stay there.
    t.frames(13);
    EXPECT_LT(t.mm()->vigop, 0.7);
    t.frames(1);
    EXPECT_EQ(t.mm()->vigop, 0.7);
    t.frames(5);
    EXPECT_EQ(t.mm()->vigop, 0.7);
    // A launch counts as no submenu, so the vignette has to be gone again within the same fourteen
    // frames.
    t.mm()->go({"ani", 1});
    t.frames(14);
    EXPECT_EQ(t.mm()->vigop, 0);
}

TEST(TitleExits, QuitEndsTheProgramWithoutASave) {
    Title t;
    t.at_main();
    // The stored bytes are compared as they are, before and after, so a save of any kind that
    // changes them is noticed.
    const auto before = t.files.read(zw::kSaveTwin);
    glob().musicvol = 0.25;  // a change that a save would carry
    t.mm()->go({"main", 4});
    t.press("key SPACE");
    EXPECT_TRUE(t.run.engine->ended());
    EXPECT_EQ(t.files.read(zw::kSaveTwin), before);
}

TEST(TitleExits, TheMiniGameQuestionLeadsToItsRoomWhoseMKeyRestartsTheGame) {
    Title t;
    t.at_main();
    t.mm()->go({"qm", 2});
    t.press("pad0 32769");
    // This "main" is a room, not the menu state of the same name.
    EXPECT_EQ(t.room(), "main");
    t.frames(3);
    t.press("key M");
    EXPECT_EQ(t.room(), "loading");
    EXPECT_EQ(t.trace.back().value("event", ""), "room");
    bool restarted = false;
    // The last trace line is already the entry into "loading", so the restart has to be looked for
    // further back, through the whole trace.
    for (const auto& j : t.trace) restarted |= j.value("event", "") == "restart";
    EXPECT_TRUE(restarted);
}

TEST(TitleExits, TheFKeyTogglesFullScreenInTheMenus) {
    Title t;
    t.at_main();
    t.press("key F");
    EXPECT_TRUE(t.window.fullscreen());
    t.frames(1);
    t.press("key F");
    EXPECT_FALSE(t.window.fullscreen());
}

TEST(TitleLaunchAlarms, TheMenusAlarmsMakeTheLaunchExplosions) {
    Title t;
    t.at_main();
    t.mm()->alarm[mmcontrol::kCampaignAlarm] = 1;
    // Both alarms run out in the same frame, so one launch must not swallow the other.
    t.mm()->alarm[mmcontrol::kEndlessAlarm] = 1;
    t.frames(1);
    auto all = t.run.engine->all<zw::explosiontitle>();
    ASSERT_EQ(all.size(), 2u);
    int endless = 0;
    for (zw::explosiontitle* x : all) {
        // The list also holds the endless explosion, which counts as an explosiontitle too, so the
        // two are told apart by kind and not by their order. With two in all and one of them
        // endless, the other must be the campaign's.
        if (x->is<zw::explosiontitlei>()) {
            ++endless;
            EXPECT_EQ(x->x, 180);
            EXPECT_EQ(x->y, 88);
            EXPECT_EQ(x->image_xscale, 25);
        } else {
            EXPECT_EQ(x->x, 215);
            EXPECT_EQ(x->y, 142);
            EXPECT_EQ(x->image_xscale, 2);
        }
    }
    EXPECT_EQ(endless, 1);
}

}  // namespace
