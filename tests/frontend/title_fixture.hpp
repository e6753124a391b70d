#pragma once
// The title room built in code, with the run's first rooms beside it as empty rooms, driven
// headless with scripted pads and keyboard, the game's sprite table (so explosions animate) and a
// save folder in memory.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../run/run_fixture.hpp"
#include "frontend/explosiontitle.hpp"
#include "frontend/fxcontrol.hpp"
#include "frontend/mmcontrol.hpp"
#include "runtime/gfx/presenter.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "runtime/io/file_system.hpp"
#include "startup/savecontroller.hpp"

namespace zw_test {

inline rt::RoomDef bare_room(std::string name) {
    rt::RoomDef r;
    r.name = std::move(name);
    r.width = 360;
    r.height = 176;
    r.view.enabled = true;
    return r;
}

inline rt::RoomDef title_room() {
    rt::RoomDef r = bare_room("title");
    for (const char* kind : {"fxcontrol", "mmcontrol", "titlefly", "titlefly"}) {
        rt::PlacedInstance p;
        p.kind = kind;
        if (p.kind == "titlefly") {  // the controllers stand at (0, 0)
            p.x = 190 + r.instances.size() * 10.0;
            p.y = 120;
        }
        r.instances.push_back(p);
    }
    return r;
}

inline std::vector<rt::RoomDef> title_rooms() {
    rt::RoomDef main = bare_room("main");
    rt::PlacedInstance menu;
    menu.kind = "qmmainmenu";
    main.instances.push_back(menu);
    return {bare_room("loading"), title_room(), bare_room("howtozwomp"), bare_room("forest1"), bare_room("box"),
            main};
}

struct Title {
    explicit Title(bool console = false) : run(title_rooms(), console) {
        bank.load_table(rt::data_dir() + "/sprites.json");
        run.engine->sprites = &bank;
        run.engine->files = &files;
        run.engine->trace_sink = [this](const nlohmann::json& j) { trace.push_back(j); };
        run.engine->presenter = &window;
    }
    // Enters the title with every global at its default; the first run of the save is over.
    // `before` sets globals after the reset, as an earlier part of the program run would have.
    void start(int players = 1, double firsttime = 0, const std::function<void()>& before = {}) {
        run.reset(players);
        zw::glob().firsttime = firsttime;
        run.engine->create<zw::savecontroller>(0, 0);
        if (before) before();
        run.enter("title");
    }
    void frames(int n) { run.run(n); }
    void script(const std::string& text) { run.script(text); }
    // Runs until `frame` has been run.
    void until(long frame) {
        while (run.engine->frame() < frame) run.run(1);
    }
    // Player 1's pad in slot 0, the intro skipped at frame 1: the main menu is open from frame 2.
    void at_main(int players = 1) {
        start(players);
        script("1 pad0 connect\n1 pad1 connect\n1 key SPACE down\n2 key SPACE up\n");
        frames(2);
    }
    // A key or pad button pressed in the next frame and let go in the one after.
    void press(const std::string& what) {
        const long f = run.engine->frame() + 1;
        script(std::to_string(f) + " " + what + " down\n" + std::to_string(f + 1) + " " + what + " up\n");
        frames(1);
    }
    void stick(double value) {
        script(std::to_string(run.engine->frame() + 1) + " pad0 axis 32786 " + std::to_string(value) + "\n");
        frames(1);
    }
    zw::fxcontrol* fx() const { return run.engine->first<zw::fxcontrol>(); }
    zw::mmcontrol* mm() const { return run.engine->first<zw::mmcontrol>(); }
    std::string room() const { return run.engine->room_name(); }
    std::vector<std::string> rooms_entered() const {
        std::vector<std::string> out;
        for (const auto& t : trace)
            if (t.value("event", "") == "room") out.push_back(t["room"].get<std::string>());
        return out;
    }

    Run run;
    rt::SpriteBank bank;
    rt::MemoryFileSystem files;
    std::vector<nlohmann::json> trace;
    rt::NullPresenter window;  // remembers only whether it is full screen
};

}  // namespace zw_test
