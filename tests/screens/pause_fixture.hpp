#pragma once
// A live play room with both pads plugged in, in which a test opens a pause screen and drives it
// with scripted keys, buttons and sticks one frame at a time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../run/play_room_fixture.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "runtime/io/file_system.hpp"
#include "screens/pause.hpp"
#include "startup/savefile.hpp"

namespace zw_test {

class PauseRoom : public PlayRoom {
public:
    explicit PauseRoom(int players = 1, const char* room = "sewers1") : PlayRoom({play_room(room, 1440, 352)}) {
        e().files = &files;
        files.write_report = [this](std::string_view name, std::size_t, bool ok) {
            if (ok && name == zw::kSaveTwin) ++saves;
        };
        e().trace_sink = [this](const nlohmann::json& j) { trace.push_back(j); };
        start(room, players, 3, 3);
        live();
        floor(144, 0, 1440);
        frames(1);  // the pads are in
    }

    // Opens a pause between two frames, with the tag given (as the lost-pad check sets it) or the
    // one it takes from the cats.
    zw::pause* open(const char* tag = nullptr) {
        auto* p = e().create<zw::pause>(0, 0);
        if (tag) p->pl = tag;
        pause_id = p->id();
        return p;
    }
    // Opens one and runs until it is armed.
    zw::pause* open_armed(const char* tag = nullptr) {
        open(tag);
        frames(2);
        return pause();
    }
    zw::pause* pause() const { return e_const().get<zw::pause>(pause_id); }
    // The pause the game opened itself (the pause key, the lost-pad check), if any.
    zw::pause* pause_now() const { return e_const().first<zw::pause>(); }
    int count_pauses() const { return e_const().count<zw::pause>(); }

    // The next frame with these input lines ("key M down", "pad1 32778 down", "pad0 axis 32786 -1"),
    // each stamped with that frame.
    void step(const std::vector<std::string>& lines = {}) {
        std::string s;
        for (const std::string& l : lines) s += std::to_string(e().frame() + 1) + " " + l + "\n";
        if (!s.empty()) run.script(s);
        frames(1);
    }
    // A press for one frame of a key ("key W") or button ("pad0 32769"); let go in the next frame.
    void tap(const std::string& what) {
        run.script(std::to_string(e().frame() + 1) + " " + what + " down\n" + std::to_string(e().frame() + 2) + " " +
                   what + " up\n");
        frames(1);
    }
    // A stick axis ("pad0 axis 32786") set to v from the next frame on.
    void stick(const std::string& axis, double v) { step({axis + " " + std::to_string(v)}); }

    bool restarted() const {
        for (const auto& t : trace)
            if (t.value("event", "") == "restart") return true;
        return false;
    }
    bool playing(const char* sound) const { return run.playing(sound); }

    rt::MemoryFileSystem files;
    std::vector<nlohmann::json> trace;
    int pause_id = 0;
    int saves = 0;  // whole saves written since the room was entered

private:
    const rt::Engine& e_const() const { return *run.engine; }
};

}  // namespace zw_test
