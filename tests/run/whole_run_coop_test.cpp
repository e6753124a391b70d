// A two-player campaign played from its input script: the first start, two pads picking two
// players in the title's set-up, and forest1 with both cats until their lives run out, through a
// room restart, to the game-over screen, whose scores meet the co-op table.
#include "whole_run.hpp"

namespace {

using zw_test::Arrival;

// What the script reaches. Change it here when a landing moves the run (and check the new values
// against the screenshots: ZWOMP_KEEP_SCREENSHOTS=1 leaves them in build/screenshots).
const char* const kScript = "coop_game_over.txt";
constexpr long kFrames = 2400;
const std::vector<Arrival> kArrivals = {
    //  room        money money2 levels livei liveii
    {"loading"},
    {"launch",      0,    0,     0,     0,    0},
    {"warning",     0,    0,     0,     0,    0},
    {"title",       0,    0,     0,     0,    0},
    {"forest1",     0,    0,     1,     2,    2},
    // player 1 out of lives, player 2's capsule lost: the watchdog starts the level again
    {"forest1",     1.32, 0,     1,     0,    1},
    {"gameover",    1.32, 2.74,  1,     0,    0},
};
// The game-over screen's scores (money x levels), the record text and the co-op table after them.
constexpr double kScore1 = 1.32, kScore2 = 2.74;
const char* const kRecord = "";  // 4.06 in all is below the table's tenth entry
const std::vector<std::string> kCoopTable = {
    "AEH/BUB: $10.25/$5.25", "AAA/BOB: $9.24/$4.24", "AGH/BUB: $8.23/$3.23", "ECH/BAB: $7.22/$2.22",
    "UGH/BAA: $6.21/$1.21",  "GUC/CIG: $6.20/$1.20", "UCC/IGU: $6.19/$1.19", "CCI/GUC: $6.18/$1.18",
    "CIG/UCC: $6.17/$1.17",  "IGU/CCI: $6.16/$1.16"};
const std::vector<std::pair<long, std::string>> kShots = {
    {492, "coop-run-setup.png"}, {1250, "coop-run-forest1.png"}, {1300, "coop-run-respawn.png"},
    {1700, "coop-run-forest1-again.png"}, {2390, "coop-run-gameover.png"}};

TEST(WholeRuns, TwoPlayersLoseTheirLastLivesAndTheGameOverScreenMeetsTheCoopTable) {
    const zw_test::WholeRun run = zw_test::replay(kScript, kFrames, kShots);
    ASSERT_EQ(run.status, 0) << run.out;
    zw_test::check_arrivals(kArrivals, run.starts);
    ASSERT_TRUE(run.scores.is_object()) << "no scores entered";
    EXPECT_NEAR(run.scores["p1score"].get<double>(), kScore1, 1e-9) << "player 1's score";
    EXPECT_NEAR(run.scores["p2score"].get<double>(), kScore2, 1e-9) << "player 2's score";
    EXPECT_EQ(run.scores["record"], kRecord) << "the local record text";
    ASSERT_TRUE(run.last.is_object());
    const auto& g = run.last["globals"];
    for (std::size_t i = 0; i < kCoopTable.size(); ++i) {
        const std::string key = "h2sc" + std::to_string(i + 1);
        EXPECT_EQ(g[key], kCoopTable[i]) << "the co-op table's entry " << key;
    }
    EXPECT_EQ(g["livei"], 0);
    EXPECT_EQ(g["liveii"], 0);
    EXPECT_EQ(zw_test::count_kind(run.last, "gameovercontrol"), 1) << "the run ends on the game-over screen";
}

}  // namespace
