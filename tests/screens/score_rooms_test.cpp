#include <gtest/gtest.h>

#include <string>

#include "game/globals.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/io/ini.hpp"
#include "screens/gameover_fixture.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"

// The run's score entering the local tables as the room after the run starts, and the record
// texts over the game-over screen.
namespace {

using zw::glob;
using zw_test::GameOverRoom;
using zw_test::LostRun;

rt::IniData twin(const GameOverRoom& t) {
    return rt::IniData::parse(zw::xor_bytes(t.game.files.read(zw::kSaveTwin).value_or(""), zw::game_key()));
}

void scores(zw::GameGlobals& g, double money1, double money2, double levels) {
    g.p[0].money = money1;
    g.p[1].money = money2;
    g.levelsurvd = levels;
    g.p[0].name = "ABC";
    g.p[1].name = "DEF";
}

TEST(ScoreRooms, TheLostRunEntersItsModesTableAtTheRoomStartAndTheGameSavesTwice) {
    struct Case {
        const char* room;
        int players;
        const char* section;
        std::string entry1;  // the new first entry
        const char* record;
    };
    const Case cases[] = {
        {"gameover", 1, "soloscores", "ABC: $50", "NEW \\#1 LOCAL#ZWOMP-PAIGN SOLO RECORD!"},
        {"gameover", 2, "coopscores", "ABC/DEF: 50/13", "NEW \\#1 LOCAL#ZWOMP-PAIGN CO-OP RECORD!"},
        {"boxgameover", 1, "eternasoloscores", "ABC: $50", "NEW \\#1 LOCAL#ETERNA-ZWOMP SOLO RECORD!"},
        {"boxgameover", 2, "eternacoopscores", "ABC/DEF: 50/13", "NEW \\#1 LOCAL#ETERNA-ZWOMP CO-OP RECORD!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.players));
        LostRun run;
        run.room = c.room;
        run.players = c.players;
        run.set = [](zw::GameGlobals& g) { scores(g, 12.5, 3.25, 4); };
        GameOverRoom t(run);
        EXPECT_EQ(t.sc()->gostring, c.record);
        EXPECT_EQ(t.sc()->gogostring, "");
        EXPECT_EQ(t.twin_writes, 2) << "after the insertion, and again at the end of the room start";
        EXPECT_EQ(twin(t).read_text(c.section, "1", ""), c.entry1);
        EXPECT_EQ(twin(t).read_text(c.section, "2", ""), c.players == 2 ? "AEH/BUB: $10.25/$5.25" : "AEH: $10.25");
        // Only that table moved.
        for (const char* other : {"soloscores", "coopscores", "eternasoloscores", "eternacoopscores"}) {
            if (std::string(other) == c.section) continue;
            EXPECT_EQ(twin(t).read_text(other, "1", "").substr(0, 3), "AEH") << other;
        }
    }
}

TEST(ScoreRooms, AScoreBelowTheTableSetsNoRecordAndOtherRoomsEnterNothing) {
    LostRun low;
    low.set = [](zw::GameGlobals& g) { scores(g, 1, 0, 2); };
    GameOverRoom t(low);
    EXPECT_EQ(t.sc()->gostring, "");
    EXPECT_EQ(glob().hsc, zw::GameGlobals{}.hsc);

    // A lost tutorial entered no level: its score of 0 reaches no default entry.
    LostRun tutorial;
    tutorial.lost_in = "howtozwomp";
    tutorial.set = [](zw::GameGlobals& g) { scores(g, 30, 0, 0); };
    GameOverRoom u(tutorial);
    EXPECT_EQ(u.go()->p1score, 0);
    EXPECT_EQ(u.sc()->gostring, "");

    // A room without a screen holding the run's scores enters nothing, the ending included until
    // its screen is built; leaving the game-over room clears the record text.
    u.tap(rt::Key::s);
    u.tap(rt::Key::space);
    u.run(1);
    ASSERT_EQ(u.room(), "title");
    EXPECT_EQ(u.sc()->gostring, "");
    EXPECT_EQ(glob().hsc, zw::GameGlobals{}.hsc);
}

TEST(ScoreRooms, ASaveWithOneDamagedScoreLineLosesOnlyThatLineAndTheRunStillEntersAmongTheGoodOnes) {
    rt::IniData ini;
    ini.write_real("settings", "firsttime", 0);
    ini.write_real("settings", "acmode", 4);
    ini.write_text("settings", "p1name", "CAT");
    for (int i = 1; i <= 10; ++i) ini.write_text("soloscores", std::to_string(i), "K" + std::to_string(i) + "X: $" + std::to_string(100 - i));
    std::string text = ini.to_text();
    // Entry 4's line gets a control byte: the reader skips that line alone.
    const std::string at = "4=";
    text.insert(text.find(at, text.find("[soloscores]")) + at.size(), 1, '\x01');
    // And a hand-edited entry that keeps its line but has no number in it.
    text.replace(text.find("K7X: $93"), 8, "K7X: $LOTS");

    LostRun run;
    run.twin = zw::xor_bytes(text, zw::game_key());
    run.set = [](zw::GameGlobals& g) { g.p[0].money = 23.5; g.levelsurvd = 4; };  // 94
    testing::internal::CaptureStderr();
    GameOverRoom t(run);
    testing::internal::GetCapturedStderr();
    const zw::GameGlobals& g = glob();
    EXPECT_EQ(g.acmode, 4) << "the other keys loaded";
    EXPECT_EQ(g.p[0].name, "CAT");
    // Entry 4 fell back to its default, 7.22, the first score the run reaches.
    EXPECT_EQ(g.hsc[2], "K3X: $97");
    EXPECT_EQ(g.hsc[3], "CAT: $94");
    EXPECT_EQ(g.hsc[4], "ECH: $7.22") << "moved down a place, not sorted away";
    EXPECT_EQ(g.hsc[5], "K5X: $95");
    EXPECT_EQ(t.sc()->gostring, "NEW \\#4 LOCAL#ZWOMP-PAIGN SOLO RECORD!");
    const rt::IniData saved = twin(t);
    EXPECT_EQ(saved.read_real("settings", "acmode", -1), 4);
    EXPECT_EQ(saved.read_text("soloscores", "4", ""), "CAT: $94");
    EXPECT_EQ(saved.read_text("soloscores", "8", ""), "K7X: $LOTS") << "a damaged entry is moved, never rewritten";
    EXPECT_EQ(saved.read_text("soloscores", "10", ""), "K9X: $91") << "the old entry 10 is dropped";
}

// The difference between two runs of the same screen, the second without the record text: the
// text's pixels, and only those.
int record_pixels(bool comparing, int* outside) {
    LostRun run;
    run.drawn = true;
    run.set = [](zw::GameGlobals& g) { scores(g, 12.5, 0, 4); };
    GameOverRoom a(run), b(run);
    b.sc()->gostring = "";
    for (GameOverRoom* t : {&a, &b})
        if (comparing) {
            t->go()->cancel = 0;
            t->go()->perc = 40;
        }
    a.run(3);
    b.run(3);
    const rt::Image* ia = a.renderer()->surface_image(a.go()->vsurf);
    const rt::Image* ib = b.renderer()->surface_image(b.go()->vsurf);
    EXPECT_TRUE(ia && ib);
    if (!ia || !ib) return -1;
    int near = 0;
    *outside = 0;
    for (int y = 0; y < ia->height; ++y)
        for (int x = 0; x < ia->width; ++x) {
            if (ia->at(x, y) == ib->at(x, y)) continue;
            const bool by_text = x > 140 && x < 260 && y > 28 && y < 148;
            ++(by_text ? near : *outside);
        }
    return near;
}

TEST(ScoreRooms, TheRecordTextShowsTiltedByTheScreensMiddleOnceTheComparisonIsOver) {
    int outside = 0;
    EXPECT_GT(record_pixels(false, &outside), 50);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(record_pixels(true, &outside), 0) << "hidden while the comparison runs";
    EXPECT_EQ(outside, 0);
}

}  // namespace
