// A one-player campaign played from its input script: the first start, the title's menus into
// forest1, the forest zone's levels crossed to their goals, both shops, and the forest boss beaten
// into the sewers.
#include "whole_run.hpp"

namespace {

using zw_test::Arrival;

// What the script reaches. Change it here when a landing moves the run (and check the new values
// against the screenshots: ZWOMP_KEEP_SCREENSHOTS=1 leaves them in build/screenshots). The script
// was found by build/route_search from the first start's menus.
const std::vector<Arrival> kCampaign = {
    //  room          money  money2 levels livei liveii
    {"forest1",       0,     0,     1,     3,    0},
    // forest1's coins and kills; the shop takes $35.50 of them
    {"forest1shop",   37.22, 0,     1,     3,    0},
    {"forest2",       1.72,  0,     2,     3,    0},
    // forest2 crossed without a death; its shop takes $26.68
    {"forest2shop",   28.59, 0,     2,     3,    0},
    {"forestboss",    1.91,  0,     3,     3,    0},
    // the boss's coins; still no life lost
    {"sewers1",       15.34, 0,     4,     3,    0},
};
const zw_test::Script kRun = {
    "solo_campaign.txt", 13500, zw_test::joined({zw_test::first_start(), kCampaign}),
    {{470, "solo-run-title.png"}, {1400, "solo-run-forest1.png"}, {2560, "solo-run-forest1-pit.png"},
     {3690, "solo-run-forest1-goal.png"}, {3790, "solo-run-forest1shop.png"}, {3955, "solo-run-forest2.png"},
     {5000, "solo-run-forest2-stones.png"}, {7340, "solo-run-forest2-goal.png"},
     {7450, "solo-run-forest2shop.png"}, {7590, "solo-run-forest2shop-done.png"},
     {7700, "solo-run-forestboss.png"}, {8600, "solo-run-forestboss-safe.png"},
     {13262, "solo-run-forestboss-goal.png"}, {13495, "solo-run-sewers1.png"}}};

// What the two shops sold, as the run still holds it in the sewers: forest1shop's submachine gun,
// wasp ammo and two items, forest2shop's shotgun with flame and grenade ammo.
struct Bought {
    const char* global;
    nlohmann::json value;
};
const std::vector<Bought> kBought = {
    {"wpn", {"pistol", "subm", "shotgun", "nothing", "nothing", "nothing"}},
    {"amo", {"default", "wasp", "flame", "grenade", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing",
             "nothing", "nothing", "nothing", "nothing"}},
    {"wasps", 50},
    {"flames", 50},
    {"grenades", 50},
    {"binocularsi", 1},
    {"cocainei", 1},
    {"boughtforest", 1},
};

TEST(WholeRuns, OnePlayerCrossesTheForestZoneBuysInBothShopsAndBeatsTheBossIntoTheSewers) {
    zw_test::WholeRun run;
    ASSERT_NO_FATAL_FAILURE(zw_test::play_and_check_arrivals(kRun, run));
    EXPECT_TRUE(run.restarts.empty()) << "no level starts over";
    const auto& g = run.last["globals"];
    for (const Bought& b : kBought) EXPECT_EQ(g[b.global], b.value) << "bought in the forest shops: " << b.global;
    EXPECT_EQ(g["defeatforestboss"], 1) << "the forest boss is beaten";
    EXPECT_EQ(g["world"], "sewers");
}

}  // namespace
