#pragma once
// A room of blocks with one cat in it, without the run controller: the test holds the pad itself,
// writing the stick and the key states that the controller would compute.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../levels/level_fixture.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pads.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "runtime/collision/space.hpp"

namespace zw_test {

// One action's button: the key state follows the button's held state from frame to frame.
struct Button {
    bool down = false;
    bool was = false;
    std::string state() const {
        if (down && !was) return zw::kKeyPressed;
        if (down) return zw::kKeyOn;
        if (was) return zw::kKeyReleased;
        return zw::kKeyOff;
    }
};

class CatRoom {
public:
    // `kinds`: a registry of the test's own (made on the game's) where stand-ins shadow game kinds.
    explicit CatRoom(int width = 1440, int height = 352, const std::string& name = "catroom",
                     rt::KindRegistry& kinds = rt::KindRegistry::global()) {
        rt::RoomTable table;
        rt::RoomDef r;
        r.name = name;
        r.width = width;
        r.height = height;
        r.view.enabled = true;
        r.view.w = width;
        r.view.h = height;
        table.add(std::move(r));
        engine = std::make_unique<rt::Engine>(std::move(table), kinds);
        rt::Options opt;
        opt.headless = true;
        zw::game_setup().init(*engine, opt);
        engine->sprites = &stage_sprites();
        engine->random.seed_with(7);
        engine->globals.reset_all();
        for (auto& p : zw::glob().p) {
            p.cont = -1;
            p.done = 0;
        }
        zw::glob().p[0].cont = 0;
        engine->start(0);
        engine->view.w = width;
        engine->view.h = height;
    }

    // A block with its top-left corner at (x, y), stretched by whole tiles.
    zw::block* block(double x, double y, double xs = 1, double ys = 1) {
        zw::block* b = zw::place_block(*engine, x, y);
        b->image_xscale = xs;
        b->image_yscale = ys;
        engine->space().refresh(*b);
        return b;
    }
    zw::voltpug* cat(double x, double y) {
        apply_pad();
        return engine->create<zw::voltpug>(x, y);
    }
    zw::voltpug* body() const { return engine->first<zw::voltpug>(); }

    // Writes this frame's pad into the globals, runs the frame, and moves the buttons on.
    void frame() {
        apply_pad();
        engine->run_frame();
        for (Button* b : buttons()) b->was = b->down;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void apply_pad() {
        zw::PlayerGlobals& p = zw::glob().p[0];
        p.gpxl = stick;
        p.gpxr = aim_x;
        p.gpyr = aim_y;
        p.runkey = run.state();
        p.jumpkey = jump.state();
        p.shootkey = shoot.state();
        p.slcwpnrkey = wpnr.state();
        p.slcwpnlkey = wpnl.state();
        p.slcamodkey = amod.state();
        p.slcamoukey = amou.state();
        p.lockonkey = lockon.state();
        p.switchtargetkey = swtarget.state();
    }
    int count(const char* kind) const {
        const rt::Kind* k = engine->kinds().find(kind);
        return k ? engine->count(k) : 0;
    }

    double stick = 0;
    double aim_x = 0, aim_y = 0;  // the right stick
    Button run, jump, shoot;
    Button wpnr, wpnl, amod, amou;  // weapon right and left, ammo down and up
    Button lockon, swtarget;        // lock-on and switch target
    std::vector<Button*> buttons() { return {&run, &jump, &shoot, &wpnr, &wpnl, &amod, &amou, &lockon, &swtarget}; }
    std::unique_ptr<rt::Engine> engine;
};

}  // namespace zw_test
