#pragma once
// Play rooms built in code, each with its run controller, driven headless with scripted pads and
// keyboard and a mixer that nobody hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/globals.hpp"
#include "game/pads.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/app/runner.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/input_script.hpp"
#include "runtime/io/console.hpp"
#include "startup/game.hpp"

namespace zw_test {

inline rt::RoomDef play_room(std::string name, int width = 360, int height = 176) {
    rt::RoomDef r;
    r.name = std::move(name);
    r.width = width;
    r.height = height;
    r.view.enabled = true;
    rt::PlacedInstance gc;
    gc.kind = "gamecontrol";
    gc.x = gc.y = 8;
    r.instances.push_back(gc);
    return r;
}

class Run {
    std::unique_ptr<rt::ConsoleServices> console_;  // before the engine, which may reach it

public:
    // `kinds` lets a test stand in for kinds that live elsewhere (made on the game's registry).
    explicit Run(std::vector<rt::RoomDef> rooms, bool console = false,
                 rt::KindRegistry& kinds = rt::KindRegistry::global())
        : input(zw::counted_pad_slots(console)),
          bank(rt::SoundBank::Options{"", false, 22050}),
          mixer(bank) {
        if (console) console_ = std::make_unique<rt::EmulatedConsole>("");
        else console_ = std::make_unique<rt::DesktopConsole>();
        std::string error;
        EXPECT_TRUE(bank.load_table(rt::data_dir() + "/sounds.json", &error)) << error;
        rt::RoomTable table;
        for (auto& r : rooms) table.add(std::move(r));
        engine = std::make_unique<rt::Engine>(std::move(table), kinds);
        engine->input = &input;
        engine->audio = &mixer;
        engine->console = console_.get();
        engine->frame_start_hooks.push_back([this](long f) { input.begin_frame(f); });
        rt::Options opt;
        opt.headless = true;
        zw::game_setup().init(*engine, opt);
    }

    // Every global back at its start-up default, as --start-room does; then `enter`.
    void reset(int players = 1) {
        engine->globals.reset_all();
        zw::glob().players = players;
    }
    void enter(const std::string& room) { engine->start(engine->rooms().find(room)); }
    void start(const std::string& room, int players = 1) {
        reset(players);
        enter(room);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine->run_frame();
    }
    // Queues pad and keyboard events written as an input script.
    void script(const std::string& text) {
        rt::InputScript s = rt::parse_input_script(text);
        ASSERT_TRUE(s.ok()) << s.error;
        input.post(s.events);
    }
    zw::gamecontrol* gc() const { return engine->first<zw::gamecontrol>(); }
    int count(const char* kind) const {
        const rt::Kind* k = engine->kinds().find(kind);
        return k ? engine->count(k) : 0;
    }
    bool playing(const char* sound) const { return mixer.is_sound_playing(bank.find(sound)); }

    rt::Input input;
    rt::SoundBank bank;
    rt::Mixer mixer;
    std::unique_ptr<rt::Engine> engine;
};

}  // namespace zw_test
