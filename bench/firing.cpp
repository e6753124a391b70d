// Frame cost of the first forest level while the cat fires without pause, against the same level
// with the trigger untouched: the arm's step, the muzzles and their bullet patterns (the subm with
// the helping hand and the battery: two muzzles every 2 frames; the tyriant: seven bullets every
// 10). The logic alone and the whole frame with the software renderer, per case.
#include <cstdio>
#include <string>

#include "bench_support.hpp"
#include "game/globals.hpp"
#include "players/shootfx.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/input_script.hpp"

namespace {

struct Case {
    const char* name;
    const char* weapon;  // null: the trigger is never pulled
    bool hand_and_battery;
};

// The time of a frame, and the muzzles alive at the end as a sign that the cat was firing.
double measure(const Case& c, bool draw, int frames, int* muzzles) {
    bench::Game game(1280, 720);
    rt::Engine& e = game.e;
    rt::Input input(2);
    e.input = &input;
    e.frame_start_hooks.push_back([&](long f) { input.begin_frame(f); });
    std::string script = "1 pad0 connect\n1 pad0 axis 32787 0.8\n1 pad0 axis 32788 -0.6\n";
    if (c.weapon) script += "380 pad0 32774 down\n";
    input.post(rt::parse_input_script(script).events);
    rt::Options opt;
    opt.headless = true;
    opt.start_room = "forest1";
    const rt::GameSetup setup = zw::game_setup();
    e.globals.reset_all();
    if (setup.before_start_room) setup.before_start_room(e, opt);  // the lives, as --start-room gives them
    e.random.seed_with(11);
    e.fps_real = 60;
    e.start(e.rooms().find("forest1"));
    zw::PlayerGlobals& p = zw::glob().p[0];
    if (c.weapon) p.wpn[1] = rt::Value(c.weapon);
    p.helpinghand = p.battery = c.hand_and_battery ? 1 : 0;
    for (int i = 0; i < 400; ++i) e.run_frame();  // past the go-live and the entry box
    e.draw_enabled = draw;
    bench::Timing t;
    const auto t0 = bench::Clock::now();
    for (int i = 0; i < frames; ++i) e.run_frame();
    t.add(t0);
    *muzzles = e.count<zw::shootfx>();
    e.input = nullptr;
    return t.total / frames;
}

}  // namespace

int main() {
    const Case cases[] = {{"idle", nullptr, false}, {"subm+hand+battery", "subm", true}, {"tyriant", "tyriant", false}};
    for (const Case& c : cases) {
        int muzzles = 0;
        const double logic = measure(c, false, 1000, &muzzles);
        const double whole = measure(c, true, 300, &muzzles);
        std::printf("firing forest1 %-18s logic %.3f ms (%.0f frames/s)   whole frame %.3f ms   muzzles %d\n", c.name,
                    logic, 1000 / logic, whole, muzzles);
    }
    return 0;
}
