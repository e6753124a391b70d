// The long run of the forest zone: 200 seeds each of forest1, forest2 and forestboss, played
// logic only by a pad that holds right, runs, fires and jumps, until each room ends (goal, restart
// or lost run). Reports the logic rate over every frame played, each room's dearest frame, and
// fails (status 1) when a room does not end or a frame of play costs more than twice the heaviest
// scene's whole-frame budget. Costs are the CPU time of the playing thread. `bench_forest_seeds N` plays N seeds instead.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "../tests/run/pad_rooms.hpp"

namespace {

constexpr long kCap = 3600;
constexpr double kHeaviestFrameMs = 4;  // the whole-frame target of the heaviest scene

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    bool ok = true;
    long all_frames = 0;
    double all_ms = 0;
    for (const char* room : {"forest1", "forest2", "forestboss"}) {
        long frames = 0, longest = 0;
        double ms = 0, slowest = 0, first = 0;
        int slowest_seed = 0, goals = 0, restarts = 0, open = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const zw_pad_rooms::Outcome o = zw_pad_rooms::play(room, seed, kCap, true);
            frames += o.frames;
            ms += o.total_ms;
            longest = std::max(longest, o.frames);
            first = std::max(first, o.first_ms);
            if (o.slowest_ms > slowest) {
                slowest = o.slowest_ms;
                slowest_seed = seed;
            }
            if (o.how.empty()) {
                ++open;
                std::printf("forest seeds %-10s seed %d: still going after %ld frames\n", room, seed, kCap);
            }
            goals += o.how == "next room" && o.next != "gameover";
            restarts += o.how == "restart";
        }
        all_frames += frames;
        all_ms += ms;
        const bool room_ok = open == 0 && slowest <= 2 * kHeaviestFrameMs;
        ok = ok && room_ok;
        std::printf(
            "forest seeds %-10s %d seeds: %ld frames, logic %.0f frames/s, dearest frame of play %.2f ms (seed %d), "
            "of a first frame %.2f ms, longest room %ld frames; %d reached the next room, %d restarted, %d lost, %d never "
            "ended  %s\n",
            room, seeds, frames, frames / (ms / 1000), slowest, slowest_seed, first, longest, goals, restarts,
            seeds - goals - restarts - open, open, room_ok ? "ok" : "FAILED");
    }
    std::printf("forest seeds all rooms: %ld frames, logic %.0f frames/s (target >= 2000)\n", all_frames,
                all_frames / (all_ms / 1000));
    return ok ? 0 : 1;
}
