#pragma once
// What the benchmarks share: a timer that keeps the best and the mean, and the game headless with
// its rooms, drawing kit, an offline network and files in memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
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
    double best = 1e18, worst = 0, total = 0;
    int n = 0;
    void add(Clock::time_point t0) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        best = std::min(best, ms);
        worst = std::max(worst, ms);
        total += ms;
        ++n;
    }
    double mean() const { return n ? total / n : 0.0; }
};

// The mean wall-clock time of one call, in microseconds, over `calls` calls: for the file work,
// whose cost is also the waiting on the disk.
template <class F>
double micros_per_call(int calls, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / calls;
}

// The mean and the worst of a run of whole frames, in milliseconds.
struct FrameFigure {
    double mean = 0, worst = 0;
};
inline FrameFigure measure_frames(rt::Engine& e, int frames) {
    Timing t;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        e.run_frame();
        t.add(t0);
    }
    return {t.mean(), t.worst};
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
    // The game entered live at `room` (see enter_live_room).
    Game(int screen_w, int screen_h, const char* room, int players = 1) : Game(screen_w, screen_h) {
        enter_live_room(room, players);
    }
    // Enters `room` as `--start-room` does (start-up defaults, the lives), with `players` cats and a
    // fixed seed, and runs past the go-live and the entry box, so the measured frames are live play,
    // at a measured rate of 60 (the rate nothing here measures: the frames are not throttled).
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
        e.fps_real = 60;
    }

    // With `on` false the frames run their draw events without a renderer, as a game without
    // a screen does; the sprites stay for the masks. True puts the software renderer back.
    void drawn(bool on) {
        if (on) {
            kit.attach(e);
            return;
        }
        e.gfx = nullptr;
        e.draw_sink = nullptr;
        e.drawing = nullptr;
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

// Both cats kept in their recovery, so nothing hurts them: a measured scene stays the live level
// instead of going back to its get-ready card when a cat dies.
// With arguments, only the cases named: to profile one case alone. Without, every case.
inline bool wanted(int argc, char** argv, const char* name) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

inline void hold_cats(rt::Engine& e) {
    for (int p = 0; p < 2; ++p)
        if (auto* c = dynamic_cast<zw::catbody*>(zw::cat_body(e, p))) c->recov = 60;
}

// A live level held at a full load while its frames are measured: zombies placed where the scene
// wants them are kept standing (their hp put back after every frame) and the cats kept unhurt, so
// that what the frames measure stays in the view and every measured frame holds the same load.
struct HeldScene {
    HeldScene(const char* room, int players = 1, int screen_w = 1280, int screen_h = 720)
        : game(screen_w, screen_h, room, players), e(game.e) {}

    // `n` zombies, the i-th at `at(i)` (an {x, y} pair).
    template <class At>
    void zombies(int n, At&& at) {
        for (int i = 0; i < n; ++i) {
            const auto [x, y] = at(i);
            if (rt::Instance* z = zw::create_named(e, "zombi", x, y)) enemies.push_back(z->id());
        }
    }

    // Puts the zombies' hp back and holds both cats' recovery.
    void hold() {
        for (int id : enemies)
            if (auto* z = e.get<zw::enemyparent>(id)) z->hp = 1000;
        hold_cats(e);
    }

    // What a measured frame runs.
    enum class Frames {
        logic,        // the logic phases alone: no draw event runs
        no_renderer,  // every phase, the draw events without a renderer, as a game without a
                      // screen runs them: what the draw pass keeps (smoke that thins, sparks that
                      // fade) changes as in play, and nothing is drawn
        whole,        // every phase, drawn by the software renderer
    };

    // The mean of `frames` frames, each timed alone: `before(i)` runs ahead of frame i and
    // `after(i)` after it (after the hold), both outside the time.
    // BENCH_FRAMES=N measures N frames instead of the case's own count: for a profiler, whose
    // figure for the measured frames alone is the difference of two counts (the set-up drops out).
    template <class Before, class After>
    double measure(Frames what, int frames, Before&& before, After&& after) {
        if (const char* n = std::getenv("BENCH_FRAMES")) frames = std::max(1, std::atoi(n));
        e.draw_enabled = what != Frames::logic;
        if (what == Frames::no_renderer) game.drawn(false);
        Timing t;
        for (int i = 0; i < frames; ++i) {
            before(i);
            const auto t0 = Clock::now();
            e.run_frame();
            t.add(t0);
            hold();
            after(i);
        }
        if (what == Frames::no_renderer) game.drawn(true);
        return t.mean();
    }
    template <class After>
    double measure(Frames what, int frames, After&& after) {
        return measure(what, frames, [](int) {}, after);
    }
    // Drawn by the software renderer, or the logic phases alone.
    template <class Before, class After>
    double measure(bool draw, int frames, Before&& before, After&& after) {
        return measure(draw ? Frames::whole : Frames::logic, frames, before, after);
    }
    template <class After>
    double measure(bool draw, int frames, After&& after) {
        return measure(draw ? Frames::whole : Frames::logic, frames, after);
    }

    // The line under a case: the view and what the room holds at the end, and `more`.
    void print_end(const std::string& more = "") const {
        std::printf("  view %gx%g, %d instances at the end%s\n", e.view.w * 1.0, e.view.h * 1.0, e.instance_count(),
                    more.c_str());
    }

    Game game;
    rt::Engine& e;
    std::vector<int> enemies;
};

}  // namespace bench
