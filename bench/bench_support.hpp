#pragma once
// What the benchmarks share: a timer that keeps the best and the mean, and the game headless with
// its rooms, drawing kit, an offline network and files in memory.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "runtime/app/options.hpp"
#include "runtime/app/runner.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/drawing_kit.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/runtime_settings.hpp"
#include "runtime/io/scripted_net.hpp"
#include "game/globals.hpp"
#include "startup/game.hpp"

namespace bench {

// Frames are timed by the processor time of the thread that runs them, not by the wall clock: the
// targets are a frame's cost on one core, and on a machine shared with other work the wall clock
// also counts the time the thread waits for its core.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<Clock>;
    static constexpr bool is_steady = true;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(static_cast<rep>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};

struct Timing {
    double best = 1e18, total = 0;
    int n = 0;
    void add(Clock::time_point t0) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        best = std::min(best, ms);
        total += ms;
        ++n;
    }
};

// The mean and the worst of a run of whole frames, in milliseconds.
struct FrameFigure {
    double mean = 0, worst = 0;
};
inline FrameFigure measure_frames(rt::Engine& e, int frames) {
    double total = 0, worst = 0;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        e.run_frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    return {total / frames, worst};
}

inline rt::RoomTable game_rooms() {
    std::string error;
    return rt::RoomTable::load_json_file(rt::data_dir() + "/rooms.json", &error);
}

struct Game {
    Game(int screen_w, int screen_h) : kit(rt::data_dir() + "/sprites.json", screen_w, screen_h), e(game_rooms()) {
        e.files = &files;
        e.http = &net;
        e.settings = &settings;
        kit.attach(e);
        rt::Options opt;
        opt.headless = true;
        zw::game_setup().init(e, opt);
    }
    // Enters `room` as `--start-room` does (start-up defaults, the lives), with `players` cats and a
    // fixed seed, and runs past the go-live and the entry box, so the measured frames are live play.
    void enter_live_room(const char* room, int players = 1) {
        e.seeds = &seeds;
        rt::Options opt;
        opt.headless = true;
        opt.start_room = room;
        const rt::GameSetup setup = zw::game_setup();
        e.globals.reset_all();
        if (setup.before_start_room) setup.before_start_room(e, opt);
        if (players != 1) zw::glob().players = players;
        e.start(e.rooms().find(room));
        for (int i = 0; i < 400; ++i) e.run_frame();
    }

    struct FixedSeeds : rt::SeedSource {
        std::uint64_t next_seed() override { return 11; }
    };
    FixedSeeds seeds;
    rt::DrawingKit kit;
    rt::ScriptedNet net;
    rt::MemoryFileSystem files;
    rt::RuntimeSettings settings;
    rt::Engine e;
};

}  // namespace bench
