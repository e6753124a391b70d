#pragma once
// A play room entered as `--start-room` enters it (start-up defaults, one cat with the three lives
// of a campaign's start) and played by a pad
// that holds right, runs, fires and jumps every 30 frames, until the room ends: the cat reaches
// the goal, dies behind the vortex or into a watchdog and the room starts over, or the run is
// lost. Logic only: the draw events run, as every frame's do, but with no renderer, so no pixel
// is made. Shared by the long test and its benchmark, which times the frames. No gtest here.
#include <time.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/globals.hpp"
#include "runtime/app/options.hpp"
#include "runtime/app/runner.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "runtime/input/input.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/runtime_settings.hpp"
#include "runtime/io/scripted_net.hpp"
#include "startup/game.hpp"

namespace zw_pad_rooms {

// The game's sprite and sound tables, loaded once: shapes, origins and sound lengths are rules.
inline rt::SpriteBank& sprites() {
    static rt::SpriteBank bank = [] {
        rt::SpriteBank b;
        b.load_table(rt::data_dir() + "/sprites.json");
        return b;
    }();
    return bank;
}

inline rt::SoundBank& sounds() {
    static rt::SoundBank bank = [] {
        rt::SoundBank b({"", false, 22050});
        b.load_table(rt::data_dir() + "/sounds.json");
        return b;
    }();
    return bank;
}

struct Outcome {
    long frames = 0;         // frames played from the room's start to its end (or the cap)
    std::string how;         // "next room", "restart" or "" when the cap came first
    std::string next;        // the room entered when it ended
    double slowest_ms = 0;   // the dearest frame of live play (from the entry box on), when timed
    double first_ms = 0;     // the room's first frame, when timed
    double total_ms = 0;     // all frames, when timed
};

constexpr int kJumpEvery = 30, kJumpHeld = 12;
constexpr long kLiveFrom = 330;  // the level is live and the entry box falls
constexpr int kRight = 32785, kRun = 32775, kShoot = 32774, kJump = 32776;

// The game's services in memory (no network, no disk, a silent mixer, two pad slots read at each
// frame's start) and the engine on the game's room list over them.
struct Rig {
    rt::ScriptedNet net;
    rt::MemoryFileSystem files;
    rt::RuntimeSettings settings;
    rt::Mixer mixer{sounds()};
    rt::Input input{2};
    std::unique_ptr<rt::Engine> e;

    Rig() {
        std::string error;
        e = std::make_unique<rt::Engine>(rt::RoomTable::load_json_file(rt::data_dir() + "/rooms.json", &error));
        e->files = &files;
        e->http = &net;
        e->settings = &settings;
        e->sprites = &sprites();
        e->audio = &mixer;
        e->input = &input;
        e->frame_start_hooks.push_back([this](long f) { input.begin_frame(f); });
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // Enters `room` as `--start-room` enters it, with the random source at `seed` (and `seeds` for
    // the levels' generators, when given).
    void start(const std::string& room, std::uint64_t seed, rt::SeedSource* seeds = nullptr) {
        rt::Options opt;
        opt.headless = true;
        opt.start_room = room;
        const rt::GameSetup setup = zw::game_setup();
        setup.init(*e, opt);
        e->globals.reset_all();
        if (setup.before_start_room) setup.before_start_room(*e, opt);
        if (seeds) e->seeds = seeds;
        e->random.seed_with(seed);
        e->start(e->rooms().find(room));
    }

    // The pad: from frame 1 it holds right, runs and fires; every kJumpEvery frames it presses jump
    // and lets go kJumpHeld frames later. `pad(f)` posts what frame f brings, before the frame.
    void pad(long frame) {
        auto post = [&](rt::InputKind kind, int code, bool down, double value = 0) {
            rt::InputEvent ev;
            ev.frame = frame;
            ev.kind = kind;
            ev.slot = 0;
            ev.code = code;
            ev.down = down;
            ev.value = value;
            input.post(ev);
        };
        if (frame == 1) {
            post(rt::InputKind::pad_connect, 0, true);
            post(rt::InputKind::pad_axis, kRight, false, 1);
            post(rt::InputKind::pad_button, kRun, true);
            post(rt::InputKind::pad_button, kShoot, true);
        }
        if (frame % kJumpEvery == 0) post(rt::InputKind::pad_button, kJump, true);
        if (frame % kJumpEvery == kJumpHeld) post(rt::InputKind::pad_button, kJump, false);
    }
};

// Plays `room` with the random source at `seed` for at most `cap` frames. `timed` measures each
// frame's cost; `each` runs after every frame (the test looks at the room there).
inline Outcome play(const std::string& room, std::uint64_t seed, long cap, bool timed = false,
                    const std::function<void(rt::Engine&)>& each = {}) {
    struct Seeds : rt::SeedSource {
        explicit Seeds(std::uint64_t s) : s(s) {}
        std::uint64_t next_seed() override { return s++; }
        std::uint64_t s;
    } seeds(seed);
    Rig rig;
    rt::Engine* e = rig.e.get();
    Outcome out;
    bool started = false, ended = false;
    e->trace_sink = [&](const nlohmann::json& j) {
        const std::string ev = j.value("event", "");
        if (!started || ended || (ev != "room" && ev != "restart")) return;
        ended = true;
        out.how = ev == "restart" || j.value("room", "") == room ? "restart" : "next room";
        out.next = j.value("room", room);
    };
    rig.start(room, seed, &seeds);
    started = true;  // entering the room itself is not its end

    // A frame's cost is the CPU time of this thread, so that a busy machine does not inflate it.
    auto now_ms = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    for (long f = 1; f <= cap && !ended && !e->ended(); ++f) {
        rig.pad(f);
        const double t0 = timed ? now_ms() : 0;
        e->run_frame();
        if (timed) {
            const double ms = now_ms() - t0;
            out.total_ms += ms;
            if (f == 1) out.first_ms = ms;
            if (f >= kLiveFrom && ms > out.slowest_ms) out.slowest_ms = ms;
        }
        out.frames = f;
        if (each && !ended) each(*e);
    }
    return out;
}

}  // namespace zw_pad_rooms
