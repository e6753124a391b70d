#pragma once
// The game as the tests drive it: its own rooms and globals, headless, with files in memory and a
// scripted network, and every trace event kept for inspection.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "runtime/app/runner.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/runtime_settings.hpp"
#include "runtime/io/scripted_net.hpp"
#include "startup/game.hpp"
#include "runtime/io/ini.hpp"
#include "game/globals.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"

namespace zw_test {

inline rt::RoomTable game_rooms() {
    std::string error;
    rt::RoomTable rooms = rt::RoomTable::load_json_file(rt::data_dir() + "/rooms.json", &error);
    EXPECT_GT(rooms.size(), 0) << error;
    return rooms;
}

inline rt::ScriptedNet scripted_net(const std::string& script) {
    std::string error;
    auto net = rt::ScriptedNet::parse(script, &error);
    EXPECT_TRUE(net) << error;
    return net ? std::move(*net) : rt::ScriptedNet();
}

// One Game at a time: the game has one globals record, which each Game registers afresh.
class Game {
    rt::ScriptedNet net_;  // before the engine, which may still reach it while it goes

public:
    // `net` is a script for rt::ScriptedNet; "" fails every request on the next frame.
    explicit Game(const std::string& net = "") : net_(scripted_net(net)) {
        engine = std::make_unique<rt::Engine>(game_rooms());
        engine->files = &files;
        engine->http = &net_;
        engine->settings = &settings;
        engine->trace_sink = [this](const nlohmann::json& j) { trace.push_back(j); };
        rt::Options opt;
        opt.headless = true;
        zw::game_setup().init(*engine, opt);
    }

    // A save from an earlier start (first run over), so the start-up passes the warning screen
    // without anyone answering its first-run questions.
    void returning_player() {
        rt::IniData ini;
        ini.write_real("settings", "firsttime", 0);
        files.write(zw::kSaveTwin, zw::xor_bytes(ini.to_text(), zw::game_key()));
    }

    // Enters the first room (or the named one) before the first frame.
    void start(const std::string& room = "") {
        engine->start(room.empty() ? 0 : engine->rooms().find(room));
    }
    void run(int frames) {
        for (int i = 0; i < frames && !engine->ended(); ++i) engine->run_frame();
    }
    // Runs until the named room is entered, at most `limit` frames; the frame it was entered in,
    // or -1.
    long run_until_room(const std::string& room, int limit = 2000) {
        for (int i = 0; i < limit && !engine->ended(); ++i) {
            engine->run_frame();
            if (engine->room_name() == room) return engine->frame();
        }
        return -1;
    }
    // Every room entered so far, with the frame at whose end it was entered (0: before the first).
    std::vector<std::pair<long, std::string>> rooms_entered() const {
        std::vector<std::pair<long, std::string>> out;
        for (const auto& t : trace)
            if (t.value("event", "") == "room") out.emplace_back(t["frame"].get<long>(), t["room"].get<std::string>());
        return out;
    }
    const rt::ScriptedNet& net() const { return net_; }

    rt::MemoryFileSystem files;
    rt::RuntimeSettings settings;
    std::unique_ptr<rt::Engine> engine;
    std::vector<nlohmann::json> trace;
};

}  // namespace zw_test
