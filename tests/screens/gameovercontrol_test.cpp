/*
 * Checks the game-over screen inside the test process, frame by frame. The tip lists and the score
 * line are called directly; the other tests enter a room through GameOverRoom, where a LostRun
 * callback sets the globals before the room starts, then post keys or pad input, run frames and
 * read the controller and the globals back. The cover, the tip's run and the opening of the menu
 * at full progress advance in the draw, so tests of these ask for a drawn run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/globals.hpp"
#include "run/cosmetic.hpp"
#include "runtime/core/random.hpp"
#include "runtime/core/text.hpp"
#include "game/drawing.hpp"
#include "screens/gameover_fixture.hpp"
#include "screens/gameover_tips.hpp"
#include "startup/fonts.hpp"

namespace {

using zw::glob;
using zw_test::GameOverRoom;
using zw_test::LostRun;

// Without this flag the fixture attaches no drawing kit, and the values that the draw advances
// would stand still.
LostRun drawn() {
    LostRun run;
    run.drawn = true;
    return run;
}

TEST(GameOverTips, ThreeListsOfSixteenDistinctOneLineTipsTheShopFontCanShow) {
    const std::string_view shop_font = zw::kFontDefs[2].map;
    // One set across all three lists, so a tip shared by two lists is caught as well as one
    // repeated within a list.
    std::set<std::string_view> seen;
    for (const zw::TipList* list : {&zw::general_tips(), &zw::campaign_tips(), &zw::endless_tips()})
        for (std::string_view tip : *list) {
            SCOPED_TRACE(std::string(tip));
            EXPECT_GE(tip.size(), 11u);
            EXPECT_LE(tip.size(), 177u);
            EXPECT_TRUE(seen.insert(tip).second) << "told twice";
            for (char c : tip) {
                // The ticker shows tips in upper case, so it is the upper-case glyph that must
                // exist. The cast to unsigned char is needed because toupper is undefined for
                // negative char values.
                const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                EXPECT_TRUE(c == ' ' || shop_font.find(up) != std::string_view::npos) << "no glyph for '" << c << "'";
            }
        }
    EXPECT_EQ(seen.size(), 48u);
}

TEST(GameOverTips, ARunLostInTheLastCampaignRoomsAlwaysShowsThatRoomsGarbledText) {
    const std::string love = zw::garbled_tip("city1");
    // The text is 68 copies of a 15-letter piece, 1020 characters in all, and the loop steps from
    // copy to copy.
    ASSERT_EQ(love.size(), 68u * 15u);
    for (std::size_t i = 0; i < love.size(); i += 15) EXPECT_EQ(love.substr(i, 15), "VOLTPUGLOVESYOU");
    EXPECT_EQ(zw::garbled_tip("cityboss").size(), 69u);
    const std::string apart = zw::garbled_tip("finalboss");
    // The piece's own text is not spelled out here: its length is taken as a twentieth of the
    // whole, which must divide evenly, and then each piece is compared with the first.
    ASSERT_EQ(apart.size() % 20, 0u);
    const std::size_t piece = apart.size() / 20;
    EXPECT_GE(piece, 130u);
    EXPECT_LE(piece, 150u);
    for (std::size_t i = 0; i < apart.size(); i += piece) EXPECT_EQ(apart.substr(i, piece), apart.substr(0, piece));
    for (const char* room : {"city1", "cityboss", "finalboss"})
        EXPECT_EQ(zw::garbled_tip(room).find('#'), std::string::npos) << room << ": a # would break the ticker's line";
    // A room without a garbled text of its own gives an empty string.
    EXPECT_EQ(zw::garbled_tip("forest1"), "");

    // Whatever the draws, the garbled room wins; elsewhere the tip comes from the general list or
    // the mode's own, and both lists are reached.
    struct Case {
        zw::ScoreMode mode;
        const char* lost_in;
        // Null marks a room whose garbled text must win over both lists.
        const zw::TipList* own;
    };
    const Case cases[] = {
        {zw::ScoreMode::campaign, "forest1", &zw::campaign_tips()},
        {zw::ScoreMode::campaign, "howtozwomp", &zw::campaign_tips()},
        {zw::ScoreMode::endless, "box", &zw::endless_tips()},
        {zw::ScoreMode::campaign, "city1", nullptr},
        {zw::ScoreMode::campaign, "cityboss", nullptr},
        {zw::ScoreMode::campaign, "finalboss", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost_in);
        // The fixed seed makes the 200 draws, and so the counts below, the same on each run.
        rt::Random random(7);
        int general = 0, own = 0;
        for (int i = 0; i < 200; ++i) {
            const std::string tip = zw::choose_tip(random, c.mode, c.lost_in);
            if (!c.own) {
                // An assertion rather than an expectation, so that a wrong text ends the test at
                // once instead of failing up to 200 times.
                ASSERT_EQ(tip, zw::garbled_tip(c.lost_in));
                continue;
            }
            const auto in = [&tip](const zw::TipList& l) {
                for (std::string_view t : l)
                    if (t == tip) return true;
                return false;
            };
            // No tip stands in two lists, as the test above checks, so a draw can count for one
            // side only and the order of these checks does not matter.
            if (in(zw::general_tips())) ++general;
            else if (in(*c.own)) ++own;
            else ADD_FAILURE() << "a tip of another list: " << tip;
        }
        if (c.own) {
            // Out of 200 draws, each list must supply more than a quarter.
            EXPECT_GT(general, 50);
            EXPECT_GT(own, 50);
        }
    }
}

TEST(GameOverScreen, TheScoreLineShowsCentsOnlyWhereThereAreAny) {
    // The money and the score are formatted separately: 12.5 is padded to $12.50 while its score
    // of 50 stays whole.
    EXPECT_EQ(zw::score_line("ABC", 12.5, 4, 50), "ABC: $12.50 X 4 LEVELS = $50");
    EXPECT_EQ(zw::score_line("DEF", 3, 3, 9), "DEF: $3 X 3 LEVELS = $9");
    EXPECT_EQ(zw::score_line("GHI", 0.25, 3, 0.75), "GHI: $0.25 X 3 LEVELS = $0.75");
    EXPECT_EQ(zw::score_line("AAA", 0, 0, 0), "AAA: $0 X 0 LEVELS = $0");
}

TEST(GameOverScreen, ItsCreationScoresTheRunClearsTheRecordsHissesAndOpensTheMenuAtOnceOffTheConsole) {
    struct Case {
        const char* room;
        int players;
        bool console;
        double internet, postscores;
    };
    const Case cases[] = {
        {"gameover", 1, false, 1, 1}, {"boxgameover", 2, false, 1, 1}, {"gameover", 2, true, 0, 1},
        {"boxgameover", 1, true, 1, 0}, {"gameover", 1, true, 1, 1},  // the exchange stands in: no boards yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.players));
        LostRun run;
        run.room = c.room;
        run.players = c.players;
        run.console = c.console;
        // The callback refers to the loop's case, which outlives the fixture that calls it.
        run.set = [&c](zw::GameGlobals& g) {
            g.p[0].money = 12.5;
            g.p[1].money = 3.25;
            g.levelsurvd = 4;
            g.internet = c.internet;
            g.postscores = c.postscores;
            // These counts start non-zero so that the zeros checked after creation can only come
            // from the screen clearing them.
            g.killedback = 20;
            g.boughtforest = g.boughtsewers = g.boughthell = 1;
            g.revives = 3;
            // Each player has a pad of their own, so that the dead zone can be checked on both
            // pads 0 and 1.
            g.p[0].cont = 0;
            g.p[1].cont = 1;
        };
        GameOverRoom t(run);
        const zw::gameovercontrol* go = t.go();
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->p1score, 50);
        EXPECT_EQ(go->p2score, 13) << "computed in solo too";
        EXPECT_EQ(go->option, 1);
        // No frame has run yet, so these are the values creation leaves: the cover fully opaque
        // and the tip at its first position.
        EXPECT_EQ(go->black, 1);
        EXPECT_EQ(go->tipx, 80);
        EXPECT_FALSE(go->tip.empty());
        EXPECT_EQ(go->cancel, 1);
        EXPECT_EQ(go->perc, 100);
        EXPECT_EQ(go->nr, 0);
        const zw::GameGlobals& g = glob();
        for (double record : {g.killedback, g.boughtforest, g.boughtsewers, g.boughthell, g.revives}) EXPECT_EQ(record, 0);
        EXPECT_DOUBLE_EQ(t.input.deadzone(0), 0.45);
        EXPECT_DOUBLE_EQ(t.input.deadzone(1), 0.45);
        EXPECT_TRUE(t.playing("static"));
        // An open menu must not act by itself: a frame without input stays in the room.
        t.run(1);
        EXPECT_EQ(t.room(), c.room);
    }
}

TEST(GameOverScreen, UpAndDownWrapAndAHeldStickMovesTheSelectionOnce) {
    LostRun run;
    // Ties player 1 to pad 0, the one plugged in below, so the same player can work the menu by
    // keyboard, pad buttons and stick.
    run.set = [](zw::GameGlobals& g) { g.p[0].cont = 0; };
    GameOverRoom t(run);
    t.plug(0);
    t.run(1);
    t.tap(rt::Key::w);
    EXPECT_EQ(t.go()->option, 2) << "up from retry wraps to quit";
    EXPECT_TRUE(t.playing("amoslc"));
    t.tap(rt::Key::s);
    EXPECT_EQ(t.go()->option, 1) << "down from quit wraps to retry";
    EXPECT_TRUE(t.playing("wpnslc"));
    t.tap(rt::Key::s);
    EXPECT_EQ(t.go()->option, 2);
    t.tap_button(0, rt::pad::dpad_up);
    EXPECT_EQ(t.go()->option, 1);
    t.tap_button(0, rt::pad::dpad_down);
    EXPECT_EQ(t.go()->option, 2);
    // Any move clears the latch, and the stick at rest arms it again only in a frame without one.
    EXPECT_EQ(t.go()->p1down, 0);
    t.run(1);
    EXPECT_EQ(t.go()->p1down, 1);
    // The stick held down: one move, and none more until it is back at rest.
    t.stick(0, rt::pad::axis_left_v, 1);
    t.run(1);
    EXPECT_EQ(t.go()->option, 1);
    EXPECT_EQ(t.go()->p1down, 0);
    // The latch stays at 0 for as long as the stick is held, and a move by stick needs it at 1.
    t.run(10);
    EXPECT_EQ(t.go()->option, 1);
    // One frame at rest is enough to arm the latch again.
    t.stick(0, rt::pad::axis_left_v, 0);
    t.run(1);
    EXPECT_EQ(t.go()->p1down, 1);
    // Up from 1 wraps to 2 in the first of these frames, and the latch for up is then spent just
    // as the one for down was.
    t.stick(0, rt::pad::axis_left_v, -1);
    t.run(3);
    EXPECT_EQ(t.go()->option, 2);
    EXPECT_EQ(t.go()->p1up, 0);
    EXPECT_EQ(t.room(), "gameover") << "moving never leaves";
}

// The run reset of both entries, solo and co-op, from both rooms: the lives, the run's kit and
// money, and the room it leads to.
TEST(GameOverScreen, RetryAndQuitResetTheRunAndLeaveForTheirRooms) {
    struct Case {
        const char* room;
        int players;
        bool quit;
        const char* next;
        double live1, live2;
    };
    // Retry gives 3 lives to a solo player and 2 to each in co-op. Quitting leaves 1 and 0
    // whatever the number of players.
    const Case cases[] = {
        {"gameover", 1, false, "forest1", 3, 0}, {"gameover", 2, false, "forest1", 2, 2},
        {"boxgameover", 1, false, "box", 3, 0},  {"boxgameover", 2, false, "box", 2, 2},
        {"gameover", 1, true, "title", 1, 0},    {"gameover", 2, true, "title", 1, 0},
        {"boxgameover", 1, true, "title", 1, 0}, {"boxgameover", 2, true, "title", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + (c.quit ? " quit " : " retry ") + std::to_string(c.players));
        LostRun run;
        run.room = c.room;
        run.players = c.players;
        // Both players get a full kit, even in a solo run, so that what the reset clears can be
        // told from what it leaves. The ammunition goes up to slot 14 because the reset has to
        // stop after slot 8.
        run.set = [](zw::GameGlobals& g) {
            g.levelsurvd = 6;
            for (zw::PlayerGlobals& p : g.p) {
                p.money = 42.5;
                p.live = 0;
                p.anchor = p.helpinghand = p.match = 1;
                p.wasps = 5;
                p.guns = 9;
                p.javelins = 1;
                for (int i = 1; i <= 6; ++i) p.wpn[i] = rt::Value("flak");
                for (int i = 1; i <= 14; ++i) p.amo[i] = rt::Value("wasp");
            }
        };
        GameOverRoom t(run);
        t.run(1);
        // The screen's creation has already cleared these counts, so they are raised again to show
        // that leaving clears them too.
        glob().killedback = glob().revives = 2;  // as if counted again after the screen began
        if (c.quit) t.tap(rt::Key::s);
        t.tap(rt::Key::space);
        EXPECT_FALSE(t.playing("static")) << "every sound stops as the screen is left";
        t.run(1);
        EXPECT_EQ(t.room(), c.next);
        // The room's own start has run by now; the lives and counts it sets are the reset's.
        const zw::GameGlobals& g = glob();
        EXPECT_EQ(g.players, c.players) << "the player count stays";
        EXPECT_EQ(g.p[0].live, c.live1);
        EXPECT_EQ(g.p[1].live, c.live2);
        EXPECT_EQ(g.killedback, 0);
        EXPECT_EQ(g.revives, 0);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i + 1);
            const zw::PlayerGlobals& p = g.p[i];
            // In solo the reset leaves player 2's three items at 1. Player 1's items, and both
            // players' in co-op, go to 0, while the counts and slots below are reset for both
            // players in either mode.
            const double items = c.players == 2 || i == 0 ? 0 : 1;
            EXPECT_EQ(p.anchor, items);
            EXPECT_EQ(p.helpinghand, items);
            EXPECT_EQ(p.match, items);
            EXPECT_EQ(p.wasps, 0);
            EXPECT_EQ(p.guns, 0);
            EXPECT_EQ(p.javelins, 0);
            EXPECT_EQ(p.wpn.get(1).text(), "pistol");
            for (int s = 2; s <= 6; ++s) EXPECT_EQ(p.wpn.get(s).text(), "nothing");
            EXPECT_EQ(p.amo.get(1).text(), "default");
            for (int s = 2; s <= 8; ++s) EXPECT_EQ(p.amo.get(s).text(), "nothing");
            EXPECT_EQ(p.amo.get(9).text(), "wasp") << "slots past play's eight are not the reset's";
        }
    }
}

TEST(GameOverScreen, DuringAComparisonTheFirstConfirmOnlyCancelsAndTheSecondActs) {
    GameOverRoom t;
    zw::gameovercontrol* go = t.go();
    // An exchange under way, as the online boards start one.
    go->cancel = 0;
    go->perc = 40;
    t.tap(rt::Key::space);
    EXPECT_EQ(t.go()->cancel, 1);
    EXPECT_TRUE(t.playing("menuconfirm"));
    // Two more frames give a room change the time to show, had the first press asked for one.
    t.run(2);
    EXPECT_EQ(t.room(), "gameover");
    t.tap(rt::Key::space);
    t.run(1);
    EXPECT_EQ(t.room(), "forest1");

    // Without an exchange the first press acts.
    GameOverRoom u;
    u.tap(rt::Key::space);
    u.run(1);
    EXPECT_EQ(u.room(), "forest1");
}

TEST(GameOverScreen, TheDrawOpensTheMenuOnceTheProgressReaches100AndTheCoverFadesIn100Frames) {
    GameOverRoom t(drawn());
    zw::gameovercontrol* go = t.go();
    go->cancel = 0;
    // One short of the limit: the draw must leave the flag down and the records hidden.
    go->perc = 99;
    t.run(1);
    EXPECT_EQ(t.go()->cancel, 0);
    EXPECT_FALSE(t.go()->records_shown());
    t.go()->perc = 100;
    EXPECT_TRUE(t.go()->records_shown()) << "shown at exactly 100, before the draw sets the flag";
    t.run(1);
    EXPECT_EQ(t.go()->cancel, 1);
    // With the two frames above this makes 99, so about 0.01 of the cover is left; the hundredth
    // frame takes it to 0. The check for an exact 0 leaves no room for the rounding error that
    // summed hundredths would carry.
    t.run(97);
    EXPECT_GT(t.go()->black, 0);
    t.run(1);
    EXPECT_EQ(t.go()->black, 0);
}

TEST(GameOverScreen, TheTipRunsLeftAUnitAFrameAndEntersAgainFromTheRightOnceGone) {
    GameOverRoom t(drawn());
    rt::Renderer& r = *t.renderer();
    // The tip's run is counted by the draw, which measures the line: every draw call runs, and
    // nothing here looks at what they would paint.
    r.set_paint(rt::Renderer::Paint::none);
    // The width depends on the font that is set, so the shop font must be chosen before measuring,
    // and the measured line must match the ticker's prefix and upper case.
    r.set_font(zw::font(glob().shopfont));
    const double width = r.string_width("TIP: " + rt::string_upper(t.go()->tip));
    ASSERT_GT(width, 0);
    t.run(10);
    EXPECT_EQ(t.go()->tipx, 70);
    const int to_gone = static_cast<int>(70 + width);
    t.run(to_gone);
    EXPECT_LE(t.go()->tipx, -width);
    EXPECT_GT(t.go()->tipx, -width - 1);
    // The frame after that puts the tip back at 360 without also moving it, so the first step to
    // 359 comes one frame later.
    t.run(1);
    EXPECT_EQ(t.go()->tipx, 360);
    t.run(1);
    EXPECT_EQ(t.go()->tipx, 359);
}

TEST(GameOverScreen, TheRoomThatEndedLastChoosesTheGarbledTip) {
    for (const char* room : {"city1", "cityboss", "finalboss"}) {
        SCOPED_TRACE(room);
        LostRun run;
        run.lost_in = room;
        // The fixture looks the lost room up by name and stores it as the controller's last room,
        // which is where the choice of tip gets it.
        GameOverRoom t(run);
        EXPECT_EQ(t.go()->tip, zw::garbled_tip(room));
    }
    LostRun run;
    run.room = "boxgameover";
    run.lost_in = "box";
    GameOverRoom t(run);
    // An ordinary room draws its tip at random, so only membership can be checked: general or
    // endless, since this is the endless mode's game-over room.
    bool listed = false;
    for (std::string_view tip : zw::general_tips()) listed = listed || tip == t.go()->tip;
    for (std::string_view tip : zw::endless_tips()) listed = listed || tip == t.go()->tip;
    EXPECT_TRUE(listed) << t.go()->tip;
}

TEST(GameOverScreen, OnTheConsoleAnOnlinePlaceIsCelebratedOnceTheComparisonEnds) {
    LostRun on_console;
    on_console.console = true;
    GameOverRoom t(on_console);
    // Creation leaves the progress at 100, so the comparison counts as ended and the first frame
    // can celebrate.
    t.go()->nr = 1;
    t.run(1);
    // Back at 0, the place cannot be celebrated a second time in a later frame.
    EXPECT_EQ(t.go()->nr, 0);
    EXPECT_EQ(t.game.engine->count<zw::cosmstockexplosion>(), 1);
    EXPECT_TRUE(t.playing("highonlinerecord"));
    GameOverRoom desktop;
    desktop.go()->nr = 1;
    desktop.run(1);
    EXPECT_EQ(desktop.go()->nr, 1) << "the desktop posts no scores";
}

}  // namespace
