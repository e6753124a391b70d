#pragma once
// A play room built in code around the real camera object, with stand-ins of the kinds it reaches
// by name (the cats, the run controller, room cells, the vortex, the entry box, a boss, parked
// blocks) in a registry of their own, so they stand beside the game's kinds of the same names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/collision/space.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/core/engine_fixture.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/input_script.hpp"
#include "startup/globals.hpp"
#include "view/cats.hpp"
#include "view/guicontrol.hpp"

namespace cam_test {

class t_cat : public rt::Instance, public zw::CatBody {
public:
    double hp = 2;
    double body_hp() const override { return hp; }
    void set_body_hp(double v) override { hp = v; }
    void on_draw() override {}
};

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

class t_cell : public rt::Instance {
public:
    double boxgrav = 0.6, boxgravdir = 270;
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override {
        f.add("boxgrav", boxgrav);
        f.add("boxgravdir", boxgravdir);
    }
};

class t_plain : public rt::Instance {
public:
    void on_draw() override {}
};

class t_dummy : public rt::Placeholder {
public:
    void on_draw() override {}
};

template <class T>
void add_kind(rt::KindRegistry& reg, const char* name, const char* parent = nullptr) {
    auto k = std::make_unique<rt::Kind>();
    k->name = name;
    if (parent) k->parent_of = [&reg, parent] { return reg.find(parent); };
    k->make = [] { return std::unique_ptr<rt::Instance>(new T()); };
    k->handles.fill(true);
    reg.add(std::move(k));
}

struct RoomSize {
    const char* name;
    int width, height;
};

class CameraRoom {
public:
    // A room of the given name and size holding a live run controller and the camera at (0, 0).
    explicit CameraRoom(const std::string& room, int width = 4000, int height = 352, bool live = true) {
        add_kind<zw::guicontrol>(reg, "guicontrol");
        add_kind<t_gamecontrol>(reg, "gamecontrol");
        add_kind<t_cat>(reg, "voltpug");
        add_kind<t_cat>(reg, "roadkillcat");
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
    t_cat* cat(const char* kind, double x, double y) { return static_cast<t_cat*>(make(kind, x, y, "cat")); }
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

    rt::KindRegistry reg;
    rt_test::FakeSprites sprites;
    rt::Input input;
    std::unique_ptr<rt::Engine> engine;
    t_gamecontrol* gc = nullptr;
    zw::guicontrol* cam = nullptr;
};

}  // namespace cam_test
