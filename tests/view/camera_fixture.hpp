#pragma once
// Play rooms built in code around the real camera object.
// CameraRoom: the game's kinds, with stand-ins shadowing by name the kinds the camera reaches by
// name (the run controller, room cells, the vortex, the entry box, a boss, parked blocks, enemies),
// so a test sees what the camera did to them.
// CatCameraRoom: the game's own kinds with the real cats, the run controller's level emptied out.
#include <gtest/gtest.h>

#include "kind_fixture.hpp"

#include <memory>
#include <string>
#include <vector>

#include "runtime/collision/space.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/core/engine_fixture.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/input_script.hpp"
#include "game/globals.hpp"
#include "../levels/level_fixture.hpp"
#include "players/catbody.hpp"
#include "game/by_name.hpp"
#include "run/gamecontrol.hpp"
#include "view/guicontrol.hpp"

namespace cam_test {

class t_gamecontrol : public rt::Instance {
public:
    double finished2 = 1;
    int wakeups = 0;  // region wake-ups run (alarm 11)
    void on_alarm(int n) override {
        if (n == 11) ++wakeups;
    }
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override { f.add("finished2", finished2); }
};

class t_plain : public rt::Instance {
public:
    void on_draw() override {}
};

class t_dummy : public rt::Placeholder {
public:
    void on_draw() override {}
};

using zw_test::add_kind;
using zw_test::t_cell;

struct RoomSize {
    const char* name;
    int width, height;
};

class CameraRoom {
public:
    // A room of the given name and size holding a live run controller and the camera at (0, 0).
    explicit CameraRoom(const std::string& room, int width = 4000, int height = 352, bool live = true) {
        add_kind<t_gamecontrol>(reg, "gamecontrol");
        add_kind<t_cell>(reg, "boxroom");
        add_kind<t_cell>(reg, "hellroom");
        add_kind<t_dummy>(reg, "dummy");
        add_kind<t_plain>(reg, "enemyparent");
        add_kind<t_plain>(reg, "zombi", "enemyparent");
        add_kind<t_plain>(reg, "sawblade", "enemyparent");
        for (const char* k : {"block", "vortex", "boxintro", "flappybird", "voltpugrespawn", "roadkillrespawn", "pause"})
            add_kind<t_plain>(reg, k);
        sprites.add("tile", 16, 16);
        sprites.add("cat", 12, 12, 1, 6, 6);
        sprites.add("vortex", 64, 64, 1, 32, 32);
        rt::RoomDef def = rt_test::room(room);
        def.width = width;
        def.height = height;
        engine = std::make_unique<rt::Engine>(rt_test::rooms({def}), reg);
        engine->sprites = &sprites;
        engine->input = &input;
        engine->frame_start_hooks.push_back([this](long f) { input.begin_frame(f); });
        zw::glob() = zw::GameGlobals();
        engine->start();
        gc = static_cast<t_gamecontrol*>(make("gamecontrol", 8, 8));
        gc->finished2 = live ? 1 : 0;
        gc->alarm[2] = -1;
        cam = static_cast<zw::guicontrol*>(make("guicontrol", 0, 0));
    }
    rt::Instance* make(const char* kind, double x, double y, const char* sprite = nullptr) {
        rt::Instance* i = engine->create(reg.find(kind), x, y);
        if (sprite) {
            i->sprite_index = sprites.find(sprite);
            engine->space().refresh(*i);
        }
        return i;
    }
    // A room cell of w x h pixels with its top-left corner at (x, y).
    t_cell* cell(const char* kind, double x, double y, double w, double h) {
        auto* c = static_cast<t_cell*>(make(kind, x, y, "tile"));
        c->image_xscale = w / 16;
        c->image_yscale = h / 16;
        engine->space().refresh(*c);
        return c;
    }
    // Runs the camera step alone, as the frame's end step does.
    void step() { engine->perform(*cam, rt::Ev::end_step); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine->run_frame();
    }
    const rt::View& view() const { return engine->view; }

    void script(const std::string& text) {
        rt::InputScript s = rt::parse_input_script(text);
        ASSERT_TRUE(s.ok()) << s.error;
        input.post(s.events);
    }

    rt::KindRegistry reg{rt::KindRegistry::global()};
    rt_test::FakeSprites sprites;
    rt::Input input;
    std::unique_ptr<rt::Engine> engine;
    t_gamecontrol* gc = nullptr;
    zw::guicontrol* cam = nullptr;
};

class CatCameraRoom {
public:
    // `reg`: the game's registry, or a test's own built on it.
    explicit CatCameraRoom(const std::string& room, int width = 4000, int height = 352, bool live = true,
                           rt::KindRegistry& reg = rt::KindRegistry::global()) {
        rt::RoomDef def = rt_test::room(room, {rt::PlacedInstance{}});
        def.instances[0].kind = "guicontrol";
        def.width = width;
        def.height = height;
        engine = std::make_unique<rt::Engine>(rt_test::rooms({def}), reg);
        rt::Options opt;
        opt.headless = true;
        zw::game_setup().init(*engine, opt);
        engine->sprites = &zw_test::stage_sprites();
        engine->random.seed_with(3);
        engine->globals.reset_all();
        zw::glob().players = 2;
        engine->start(0);
        cam = engine->first<zw::guicontrol>();
        // The run controller builds its room's level at once; the tests place what they need.
        gc = engine->create<zw::gamecontrol>(8, 8);
        for (rt::Instance* i : engine->snapshot())
            if (i != cam && i != gc && i->kind()->name != "savecontroller") engine->destroy(*i);
        gc->finished2 = live ? 1 : 0;
        for (double& a : gc->alarm) a = -1;
        for (double& a : cam->alarm) a = -1;
        cam->x = cam->y = 0;
        cam->grx = cam->gry = 0;
    }
    rt::Instance* make(const char* kind, double x, double y) {
        rt::Instance* i = zw::create_named(*engine, kind, x, y);
        EXPECT_NE(i, nullptr) << kind;
        return i;
    }
    zw::catbody* cat(int player, double x, double y) {
        if (player == 0) return engine->create<zw::voltpug>(x, y);
        return engine->create<zw::roadkillcat>(x, y);
    }
    // A room cell of w x h pixels with its top-left corner at (x, y).
    rt::Instance* cell(const char* kind, double x, double y, double w, double h) {
        rt::Instance* c = make(kind, x, y);
        c->image_xscale = w / 16;
        c->image_yscale = h / 16;
        engine->space().refresh(*c);
        return c;
    }
    void step() { engine->perform(*cam, rt::Ev::end_step); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine->run_frame();
    }
    const rt::View& view() const { return engine->view; }

    std::unique_ptr<rt::Engine> engine;
    zw::gamecontrol* gc = nullptr;
    zw::guicontrol* cam = nullptr;
};

}  // namespace cam_test
