#pragma once
// A room on the game's kinds (the real coin and particle kinds among them) with plain stand-ins
// shadowing by name the terrain, liquids, cats and bosses the run controller's passes reach by name.
#include <gtest/gtest.h>

#include "kind_fixture.hpp"

#include <initializer_list>
#include <memory>
#include <string>

#include "enemies/bloodpart.hpp"
#include "enemies/sparkpart.hpp"
#include "game/globals.hpp"
#include "levels/pickups/coin.hpp"
#include "run/particles.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/core/engine_fixture.hpp"

namespace zw_test {

// A stand-in with the real fields the passes read.
class t_thing : public rt::Instance {
public:
    double walkspd = 0, die = 0, dying = 0, hp = 0, hpstart = 0;
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override {
        f.add("walkspd", walkspd);
        f.add("die", die);
        f.add("dying", dying);
        f.add("hp", hp);
        f.add("hpstart", hpstart);
    }
};


class StandIns : public ::testing::Test {
public:
    explicit StandIns(const std::string& room = "sewers1") {
        zw::glob() = zw::GameGlobals{};
        for (const char* k : {"block", "lava", "forestfire", "sewage", "voltpug", "roadkillcat", "cigar", "fadeout",
                              "bossintro", "forestkronkle", "cowboss", "neckmanhead", "flappybird", "guymind"})
            add_kind<t_thing>(reg, k);
        add_kind<t_thing>(reg, "water", "sewage");
        sprites.add("block", 16, 16);
        sprites.add("cat", 16, 16);
        sprites.add("coin", 8, 8);
        sprites.add("small", 4, 4);
        sprites.add("pool", 200, 100);
        engine = std::make_unique<rt::Engine>(rt_test::rooms({rt_test::room(room)}), reg);
        engine->sprites = &sprites;
        engine->start();
    }
    // An instance of the named kind, with the named sprite as its mask.
    rt::Instance* make(const char* kind, double x, double y, const char* sprite = nullptr) {
        rt::Instance* i = engine->create(reg.find(kind), x, y);
        if (sprite && i->alive()) {
            i->sprite_index = sprites.find(sprite);
            engine->space().refresh(*i);
        }
        return i;
    }
    t_thing* thing(const char* kind, double x, double y, const char* sprite = nullptr) {
        return static_cast<t_thing*>(make(kind, x, y, sprite));
    }
    int count(const char* kind) const { return engine->count(reg.find(kind)); }

    rt::KindRegistry reg{rt::KindRegistry::global()};
    rt_test::FakeSprites sprites;
    std::unique_ptr<rt::Engine> engine;
};

}  // namespace zw_test
