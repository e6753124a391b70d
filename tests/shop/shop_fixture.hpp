#pragma once
// The seven shop rooms as the room list places their controllers, with the persistent controller
// carried in, driven headless with a mixer that nobody hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../run/run_fixture.hpp"
#include "game/by_name.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "shop/merchantcatshop.hpp"
#include "shop/shopcats.hpp"
#include "shop/shoppuke.hpp"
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

// The shops, with the first shop's next level after it and the endless level last, for the
// shops' way out.
inline std::vector<rt::RoomDef> shop_rooms() {
    std::vector<rt::RoomDef> rooms;
    for (const std::string& name : kShopRooms) {
        rooms.push_back(shop_room(name));
        if (name == "forest1shop") rooms.push_back(play_room("forest2"));
    }
    rooms.push_back(play_room("box"));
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

inline constexpr int kO = 32769, kY = 32772, kRight = 32784;

// A shop with the sprite table, entered with `players` players at 100 dollars each and both pads in; the grids are set to
// `grid` and the cursors to slot 1.
struct PlayedShop {
    explicit PlayedShop(const char* room = "forest2shop", int players = 2, const std::vector<std::string>& grid = {}) {
        zw::GameGlobals& g = shop.fresh(players);
        bank.load_table(rt::data_dir() + "/sprites.json");
        shop.e().sprites = &bank;
        g.p[0].money = g.p[1].money = 100;
        zw::shopcontrol& sc = shop.enter(room);
        for (int i = 0; i < 2 && !grid.empty(); ++i) {
            for (int s = 1; s <= 9; ++s) sc.p[i].stock[s] = rt::Value(grid[static_cast<std::size_t>(s - 1)]);
            sc.p[i].cursor = 1;
        }
        const long f = shop.e().frame() + 1;
        shop.run().script(std::to_string(f) + " pad0 connect\n" + std::to_string(f) + " pad1 connect\n");
        shop.frames(1);
    }
    // The buttons go down in the next frame, which runs, and up in the one after.
    void press(std::vector<std::pair<int, int>> slot_codes) {
        const long f = shop.e().frame() + 1;
        std::string script;
        for (auto [slot, code] : slot_codes) {
            script += std::to_string(f) + " pad" + std::to_string(slot) + " " + std::to_string(code) + " down\n";
            script += std::to_string(f + 1) + " pad" + std::to_string(slot) + " " + std::to_string(code) + " up\n";
        }
        shop.run().script(script);
        shop.frames(1);
    }
    zw::shopcontrol& sc() { return shop.sc(); }
    zw::shopcat& cat(int player) { return *dynamic_cast<zw::shopcat*>(shop.first(player == 2 ? "roadkillcatshop" : "voltpugshop")); }
    zw::merchantcatshop& merchant() { return *dynamic_cast<zw::merchantcatshop*>(shop.first("merchantcatshop")); }
    std::vector<zw::shoppuke*> in_flight() {
        std::vector<zw::shoppuke*> out;
        for (rt::Instance* i : zw::instances_named(shop.e(), "shoppuke")) out.push_back(dynamic_cast<zw::shoppuke*>(i));
        return out;
    }
    std::string sprite_of(const rt::Instance& i) {
        const rt::SpriteInfo* s = i.sprite();
        return s ? s->name : "";
    }
    rt::SpriteBank bank;  // before the shop, which draws on it until it goes
    Shop shop;
};

}  // namespace zw_test
