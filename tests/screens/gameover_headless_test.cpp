/*
 * Drives the real game executable headless with a scripted keyboard and reads back what it leaves
 * on disk. A helper writes the key script, builds the command line, waits for the process to end,
 * and folds the trace, the state dump and the screenshot into one Outcome that the tests compare.
 * The dump and the picture are taken at frame 30 and the first key goes down at frame 40, so both
 * show the screen before the menu is touched.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "headless_run.hpp"
#include "runtime/gfx/image.hpp"

// Both game-over rooms from the command line, as a lost run reaches them: the run's globals set,
// the keyboard working the menu, and what the trace, the dumps and the screenshots show.
namespace {

namespace fs = std::filesystem;

using zw_test::first_of;

struct Outcome {
    std::vector<std::string> rooms;  // entered, in order
    int saves_at_start = 0;          // writes of the save's twin in the frame the room was entered
    nlohmann::json dump;             // after frame 30
    rt::Image shot;                  // after frame 30
};

// An empty key list leaves the menu alone for the whole run. The tag and the process id together
// name the working directory, so runs of one process need different tags to stay apart.
Outcome play(const std::string& room, int players, const std::string& name, const std::vector<std::string>& keys,
             const std::string& tag) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-gameover-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream in(dir / "in.txt");
        // Each key is held for one frame and keys go down 5 frames apart: three keys press at 40,
        // 45 and 50, which leaves time for the room change before the run ends at frame 70.
        long frame = 40;
        for (const std::string& k : keys) {
            in << frame << " key " << k << " down\n" << frame + 1 << " key " << k << " up\n";
            frame += 5;
        }
    }
    const std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --start-room " + room + " --players " +
                            std::to_string(players) + " --set money=12.5 --set money2=3.25 --set levelsurvd=4" +
                            " --set p1name=" + name + " --set p2name=DEF --frames 70 --input " +
                            (dir / "in.txt").string() + " --save-dir " + (dir / "save").string() + " --trace " +
                            (dir / "t.jsonl").string() + " --dump-state 30:" + (dir / "d.json").string() +
                            " --screenshot 30:" + (dir / "s.png").string() + " >/dev/null 2>&1";
    Outcome o;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream t(dir / "t.jsonl");
    // No room event has been seen yet, so a save traced before the room is entered finds no frame
    // to match.
    long entered = -1;
    for (std::string line; std::getline(t, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "room") {
            o.rooms.push_back(j["room"]);
            if (j["room"] == room) entered = j["frame"];
        }
        // A save counts only in the entry frame itself and while no second room has been entered,
        // so the writes made on leaving are not mixed in.
        if (j["event"] == "save" && j["file"] == "savedata.ini.xor" && j["frame"] == entered && o.rooms.size() == 1)
            ++o.saves_at_start;
    }
    std::ifstream d(dir / "d.json");
    // With exceptions off, a missing or broken dump gives a discarded value instead of throwing,
    // so the cleanup below still runs.
    o.dump = nlohmann::json::parse(d, nullptr, false);
    EXPECT_TRUE(rt::read_png((dir / "s.png").string(), o.shot));
    fs::remove_all(dir);
    return o;
}

TEST(GameOverHeadless, BothRoomsScoreTheRunSaveTwiceAndTheirKeysRetryOrQuit) {
    struct Case {
        const char* room;
        int players;
        std::vector<std::string> keys;
        std::vector<std::string> rooms;
        const char* record;
        const char* first_entry;  // of the table the run entered
    };
    // The selection starts on retry, the first of two entries. S steps down to quit, one W wraps
    // up to quit, and two W's wrap round to retry again.
    const Case cases[] = {
        {"gameover", 1, {"SPACE"}, {"gameover", "forest1"}, "NEW \\#1 LOCAL#ZWOMP-PAIGN SOLO RECORD!", "hsc1"},
        {"gameover", 2, {"S", "SPACE"}, {"gameover", "title"}, "NEW \\#1 LOCAL#ZWOMP-PAIGN CO-OP RECORD!", "h2sc1"},
        {"boxgameover", 1, {"W", "W", "SPACE"}, {"boxgameover", "box"}, "NEW \\#1 LOCAL#ETERNA-ZWOMP SOLO RECORD!", "ehsc1"},
        {"boxgameover", 2, {"W", "SPACE"}, {"boxgameover", "title"}, "NEW \\#1 LOCAL#ETERNA-ZWOMP CO-OP RECORD!", "eh2sc1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.players));
        const Outcome o = play(c.room, c.players, "ABC", c.keys, std::to_string(n++));
        EXPECT_EQ(o.rooms, c.rooms);
        EXPECT_EQ(o.saves_at_start, 2);
        const nlohmann::json* go = first_of(o.dump, "gameovercontrol");
        const nlohmann::json* sc = first_of(o.dump, "savecontroller");
        ASSERT_TRUE(go && sc);
        EXPECT_EQ((*go)["option"], 1);
        EXPECT_EQ((*go)["cancel"], 1);
        EXPECT_EQ((*go)["perc"], 100);
        // The score is money times levels: 12.5 x 4 = 50 and 3.25 x 4 = 13.
        EXPECT_EQ((*go)["p1score"], 50);
        EXPECT_EQ((*go)["p2score"], 13);
        // Thirty frames at a hundredth each take the cover from 1 to 0.7, with a tolerance because
        // hundredths are not exact in binary. The tip has moved from 80 to 50 in the same time.
        EXPECT_NEAR((*go)["black"].get<double>(), 0.7, 1e-9);
        EXPECT_EQ((*go)["tipx"], 50);
        EXPECT_FALSE((*go)["tip"].get<std::string>().empty());
        EXPECT_EQ((*sc)["gostring"], c.record);
        const nlohmann::json& g = o.dump["globals"];
        // Four tables of ten entries each must be in the dump, whichever of them the run was
        // entered in.
        int tables = 0;
        for (const char* prefix : {"hsc", "h2sc", "ehsc", "eh2sc"})
            for (int i = 1; i <= 10; ++i) tables += g.contains(prefix + std::to_string(i));
        EXPECT_EQ(tables, 40);
        EXPECT_EQ(g[c.first_entry], c.players == 2 ? "ABC/DEF: 50/13" : "ABC: $50");
    }
}

TEST(GameOverHeadless, TheScoreLinesAreOnTheScreen) {
    // Two runs that differ only in player 1's name differ on the screen only about the score line.
    const Outcome a = play("gameover", 1, "ABC", {}, "a");
    const Outcome b = play("gameover", 1, "XYZ", {}, "b");
    ASSERT_EQ(a.shot.width, b.shot.width);
    ASSERT_EQ(a.shot.height, b.shot.height);
    // These start outside the picture, so the first differing pixel sets both.
    int top = a.shot.height, bottom = -1, differing = 0;
    for (int y = 0; y < a.shot.height; ++y)
        for (int x = 0; x < a.shot.width; ++x)
            if (a.shot.at(x, y) != b.shot.at(x, y)) {
                ++differing;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // This count must hold for the position below to mean anything: with no difference at all, top
    // and bottom keep their starting values and their middle would land just under 0.5, inside the
    // range.
    EXPECT_GT(differing, 20);
    // The line stands at 80 of the view's 176, whose picture fills the screen's middle band.
    const double middle = (top + bottom) / 2.0 / a.shot.height;
    // 80 of 176 is about 0.455, and a centred band shorter than the screen moves that towards 0.5.
    EXPECT_GT(middle, 0.4);
    EXPECT_LT(middle, 0.55);
}

}  // namespace
