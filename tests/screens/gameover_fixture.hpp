#pragma once
// A game-over room entered as a lost run enters it: the start-up state given, the persistent
// controller already there (with the room the run was lost in as the room that ended last), the
// run's globals set, then the room. With a keyboard and pads, a mixer nobody hears, files in
// memory, and pictures when asked.
#include <functional>
#include <memory>
#include <string>

#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "input_poster.hpp"
#include "runtime/app/options.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/gfx/drawing_kit.hpp"
#include "runtime/input/input.hpp"
#include "runtime/io/console.hpp"
#include "screens/gameovercontrol.hpp"
#include "startup/savecontroller.hpp"
#include "startup/savefile.hpp"

namespace zw_test {

struct LostRun {
    std::string room = "gameover";  // the game-over room entered
    int players = 1;
    std::string lost_in = "forest1";  // the room that ended last
    bool console = false;
    bool drawn = false;
    // The run's globals, set after the start-up state and before the room starts.
    std::function<void(zw::GameGlobals&)> set;
    // The save's twin on disk before the start-up state loads it; "" for none.
    std::string twin;
};

class GameOverRoom : public InputPoster {
    std::unique_ptr<rt::ConsoleServices> console_;
    std::unique_ptr<rt::DrawingKit> kit_;

public:
    rt::Input input{3};
    rt::SoundBank bank{rt::SoundBank::Options{"", false, 22050}};
    rt::Mixer mixer{bank};
    Game game;
    int twin_writes = 0;  // saves since the room was entered

    explicit GameOverRoom(const LostRun& run = {}) : InputPoster(input, game) {
        console_ = run.console ? std::unique_ptr<rt::ConsoleServices>(std::make_unique<rt::EmulatedConsole>(""))
                               : std::make_unique<rt::DesktopConsole>();
        EXPECT_TRUE(bank.load_table(rt::data_dir() + "/sounds.json"));
        rt::Engine& e = *game.engine;
        e.input = &input;
        e.audio = &mixer;
        e.console = console_.get();
        e.frame_start_hooks.push_back([this](long f) { input.begin_frame(f); });
        if (run.drawn) {
            kit_ = std::make_unique<rt::DrawingKit>(rt::data_dir() + "/sprites.json", 720, 352);
            kit_->attach(e);
        }
        if (!run.twin.empty()) game.files.write(zw::kSaveTwin, run.twin);
        game.files.write_report = [this](std::string_view name, std::size_t, bool ok) {
            if (name == zw::kSaveTwin && ok) ++twin_writes;
        };
        rt::Options opt;
        opt.players = run.players;
        opt.start_room = run.room;
        zw::game_setup().before_start_room(e, opt);
        e.first<zw::savecontroller>()->lastroom = e.rooms().find(run.lost_in);
        if (run.set) run.set(zw::glob());
        twin_writes = 0;
        game.start(run.room);
    }
    ~GameOverRoom() {
        rt::Engine& e = *game.engine;
        if (kit_) kit_->detach(e);
        e.input = nullptr;
        e.audio = nullptr;
        e.console = nullptr;
        game.files.write_report = nullptr;
    }

    zw::gameovercontrol* go() const { return game.engine->first<zw::gameovercontrol>(); }
    zw::savecontroller* sc() const { return game.engine->first<zw::savecontroller>(); }
    std::string room() const { return game.engine->room_name(); }
    void run(int frames) { game.run(frames); }
    rt::Renderer* renderer() const { return kit_ ? &kit_->renderer : nullptr; }
    bool playing(const char* sound) const { return mixer.is_sound_playing(bank.find(sound)); }
};

}  // namespace zw_test
