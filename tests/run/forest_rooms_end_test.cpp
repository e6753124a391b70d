// Every forest room ends under a pad that only holds right, runs, fires and jumps, on every seed
// the suite plays: no crash, and no room that goes on for ever. The cat gets into the goal, or the
// vortex or an enemy kills it and the room starts over or the run is lost; in the boss room,
// where the vortex stands still, the boss or the cat falls. The full 200 seeds, with the cost of
// each frame, are the benchmark bench_forest_seeds.
#include <gtest/gtest.h>

#include "run/pad_rooms.hpp"

namespace {

// Seeds 1 to kSeeds of each room; the benchmark plays 1 to 200.
constexpr int kSeeds = 4;
// Two minutes of play at 30 frames a second: the vortex crosses a whole forest level well before.
constexpr long kCap = 3600;

TEST(ForestRooms, APadThatHoldsRightJumpsAndFiresEndsEveryForestRoomOnEverySeed) {
    for (const char* room : {"forest1", "forest2", "forestboss"}) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            const zw_pad_rooms::Outcome o = zw_pad_rooms::play(room, seed, kCap);
            EXPECT_FALSE(o.how.empty()) << room << ", seed " << seed << ": still going after " << kCap << " frames";
            if (!o.how.empty()) {
                EXPECT_GT(o.frames, 300) << room << ", seed " << seed << ": over before the go-live";
            }
        }
    }
}

}  // namespace
