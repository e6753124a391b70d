#include "runtime/app/runner.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "runtime/app/run_checks.hpp"
#include "runtime/app/scenario.hpp"
#include "runtime/audio/audio_device.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/core/state_dump.hpp"
#include "runtime/gfx/drawing_kit.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/presenter.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "runtime/platform/desktop.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/input_script.hpp"
#include "runtime/io/console.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/http_client.hpp"
#include "runtime/io/runtime_settings.hpp"
#include "runtime/io/scripted_net.hpp"

namespace rt {

namespace {

// Seeds for reseeding: a fixed sequence from the run's seed, so headless runs stay reproducible.
class SequenceSeeds : public SeedSource {
public:
    explicit SequenceSeeds(std::uint64_t base) : state_(base ^ 0x5DEECE66Dull) {}
    std::uint64_t next_seed() override {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

bool write_text_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out);
}

// The one line of controls a player reads at start (the keys the window and the game serve).
constexpr const char* kControlsHint =
    "controls: a pad plays; keyboard W S A D and Space for the menus, Enter or M to pause, "
    "F or Alt+Enter for full screen";

// Start-up lines go to standard output, at once, so they stay in order with the errors.
void say_at_start(const std::string& line) {
    std::printf("zwomp: %s\n", line.c_str());
    std::fflush(stdout);
}

// At the start of each frame the game gets the rates of the last recorded line at or before it.
std::function<void(long)> replay_rates(Engine& engine, std::vector<FrameRates> rates) {
    return [&engine, rates = std::move(rates), next = std::size_t{0}](long frame) mutable {
        while (next < rates.size() && rates[next].frame <= frame) ++next;
        if (next == 0) return;
        engine.fps_real = rates[next - 1].measured;
        engine.fps = rates[next - 1].achieved;
    };
}

// Writes the rates the game is about to see whenever they differ from the last written, exactly.
std::function<void(long)> record_rates(const Engine& engine, InputRecorder& out) {
    return [&engine, &out, measured = -1.0, achieved = -1.0](long frame) mutable {
        if (engine.fps_real == measured && engine.fps == achieved) return;
        measured = engine.fps_real;
        achieved = engine.fps;
        char line[96];
        std::snprintf(line, sizeof line, "%ld fps %.17g %.17g", frame, measured, achieved);
        out.write_line(line);
    };
}

// With --shots-only: a screenshot's frame painted whole, the surfaces on the frames before the last
// screenshot (a later frame may show them), nothing after it. The screen of a frame that clears it
// before drawing is then the one painting everything shows; one that draws over an earlier
// frame's screen is not, and the run fails at that screenshot rather than save a wrong picture.
Renderer::Paint paint_for(const Options& opt, long frame) {
    bool later = false;
    for (const FrameFile& s : opt.screenshots) {
        if (s.frame == frame) return Renderer::Paint::all;
        later = later || s.frame > frame;
    }
    return later ? Renderer::Paint::surfaces : Renderer::Paint::none;
}

}  // namespace

std::string data_dir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("ZWOMP_DATA")) return env;
    if (fs::exists(fs::path(ZWOMP_DATA_DIR) / "rooms.json")) return ZWOMP_DATA_DIR;
    return "data";
}

int run_app(int argc, const char* const* argv, const GameSetup& game) {
    Options opt;
    std::string error;
    if (!parse_options(argc, argv, opt, error)) {
        std::fprintf(stderr, "zwomp: %s\n", error.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(options_help(), stdout);
        return 0;
    }
    if (const std::string bad = check_run_files(opt); !bad.empty()) {
        std::fprintf(stderr, "zwomp: %s\n", bad.c_str());
        return 2;
    }
    const RunSaveFolder save_folder(opt, &error);
    if (!save_folder.ok()) {
        std::fprintf(stderr, "zwomp: %s\n", error.c_str());
        return 1;
    }
    opt.save_dir = save_folder.path();

    RoomTable rooms = RoomTable::load_json_file(data_dir() + "/rooms.json", &error);
    if (rooms.size() == 0) {
        std::fprintf(stderr, "zwomp: %s\n", error.empty() ? "the room list is empty" : error.c_str());
        return 1;
    }
    int start_index = 0;
    if (!opt.start_room.empty()) {
        start_index = rooms.find(opt.start_room);
        if (start_index < 0) {
            std::fprintf(stderr, "zwomp: no room named '%s'\n", opt.start_room.c_str());
            return 2;
        }
    }

    // A recording given as input brings the seed, the frame rates and the network answers of its
    // session along; an option given here wins over what it brings.
    InputScript script;
    if (!opt.input.empty()) {
        script = load_input_script(opt.input);
        if (!script.ok()) {
            std::fprintf(stderr, "zwomp: %s\n", script.error.c_str());
            return 2;
        }
    }

    // A headless run never touches the real network: without --net every request fails, as offline.
    std::unique_ptr<HttpService> http;
    if (!opt.net.empty()) {
        auto net = ScriptedNet::load(opt.net, &error);
        if (!net) {
            std::fprintf(stderr, "zwomp: %s\n", error.c_str());
            return 2;
        }
        http = std::make_unique<ScriptedNet>(std::move(*net));
    } else if (!script.net.empty()) {
        auto net = ScriptedNet::parse(script.net, &error);
        if (!net) {
            std::fprintf(stderr, "zwomp: %s: the net lines: %s\n", opt.input.c_str(), error.c_str());
            return 2;
        }
        http = std::make_unique<ScriptedNet>(std::move(*net));
    } else if (opt.headless) {
        http = std::make_unique<ScriptedNet>();
    } else {
        http = std::make_unique<HttpClient>();
    }
    DiskFileSystem files(opt.save_dir);
    const RuntimeSettings settings = load_runtime_settings(files);
    auto console = make_console_services(settings.console_emulation, settings.console_user);

    // Sounds: headless runs keep only lengths, so is-playing and track positions behave as heard.
    SoundBank bank({opt.art_dir, !opt.headless, 22050});
    if (!bank.load_table(data_dir() + "/sounds.json", &error))
        std::fprintf(stderr, "zwomp: %s\n", error.c_str());
    Mixer mixer(bank);

    DrawingKit drawing(data_dir() + "/sprites.json", 800, 450, opt.art_dir);
    for (const auto& problem : drawing.problems) std::fprintf(stderr, "zwomp: sprites: %s\n", problem.c_str());
    Renderer& renderer = drawing.renderer;

    Input input(console->is_console() ? 3 : 2);
    input.post(script.events);
    InputRecorder recorder;
    if (!opt.record.empty()) {
        if (!recorder.open(opt.record)) {
            std::fprintf(stderr, "zwomp: cannot write input recording %s\n", opt.record.c_str());
            return 2;
        }
        input.set_recorder(&recorder);
    }

    say_at_start(save_folder.describe());
    // In a window: the desktop's devices; headless: a null audio device that keeps sound time.
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<AudioDevice> null_audio;
    NullPresenter null_presenter;
    if (!opt.headless) {
        desktop = Desktop::open(input, mixer, opt.save_dir, settings.window_width, settings.window_height,
                                say_at_start, &error);
        if (!desktop) {
            std::fprintf(stderr, "zwomp: %s; for a run without a window use --headless\n", error.c_str());
            return 1;
        }
    } else {
        null_audio = std::make_unique<NullAudioDevice>(mixer);
    }
    AudioDevice& audio_device = desktop ? desktop->audio() : *null_audio;
    if (desktop) say_at_start(kControlsHint);

    Engine engine(std::move(rooms));
    drawing.attach(engine);
    engine.input = &input;
    engine.audio = &mixer;
    engine.frame_start_hooks.push_back([&](long f) { input.begin_frame(f); });
    engine.any_key_pressed = [&] { return input.any_key_pressed(); };
    // A recording keeps each answer as the rule that gives it again on the same frame.
    std::unique_ptr<RecordingNet> recorded_net;
    if (recorder.is_open())
        recorded_net = std::make_unique<RecordingNet>(*http, [&recorder](const std::string& rule) {
            recorder.write_line("net " + rule);
        });
    engine.http = recorded_net ? static_cast<HttpService*>(recorded_net.get()) : http.get();
    // Every write to the save folder is a save line of the trace. (Nothing writes while the engine
    // is taken down, so the hook never outlives it in use.)
    files.write_report = [&engine](std::string_view name, std::size_t bytes, bool ok) {
        engine.trace("save", {{"file", name}, {"bytes", bytes}, {"ok", ok}});
    };
    engine.files = &files;
    engine.console = console.get();
    engine.settings = &settings;
    engine.presenter = desktop ? &desktop->presenter() : &null_presenter;
    const std::uint64_t seed = opt.seed ? *opt.seed
        : script.seed ? *script.seed
        : opt.headless ? 1
        : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine.random.seed_with(seed);
    SequenceSeeds seeds(seed);
    engine.seeds = &seeds;
    engine.fps_real = opt.fps;
    if (!opt.fps_given && !script.rates.empty()) engine.frame_start_hooks.push_back(replay_rates(engine, script.rates));
    if (recorder.is_open()) {
        recorder.write_line("seed " + std::to_string(seed));
        // Requests the session never saw answered stay unanswered in the replay.
        recorder.write_line("net * never");
        engine.frame_start_hooks.push_back(record_rates(engine, recorder));
    }

    std::ofstream trace_out;
    if (!opt.trace.empty()) {
        trace_out.open(opt.trace, std::ios::binary | std::ios::trunc);
        if (!trace_out) {
            std::fprintf(stderr, "zwomp: cannot write trace file %s\n", opt.trace.c_str());
            return 2;
        }
        engine.trace_sink = [&](const nlohmann::json& j) { trace_out << j.dump() << '\n'; trace_out.flush(); };
    }

    for (const std::string& kind : opt.dump_kinds)
        if (!engine.kinds().find(kind)) {
            std::fprintf(stderr, "zwomp: --dump-kinds: no kind named '%s'\n", kind.c_str());
            return 2;
        }
    if (game.init) game.init(engine, opt);
    Scenario scenario(opt.sets, opt.spawns);
    if (!scenario.check(engine, error)) {
        std::fprintf(stderr, "zwomp: %s\n", error.c_str());
        return 2;
    }
    if (!opt.start_room.empty()) {
        engine.globals.reset_all();
        if (game.before_start_room) game.before_start_room(engine, opt);
    }
    if (!scenario.apply_start(engine, error)) {
        std::fprintf(stderr, "zwomp: %s\n", error.c_str());
        return 2;
    }
    engine.frame_start_hooks.push_back([&](long f) { scenario.apply_frame(engine, f); });
    try {
        engine.start(start_index);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zwomp: %s\n", e.what());
        return 1;
    }

    // A dump or screenshot asked for and not written is a failed run, whatever ended it.
    std::vector<bool> written(opt.dumps.size() + opt.screenshots.size(), false);
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    auto second_start = next;
    int frames_this_second = 0;
    while (!engine.ended() && (opt.frames < 0 || engine.frame() < opt.frames)) {
        const auto work_start = clock::now();
        if (desktop && !desktop->pump()) break;
        if (!desktop) engine.fps = engine.room_speed;
        if (game.before_frame && !game.before_frame(engine, input)) break;
        if (opt.shots_only) renderer.set_paint(paint_for(opt, engine.frame() + 1));
        engine.run_frame();
        if (!scenario.failure().empty()) {
            std::fprintf(stderr, "zwomp: %s\n", scenario.failure().c_str());
            return 2;
        }
        if (desktop) desktop->presenter().present(renderer.screen());
        audio_device.advance(1.0 / std::max(1, engine.room_speed));
        for (std::size_t i = 0; i < opt.dumps.size(); ++i) {
            const FrameFile& d = opt.dumps[i];
            if (d.frame != engine.frame()) continue;
            const nlohmann::json state = opt.dump_kinds.empty() ? engine.dump_state() : dump_state_of(engine, opt.dump_kinds);
            written[i] = write_text_file(d.path, state.dump(1) + "\n");
            if (!written[i]) std::fprintf(stderr, "zwomp: cannot write state dump %s\n", d.path.c_str());
        }
        for (std::size_t i = 0; i < opt.screenshots.size(); ++i) {
            const FrameFile& s = opt.screenshots[i];
            if (s.frame != engine.frame()) continue;
            if (opt.shots_only && !renderer.screen_exact()) {
                std::fprintf(stderr,
                             "zwomp: --screenshot %ld:%s: this frame draws over the screen of frames before it, "
                             "which --shots-only leaves unpainted; take it without --shots-only\n",
                             s.frame, s.path.c_str());
                return 2;
            }
            written[opt.dumps.size() + i] = write_png(renderer.screen(), s.path);
            if (!written[opt.dumps.size() + i])
                std::fprintf(stderr, "zwomp: cannot write screenshot %s\n", s.path.c_str());
        }
        if (!desktop) continue;
        // The measured rate is what the frame's work alone would allow; the achieved one is the
        // frames shown in the last second.
        const double work = std::chrono::duration<double>(clock::now() - work_start).count();
        if (!opt.fps_given) engine.fps_real = work > 0 ? std::min(1000.0, 1.0 / work) : 1000.0;
        ++frames_this_second;
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, engine.room_speed)));
        const auto now = clock::now();
        if (next < now - std::chrono::milliseconds(250)) next = now;  // after a stall, do not race to catch up
        if (!opt.unpaced) std::this_thread::sleep_until(next);
        if (clock::now() - second_start >= std::chrono::seconds(1)) {
            engine.fps = std::min<double>(frames_this_second, engine.room_speed);
            frames_this_second = 0;
            second_start = clock::now();
        }
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i]) continue;
        const bool dump = i < opt.dumps.size();
        const FrameFile& f = dump ? opt.dumps[i] : opt.screenshots[i - opt.dumps.size()];
        if (f.frame > engine.frame())
            std::fprintf(stderr, "zwomp: %s %ld:%s: the run ended at frame %ld\n", dump ? "--dump-state" : "--screenshot",
                         f.frame, f.path.c_str(), engine.frame());
        return 2;
    }
    // The failure was told when it happened; a scripted run must not pass for one that saved.
    if (opt.headless && files.write_failed()) return 2;
    return 0;
}

}  // namespace rt
