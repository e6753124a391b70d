#pragma once
// A play room of the run controller with the stage sprites' shapes, emptied of whatever its
// generator made, so that a test lays down its own floor, entry box, goal and cats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../levels/level_fixture.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "run/gamecontrol.hpp"
#include "run_fixture.hpp"
#include "startup/savecontroller.hpp"

namespace zw_test {

class PlayRoom {
public:
    explicit PlayRoom(std::vector<rt::RoomDef> rooms, rt::KindRegistry& kinds = rt::KindRegistry::global())
        : run(std::move(rooms), false, kinds) {
        run.engine->sprites = &stage_sprites();
        run.engine->bank = &stage_sprites();
        run.engine->random.seed_with(11);
    }

    // Enters the room with the given lives, then takes out everything but the controllers, so the
    // room holds only what the test puts in it. Pads for both players are plugged in at frame 1
    // unless `pads` is false.
    void start(const std::string& room, int players, double live1, double live2, bool pads = true) {
        run.reset(players);
        zw::glob().p[0].live = live1;
        zw::glob().p[1].live = live2;
        // The persistent controller is there before every play room, as in a run.
        if (!run.engine->exists<zw::savecontroller>()) run.engine->create<zw::savecontroller>(0, 0);
        run.enter(room);
        for (rt::Instance* i : run.engine->snapshot())
            if (!i->is<zw::gamecontrol>() && !i->is<zw::savecontroller>() && kind(*i) != "fadeout") run.engine->destroy(*i);
        run.engine->view.x = run.engine->view.y = 0;
        if (pads) run.script("1 pad0 connect\n1 pad1 connect\n");
    }
    static std::string kind(const rt::Instance& i) { return i.kind()->name; }

    // The level live now, as after its start sequence.
    void live() { run.gc()->finished2 = 1; }
    // A floor of blocks with its top at `top`, from x0 to x1.
    void floor(double top, double x0 = 0, double x1 = 720) {
        for (double x = x0; x < x1; x += 16) zw::place_block(*run.engine, x, top);
    }
    template <class T>
    T* make(double x, double y) {
        return run.engine->create<T>(x, y);
    }
    std::vector<rt::Instance*> all(const char* kind) const { return zw::instances_named(*run.engine, kind); }
    rt::Instance* first(const char* kind) const {
        auto v = all(kind);
        return v.empty() ? nullptr : v.front();
    }
    void frames(int n) { run.run(n); }
    rt::Engine& e() { return *run.engine; }

    Run run;
};

}  // namespace zw_test
