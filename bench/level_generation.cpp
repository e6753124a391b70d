// Cost of a room start's generator chain: a forest level built in frame 0, per level and seed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "levels/generator.hpp"
#include "runtime/app/options.hpp"
#include "runtime/app/runner.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "startup/game.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Counts up from 1. One object serves all rooms and runs, so no two requests in a program run get
// the same number, and the same sequence comes back the next time the program is started.
class Seeds : public rt::SeedSource {
public:
    std::uint64_t next_seed() override { return ++n; }
    std::uint64_t n = 0;
};

}  // namespace

int main() {
    std::string error;
    const rt::RoomTable all = rt::RoomTable::load_json_file(rt::data_dir() + "/rooms.json", &error);
    if (all.size() == 0) {
        std::printf("no room list: %s\n", error.c_str());
        return 1;
    }
    // The rooms without the run controller, so that the chain is timed alone.
    rt::RoomTable rooms;
    for (int i = 0; i < all.size(); ++i) {
        rt::RoomDef def = all.at(i);
        // Only the guicontrol placements survive; everything else placed in the room is dropped
        // before the engine sees the table.
        std::erase_if(def.instances, [](const rt::PlacedInstance& p) { return p.kind != "guicontrol"; });
        rooms.add(std::move(def));
    }
    rt::SpriteBank sprites;
    sprites.load_table(rt::data_dir() + "/sprites.json");
    Seeds seeds;
    for (const char* room : {"forest1", "forest2", "forestboss"}) {
        constexpr int kRuns = 50;
        // A huge start value, so the first run's time replaces it whatever it is.
        double best = 1e18, total = 0;
        std::size_t instances = 0;
        for (int r = 0; r < kRuns; ++r) {
            // A fresh engine for each run, so no run starts with the instances of the last. The
            // sprite bank and the seeds are declared outside the loops because the engine only
            // holds pointers to them.
            auto engine = std::make_unique<rt::Engine>(rooms);
            rt::Options opt;
            opt.headless = true;
            zw::game_setup().init(*engine, opt);
            engine->sprites = &sprites;
            engine->seeds = &seeds;
            engine->start(engine->rooms().find(room));
            // The clock starts after the engine is built and the room started, so neither counts
            // towards the chain's time.
            const auto t0 = Clock::now();
            zw::run_room_generator(*engine);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            best = std::min(best, ms);
            total += ms;
            instances += static_cast<std::size_t>(engine->instance_count());
        }
        std::printf("%-10s generator chain: best %.2f ms, mean %.2f ms, %zu instances on average\n", room, best,
                    total / kRuns, instances / kRuns);
    }
    return 0;
}
