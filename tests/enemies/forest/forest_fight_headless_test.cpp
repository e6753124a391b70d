// A fight in the first forest level from the command line, under a pad script read from a file:
// the cat runs out of the entry box shooting, locked on, to the edge of the first fire pit. The
// trace's kill lines, the money, the bio flags and the murder streak follow the fight.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::first_of;
using zw_test::load_json;
using zw_test::run_zwomp;

TEST(ForestFight, AScriptedPadShootsItsWayToTheFirstFirePitForCoinsBiosAndAStreak) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-forest-fight-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string script = std::string(ZWOMP_DATA_DIR) + "/../tests/data/enemies/forest1_fight.txt";
    ASSERT_TRUE(fs::exists(script));
    const zw_test::Outcome run =
        run_zwomp("--headless --shots-only --seed 5 --start-room forest1 --frames 600 --save-dir " + (dir / "save").string() +
                  " --input " + script + " --trace " + (dir / "trace.jsonl").string() + " --dump-state 395:" +
                  (dir / "out.json").string() + " --dump-state 440:" + (dir / "before.json").string() +
                  " --dump-state 520:" + (dir / "fight.json").string() + " --dump-state 600:" +
                  (dir / "after.json").string());
    ASSERT_EQ(run.status, 0) << run.out;

    std::vector<nlohmann::json> kills;
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == "kill") kills.push_back(j);
    }
    const nlohmann::json out = load_json(dir / "out.json"), before = load_json(dir / "before.json");
    const nlohmann::json fight = load_json(dir / "fight.json"), after = load_json(dir / "after.json");
    for (const nlohmann::json* d : {&out, &before, &fight, &after}) ASSERT_FALSE(d->is_discarded());

    // The fight: slimes and a zombi come down on the cat at the pit's edge and die.
    std::vector<nlohmann::json> by520;
    for (const auto& k : kills)
        if (k["frame"].get<int>() <= 520) by520.push_back(k);
    ASSERT_GE(by520.size(), 3u);
    EXPECT_EQ(by520[0]["kind"], "slime");
    EXPECT_EQ(by520[0]["coins"], 75) << "a slime's pay for one player";
    EXPECT_EQ(by520[0]["bio"], 1) << "the first slime unlocks its bio";

    // A kind's bio comes with its first kill out of a hazard and never again; its flag is set then.
    // Counted kills raise the streak one by one (the kills follow each other well within its timer).
    std::map<std::string, int> bios;
    double coins = 0;
    int counted = 0;
    for (const auto& k : by520) {
        SCOPED_TRACE(k.dump());
        const std::string kind = k["kind"];
        bios[kind] += k["bio"].get<int>();
        coins += k["coins"].get<double>();
        counted += k["counted"].get<double>() == 1;
        EXPECT_EQ(k["streak"].get<double>(), counted);
    }
    for (const auto& [kind, n] : bios) {
        SCOPED_TRACE(kind);
        EXPECT_LE(n, 1);
        EXPECT_EQ(before["globals"]["bio" + kind], 0) << "unknown before the fight";
        EXPECT_EQ(fight["globals"]["bio" + kind], n);
    }
    EXPECT_GE(counted, 2);

    // The coins fly at the cat and turn into money, a cent each; many fall into the fire instead.
    EXPECT_EQ(before["globals"]["money"], 0);
    const double money = fight["globals"]["money"];
    EXPECT_GE(money, 0.3);
    EXPECT_LE(money, coins / 100);
    EXPECT_GE(after["globals"]["money"].get<double>(), money);

    // The streak stands at the count of the kills while its timer runs, and is over later.
    EXPECT_EQ(fight["globals"]["murderstreak"], counted);
    EXPECT_EQ(after["globals"]["murderstreak"], 0);

    // The cat came out near x 730, reached the pit's edge and is still there.
    const nlohmann::json* start = first_of(out, "voltpug");
    const nlohmann::json* end = first_of(after, "voltpug");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_LT((*start)["x"].get<double>(), 760);
    EXPECT_GT((*end)["x"].get<double>(), 900);
    EXPECT_GT((*end)["hp"].get<double>(), 0);
    EXPECT_EQ(first_of(after, "voltpugdie"), nullptr);
    EXPECT_EQ(first_of(after, "voltpugrespawn"), nullptr);
    fs::remove_all(dir);
}

}  // namespace
