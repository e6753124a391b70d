#pragma once
// Play rooms of the run controller for deaths and respawns, each entered empty and live, with the
// view where the test puts it and stand-ins for the tutorial stations, which live elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../kind_fixture.hpp"
#include "../run/play_room_fixture.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "players/catdie.hpp"
#include "players/catrespawn.hpp"
#include "players/cats.hpp"
#include "runtime/collision/space.hpp"

namespace zw_test {

class t_station : public rt::Instance {
public:
    void on_create() override { sprite_index = zw::sprite_id(eng(), "boxfallin"); }
    void on_draw() override {}
};

inline rt::KindRegistry& station_kinds() {
    static rt::KindRegistry reg{rt::KindRegistry::global()};
    static const bool made = [] {
        add_kind<t_station>(reg, "tutparent");
        add_kind<t_station>(reg, "tutstextralife", "tutparent");
        return true;
    }();
    (void)made;
    return reg;
}

inline std::vector<rt::RoomDef> death_rooms() {
    rt::RoomDef over, box_over;
    over.name = "gameover";
    box_over.name = "boxgameover";
    return {play_room("forest1", 1440, 352), play_room("hell1", 720, 1056), play_room("box", 1104, 528),
            play_room("cityboss", 1440, 352), play_room("howtozwomp", 1440, 352),
            play_room("finalboss", 720, 352), over, box_over};
}

struct DeathRoom : PlayRoom {
    DeathRoom(const char* room, int players, double live1, double live2) : PlayRoom(death_rooms(), station_kinds()) {
        start(room, players, live1, live2);
        live();
        view(0, 0, 360, 176);
    }
    void view(double x, double y, double w, double h) {
        rt::View& v = e().view;
        v.x = x;
        v.y = y;
        v.w = w;
        v.h = h;
    }
    zw::catbody* cat(int player, double x, double y) {
        return static_cast<zw::catbody*>(e().create(zw::cat_kinds(player).body(), x, y));
    }
    // The player's cat at (x, y) dies: the body is made there and turned into the death kind at
    // once, as its end step does when its `hp` falls below 0. The death's id.
    int kill(int player, double x, double y) {
        return e().become(*cat(player, x, y), zw::cat_kinds(player).die())->id();
    }
    rt::Instance* capsule(int player) const { return zw::cat_capsule(*run.engine, player); }
    zw::catrespawn* capsule_of(int player) const { return static_cast<zw::catrespawn*>(capsule(player)); }
    rt::Instance* platform(int player) const {
        const zw::catrespawn* c = capsule_of(player);
        return c ? c->block.get(*run.engine) : nullptr;
    }
    double game_over_timer() { return run.gc()->alarm[zw::gamecontrol::kGameOver]; }
    int count(const char* kind) const { return static_cast<int>(all(kind).size()); }
    // Runs frames until the instance is gone (at most `limit`); the frames it took.
    int until_gone(int id, int limit = 200) {
        int n = 0;
        while (e().exists(id) && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

}  // namespace zw_test
