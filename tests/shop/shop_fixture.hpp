#pragma once
// The seven shop rooms as the room list places their controllers, with the persistent controller
// carried in, driven headless with a mixer that nobody hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../run/run_fixture.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "shop/shopcontrol.hpp"
#include "startup/savecontroller.hpp"

namespace zw_test {

inline const std::vector<std::string> kShopRooms = {"forest1shop", "forest2shop", "sewers1shop", "sewers2shop",
                                                    "hell1shop",   "hell2shop",   "boxshop"};

inline rt::RoomDef shop_room(const std::string& name) {
    rt::RoomDef r = play_room(name);
    for (const char* kind : {"guicontrol", "shopcontrol"}) {
        rt::PlacedInstance i;
        i.kind = kind;
        r.instances.push_back(i);
    }
    return r;
}

inline std::vector<rt::RoomDef> shop_rooms() {
    std::vector<rt::RoomDef> rooms;
    for (const std::string& name : kShopRooms) rooms.push_back(shop_room(name));
    return rooms;
}

// Each fresh() starts a new game, so that every shop room is entered as a run enters it.
class Shop {
public:
    Shop() { fresh(1); }

    // The run state as it stands after a fresh start with `players` players at 3 lives (solo) or
    // 2 and 2, which a test changes before it enters a shop.
    zw::GameGlobals& fresh(int players = 1) {
        run_.reset();
        run_ = std::make_unique<Run>(shop_rooms());
        run_->reset(players);
        zw::GameGlobals& g = zw::glob();
        g.p[0].live = players == 1 ? 3 : 2;
        g.p[1].live = players == 1 ? 0 : 2;
        g.p[1].done = players == 1 ? 1 : 0;
        return g;
    }
    zw::shopcontrol& enter(const std::string& room) {
        run_->engine->create<zw::savecontroller>(0, 0);
        run_->enter(room);
        zw::shopcontrol* sc = run_->engine->first<zw::shopcontrol>();
        EXPECT_NE(sc, nullptr) << room;
        return *sc;
    }
    zw::shopcontrol& sc() const { return *run_->engine->first<zw::shopcontrol>(); }
    zw::savecontroller& saver() const { return *run_->engine->first<zw::savecontroller>(); }
    std::vector<std::string> grid(int player) const {
        std::vector<std::string> out;
        for (int s = 1; s <= 9; ++s) out.push_back(sc().stock_at(player, s).text());
        return out;
    }
    int count(const char* kind) const { return run_->count(kind); }
    rt::Instance* first(const char* kind) const { return zw::first_named(*run_->engine, kind); }
    rt::Engine& e() { return *run_->engine; }
    Run& run() { return *run_; }
    void frames(int n) { run_->run(n); }

private:
    std::unique_ptr<Run> run_;
};

}  // namespace zw_test
