// A live co-op forest paused: the whole frame while the pause screen is up (its flickering
// picture, the menu, the paper and both controls overlays), the pause's GUI draw alone, and the
// frame that resumes and catches the world up (the parking pass and the ground refresh).
#include <cstdio>

#include "bench_support.hpp"
#include "screens/pause.hpp"

int main() {
    bench::Game g(800, 450, "forest1", 2);
    rt::Engine& e = g.e;
    bench::Timing whole, gui, resume;
    for (int round = 0; round < 20; ++round) {
        const int id = e.create<zw::pause>(0, 0)->id();
        for (int i = 0; i < 30; ++i) {
            if (auto* p = e.get<zw::pause>(id); p && i % 3 == 0) p->menu = i % 2 ? "audio" : "main";
            const auto t0 = bench::Clock::now();
            e.run_frame();
            whole.add(t0);
        }
        if (auto* p = e.get<zw::pause>(id)) {
            if (e.drawing) e.drawing->begin_gui();
            const auto t0 = bench::Clock::now();
            e.perform(*p, rt::Ev::draw_gui);
            gui.add(t0);
            if (e.drawing) e.drawing->end_gui();
            const auto t1 = bench::Clock::now();
            p->resume();
            resume.add(t1);
        }
        for (int i = 0; i < 10; ++i) e.run_frame();
    }
    std::printf("pause screen, co-op forest1: whole frame best %.3f ms mean %.3f ms; its GUI draw best %.3f ms mean %.3f ms; "
                "resume with the catch-up best %.3f ms mean %.3f ms\n",
                whole.best, whole.total / whole.n, gui.best, gui.total / gui.n, resume.best, resume.total / resume.n);
    return 0;
}
