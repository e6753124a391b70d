// The first forest level from the command line once it is live: an enemy placed in a forest fire
// burns and pays in that very frame without a bio or a streak; one placed away from the fire at no
// health dies with its bio and a counted kill; both deaths are traced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::count_kind;
using zw_test::load_json;

TEST(EnemyPassHeadless, AnEnemyInTheFirePaysButUnlocksNothingOneAwayFromItCountsItsKill) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-enemypass-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n";
    // The level is live from frame 287 and the cat is out by 400, near x 728 on the floor.
    const std::string cmd =
        std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room forest1 --frames 403" + " --save-dir " +
        (dir / "save").string() + " --input " + (dir / "in.txt").string() + " --trace " + (dir / "trace.jsonl").string() +
        " --spawn 400:forestfire:600:100 --spawn 400:zombi:600:100" + " --spawn 401:zombi:800:100:hp=-1" +
        " --spawn 401:zombi:@voltpug-40:@voltpug:stunned=1" +
        " --spawn 401:slime:@voltpug+40:@voltpug:hurt=1,dam=1,hp=1000" + " --dump-state 400:" +
        (dir / "burnt.json").string() + " --dump-state 401:" + (dir / "killed.json").string() + " --screenshot 403:" +
        (dir / "forest.png").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    const nlohmann::json burnt = load_json(dir / "burnt.json");
    EXPECT_EQ(count_kind(burnt, "zombi"), 0) << "gone in the frame it was placed";
    EXPECT_EQ(count_kind(burnt, "coin"), 100);
    EXPECT_EQ(count_kind(burnt, "ebioparticle"), 0);
    EXPECT_EQ(burnt["globals"]["biozombi"], 0);
    EXPECT_EQ(burnt["globals"]["murderstreak"], 0);

    const nlohmann::json killed = load_json(dir / "killed.json");
    EXPECT_EQ(count_kind(killed, "ebioparticle"), 1);
    EXPECT_EQ(killed["globals"]["biozombi"], 1);
    EXPECT_EQ(killed["globals"]["murderstreak"], 1);
    EXPECT_EQ(count_kind(killed, "zombi"), 1) << "the stunned one placed beside the cat lives";

    std::vector<nlohmann::json> kills;
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.value("event", "") == "kill") kills.push_back(j);
    }
    ASSERT_EQ(kills.size(), 2u);
    EXPECT_EQ(kills[0]["frame"], 400);
    EXPECT_EQ(kills[0]["bio"], 0);
    EXPECT_EQ(kills[0]["counted"], 0);
    EXPECT_EQ(kills[0]["coins"], 100);
    EXPECT_EQ(kills[1]["frame"], 401);
    EXPECT_EQ(kills[1]["bio"], 1);
    EXPECT_EQ(kills[1]["counted"], 1);
    EXPECT_TRUE(fs::exists(dir / "forest.png"));
    fs::remove_all(dir);
}

}  // namespace
