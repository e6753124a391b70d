#pragma once
// A play room drawn by the real renderer onto a 360 x 176 screen that the view covers one to one,
// with the game's sprite table: the game's kinds (the run controller and the kinds its draw pass
// paints), with stand-ins shadowing by name the kinds that live elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/bloodpart.hpp"
#include "game/globals.hpp"
#include "levels/pickups/coin.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "run/cosmetic.hpp"
#include "run/gamecontrol.hpp"
#include "run/particles.hpp"
#include "runtime/app/runner.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/core/engine_fixture.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "stand_ins.hpp"

namespace zw_test {

// The fade cover as the level entry will have it: `deplete` set once the entry box has landed.
class t_cover : public rt::Instance {
public:
    double deplete = 0;
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override { f.add("deplete", deplete); }
};

class Painted {
public:
    explicit Painted(const std::string& room = "forest1shop") {
        zw::glob() = zw::GameGlobals{};
        bank.load_table(rt::data_dir() + "/sprites.json");
        add_kind<t_cover>(reg, "fadeout");
        add_kind<t_cell>(reg, "boxroom");
        for (const char* k : {"voltpugarm", "roadkillcatarm", "molotovfire", "forestfire", "shot"})
            add_kind<t_thing>(reg, k);
        rt::PlacedInstance gc;
        gc.kind = "gamecontrol";
        gc.x = gc.y = 8;
        rt::RoomDef def = rt_test::room(room, {gc});
        engine = std::make_unique<rt::Engine>(rt_test::rooms({def}), reg);
        engine->sprites = &bank;
        engine->bank = &bank;
        engine->gfx = &r;
        engine->draw_sink = &r;
        engine->drawing = &frames;
        engine->frame_start_hooks.push_back([this](long) {
            r.begin_frame();
            r.clear(rt::kBlack);
        });
        engine->fps_real = 60;
        engine->start();
    }
    zw::gamecontrol* gc() const { return static_cast<zw::gamecontrol*>(engine->first(reg.find("gamecontrol"))); }
    rt::Instance* make(const char* kind, double x, double y) { return engine->create(reg.find(kind), x, y); }
    int count(const char* kind) const { return engine->count(reg.find(kind)); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine->run_frame();
    }
    rt::Colour at(int x, int y) const { return rt::unpremultiply(r.screen().at(x, y)) & 0xFFFFFF; }
    bool lit(int x, int y) const { return at(x, y) != rt::kBlack; }
    int lit_count() const {
        int n = 0;
        for (int y = 0; y < r.screen().height; ++y)
            for (int x = 0; x < r.screen().width; ++x) n += lit(x, y);
        return n;
    }

    rt::KindRegistry reg{rt::KindRegistry::global()};
    rt::SpriteBank bank;
    rt::Renderer r{bank, 360, 176};
    rt::RendererFrameDrawing frames{r};
    std::unique_ptr<rt::Engine> engine;
};

}  // namespace zw_test
