// Cost of a whole frame (logic, drawing and composition with the software renderer) of a live
// forest level in which 40 barrels standing in the view are set off at once: each makes its double
// blast and three rings of four over 15 frames, every explosion hurting the barrels it touches and
// drawn by the world pass. Reported as the mean and the worst frame of the blast, beside the plain
// level, against the 4 ms target.
#include <algorithm>
#include <cstdio>

#include "bench_support.hpp"
#include "game/by_name.hpp"
#include "levels/destructibles/redbarrel.hpp"

int main() {
    bench::Game g(800, 450, "forest1");  // the frame bench's screen
    rt::Engine& e = g.e;
    constexpr int kFrames = 120, kBlastFrames = 30, kRounds = 5;
    const bench::FrameFigure plain = bench::measure_frames(e, kFrames);

    bench::FrameFigure blast;
    for (int round = 0; round < kRounds; ++round) {
        // Four rows of ten across the view, set off together.
        const rt::View v = e.view;
        for (int k = 0; k < 40; ++k) {
            rt::Instance* b = zw::create_for<zw::redbarrel>(e, v.x + 20 + (k % 10) * (v.w - 40) / 10,
                                                            v.y + 20 + (k / 10) * (v.h - 40) / 4);
            if (auto* barrel = dynamic_cast<zw::redbarrel*>(b)) barrel->hp = 0;
        }
        const bench::FrameFigure f = bench::measure_frames(e, kBlastFrames);
        blast.mean += f.mean / kRounds;
        blast.worst = std::max(blast.worst, f.worst);
    }

    std::printf("forest1 whole frame: mean %.3f ms, worst %.3f ms; with 40 barrels going off at once: mean %.3f ms, "
                "worst %.3f ms (target 4 ms)\n",
                plain.mean, plain.worst, blast.mean, blast.worst);
    return 0;
}
