// The first forest level from the command line, with three player-hurting explosions made onto
// the cat a hit's recovery apart: the cat dies, spends a life and comes back out of a capsule
// that falls onto its platform; on its last life the run moves to the game-over screen instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::load_json;
using zw_test::of_kind;

// Runs the built game as a child process in the first forest room and judges it by the files it
// leaves: state dumps in one test, a trace of events in the other. The fixed seed and scripted
// hits put the death on a known frame. ForestRun owns a scratch directory named after the process;
// its constructor lays down the input script that play passes on, and its destructor deletes
// everything, so results must be read while the object lives.
struct ForestRun {
    fs::path dir = fs::temp_directory_path() / ("zwomp-death-" + std::to_string(::getpid()));
    ForestRun() {
        fs::create_directories(dir);
        std::ofstream(dir / "in.txt") << "1 pad0 connect\n";
    }
    ~ForestRun() { fs::remove_all(dir); }
    // The hits come at frames 420, 481 and 542 (the cat's hp 2, 1, 0, then below 0).
    int play(const std::string& more) const {
        std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room forest1 --save-dir " +
                          (dir / "save").string() + " --input " + (dir / "in.txt").string();
        // The gaps are 481 - 420 = 61 and 542 - 481 = 61 frames, so that each hit lands after the
        // recovery from the one before; a hit falling inside it would not count and the death
        // would slip past 542.
        for (int f : {420, 481, 542}) cmd += " --spawn " + std::to_string(f) + ":plyrexplosion:@voltpug:@voltpug";
        return std::system((cmd + " " + more + " >/dev/null 2>&1").c_str());
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
};

TEST(DeathHeadless, AKilledCatSpendsALifeAndComesBackOutOfItsCapsule) {
    ForestRun run;
    std::string dumps;
    // Frame 541 is the last before the third hit, 542 the death itself, 550 lies eight frames into
    // the fall, and 600 is the end of the run.
    for (int f : {541, 542, 550, 600})
        dumps += " --dump-state " + std::to_string(f) + ":" + run.file(std::to_string(f) + ".json");
    ASSERT_EQ(run.play("--frames 600" + dumps), 0);
    auto dump = [&](int f) { return load_json(run.file(std::to_string(f) + ".json")); };

    const nlohmann::json before = dump(541);
    ASSERT_EQ(of_kind(before, "voltpug").size(), 1u);
    EXPECT_EQ(before["globals"]["livei"], 3);

    const nlohmann::json died = dump(542);
    EXPECT_TRUE(of_kind(died, "voltpug").empty());
    ASSERT_EQ(of_kind(died, "voltpugdie").size(), 1u);
    EXPECT_EQ(died["globals"]["livei"], 2);
    ASSERT_EQ(of_kind(died, "voltpugrespawn").size(), 1u);
    ASSERT_EQ(of_kind(died, "recovplat").size(), 1u);
    const nlohmann::json capsule = of_kind(died, "voltpugrespawn")[0];
    const nlohmann::json platform = of_kind(died, "recovplat")[0];
    EXPECT_EQ(capsule["block"], platform["id"]);
    EXPECT_EQ(platform["y"].get<double>() - capsule["y"].get<double>(), 176);

    const nlohmann::json falling = dump(550);
    ASSERT_EQ(of_kind(falling, "voltpugrespawn").size(), 1u);
    // Eight frames pass between the dumps at 542 and 550, and at 8 px a frame the capsule is 64 px
    // lower.
    EXPECT_EQ(of_kind(falling, "voltpugrespawn")[0]["y"].get<double>() - capsule["y"].get<double>(), 8 * 8);

    const nlohmann::json back = dump(600);
    EXPECT_TRUE(of_kind(back, "voltpugrespawn").empty());
    EXPECT_TRUE(of_kind(back, "voltpugdie").empty());
    ASSERT_EQ(of_kind(back, "voltpug").size(), 1u) << "a new cat";
    EXPECT_EQ(of_kind(back, "voltpug")[0]["x"], capsule["x"]);
    EXPECT_EQ(back["globals"]["livei"], 2);
}

TEST(DeathHeadless, OnTheLastLifeTheRunMovesToTheGameOverScreen90FramesLater) {
    ForestRun run;
    // With a single life left the same third hit is the last one, and 635 frames run just past the
    // expected change at 632.
    ASSERT_EQ(run.play("--set livei=1 --frames 635 --trace " + run.file("trace.jsonl")), 0);
    std::ifstream in(run.file("trace.jsonl"));
    // Stays -1 when no move to the game-over room is traced, so the comparison below fails instead
    // of passing by chance.
    long moved = -1;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.value("event", "") == "room" && e.value("room", "") == "gameover") moved = e.value("frame", -1L);
    }
    EXPECT_EQ(moved, 542 + 90);
}

}  // namespace
