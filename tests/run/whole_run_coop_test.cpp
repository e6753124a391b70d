// Two-player campaigns played from their input scripts: the first start, two pads picking two
// players in the title's set-up, and the cats until their lives run out, to the game-over screen,
// whose scores meet the co-op table. One run loses both cats in forest1 through a room restart;
// the other finishes forest1 with both, buys in forest1shop and loses in forest2.
#include "whole_run.hpp"

namespace {

using zw_test::Arrival;

// What the script reaches. Change it here when a landing moves the run (and check the new values
// against the screenshots: ZWOMP_KEEP_SCREENSHOTS=1 leaves them in build/screenshots).
const zw_test::Script kRun = {
    "coop_game_over.txt", 2400,
    zw_test::joined({zw_test::first_start(),
                     {
                         //  room        money money2 levels livei liveii
                         {"forest1",     0,    0,     1,     2,    2},
                         // player 1 out of lives, player 2's capsule lost: the watchdog starts the
                         // level again
                         {"forest1",     1.32, 0,     1,     0,    1},
                         {"gameover",    1.32, 2.74,  1,     0,    0},
                     }}),
    {{492, "coop-run-setup.png"}, {1250, "coop-run-forest1.png"}, {1300, "coop-run-respawn.png"},
     {1700, "coop-run-forest1-again.png"}, {2390, "coop-run-gameover.png"}}};

// 4.06 in all is below the default co-op table's tenth entry: no record, the table as it was.
const zw_test::CoopGameOver kEnd = {
    1.32, 2.74, "",
    {"AEH/BUB: $10.25/$5.25", "AAA/BOB: $9.24/$4.24", "AGH/BUB: $8.23/$3.23", "ECH/BAB: $7.22/$2.22",
     "UGH/BAA: $6.21/$1.21", "GUC/CIG: $6.20/$1.20", "UCC/IGU: $6.19/$1.19", "CCI/GUC: $6.18/$1.18",
     "CIG/UCC: $6.17/$1.17", "IGU/CCI: $6.16/$1.16"}};

TEST(WholeRuns, TwoPlayersLoseTheirLastLivesAndTheGameOverScreenMeetsTheCoopTable) {
    zw_test::WholeRun run;
    ASSERT_NO_FATAL_FAILURE(zw_test::play_and_check_arrivals(kRun, run));
    zw_test::check_coop_game_over(run, kEnd);
}

// The pad menus, both cats through forest1's goal, a purchase each, and forest2 lost.
const zw_test::Script kForest2Run = {
    "coop_forest2.txt", 4600,
    zw_test::joined({zw_test::first_start(),
                     {
                         //  room        money  money2 levels livei liveii
                         {"forest1",     0,     0,     1,     2,    2},
                         // player 2 lost a life on the way
                         {"forest1shop", 31.14, 51.12, 1,     2,    1},
                         // both bought the submachine gun at $17
                         {"forest2",     14.14, 34.12, 2,     2,    1},
                         {"gameover",    16.72, 38.94, 2,     0,    0},
                     }}),
    {{492, "coop-forest2-setup.png"}, {1250, "coop-forest2-forest1.png"}, {3500, "coop-forest2-goal.png"},
     {3548, "coop-forest2-shop.png"}, {3556, "coop-forest2-bought.png"}, {4100, "coop-forest2-forest2.png"},
     {4300, "coop-forest2-lost.png"}, {4590, "coop-forest2-gameover.png"}}};

// 111.32 in all beats the table's first entry: a new first place, written with the scores rounded
// and without dollar signs, every old entry one place down and the last one gone.
const zw_test::CoopGameOver kForest2End = {
    33.44, 77.88, "NEW \\#1 LOCAL#ZWOMP-PAIGN CO-OP RECORD!",
    {"AAA/AAA: 33/78", "AEH/BUB: $10.25/$5.25", "AAA/BOB: $9.24/$4.24", "AGH/BUB: $8.23/$3.23",
     "ECH/BAB: $7.22/$2.22", "UGH/BAA: $6.21/$1.21", "GUC/CIG: $6.20/$1.20", "UCC/IGU: $6.19/$1.19",
     "CCI/GUC: $6.18/$1.18", "CIG/UCC: $6.17/$1.17"}};

TEST(WholeRuns, TwoPlayersFinishTheFirstLevelBuyInTheShopAndLoseTheSecondIntoANewCoopRecord) {
    zw_test::WholeRun run;
    ASSERT_NO_FATAL_FAILURE(zw_test::play_and_check_arrivals(kForest2Run, run));
    EXPECT_TRUE(run.restarts.empty()) << "restarts of the whole game";
    zw_test::check_coop_game_over(run, kForest2End);
    // The game-over screen still holds the run's wheels.
    const nlohmann::json wheel = {"pistol", "subm", "nothing", "nothing", "nothing", "nothing"};
    EXPECT_EQ(run.last["globals"]["wpn"], wheel) << "player 1's weapon wheel";
    EXPECT_EQ(run.last["globals"]["wpn2"], wheel) << "player 2's weapon wheel";
}

}  // namespace
