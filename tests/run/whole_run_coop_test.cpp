// A two-player campaign played from its input script: the first start, two pads picking two
// players in the title's set-up, and forest1 with both cats until their lives run out, through a
// room restart, to the game-over screen, whose scores meet the co-op table.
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

}  // namespace
