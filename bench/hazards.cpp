// Cost of a whole frame (logic, drawing and composition with the software renderer) of a live
// forest level with 200 saws and 20 fire lines around the view: the saws spin and are drawn by the
// world pass, the fire lines turn, draw their segments and test both cats' boxes every frame.
// Reported as the mean and the worst frame, beside the plain level, against the 4 ms target.
#include <algorithm>
#include <cstdio>

#include "bench_support.hpp"
#include "game/by_name.hpp"
#include "levels/hazards/fireline.hpp"
#include "levels/hazards/sawblade.hpp"

int main() {
    bench::Game g(800, 450, "forest1");  // the frame bench's screen
    rt::Engine& e = g.e;
    constexpr int kFrames = 300;
    const bench::FrameFigure plain = bench::measure_frames(e, kFrames);

    // A ring of saws round the view's edges and fire lines across it, all kept in the view.
    const rt::View v = e.view;
    for (int k = 0; k < 200; ++k) {
        const double t = k / 200.0;
        const double x = v.x + 16 + (t < 0.5 ? t * 2 : (t - 0.5) * 2) * (v.w - 32);
        const double y = t < 0.5 ? v.y + 16 : v.y + v.h - 16;
        zw::create_for<zw::sawblade>(e, x, y);
    }
    for (int k = 0; k < 20; ++k)
        zw::create_for<zw::fireline>(e, v.x + 20 + (k % 10) * (v.w - 40) / 10, v.y + 80 + (k / 10) * 120);
    const bench::FrameFigure busy = bench::measure_frames(e, kFrames);

    std::printf("forest1 whole frame: mean %.3f ms, worst %.3f ms; with 200 saws and 20 fire lines: mean %.3f ms, "
                "worst %.3f ms (target 4 ms)\n",
                plain.mean, plain.worst, busy.mean, busy.worst);
    return 0;
}
