// A one-player campaign played from its input script: the first start, the title's menus into
// forest1, the level crossed to its goal, a shop that sells, and on through the forest zone.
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
};
const zw_test::Script kRun = {
    "solo_campaign.txt", 3960, zw_test::joined({zw_test::first_start(), kCampaign}),
    {{470, "solo-run-title.png"}, {1400, "solo-run-forest1.png"}, {2560, "solo-run-forest1-pit.png"},
     {3690, "solo-run-forest1-goal.png"}, {3790, "solo-run-forest1shop.png"}, {3955, "solo-run-forest2.png"}}};

// What forest1's shop sold: the merchant's submachine gun, wasp ammo and two items.
struct Bought {
    const char* global;
    nlohmann::json value;
};
const std::vector<Bought> kBought = {
    {"wpn", {"pistol", "subm", "nothing", "nothing", "nothing", "nothing"}},
    {"wasps", 50},
    {"binocularsi", 1},
    {"cocainei", 1},
    {"boughtforest", 1},
};

TEST(WholeRuns, OnePlayerCrossesTheForestShopsOnTheWayAndGoesOn) {
    zw_test::WholeRun run;
    ASSERT_NO_FATAL_FAILURE(zw_test::play_and_check_arrivals(kRun, run));
    EXPECT_TRUE(run.restarts.empty()) << "no level starts over";
    const auto& g = run.last["globals"];
    for (const Bought& b : kBought) EXPECT_EQ(g[b.global], b.value) << "bought in forest1shop: " << b.global;
}

}  // namespace
