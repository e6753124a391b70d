#pragma once
// A play room of any name with the real camera and run controller, emptied of its level, on a
// registry where the zone kinds not built yet stand in (zone_kinds_fixture.hpp). A test places
// enemies, fires and cats and runs whole frames; every `kill` line lands in `kills`.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "zone_kinds_fixture.hpp"
#include "../view/camera_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/collision/space.hpp"
#include "startup/game.hpp"
#include "view/guicontrol.hpp"

namespace zw_test {

class PassRoom : ZoneKinds {
public:
    explicit PassRoom(const std::string& room, bool live = true, int width = 1440, int height = 352)
        : room_(room, width, height, live, reg), engine(room_.engine), cam(room_.cam), gc(room_.gc) {
        engine->random.seed_with(7);
        engine->trace_sink = [this](const nlohmann::json& j) {
            if (j.value("event", "") == "kill") kills.push_back(j);
        };
        zw::glob().players = 1;
        engine->view.x = engine->view.y = 0;
        engine->fps_real = 60;
    }
    rt::Engine& e() { return *engine; }
    rt::Instance* make(const char* kind, double x, double y) { return room_.make(kind, x, y); }
    zw::enemyparent* enemy(const char* kind, double x, double y, double hp = 10) {
        auto* en = dynamic_cast<zw::enemyparent*>(make(kind, x, y));
        if (en) en->hp = hp;
        return en;
    }
    zw::catbody* cat(int player, double x, double y) { return room_.cat(player, x, y); }
    void run(int frames = 1) { room_.run(frames); }
    // The kinds of the kills so far, in their order.
    std::vector<std::string> killed() const {
        std::vector<std::string> out;
        for (const auto& k : kills) out.push_back(k["kind"].get<std::string>());
        return out;
    }

private:
    cam_test::CatCameraRoom room_;

public:
    std::unique_ptr<rt::Engine>& engine;
    zw::guicontrol* cam = nullptr;
    zw::gamecontrol* gc = nullptr;
    std::vector<nlohmann::json> kills;
};

}  // namespace zw_test
