// Cost of a frame of a long level with parking: forest2 (7,200 px) with the view at its start,
// beside the same level without parking and beside small rooms (forest2's generator in a room
// three views wide, and an empty shop). Headless, with the software renderer drawing every frame.
// BENCH_CASE=n runs one case, BENCH_FRAMES=n times n frames, BENCH_KINDS=1 lists what stays awake.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "game/globals.hpp"
#include "run/dummy.hpp"
#include "run/gamecontrol.hpp"
#include "run/gamecontrol_parking.hpp"
#include "runtime/app/options.hpp"
#include "runtime/app/runner.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/drawing_kit.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "startup/game.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Hands out 7 at each request, so the cases that share a room differ in parking or width and not
// in their seed.
class Seeds : public rt::SeedSource {
public:
    std::uint64_t next_seed() override { return 7; }
};

// What one case yields: ms is the mean over the timed frames, while the counts and the view's
// position are read once, after the last of them.
struct Result {
    double ms = 0;
    int instances = 0, placeholders = 0, awake_blocks = 0;
    double view_x = 0;
};

// Runs one case in an engine of its own. A width of 0 keeps the room's own width; a positive one
// replaces it in a private copy of the table, so the next case still sees the original.
Result measure(const rt::RoomTable& all, const char* room, int width, bool parking) {
    rt::RoomTable rooms;
    for (int i = 0; i < all.size(); ++i) {
        rt::RoomDef def = all.at(i);
        if (def.name == room && width > 0) def.width = width;
        rooms.add(std::move(def));
    }
    rt::DrawingKit kit(rt::data_dir() + "/sprites.json");
    // Declared before the engine, which keeps a pointer to it, so it is destroyed after the
    // engine.
    Seeds seeds;
    rt::Engine e(std::move(rooms));
    kit.attach(e);
    e.seeds = &seeds;
    e.random.seed_with(7);
    rt::Options opt;
    opt.headless = true;
    zw::game_setup().init(e, opt);
    e.globals.reset_all();
    zw::glob().players = 1;
    e.start(e.rooms().find(room));
    // Past the go-live: merged, lettered, parked.
    for (int f = 0; f < 300; ++f) e.run_frame();
    auto* gc = e.first<zw::gamecontrol>();
    // Stops the parking and wake-up alarms by setting them to -1. It does nothing when parking is
    // wanted or when the room has no gamecontrol. It is called before each timed frame, so an
    // alarm set again during one frame does not survive into the next.
    const auto hold_parking = [&] {
        if (parking || !gc) return;
        gc->alarm[zw::gamecontrol::kParking] = -1;
        gc->alarm[zw::gamecontrol::kWakeUp] = -1;
    };
    if (!parking) {
        // The 300 frames above ran with parking on, so what they parked is brought back first;
        // holding the alarms alone would leave those placeholders in place.
        for (rt::Instance* ph : e.instances_of(rt::kind_of<zw::dummy>())) zw::bring_back(e, *ph);
        hold_parking();
    }
    // Text that is not a number reads as 0 and is raised to 1, which also keeps the division by
    // kFrames below valid.
    const int kFrames = std::getenv("BENCH_FRAMES") ? std::max(1, std::atoi(std::getenv("BENCH_FRAMES"))) : 300;
    const auto t0 = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
        hold_parking();
        e.run_frame();
    }
    Result r;
    r.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kFrames;
    r.instances = e.instance_count();
    r.view_x = e.view.x;
    // The time has already been taken, so building this list does not add to it.
    if (std::getenv("BENCH_KINDS")) {
        std::map<std::string, int> by;
        for (rt::Instance* i : e.snapshot()) ++by[i->kind()->name];
        for (auto& [k, n] : by) std::printf("  %s %d\n", k.c_str(), n);
    }
    r.placeholders = e.count(rt::kind_of<zw::dummy>());
    // The kind is looked up by name and may be absent, in which case the count stays 0.
    const rt::Kind* block = e.kinds().find("block");
    r.awake_blocks = block ? e.count(block) : 0;
    return r;
}

}  // namespace

int main() {
    std::string error;
    const rt::RoomTable all = rt::RoomTable::load_json_file(rt::data_dir() + "/rooms.json", &error);
    if (all.size() == 0) {
        std::printf("no room list: %s\n", error.c_str());
        return 1;
    }
    struct Case {
        const char* what;
        const char* room;
        int width;
        bool parking;
    };
    // The position in this list is the number BENCH_CASE selects, counted from 0: BENCH_CASE=2
    // runs the 1080 px layout. Moving a row changes its number.
    const Case cases[] = {
        {"forest2, 7200 px, parking", "forest2", 0, true},
        {"forest2, 7200 px, no parking", "forest2", 0, false},
        {"forest2 layout, 1080 px, parking", "forest2", 1080, true},
        {"forest1shop, 360 px", "forest1shop", 0, true},
    };
    const char* only = std::getenv("BENCH_CASE");
    int index = -1;
    for (const Case& c : cases) {
        // The comma raises the index before the test, so skipped cases are counted too. Without
        // BENCH_CASE, only is null and the test lets each case through.
        if (++index, only && std::atoi(only) != index) continue;
        const Result r = measure(all, c.room, c.width, c.parking);
        std::printf("%-34s %7.3f ms/frame  %8.0f frames/s  view at x %4.0f: %5d awake instances, %5d placeholders, "
                    "%4d blocks\n",
                    c.what, r.ms, 1000.0 / r.ms, r.view_x, r.instances, r.placeholders, r.awake_blocks);
    }
    return 0;
}
