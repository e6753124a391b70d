#pragma once
// A play room of any name with the real camera and run controller, emptied of its level, on a
// registry where the zone kinds not built yet stand in as enemies (each with its sprite and
// 10 hp, every field a zone's drawing reads) and the liquids as plain bodies. A test places
// enemies, fires and cats and runs whole frames; every `kill` line lands in `kills`.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../kind_fixture.hpp"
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

// A zone enemy not built yet: the contract, its sprite, and the fields its drawing reads.
class t_zone_enemy : public zw::standinenemy {
public:
    double xs = 1, ys = 1, angle = 0;                                        // wall walkers
    double gunx = 0, guny = 0, gundir = 0, gunindex = 0, shooting = 0;      // tongue guns
    double invulnerable = 0, ang = 0;                                       // astrogator
    double latched = 0;                                                     // shrimp
    int block = 0;                                                          // the shrimp's block, by id
    double mode = 0;                                                        // beam
    int pt = 0;                                                             // a body part's hector, by id
    double legangle = 0;                                                    // ship
    double aim = 0, charge = 0;                                             // screen walker
    void on_create() override { setup(kind()->name.c_str(), 10); }
    void fields(rt::FieldSink& f) const override {
        zw::standinenemy::fields(f);
        f.add("xs", xs);
        f.add("ys", ys);
        f.add("angle", angle);
        f.add("gunx", gunx);
        f.add("guny", guny);
        f.add("gundir", gundir);
        f.add("gunindex", gunindex);
        f.add("shooting", shooting);
        f.add("invulnerable", invulnerable);
        f.add("ang", ang);
        f.add("latched", latched);
        f.add("block", static_cast<double>(block));
        f.add("mode", mode);
        f.add("pt", static_cast<double>(pt));
        f.add("legangle", legangle);
        f.add("aim", aim);
        f.add("charge", charge);
    }
};

// A shot or attachment not built yet: no contract, just its sprite.
class t_zone_thing : public rt::Instance {
public:
    void on_create() override { sprite_index = zw::sprite_id(eng(), kind()->name); }
    void on_draw() override {}
};

inline const char* const kZoneEnemies[] = {
    "turtle", "binbo",  "puppy",       "pukeclaw", "frog", "astrogator", "shrimp",  "crtwithlegs", "squidrocket",
    "cannon", "potatoe", "yaehgurtman", "hector",   "hectorbody", "flyingfrog", "ship", "rudolph",
    "walrider", "husk", "insect",      "flesh"};
inline const char* const kZoneThings[] = {"tear",   "chickenrocket", "shipchickenrocket", "shipenemybullet",
                                          "walblood", "husklazer",   "xmasyaehgurt",      "rudblood"};

// The zone kinds' stand-ins, registered on a registry of the test's own before its room is built.
struct ZoneKinds {
    ZoneKinds() {
        // Not of the enemy family's kind (a test's registry cannot add to a family of the game's),
        // but enemies by class: they take hits, stuns and their deaths as the family does.
        for (const char* k : kZoneEnemies) add_kind<t_zone_enemy>(reg, k);
        for (const char* k : kZoneThings) add_kind<t_zone_thing>(reg, k);
        add_kind<t_zone_thing>(reg, "sewage");
        add_kind<t_zone_thing>(reg, "water");
    }
    rt::KindRegistry reg{rt::KindRegistry::global()};
};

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
