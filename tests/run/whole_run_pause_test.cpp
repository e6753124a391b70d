// A first start of the game played from its input script: the first-run screens, the title's menus
// into forest1, a pause that lowers the music and quits, and the whole game started again, whose
// save keeps the lowered music.
#include "whole_run.hpp"

namespace {

using zw_test::Arrival;

// What the script reaches. Change it here when a landing moves the run (and check the new values
// against the screenshots: ZWOMP_KEEP_SCREENSHOTS=1 leaves them in build/screenshots).
constexpr long kQuitFrame = 1257;        // "yes" on the quit screen
constexpr double kMusicAfterPause = 0.8;  // eight frames of the stick held left at 1/40 a frame
// The quit from the pause puts every global back to its default and reads the save again, so the
// second start passes the first start's rooms again.
const std::vector<Arrival> kIntoForest1 = {
    //  room        money money2 levels livei liveii
    {"forest1",     0,    0,     1,     3,    0},
};
const zw_test::Script kRun = {
    "pause_quit_start_again.txt", 2200,
    zw_test::joined({zw_test::first_start(), kIntoForest1, zw_test::first_start(), kIntoForest1}),
    {{66, "pause-run-calibration.png"}, {300, "pause-run-warning.png"}, {470, "pause-run-title.png"},
     {478, "pause-run-setup.png"}, {1190, "pause-run-forest1.png"}, {1225, "pause-run-audio.png"},
     {1255, "pause-run-quit.png"}, {1340, "pause-run-title-again.png"}, {2190, "pause-run-forest1-again.png"}}};

TEST(WholeRuns, APauseLowersTheMusicQuitsAndTheGameStartsAgainIntoTheCampaign) {
    zw_test::WholeRun run;
    ASSERT_NO_FATAL_FAILURE(zw_test::play_and_check_arrivals(kRun, run));
    EXPECT_EQ(run.restarts, std::vector<long>{kQuitFrame}) << "restarts of the whole game";
    const auto& g = run.last["globals"];
    EXPECT_NEAR(g["musicvol"].get<double>(), kMusicAfterPause, 1e-9) << "saved by the audio screen, read at restart";
    EXPECT_EQ(g["mastervol"], 1);
    EXPECT_EQ(g["firsttime"], 0) << "the second start shows no first-run screens";
    EXPECT_EQ(zw_test::count_kind(run.last, "voltpug"), 1) << "the cat out of its box in the second forest1";
    EXPECT_EQ(zw_test::count_kind(run.last, "pause"), 0);
}

}  // namespace
