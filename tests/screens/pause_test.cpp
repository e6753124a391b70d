// The pause screen's life and menu: whose pause it is, the room asleep and woken where it stood,
// the resume keys by owner, the four screens with their cursor, confirm targets, clamps and saves,
// and the pads that drive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kind_fixture.hpp"
#include "pause_fixture.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/engine_fixture.hpp"
#include "startup/savecontroller.hpp"
#include "view/guicontrol.hpp"

namespace {

using zw_test::PauseRoom;

// A lone cat decides the tag even in a two-player game; the player count matters only when neither
// cat exists.
TEST(PauseOwner, TheTagComesFromTheCatsThatExistElseFromThePlayerCount) {
    struct Case {
        bool vp, rk;
        int players;
        const char* tag;
    };
    const Case cases[] = {
        {true, true, 2, "both"}, {false, true, 2, "rk"},  {true, false, 2, "vp"},
        {false, false, 2, "both"}, {false, false, 1, "vp"}, {true, false, 1, "vp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " from cats " + std::to_string(c.vp) + std::to_string(c.rk));
        PauseRoom room(c.players);
        // The cats must be there before open(), because the pause picks its tag while it is being
        // created; it is read below without a frame having run.
        if (c.vp) room.make<zw::voltpug>(300, 100);
        if (c.rk) room.make<zw::roadkillcat>(340, 100);
        EXPECT_EQ(room.open()->pl, c.tag);
    }
}

TEST(PauseSleep, TheWorldStandsStillWhilePausedAndGoesOnWhereItStoodAfterwards) {
    PauseRoom room(1);
    room.make<zw::voltpug>(300, 100);
    // One and a half times the normal 360 by 176, so both the switch to the normal view and the
    // return to this one show up as changes.
    room.e().view.w = 540;
    room.e().view.h = 264;
    // The id is kept, not the pointer, so the controller can be looked up again both asleep and
    // after the resume.
    const int gc = room.run.gc()->id();
    const double watchdog = room.run.gc()->alarm[zw::gamecontrol::kWatchdog];
    const int tune = zw::play_sound(room.e(), "bgletsgovoltpug", 99, true);
    room.open();
    EXPECT_EQ(room.e().view.w, 360) << "the pause shows the normal view";
    EXPECT_EQ(room.e().view.h, 176);
    // Awake, the watchdog alarm would have lost 50 by the end of this; the check on the sleeping
    // controller below expects it unchanged.
    room.frames(50);
    EXPECT_EQ(room.e().find(gc), nullptr) << "the run controller sleeps";
    EXPECT_NE(room.e().first<zw::savecontroller>(), nullptr) << "the game-wide controller stays awake";
    EXPECT_EQ(room.e().instance_count(), 2) << "only it and the pause";
    EXPECT_TRUE(room.run.mixer.is_paused(tune));
    EXPECT_TRUE(room.playing("bgpaused"));
    // find() does not see sleeping instances, but snapshot_all() still lists them, which is how
    // the sleeping controller's alarm can be read.
    for (rt::Instance* i : room.e().snapshot_all())
        if (i->id() == gc) {
            EXPECT_EQ(i->alarm[zw::gamecontrol::kWatchdog], watchdog) << "its alarm stood still";
        }

    room.tap("key M");
    ASSERT_EQ(room.pause(), nullptr);
    EXPECT_EQ(room.e().view.w, 540) << "the view as it was";
    EXPECT_EQ(room.e().view.h, 264);
    EXPECT_FALSE(room.run.mixer.is_paused(tune));
    EXPECT_FALSE(room.playing("bgpaused"));
    ASSERT_NE(room.e().find(gc), nullptr);
    EXPECT_EQ(room.run.gc()->alarm[zw::gamecontrol::kWatchdog], watchdog) << "the resume frame's alarms ran before it";
    // The first whole frame after the resume takes exactly one off the alarm, so no paused frame
    // is made up for.
    room.frames(1);
    EXPECT_EQ(room.run.gc()->alarm[zw::gamecontrol::kWatchdog], watchdog - 1) << "and counts on from there";
}

TEST(PauseResume, KeysAndPauseButtonsResumeByOwnerAndNothingBeforeTheScreenIsArmed) {
    struct Case {
        const char* tag;
        const char* press;
        bool resumes;
        bool at_once;  // before the screen is armed too: the menu's row 1 takes input at once
    };
    // Key M resumes under each tag, ENTER only under vp, and a start button only from the owner's
    // pad under vp or rk; under both neither start button does it. SPACE and button 32769 resume
    // by confirming row 1 instead, so they need no arming.
    const Case cases[] = {
        {"vp", "key M", true, false},         {"vp", "key ENTER", true, false},
        {"vp", "pad0 32778", true, false},    {"vp", "pad1 32778", false, false},
        {"rk", "key M", true, false},         {"rk", "key ENTER", false, false},
        {"rk", "pad0 32778", false, false},   {"rk", "pad1 32778", true, false},
        {"both", "key M", true, false},       {"both", "key ENTER", false, false},
        {"both", "pad0 32778", false, false}, {"both", "pad1 32778", false, false},
        {"vp", "key SPACE", true, true},      {"vp", "pad0 32769", true, true},
        {"rk", "pad0 32769", false, false},   {"vp", "key F", false, false},
    };
    for (const Case& c : cases) {
        // Each case runs in two fresh rooms: once with the press in the pause's very first frame,
        // once after the two frames that arm it.
        for (const bool armed : {false, true}) {
            SCOPED_TRACE(std::string(c.tag) + ", " + c.press + (armed ? ", armed" : ", first frame"));
            PauseRoom room(2);
            room.open(c.tag);
            if (armed) room.frames(2);
            EXPECT_EQ(room.pause()->ok, armed ? 1 : 0);
            // tap() runs only the frame of the press, so the resume has to happen in that same
            // frame.
            room.tap(c.press);
            // For example, vp with key M stays open in the first frame and closes once armed,
            // while vp with SPACE closes both times.
            EXPECT_EQ(room.pause() == nullptr, c.resumes && (armed || c.at_once));
        }
    }
}

TEST(PauseResume, ThePressThatOpensThePauseDoesNotCloseIt) {
    for (const char* press : {"key M", "key ENTER", "pad0 32778"}) {
        SCOPED_TRACE(press);
        PauseRoom room(1);
        room.make<zw::voltpug>(300, 100);
        // The press goes to the running game, which opens the pause itself, so it has to be found
        // with pause_now() and not by the fixture's stored id.
        room.tap(press);
        ASSERT_EQ(room.count_pauses(), 1);
        EXPECT_EQ(room.pause_now()->ok, 0) << "not armed in the frame it was made";
        room.frames(30);
        // A count of exactly one rules out both a pause that closed again and a second one opened
        // on top.
        EXPECT_EQ(room.count_pauses(), 1) << "a held key does not count again";
    }
}

// One press from a given row: where the cursor starts, what is pressed, and the screen, row and
// sound expected after that single frame.
struct MenuCase {
    const char* menu;
    double option;
    const char* press;
    const char* menu_after;
    double option_after;
    const char* sound;  // the sound the press plays, "" for none
};

TEST(PauseMenu, EachScreenMovesItsCursorAndConfirmsToItsTarget) {
    // The cursor wraps at both ends: main has four rows, audio three, quit two. Moving up plays
    // amoslc and moving down wpnslc. Going back lands on the row of main that opened the screen: 2
    // for picture, 3 for audio, 4 for quit.
    const MenuCase cases[] = {
        {"main", 1, "key W", "main", 4, "amoslc"},
        {"main", 4, "key S", "main", 1, "wpnslc"},
        {"main", 2, "pad0 32781", "main", 1, "amoslc"},
        {"main", 2, "pad0 32782", "main", 3, "wpnslc"},
        {"main", 2, "key SPACE", "picture", 1, "menuconfirm"},
        {"main", 3, "pad0 32769", "audio", 1, "menuconfirm"},
        {"main", 4, "key SPACE", "quit", 2, "menuconfirm"},
        {"quit", 2, "key W", "quit", 1, "amoslc"},
        {"quit", 1, "key W", "quit", 2, "amoslc"},
        {"quit", 2, "key S", "quit", 1, "wpnslc"},
        {"quit", 2, "key SPACE", "main", 4, "menuconfirm"},
        {"audio", 1, "key W", "audio", 3, "amoslc"},
        {"audio", 3, "key S", "audio", 1, "wpnslc"},
        {"audio", 3, "key SPACE", "main", 3, "menuconfirm"},
        {"audio", 1, "key SPACE", "audio", 1, ""},
        {"audio", 2, "pad0 32769", "audio", 2, ""},
        {"picture", 1, "key SPACE", "main", 2, "menuconfirm"},
        {"picture", 1, "pad0 32782", "picture", 1, ""},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " row " + std::to_string(int(c.option)) + ": " + c.press);
        PauseRoom room(1);
        zw::pause* p = room.open_armed("vp");
        // Screen and row are written straight into the pause, so a case does not depend on the
        // moves that would lead there.
        p->menu = c.menu;
        p->option = c.option;
        room.tap(c.press);
        // Guards the reads below, since a press that resumed by mistake would leave no pause to
        // look at.
        ASSERT_NE(room.pause(), nullptr);
        EXPECT_EQ(room.pause()->menu, c.menu_after);
        EXPECT_EQ(room.pause()->option, c.option_after);
        // All three sounds are checked each time, so a wrong sound on top of the right one fails,
        // and "" demands silence from all of them.
        for (const char* s : {"amoslc", "wpnslc", "menuconfirm"}) EXPECT_EQ(room.playing(s), s == std::string(c.sound)) << s;
    }
}

TEST(PauseMenu, ResumeRowResumesAndQuitYesRestartsTheWholeGame) {
    {
        PauseRoom room(1);
        room.open_armed("vp");
        room.tap("key SPACE");
        EXPECT_EQ(room.pause(), nullptr) << "row 1 of main resumes";
        EXPECT_FALSE(room.restarted());
    }
    {
        PauseRoom room(1);
        zw::pause* p = room.open_armed("vp");
        p->menu = "quit";
        // Row 1 of quit is "yes"; the screen opens on row 2, so the test has to move the cursor
        // there itself.
        p->option = 1;
        room.tap("key SPACE");
        EXPECT_TRUE(room.restarted());
        EXPECT_FALSE(room.playing("bgpaused")) << "every sound stops";
    }
}

TEST(PauseMenu, AStickMovesTheCursorOnceUntilItComesBackInsideTheDeadZone) {
    PauseRoom room(1);
    room.open_armed("vp");
    room.stick("pad0 axis 32786", 0.44);
    EXPECT_EQ(room.pause()->option, 1) << "inside the dead zone of 0.45";
    // This frame and the ten after it make eleven at full tilt, and together they move the cursor
    // from row 1 to row 2 only.
    room.stick("pad0 axis 32786", 1);
    room.frames(10);
    EXPECT_EQ(room.pause()->option, 2) << "held down: one row";
    // 0.3 is not zero but lies inside the dead zone, which is enough to let the next tilt count.
    room.stick("pad0 axis 32786", 0.3);
    EXPECT_EQ(room.pause()->p1down, 1) << "armed again at rest";
    room.stick("pad0 axis 32786", 0.9);
    EXPECT_EQ(room.pause()->option, 3);
    // The stick swings from 0.9 to -0.9 without a frame at rest in between, and the opposite
    // direction still counts at once: row 3 back to row 2.
    room.stick("pad0 axis 32786", -0.9);
    EXPECT_EQ(room.pause()->option, 2);
    room.stick("pad0 axis 32786", 0);
    room.step();
    // The pause keeps its own dead zone on the pad while it is open; resuming has to put it back
    // to 0, or play would ignore small tilts.
    EXPECT_EQ(room.run.input.deadzone(0), zw::pause::kDeadZone);
    room.tap("key M");
    EXPECT_EQ(room.run.input.deadzone(0), 0) << "the dead zone of play again";
}

TEST(PauseAudio, VolumesFollowTheLeftStickAndStopAtTheirBounds) {
    struct Case {
        double option;
        double tilt;
        int frames;
        double start, end;
    };
    // Each frame adds 0.025 times the tilt: ten frames at full tilt give 0.25, eight at half tilt
    // 0.1. The cases of 100 frames would travel 2.5, far past either end, and so show the clamps
    // at 0 and 1.
    const Case cases[] = {
        {1, 1, 10, 0.5, 0.75}, {1, -1, 4, 0.5, 0.4},  {1, 0.5, 8, 0.5, 0.6}, {1, 1, 100, 0.5, 1},
        {1, -1, 100, 0.5, 0},  {2, 1, 10, 0.5, 0.75}, {2, -1, 100, 0.5, 0},  {2, 1, 100, 0.9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(int(c.option)) + " tilt " + std::to_string(c.tilt));
        PauseRoom room(1);
        zw::pause* p = room.open_armed("vp");
        p->menu = "audio";
        p->option = c.option;
        // A reference to the global that the row controls, so the start value and the result go
        // through the same variable.
        double& vol = c.option == 1 ? zw::glob().musicvol : zw::glob().mastervol;
        vol = c.start;
        room.stick("pad0 axis 32785", c.tilt);
        // stick() has already run one frame with the tilt, so one fewer is left to run.
        room.frames(c.frames - 1);
        EXPECT_NEAR(vol, c.end, 1e-9);
        // Letting go runs one more frame, in which the volume must not move; the mixer's gain and
        // the sounds are checked after it.
        room.stick("pad0 axis 32785", 0);
        EXPECT_NEAR(room.run.mixer.master_gain(), zw::glob().mastervol, 1e-9) << "the master gain follows";
        // The tick follows the direction of the change: amoslc for quieter, wpnslc for louder.
        if (c.option == 2) EXPECT_TRUE(room.playing(c.tilt < 0 ? "amoslc" : "wpnslc")) << "master ticks";
        else EXPECT_FALSE(room.playing("amoslc") || room.playing("wpnslc")) << "music is silent";
    }
}

TEST(PausePicture, SticksMoveAndSizeThePictureWithinItsBounds) {
    struct Case {
        const char* tag;
        const char* axis;
        double tilt;
        int frames;
        // A pointer to member lets one table cover all four picture values; the test reads the one
        // named here from the globals.
        double zw::GameGlobals::*value;
        double end;
    };
    using G = zw::GameGlobals;
    // Position moves by 4 times the tilt a frame and size by 0.01 times it: half tilt for ten
    // frames gives 20, full tilt for ten frames gives 0.1 in size. The long runs stop at -180 and
    // -88, half of the normal 360 by 176 view, and at 0.3 either way for size.
    const Case cases[] = {
        {"vp", "pad0 axis 32786", 1, 5, &G::screeny, 20},
        {"vp", "pad0 axis 32786", -1, 100, &G::screeny, -88},
        {"vp", "pad0 axis 32785", 0.5, 10, &G::screenx, 20},
        {"vp", "pad0 axis 32785", -1, 100, &G::screenx, -180},
        {"vp", "pad0 axis 32787", 1, 10, &G::screenxs, 0.1},
        {"vp", "pad0 axis 32788", -1, 100, &G::screenys, -0.3},
        {"vp", "pad0 axis 32788", 1, 100, &G::screenys, 0.3},
        {"rk", "pad1 axis 32785", 1, 5, &G::screenx, 20},
        {"both", "pad0 axis 32785", 1, 5, &G::screenx, 10},  // player 1's pad at half the step
        {"both", "pad1 axis 32785", 1, 5, &G::screenx, 20},
        {"rk", "pad0 axis 32785", 1, 5, &G::screenx, 0},    // not the owner's pad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.axis + " " + std::to_string(c.tilt));
        PauseRoom room(2);
        zw::pause* p = room.open_armed(c.tag);
        p->menu = "picture";
        room.stick(c.axis, c.tilt);
        room.frames(c.frames - 1);
        // The expected ends are plain distances travelled, so they hold only because each room
        // begins with these values at 0.
        EXPECT_NEAR(zw::glob().*c.value, c.end, 1e-9);
    }
}

TEST(PausePicture, TheResetButtonZeroesAllFourAtOnceAndOnlyLeavingSaves) {
    PauseRoom room(1);
    zw::pause* p = room.open_armed("vp");
    p->menu = "picture";
    zw::GameGlobals& g = zw::glob();
    // Each of the four gets a value other than 0, so one that the reset missed would show.
    g.screenx = 30;
    g.screeny = -12;
    g.screenxs = 0.2;
    g.screenys = -0.1;
    // Entering the room may already have saved, so the count is compared with this start value and
    // not with 0.
    const int saves = room.saves;
    room.tap("pad0 32772");
    EXPECT_EQ(g.screenx, 0);
    EXPECT_EQ(g.screeny, 0);
    EXPECT_EQ(g.screenxs, 0);
    EXPECT_EQ(g.screenys, 0);
    EXPECT_EQ(room.pause()->menu, "picture") << "the screen stays open";
    EXPECT_TRUE(room.playing("menuconfirm"));
    EXPECT_EQ(room.saves, saves) << "nothing saved yet";
    // Changed again after the reset, so that leaving has a value other than the defaults to save.
    g.screenx = 44;
    room.tap("key SPACE");
    EXPECT_EQ(room.saves, saves + 1);
    EXPECT_NE(room.files.read(zw::kSaveTwin), std::nullopt);
    // An exact comparison works because only one subtraction has been made from 3; after several
    // frames rounding would call for a tolerance.
    EXPECT_EQ(room.pause()->saved, 3 - 0.01) << "the notice, counted down once by this frame's drawing";
}

TEST(PauseSaves, OnlyLeavingTheAudioOrThePictureScreenSaves) {
    struct Case {
        const char* menu;
        double option;
        const char* press;
        int saves;
    };
    // Confirming saves only where it leaves audio by its back row or leaves picture. Confirming on
    // a volume row, moving the cursor, entering a screen, saying "no" to quitting and the reset
    // button all write nothing.
    const Case cases[] = {
        {"audio", 3, "key SPACE", 1}, {"picture", 1, "key SPACE", 1}, {"audio", 1, "key SPACE", 0},
        {"audio", 3, "key W", 0},     {"main", 2, "key SPACE", 0},    {"main", 3, "key SPACE", 0},
        {"quit", 2, "key SPACE", 0},  {"picture", 1, "pad0 32772", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + ": " + c.press);
        PauseRoom room(1);
        zw::pause* p = room.open_armed("vp");
        p->menu = c.menu;
        p->option = c.option;
        const int before = room.saves;
        room.tap(c.press);
        EXPECT_EQ(room.saves - before, c.saves);
        // The notice must agree with the files: it shows after a save and stays off otherwise, so
        // it cannot claim a save that did not happen.
        EXPECT_EQ(room.pause()->saved > 0, c.saves == 1);
    }
}

TEST(PauseKeyboard, HeldKeysWorkTheValuesAsTheStickAtFullTilt) {
    struct Case {
        const char* menu;
        double option;
        const char* key;
        double zw::GameGlobals::*value;
        double start, end;  // after three frames held
    };
    using G = zw::GameGlobals;
    // Three frames at full rate give 3 times 4, or 12, for the position and 3 times 0.025, or
    // 0.075, for a volume. In picture W and S shift the image up and down, as that screen has no
    // rows to move between.
    const Case cases[] = {
        {"picture", 1, "key D", &G::screenx, 0, 12},     {"picture", 1, "key A", &G::screenx, 0, -12},
        {"picture", 1, "key W", &G::screeny, 0, -12},    {"picture", 1, "key S", &G::screeny, 0, 12},
        {"audio", 1, "key D", &G::musicvol, 0.5, 0.575}, {"audio", 2, "key A", &G::mastervol, 0.5, 0.425},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.key);
        PauseRoom room(1);
        zw::pause* p = room.open_armed("vp");
        p->menu = c.menu;
        p->option = c.option;
        zw::glob().*c.value = c.start;
        // The press frame and the two after it are the three that count; the frame of the release
        // must add nothing.
        room.step({std::string(c.key) + " down"});
        room.frames(2);
        room.step({std::string(c.key) + " up"});
        EXPECT_NEAR(zw::glob().*c.value, c.end, 1e-9);
    }
}

TEST(PauseBothPlayers, BothPadsWorkEveryScreenAndAKeyPressCountsOnce) {
    {
        PauseRoom room(2);
        room.open_armed("both");
        room.tap("pad1 32782");
        EXPECT_EQ(room.pause()->option, 2) << "player 2's pad in main";
        room.tap("pad0 32782");
        EXPECT_EQ(room.pause()->option, 3) << "and player 1's";
        // From row 3 a second step would go to 4 and then wrap to 1, so ending on 4 shows that
        // only one was taken.
        room.step({"pad0 32782 down", "pad1 32782 down"});
        EXPECT_EQ(room.pause()->option, 4) << "both at once: one row, player 1's turn ends the step";
    }
    {
        PauseRoom room(2);
        zw::pause* p = room.open_armed("both");
        p->menu = "audio";
        zw::glob().musicvol = 0.5;
        room.stick("pad1 axis 32785", 1);
        // One frame at the full step of 0.025, from 0.5.
        EXPECT_NEAR(zw::glob().musicvol, 0.525, 1e-9) << "player 2's pad turns the volume";
        room.stick("pad1 axis 32785", 0);
        // One step up from row 1 wraps to the back row 3; if the key counted once per pad, the
        // cursor would end on row 2.
        room.tap("key W");
        EXPECT_EQ(room.pause()->option, 3) << "one row for one press, not one per pad";
        room.tap("pad1 32769");
        EXPECT_EQ(room.pause()->menu, "main") << "player 2 leaves by the back row";
        EXPECT_EQ(room.pause()->option, 3);
    }
    {
        PauseRoom room(2);
        // The tag alone decides whose pad works here, since no cats are made and two players would
        // otherwise give both.
        room.open_armed("rk");
        room.tap("pad0 32782");
        EXPECT_EQ(room.pause()->option, 1) << "under rk player 1's pad does nothing";
        room.tap("pad1 32782");
        EXPECT_EQ(room.pause()->option, 2);
    }
}

TEST(PauseLostPad, APadPluggedBackInAnySlotResumesWithItsOwnersStartButton) {
    struct Case {
        const char* name;
        int players;
        const char* pull;
        const char* plug;
        const char* start;
    };
    const Case cases[] = {
        {"one player, back in the same slot", 1, "pad0 disconnect", "pad0 connect", "pad0 32778"},
        {"one player, back in the other slot", 1, "pad0 disconnect", "pad1 connect", "pad1 32778"},
        {"two players, player 1's pad back", 2, "pad0 disconnect", "pad0 connect", "pad0 32778"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseRoom room(c.players);
        // The fixture plugs in both pads, so the spare one is pulled first. Otherwise the only
        // player would still have a pad in the machine, and plugging pad1 in would not be a new
        // connection.
        if (c.players == 1) room.step({"pad1 disconnect"});
        room.make<zw::voltpug>(300, 100);
        if (c.players == 2) room.make<zw::roadkillcat>(340, 100);
        room.step({c.pull});
        // Leaves the game time to notice the missing pad and open the pause on its own.
        room.frames(60);
        ASSERT_NE(room.pause_now(), nullptr) << "the lost-pad check paused";
        // In the two-player case both cats exist, which would normally give both; the lost-pad
        // check sets the tag to the owner of the pad that went missing.
        EXPECT_EQ(room.pause_now()->pl, "vp");
        // Makes sure the pause is armed, since a start button is ignored before that.
        room.frames(2);
        // The pad goes in one frame before its button is pressed, so the pause has already seen
        // it. In the second case the owner's pad comes back as pad1, and its start button must now
        // count for vp.
        room.step({c.plug});
        room.tap(c.start);
        EXPECT_EQ(room.pause_now(), nullptr) << "resumed by its start button";
    }
}

// Stand-ins for the two controllers a resume calls on, writing down which of their alarms ran.
std::vector<std::string> g_calls;
// Each entry is the kind's name and the alarm's number, such as "gamecontrol 2", so one list shows
// both which controller was called and in what order.
class t_recorder : public rt::Instance {
public:
    void on_alarm(int n) override { g_calls.push_back(kind()->name + " " + std::to_string(n)); }
    void on_draw() override {}
};

TEST(PauseResume, TheParkingPassRunsFirstThenTheGroundRefreshEachOnlyWithItsController) {
    struct Case {
        bool gc, gui;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, true, {"gamecontrol 2", "guicontrol 0"}},
        {true, false, {"gamecontrol 2"}},
        {false, true, {"guicontrol 0"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gc) + std::to_string(c.gui));
        // This test builds a bare engine without the room fixture, so it has to reset the globals
        // itself for each case.
        zw::glob() = zw::GameGlobals{};
        rt::KindRegistry reg{rt::KindRegistry::global()};
        zw_test::add_kind<t_recorder>(reg, "gamecontrol");
        zw_test::add_kind<t_recorder>(reg, "guicontrol");
        rt::Engine e(rt_test::rooms({rt_test::room("sewers1")}), reg);
        e.start();
        if (c.gc) e.create(reg.find("gamecontrol"), 0, 0);
        if (c.gui) e.create(reg.find("guicontrol"), 0, 0);
        auto* p = static_cast<zw::pause*>(e.create(reg.find("pause"), 0, 0));
        // Cleared after everything has been created, so only alarms run by resume() are left in
        // the list.
        g_calls.clear();
        // Called directly with no frame run, so the engine's own alarm countdown cannot be the
        // source of the calls; resume() must run them at once, and skip a controller that does not
        // exist.
        p->resume();
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(e.instance_count(), int(c.gc) + int(c.gui)) << "everything awake, the pause gone";
    }
}

}  // namespace
