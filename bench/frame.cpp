// Headless frame cost of play rooms once they are live: the logic alone (no draw phases) and the
// whole frame (logic, drawing and composition with the software renderer). Reported per room; the
// title room is measured from its intro's last frames into the open main menu, and again on the
// run set-up with two players and both controls overlays showing all the time; the game-over room
// with its menu live and the tip scrolling; the first shop with a stream of coins always in flight
// and an icon flying back every second.
//
// `bench_frame NAME...` measures only the scenes named (forest1, title, set-up, shop, ...), for a
// profile of one scene at a time.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "frontend/mmcontrol.hpp"
#include "game/globals.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/app/options.hpp"
#include "runtime/app/runner.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/drawing_kit.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "shop/merchantcatshop.hpp"
#include "shop/shopcats.hpp"
#include "startup/game.hpp"

namespace {

class Seeds : public rt::SeedSource {
public:
    std::uint64_t next_seed() override { return 11; }
};

// The measured frames, out of line so that an instruction profile can be limited to them
// (valgrind --tool=callgrind --toggle-collect='*timed_frames*').
[[gnu::noinline]] void timed_frames(rt::Engine& e, int frames, const std::function<void(rt::Engine&)>& each) {
    for (int i = 0; i < frames; ++i) {
        if (each) each(e);
        e.run_frame();
    }
}

// `each` runs before every measured frame.
double measure(const char* room, bool draw, int frames, const std::function<void(rt::Engine&)>& each = {}) {
    std::string error;
    rt::RoomTable rooms = rt::RoomTable::load_json_file(rt::data_dir() + "/rooms.json", &error);
    rt::DrawingKit kit(rt::data_dir() + "/sprites.json");
    Seeds seeds;
    rt::Engine e(std::move(rooms));
    kit.attach(e);
    e.seeds = &seeds;
    rt::Options opt;
    opt.headless = true;
    opt.start_room = room;
    const rt::GameSetup setup = zw::game_setup();
    setup.init(e, opt);
    e.globals.reset_all();
    if (setup.before_start_room) setup.before_start_room(e, opt);
    e.start(e.rooms().find(room));
    for (int i = 0; i < 400; ++i) e.run_frame();  // past the go-live and the entry box
    e.draw_enabled = draw;
    const auto t0 = std::chrono::steady_clock::now();
    timed_frames(e, frames, each);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    const auto wanted = [&](const char* scene) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], scene) == 0) return true;
        return false;
    };
    for (const char* room : {"forest1", "forest2", "forestboss", "title", "gameover"}) {
        if (!wanted(room)) continue;
        const double logic = measure(room, false, 1000);
        const double whole = measure(room, true, 500);
        std::printf("frame %-10s logic %.3f ms (%.0f frames/s)   whole frame %.3f ms (%.0f frames/s)\n", room, logic,
                    1000 / logic, whole, 1000 / whole);
    }
    auto setup = [](rt::Engine& e) {
        zw::mmcontrol* mm = e.first<zw::mmcontrol>();
        if (!mm) return;
        if (mm->menu != "zwomppaign") mm->go({"zwomppaign", 1});
        zw::glob().players = 2;
        mm->ovoi = mm->ovoii = 1;
    };
    if (wanted("set-up")) {
        const double logic = measure("title", false, 1000, setup);
        const double whole = measure("title", true, 500, setup);
        std::printf("frame %-10s logic %.3f ms (%.0f frames/s)   whole frame %.3f ms (%.0f frames/s)\n", "set-up",
                    logic, 1000 / logic, whole, 1000 / whole);
    }
    auto shopping = [](rt::Engine& e) {
        if (auto* cat = e.first<zw::voltpugshop>()) cat->topuke = 10;
        if (auto* merchant = e.first<zw::merchantcatshop>(); merchant && e.frame() % 30 == 0) {
            merchant->topuke = "bread";
            merchant->puketo = 1;
        }
    };
    if (!wanted("shop")) return 0;
    const double shop_logic = measure("forest1shop", false, 1000, shopping);
    const double shop_whole = measure("forest1shop", true, 500, shopping);
    std::printf("frame %-10s logic %.3f ms (%.0f frames/s)   whole frame %.3f ms (%.0f frames/s)\n", "shop coins",
                shop_logic, 1000 / shop_logic, shop_whole, 1000 / shop_whole);
    return 0;
}
