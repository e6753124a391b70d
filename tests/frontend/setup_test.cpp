// The run set-up between the mode menu and a run: both players' rows and their wrap, the name
// letters, the scheme cycle and its overlay driver, the rule that one pad cannot serve two players,
// the hat walk over the unlocked hats, back, the endless page, and the start with its launch
// timers, its layout copy and its save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/mmcontrol.hpp"
#include "game/by_name.hpp"
#include "players/cat_layers.hpp"
#include "game/controls_overlay.hpp"
#include "game/globals.hpp"
#include "runtime/io/ini.hpp"
#include "startup/savecontroller.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"
#include "title_fixture.hpp"

namespace {

using zw::glob;
using zw::mmcontrol;
using zw_test::Title;

// The set-up open in `state` with both pads connected, the intro long gone, the sounds quiet.
struct OpenSetUp {
    // The before hook goes to the title's start, so a test can put names, unlock flags or layouts
    // into the globals ahead of the scripted input and the opening of the set-up. Both pads
    // connect here because a two-player choice would otherwise be undone; tests of that rule build
    // a Title themselves.
    explicit OpenSetUp(const char* state = "zwomppaign", int players = 1, const std::function<void()>& before = {}) {
        t.start(players, 0, before);
        t.script("1 pad0 connect\n1 pad1 connect\n1 key SPACE down\n2 key SPACE up\n");
        t.frames(2);
        t.mm()->go({state, 1});
        t.frames(1);
        // Silence at this point means that a sound found later comes from the input under test,
        // not from the title or the jump.
        t.run.mixer.stop_all();
    }
    mmcontrol& mm() const { return *t.mm(); }
    // A press, then the frame it is let go, with the sounds of the press left playing.
    void press(const std::string& what) {
        // Stopping the earlier sounds first lets a test press several times and still tell which
        // press made a sound, or that one was silent.
        t.run.mixer.stop_all();
        t.press(what);
    }
    bool sounding(const char* s) const { return t.run.playing(s); }
    Title t;
};

// Player 1 is driven from the keyboard here and, where a case spells it out, from pad0. Player 2
// has pad1 alone, since no key reaches them.
const char* const kP1Up = "key W";
const char* const kP1Down = "key S";
const char* const kP1Left = "key A";
const char* const kP1Right = "key D";
const char* const kP1Confirm = "key SPACE";
const char* const kP2Up = "pad1 32781";
const char* const kP2Down = "pad1 32782";
const char* const kP2Left = "pad1 32783";
const char* const kP2Right = "pad1 32784";
const char* const kP2O = "pad1 32769";

TEST(RunSetupRows, BothPlayersMoveThroughTheirRowsAndWrapAtTheEnds) {
    struct Case {
        int player;
        double from;
        const char* input;
        double to;
        const char* sound;
    };
    // Player 1 has nine rows and player 2 six, so going up from row 1 lands on 9 or on 6, and
    // going down from the last lands on 1. The sound follows the direction and not the row: amoslc
    // for up, wpnslc for down, also across the wrap.
    const Case cases[] = {
        {0, 1, kP1Up, 9, "amoslc"},        {0, 9, kP1Down, 1, "wpnslc"},        {0, 4, kP1Up, 3, "amoslc"},
        {0, 4, "pad0 32782", 5, "wpnslc"}, {0, 1, "pad0 32781", 9, "amoslc"},   {1, 1, kP2Up, 6, "amoslc"},
        {1, 6, kP2Down, 1, "wpnslc"},      {1, 3, kP2Down, 4, "wpnslc"},        {1, 2, kP2Up, 1, "amoslc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("player ") + std::to_string(c.player + 1) + " " + c.input + " from " +
                     std::to_string(static_cast<int>(c.from)));
        OpenSetUp s("zwomppaign", 2);
        // A reference into the live menu object, so the value read after the press is the one the
        // step wrote.
        double& row = c.player == 0 ? s.mm().option : s.mm().p2option;
        row = c.from;
        s.press(c.input);
        EXPECT_EQ(row, c.to);
        EXPECT_TRUE(s.sounding(c.sound));
        EXPECT_EQ(c.player == 0 ? s.mm().p2option : s.mm().option, 1)
            << "the other player's row stays";
    }
}

TEST(RunSetupRows, PlayerTwoHasNoKeyboardAndIsNotReadWhileOnePlays) {
    OpenSetUp two("zwomppaign", 2);
    // Row 4 is away from both ends, so the expected 5 is a plain step and not a wrap.
    two.mm().option = 4;
    two.press(kP1Down);
    EXPECT_EQ(two.mm().p2option, 1) << "the keys move player 1 only";
    EXPECT_EQ(two.mm().option, 5);

    OpenSetUp one("zwomppaign", 1);
    one.press(kP2Down);
    EXPECT_EQ(one.mm().p2option, 1) << "player 2's rows are read only while two play";
}

TEST(RunSetupRows, EnteringPutsPlayerOneOnBackAndLeavesPlayerTwoWhereItWas) {
    // Opens on the mode menu, not in a set-up, so that the confirm makes the real transition.
    // Player 2's row is put on 5 because a reset to 1 would go unnoticed if it already stood
    // there.
    OpenSetUp s("zwomp", 2);
    s.mm().option = 1;
    s.mm().p2option = 5;
    s.press(kP1Confirm);
    EXPECT_EQ(s.mm().menu, "zwomppaign");
    EXPECT_EQ(s.mm().option, 1);
    EXPECT_EQ(s.mm().p2option, 5);
}

TEST(RunSetupNames, LetterStepsWrapPastZAndBeforeA) {
    struct Case {
        const char* letter;
        int dir;
        const char* want;
    };
    // A step of 0 isolates the correction of bad letters: a lower-case "a" lies past Z and comes
    // back as A, "!" lies before A and becomes Z, and a valid Q is left alone. The same two wraps
    // carry Z on to A and A back to Z.
    const Case cases[] = {{"A", 1, "B"}, {"M", -1, "L"}, {"Z", 1, "A"}, {"A", -1, "Z"},
                          {"a", 0, "A"}, {"!", 0, "Z"},  {"", 0, "Z"},  {"Q", 0, "Q"}};
    for (const Case& c : cases)
        EXPECT_EQ(zw::step_letter(c.letter, c.dir), c.want) << "'" << c.letter << "' moved " << c.dir;
}

TEST(RunSetupNames, EachPlayerEditsTheSelectedLetterAndConfirmMovesOnToTheScheme) {
    struct Case {
        int player;
        double row;
        const char* input;
        const char* name;  // before
        const char* want;
        const char* sound;
    };
    // The letters sit on rows 3 to 5 for player 1 and on rows 1 to 3 for player 2, so row 5 with
    // "ABC" changes the third letter to D. The rest of the name must come through unchanged, which
    // the comparison of the whole string checks.
    const Case cases[] = {
        {0, 3, kP1Right, "ZAA", "AAA", "menuconfirm"}, {0, 4, kP1Left, "AAA", "AZA", "menuconfirm"},
        {0, 5, "pad0 32784", "ABC", "ABD", "menuconfirm"}, {1, 1, kP2Left, "AAA", "ZAA", "menuconfirm"},
        {1, 3, kP2Right, "XYZ", "XYA", "menuconfirm"},
        // A letter saved out of A to Z is put right by the first sideways input on any row.
        {0, 7, kP1Right, "aAA", "AAA", "menuconfirm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("player ") + std::to_string(c.player + 1) + " " + c.input + " on " + c.name);
        // The name is set through the hook because the set-up must open with it already in place.
        // The case is captured by reference, which holds since the hook is handed over and used
        // within this iteration.
        OpenSetUp s("zwomppaign", 2, [&] { glob().p[static_cast<std::size_t>(c.player)].name = c.name; });
        (c.player == 0 ? s.mm().option : s.mm().p2option) = c.row;
        s.press(c.input);
        EXPECT_EQ(glob().p[static_cast<std::size_t>(c.player)].name, c.want);
        EXPECT_TRUE(s.sounding(c.sound));
    }
    struct Confirm {
        int player;
        double row, to;
        const char* input;
    };
    // Confirm moves on instead of changing the letter. From the last letter it leads to the
    // scheme: 5 to 6 for player 1 and 3 to 4 for player 2. The sound is that of a move down, not
    // of a confirm.
    for (const Confirm& c : {Confirm{0, 3, 4, kP1Confirm}, Confirm{0, 5, 6, "pad0 32769"}, Confirm{1, 2, 3, kP2O},
                             Confirm{1, 3, 4, kP2O}}) {
        OpenSetUp s("zwomppaign", 2);
        double& row = c.player == 0 ? s.mm().option : s.mm().p2option;
        row = c.row;
        s.press(c.input);
        EXPECT_EQ(row, c.to) << "player " << c.player + 1 << " confirming letter row " << c.row;
        EXPECT_TRUE(s.sounding("wpnslc"));
    }
}

TEST(RunSetupSchemes, LeftRightAndConfirmCycleTheSchemeAndRaiseThatPlayersOverlay) {
    struct Case {
        int player;
        const char* input;
        double from, to;
        bool sound;
    };
    // The three schemes run 0, 1, 2 and back to 0, and left goes forward just as right does. A
    // value outside the cycle, such as 7, comes back to 0. Player 2's sideways changes make no
    // sound while their confirm does, hence the separate sound column.
    const Case cases[] = {
        {0, kP1Left, 0, 1, true}, {0, kP1Right, 1, 2, true},  {0, kP1Confirm, 2, 0, true}, {0, kP1Left, 7, 0, true},
        {1, kP2Left, 0, 1, false}, {1, kP2Right, 2, 0, false}, {1, kP2O, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("player ") + std::to_string(c.player + 1) + " " + c.input + " from scheme " +
                     std::to_string(static_cast<int>(c.from)));
        OpenSetUp s("zwomppaign", 2);
        auto& p = glob().p[static_cast<std::size_t>(c.player)];
        // Set after the set-up has opened, so nothing done on entering can alter the starting
        // scheme of the case.
        p.cs = c.from;
        (c.player == 0 ? s.mm().option : s.mm().p2option) = c.player == 0 ? 6 : 4;
        s.press(c.input);
        EXPECT_EQ(p.cs, c.to);
        EXPECT_EQ(c.player == 0 ? s.mm().ovoi : s.mm().ovoii, 1) << "the overlay is raised in the frame of the change";
        EXPECT_EQ(c.player == 0 ? s.mm().ovoii : s.mm().ovoi, 0) << "the other overlay stays hidden";
        EXPECT_EQ(s.sounding("menuconfirm"), c.sound);
    }
}

TEST(RunSetupSchemes, AimAssistTogglesForEachPlayer) {
    OpenSetUp s("zwomppaign", 2);
    s.mm().option = 7;
    s.mm().p2option = 5;
    // The assist starts switched on for both players, so the first toggle gives 0 and the second
    // gives 1 again.
    s.press(kP1Right);
    EXPECT_EQ(glob().p[0].aimassist, 0);
    s.press(kP1Confirm);
    EXPECT_EQ(glob().p[0].aimassist, 1);
    // The press stops player 1's confirm sound before it acts; without that the silence checked
    // below could not be told from a leftover.
    s.press(kP2Left);
    EXPECT_EQ(glob().p[1].aimassist, 0);
    EXPECT_FALSE(s.sounding("menuconfirm")) << "player 2's sideways toggle is silent";
    s.press(kP2O);
    EXPECT_EQ(glob().p[1].aimassist, 1);
    EXPECT_TRUE(s.sounding("menuconfirm"));
}

TEST(RunSetupPlayers, OnePadCannotServeTwoPlayersSoTheSwitchIsUndoneInItsOwnFrame) {
    // Built by hand instead of with OpenSetUp, which would connect the second pad and let the
    // switch stand.
    Title t;
    t.start(1);
    t.script("1 pad0 connect\n1 key SPACE down\n2 key SPACE up\n");
    t.frames(2);
    // The second value is the row to open on, here row 2 with the number of players, so the next
    // sideways input is the switch itself.
    t.mm()->go({"zwomppaign", 2});
    t.frames(1);
    t.run.mixer.stop_all();
    // Only the key going down is scripted, for the very next frame. A full press would also run
    // the release frame, and the test could no longer say that the undoing happened in the frame
    // of the switch.
    t.script(std::to_string(t.run.engine->frame() + 1) + " key D down\n");
    t.frames(1);
    EXPECT_EQ(glob().players, 1) << "undone at the end of the frame of the switch";
    EXPECT_TRUE(t.run.playing("menuconfirm")) << "the switch still sounds";

    OpenSetUp two("zwomppaign");
    // Confirm and right both toggle the choice, from 1 to 2 and then back to 1.
    two.mm().option = 2;
    two.press(kP1Confirm);
    EXPECT_EQ(glob().players, 2) << "with two pads the switch holds";
    two.press(kP1Right);
    EXPECT_EQ(glob().players, 1);
}

TEST(RunSetupPlayers, EnteringWithTwoPlayersAndOnePadFallsBackToOnePlayer) {
    Title t;
    t.start(2);
    t.script("1 pad0 connect\n1 key SPACE down\n2 key SPACE up\n");
    t.frames(2);
    t.mm()->go({"eternazwomp", 1});
    // Two frames are needed: the fallback to one player comes in the first, and the pad assignment
    // that depends on it is read after the second.
    t.frames(2);
    EXPECT_EQ(glob().players, 1);
    EXPECT_EQ(glob().p[0].cont, 0) << "the next frame's pad assignment follows the one-player rule";
}

TEST(RunSetupHats, TheHatWalkStopsOnlyOnUnlockedHats) {
    struct Case {
        const char* name;
        std::vector<int> unlocked;
        double from;
        int dir;
        std::vector<double> walk;
    };
    // With 3 and 12 unlocked, left from 0 goes round the top to 12, then 3, then 0, which is a
    // stop even though it has no flag set here. A bad start is brought into range on the way: 31
    // going left ends on 5, the one unlocked hat, and -4 going left comes round to 29.
    const Case cases[] = {
        {"no flags: left stays on no hat", {}, 0, -1, {0, 0}},
        {"no flags: right stays on no hat", {}, 0, 1, {0}},
        {"only 3 and 12, left", {3, 12}, 0, -1, {12, 3, 0, 12}},
        {"only 3 and 12, right", {3, 12}, 0, 1, {3, 12, 0}},
        {"every hat, right wraps from 30", {}, 30, 1, {0}},
        {"a saved index out of range is put right", {5}, 31, -1, {5, 0}},
        {"below zero goes round to the top", {29}, -4, -1, {29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh globals for every case, since a flag left over from the last one would add a stop
        // to the walk.
        glob() = zw::GameGlobals{};
        for (int h : c.unlocked) zw::hat_flag(h) = 1;
        double hat = c.from;
        // Each result is fed back in as the next start, so walk lists successive stops and not
        // separate answers from the same hat.
        for (double want : c.walk) {
            hat = zw::hat_step(hat, c.dir);
            EXPECT_EQ(hat, want);
        }
    }
    // Hat 12 comes with the murder streak of 30, whatever the streak of 60 holds.
    for (double sixty : {0.0, 1.0}) {
        glob() = zw::GameGlobals{};
        glob().msthirty = 1;
        glob().mssixty = sixty;
        EXPECT_TRUE(zw::hat_available(12));
        EXPECT_EQ(zw::hat_available(11), sixty == 1);
    }
    // The globals are shared by the whole program, so the flags set here are cleared before
    // another test runs.
    glob() = zw::GameGlobals{};
}

TEST(RunSetupHats, EachPlayerStepsTheirHatWithASoundAndPlayerTwosConfirmChangesNothing) {
    // The flag unlocks hat 3 and no other is set, so right and left from no hat both arrive at 3.
    // That lets one fixture check both players' directions.
    OpenSetUp s("zwomppaign", 2, [] { glob().defeathellboss = 1; });
    s.mm().option = 8;
    s.mm().p2option = 6;
    s.press(kP1Right);
    EXPECT_EQ(glob().p[0].hat, 3);
    EXPECT_TRUE(s.sounding("menuconfirm"));
    s.press(kP2Left);
    EXPECT_EQ(glob().p[1].hat, 3);
    EXPECT_TRUE(s.sounding("menuconfirm"));
    // The hat's value cannot show whether player 2's confirm was read, as it changes nothing for
    // either player. The sound is what differs: none for player 1, menuconfirm for player 2.
    s.press(kP1Confirm);
    EXPECT_EQ(glob().p[0].hat, 3) << "player 1's confirm on the hat does nothing";
    EXPECT_FALSE(s.sounding("menuconfirm"));
    s.press(kP2O);
    EXPECT_EQ(glob().p[1].hat, 3);
    EXPECT_TRUE(s.sounding("menuconfirm")) << "player 2's O sounds on every row";
    s.press("pad0 32784");
    EXPECT_EQ(glob().p[0].hat, 0) << "on from 3 round to no hat";
    EXPECT_EQ(glob().p[1].hat, 3);
}

TEST(RunSetupHats, TheSetUpNamesItsHatsItsOwnWay) {
    // An index without a name gives an empty string and not a null pointer. That covers one past
    // the end, a negative one and a fraction such as 2.5, which is not rounded to a neighbour.
    const std::pair<double, const char*> names[] = {{0, "NO HAT"},    {1, "BUCKET HAT"},  {11, "PORK HAT"},
                                                    {15, "BUDGET HAT"}, {18, "ZAPLION"},   {30, "FESTIVE HAT"},
                                                    {31, ""},           {-1, ""},          {2.5, ""}};
    for (auto [hat, name] : names) EXPECT_STREQ(zw::setup_hat_name(hat), name) << hat;
    // The pop-up is asked with 16 for what the set-up lists under 15, so the two functions cannot
    // share an index or a table.
    EXPECT_STREQ(zw::hat_popup_name(16), "PAPER HAT") << "the pop-up keeps its own name for hat 15";
}

TEST(RunSetupBack, BackFromEitherSetUpLandsOnTheModeMenusRowThatLedThere) {
    struct Case {
        const char* state;
        const char* input;
        double to_option;
    };
    // Confirm goes back only from row 1, while the back button is tried from row 5. The landing
    // row depends on the set-up being left: 1 for the campaign and 2 for the endless mode.
    const Case cases[] = {{"zwomppaign", kP1Confirm, 1}, {"zwomppaign", "pad0 32770", 1},
                          {"eternazwomp", "pad0 32769", 2}, {"eternazwomp", "pad0 32770", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.input);
        OpenSetUp s(c.state);
        s.mm().option = 1;
        if (std::string(c.input) == "pad0 32770") s.mm().option = 5;  // back works from any row
        s.press(c.input);
        EXPECT_EQ(s.mm().menu, "zwomp");
        EXPECT_EQ(s.mm().option, c.to_option);
        EXPECT_TRUE(s.sounding("menuconfirm"));
    }
}

TEST(RunSetupBack, TheYButtonOpensTheEndlessPageAndClosesItAndDoesNothingInTheCampaign) {
    OpenSetUp endless("eternazwomp");
    // A row other than the opening one, so the last check can tell a row that was kept from one
    // that was reset to 1.
    endless.mm().option = 7;
    endless.press("pad0 32772");
    EXPECT_EQ(endless.mm().menu, "eternawhat");
    EXPECT_TRUE(endless.sounding("menuconfirm"));
    // Down and confirm would move the row or act on it if the set-up still listened behind the
    // page; both the unchanged menu here and row 7 at the end rule that out.
    endless.press(kP1Down);
    endless.press(kP1Confirm);
    EXPECT_EQ(endless.mm().menu, "eternawhat") << "the page reads only the Y button";
    endless.press("pad0 32772");
    EXPECT_EQ(endless.mm().menu, "eternazwomp");
    EXPECT_EQ(endless.mm().option, 7) << "rows unchanged";

    OpenSetUp campaign("zwomppaign");
    campaign.press("pad0 32772");
    EXPECT_EQ(campaign.mm().menu, "zwomppaign");
}

TEST(RunSetupStart, TheStartSetsTheLaunchTimersOfItsModeAndSaves) {
    struct Case {
        double beatgame;
        const char* state;
        double fx_rise, fx_spin, own_campaign, own_endless;
    };
    // Before the game is beaten the fx object carries the timer, 60 for the campaign's rise and
    // 120 for the endless spin, the latter with 300 on the menu's own alarm. Once beaten, the fx
    // timers stay unset and the menu waits 120 in either mode.
    const Case cases[] = {
        {0, "zwomppaign", 60, 0, 0, 0},
        {0, "eternazwomp", 0, 120, 0, 300},
        {1, "zwomppaign", 0, 0, 120, 0},
        {1, "eternazwomp", 0, 0, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " beatgame " + std::to_string(static_cast<int>(c.beatgame)));
        OpenSetUp s(c.state, 1, [&] { glob().beatgame = c.beatgame; });
        // Set only after the set-up has opened, so finding scheme 2 in the file proves that it was
        // written by the start and not by an earlier save.
        glob().p[0].cs = 2;
        s.mm().option = 9;
        s.t.run.mixer.stop_all();
        // One frame with the key going down and no release frame, because a second frame would
        // already have counted the alarms down by one.
        s.t.script(std::to_string(s.t.run.engine->frame() + 1) + " key SPACE down\n");
        s.t.frames(1);
        // Alarms count down at the start of the frame after the one that set them.
        const mmcontrol& mm = s.mm();
        const zw::fxcontrol& fx = *s.t.fx();
        EXPECT_EQ(mm.menu, "ani");
        // An alarm that is not running may hold zero or a negative number; folding both to 0 lets
        // the table say 0 for not set.
        EXPECT_EQ(fx.alarm[zw::fxcontrol::kRiseAlarm] > 0 ? fx.alarm[zw::fxcontrol::kRiseAlarm] : 0, c.fx_rise);
        EXPECT_EQ(fx.alarm[zw::fxcontrol::kSpinAlarm] > 0 ? fx.alarm[zw::fxcontrol::kSpinAlarm] : 0, c.fx_spin);
        EXPECT_EQ(mm.alarm[mmcontrol::kCampaignAlarm] > 0 ? mm.alarm[mmcontrol::kCampaignAlarm] : 0, c.own_campaign);
        EXPECT_EQ(mm.alarm[mmcontrol::kEndlessAlarm] > 0 ? mm.alarm[mmcontrol::kEndlessAlarm] : 0, c.own_endless);
        EXPECT_EQ(mm.saved, mmcontrol::kSavedShown);
        EXPECT_TRUE(s.sounding("menuconfirm"));
        const auto twin = s.t.files.read(zw::kSaveTwin);
        // An assert, because the content is dereferenced on the next line and there is nothing to
        // parse when the file was not written.
        ASSERT_TRUE(twin.has_value());
        // The twin is stored xored with the game's key. Applying the same operation again restores
        // the text, and the default of -1 keeps a missing entry from passing as a scheme.
        EXPECT_EQ(rt::IniData::parse(zw::xor_bytes(*twin, zw::game_key())).read_real("controls", "csi", -1), 2)
            << "the start saves the choices";
    }
}

TEST(RunSetupStart, TheStartCopiesEachPlayersLayoutIntoTheirBindings) {
    struct Case {
        double csi, csii;
        int players;
    };
    // Scheme 0 after a run with layout A in the same program run gives the default layout back, and
    // player 2's bindings follow their scheme even in a one-player run.
    const Case cases[] = {{0, 0, 1}, {1, 2, 1}, {2, 1, 2}, {0, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("schemes " + std::to_string(static_cast<int>(c.csi)) + "/" +
                     std::to_string(static_cast<int>(c.csii)) + ", players " + std::to_string(c.players));
        OpenSetUp s("zwomppaign", c.players, [&] {
            zw::GameGlobals& g = glob();
            // Both layouts are written out here so that the test does not rest on the defaults.
            // They differ from each other in several actions, so a player given the wrong one is
            // caught.
            g.a = {32779, 32774, 32776, 32775, 32773, 32781, 32782, 32783, 32784};
            g.b = {32775, 32773, 32776, 32774, 32780, -1, 32782, 32783, 32771};
            // Leaves both players with bindings that are stale for the cases on scheme 0. A start
            // that skipped the copy for that scheme would keep layout A and fail.
            zw::use_layout(g.p[0], g.a);  // an earlier run with layout A
            zw::use_layout(g.p[1], g.a);
            g.p[0].cs = c.csi;
            g.p[1].cs = c.csii;
        });
        s.mm().option = 9;
        s.press(kP1Confirm);
        const zw::GameGlobals& g = glob();
        // Both players are compared in every case, also when only one plays. In the second case
        // player 2 must end with layout B although players is 1.
        for (int pl = 0; pl < 2; ++pl) {
            const zw::Layout& l = zw::scheme_layout(g, pl == 0 ? c.csi : c.csii);
            const zw::PlayerGlobals& p = g.p[static_cast<std::size_t>(pl)];
            // The two arrays list the nine actions in the same order, so a mismatch reported by
            // index names the same action on either side.
            const double got[] = {p.grun, p.gjump, p.gshoot, p.glockon, p.gswitchtarget,
                                  p.gslcamou, p.gslcamod, p.gslcwpnl, p.gslcwpnr};
            const double want[] = {l.run, l.jump, l.shoot, l.lockon, l.switchtarget,
                                   l.amoslcu, l.amoslcd, l.wpnslcl, l.wpnslcr};
            for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << "player " << pl + 1 << " action " << i;
        }
    }
}

TEST(RunSetupStart, TheLaunchLeadsToTheRunsFirstRoomWithItsLives) {
    struct Case {
        const char* state;
        int players;
        const char* room;
        double livei, liveii;
    };
    // A lone player starts with three lives and player 2 with none; two players have two each. The
    // third case shows that this follows the number of players and not the mode.
    const Case cases[] = {{"zwomppaign", 1, "forest1", 3, 0},
                          {"eternazwomp", 2, "box", 2, 2},
                          {"zwomppaign", 2, "forest1", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.players));
        OpenSetUp s(c.state, c.players);
        s.mm().option = 9;
        s.press(kP1Confirm);
        // The bound makes a launch that never leaves the title fail on the room check instead of
        // hanging. It leaves ample time beyond the longest start timer, 300 frames.
        for (int i = 0; i < 700 && s.t.room() == "title"; ++i) s.t.frames(1);
        EXPECT_EQ(s.t.room(), c.room);
        EXPECT_EQ(glob().p[0].live, c.livei);
        EXPECT_EQ(glob().p[1].live, c.liveii);
    }
}

TEST(ControlsOverlay, EachButtonShowsTheLastActionBoundToItOrNothing) {
    const zw::GameGlobals defaults;
    struct Case {
        const char* name;
        zw::Layout layout;
        std::vector<std::pair<int, const char*>> want;  // code and label; every other button "NOTHING"
    };
    // The values stand in the layout's field order, with run first, shoot third and the right
    // weapon step last. In the second case 32774 is bound to run and to shoot, and the later field
    // overwrites the label. In the last, 32778 and 32785 have no place on the picture, so only
    // 32769 gets a name.
    const Case cases[] = {
        {"the default layout",
         defaults.d,
         {{32779, "WPNSLCR"}, {32780, "AMOSLCD"}, {32775, "RUN"}, {32776, "JUMP"}, {32773, "LOCK ON"},
          {32774, "SHOOT"}, {32772, "SWCHTGT"}}},
        {"run and shoot on one button: the later shoot wins",
         {32774, -1, 32774, -1, -1, -1, -1, -1, -1},
         {{32774, "SHOOT"}}},
        {"all unbound", {-1, -1, -1, -1, -1, -1, -1, -1, -1}, {}},
        {"the pause button and a stick show nowhere",
         {32778, 32785, -1, -1, -1, -1, -1, -1, 32769},
         {{32769, "WPNSLCR"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto labels = zw::overlay_labels(c.layout);
        int named = 0;
        for (const zw::OverlayLabel& o : labels) {
            const char* want = "NOTHING";
            // Codes without an entry keep "NOTHING", so the buttons that should be blank are
            // checked as strictly as the named ones.
            for (auto [code, label] : c.want)
                if (code == o.code) want = label;
            EXPECT_EQ(o.text, want) << "button " << o.code;
            named += o.text != "NOTHING";
        }
        // The loop alone would miss an expected code that the overlay does not list at all.
        // Comparing the totals catches that, as the named count would then be too small.
        EXPECT_EQ(named, static_cast<int>(c.want.size()));
    }
    // Spot checks at two indices that the order and position of the labels are fixed, which the
    // comparison by code above does not see.
    const auto places = zw::overlay_labels(defaults.d);
    EXPECT_EQ(places[0].code, 32779);
    EXPECT_EQ(places[0].x, 86);
    EXPECT_EQ(places[0].align, rt::HAlign::right);
    EXPECT_EQ(places[13].code, 32769);
    EXPECT_EQ(places[13].y, 91);
}

TEST(ControlsOverlay, TheSetUpOverlayShowsFullyAtTheChangeAndFadesInTwoSteps) {
    struct Case {
        int frames_after;
        double backing, picture;
    };
    // The backing starts to fade 21 frames after the change, the pad and labels 77 after it, and
    // all is gone 134 after it.
    const Case cases[] = {{0, 0.85, 0.85},   {20, 0.85, 0.85}, {21, 0.8425, 0.85}, {76, 0.43, 0.85},
                          {77, 0.4225, 0.845}, {133, 0.0025, 0.005}, {134, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames_after);
        OpenSetUp s("zwomppaign");
        s.mm().option = 6;
        // The release is left out so that the frame of the change is the last one run, and
        // frames_after counts from exactly there.
        s.t.script(std::to_string(s.t.run.engine->frame() + 1) + " key D down\n");
        s.t.frames(1);
        EXPECT_EQ(s.mm().ovoi, 1) << "the frame of the change";
        s.t.frames(c.frames_after);
        const zw::OverlayOpacity o = zw::setup_overlay_opacity(s.mm().ovoi);
        EXPECT_NEAR(o.backing, c.backing, 1e-9);
        EXPECT_NEAR(o.picture, c.picture, 1e-9);
    }
}

TEST(CatLayers, TheLionHatGivesTheHeroTheLionBodyAndTailAndPlayerTwoOnlyTheHat) {
    Title t;
    t.start();
    const rt::Engine& e = *t.run.engine;
    const int idle = zw::sprite_id(e, "voltpugidle"), walk = zw::sprite_id(e, "voltpugwalk");
    const int rk = zw::sprite_id(e, "roadkillcatidle");
    // The body is swapped by animation, so idle and walk each map to their lion counterpart. With
    // hat 5, or for player 2 with hat 18, the sprite passed in comes back unchanged.
    EXPECT_EQ(zw::cat_body_for_hat(e, 0, 18, idle), zw::sprite_id(e, "zaplionidle"));
    EXPECT_EQ(zw::cat_body_for_hat(e, 0, 18, walk), zw::sprite_id(e, "zaplionwalk"));
    EXPECT_EQ(zw::cat_body_for_hat(e, 0, 5, idle), idle);
    EXPECT_EQ(zw::cat_body_for_hat(e, 1, 18, rk), rk);
    EXPECT_STREQ(zw::cat_tail(0, 18), "zapliontail");
    EXPECT_STREQ(zw::cat_tail(0, 0), "voltpugtail");
    // A null tail means that player 2 has no such layer, so a caller must test for it before
    // looking the name up.
    EXPECT_EQ(zw::cat_tail(1, 18), nullptr);
    for (int hat : {4, 5, 6, 9, 18, 26}) EXPECT_TRUE(zw::hat_has_overlay(hat)) << hat;
    for (int hat : {0, 3, 12, 30}) EXPECT_FALSE(zw::hat_has_overlay(hat)) << hat;
}

}  // namespace
