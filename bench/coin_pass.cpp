// Cost of the run controller's coin pass at the coin limit (2000 coins falling onto and bouncing on
// a floor of blocks, in view), and of the room particle pass with 1000 blood drops and sparks.
// Prints the time per pass.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "levels/pickups/coin.hpp"
#include "levels/terrain/block.hpp"
#include "game/by_name.hpp"
#include "run/gamecontrol_coins.hpp"
#include "run/gamecontrol_particles.hpp"
#include "runtime/app/options.hpp"
#include "bench_support.hpp"
#include "runtime/app/runner.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "startup/game.hpp"

namespace {

using bench::Clock;
using bench::Timing;

// Builds a view-sized room with a floor and returns it started. The engine keeps only a pointer to
// the sprite bank, so the bank must outlive it; main declares the bank first for that reason. The
// room table is moved into the engine and can't be used afterwards.
std::unique_ptr<rt::Engine> room(rt::SpriteBank& sprites) {
    rt::RoomTable rooms;
    rt::RoomDef def;
    def.name = "benchroom";
    def.width = 360;
    def.height = 176;
    def.view.enabled = true;
    rooms.add(def);
    auto e = std::make_unique<rt::Engine>(std::move(rooms));
    rt::Options opt;
    opt.headless = true;
    zw::game_setup().init(*e, opt);
    e->sprites = &sprites;
    e->start();
    // Set by hand, so that code which sheds effects at a low measured rate sees a healthy one.
    e->fps_real = 60;
    // Blocks at x = 0 to 352 make 23, the last reaching 8 px past the right edge; their tops at
    // 160 put the bottoms on the room's 176.
    for (int x = 0; x < 360; x += 16) zw::place_block(*e, x, 160);
    return e;
}

}  // namespace

int main() {
    rt::SpriteBank sprites;
    sprites.load_table(rt::data_dir() + "/sprites.json");

    {
        auto e = room(sprites);
        for (int i = 0; i < zw::kCoinLimit; ++i) {
            rt::Instance* c = zw::create_named(*e, "coin", 20 + e->random.random(320), 20 + e->random.random(100));
            if (!c || !c->alive()) continue;
            // Sideways speed falls between -10 and 10, while the vertical one is zero or upward,
            // so coins rise at different heights before falling.
            c->set_hspeed(-10 + e->random.random(20));
            c->set_vspeed(-e->random.random(10));
        }
        Timing t;
        for (int f = 0; f < 300; ++f) {
            const auto t0 = Clock::now();
            zw::coin_pass(*e);
            t.add(t0);
            // Moves the room on between passes, outside the timed span, so each pass meets coins
            // in new places.
            e->run_frame();
        }
        // The count left shows how much of the load survived to the end, as nothing tops the coins
        // up.
        std::printf("coin pass: best %.3f ms, mean %.3f ms per pass, %d coins left of %d\n", t.best,
                    t.total / t.n, e->count(e->kinds().find("coin")), zw::kCoinLimit);
    }
    {
        auto e = room(sprites);
        Timing t;
        for (int f = 0; f < 300; ++f) {
            // Bursts come at frames 0, 60, 120, 180 and 240, each adding 500 of both kinds to
            // whatever is still there. The load therefore varies between bursts, which is why the
            // mean matters beside the best.
            if (f % 60 == 0) {
                for (int i = 0; i < 500; ++i) {
                    for (const char* k : {"bloodpart", "sparkpart"}) {
                        rt::Instance* p = zw::create_named(*e, k, 20 + e->random.random(320), 20 + e->random.random(100));
                        p->motion_set(e->random.random(360), e->random.random(6));
                        p->gravity_direction = 270;
                    }
                }
            }
            // Started after the burst, so creating the particles is not charged to the pass.
            const auto t0 = Clock::now();
            zw::particle_pass(*e, "benchroom", "shop");
            t.add(t0);
            e->run_frame();
        }
        std::printf("particle pass: best %.3f ms, mean %.3f ms per pass (1000 drops every 60 frames)\n", t.best,
                    t.total / t.n);
    }
    return 0;
}
