// Cost of a whole frame (logic, drawing and composition with the software renderer) with the
// spreading lava and the sewers' liquids at work: a wide pit in the first forest level filled with
// 500 and then 2,000 lava pieces (each tests its cats, times its spread and its look), and, in the
// first sewer level, a pool under 12 falling columns in view that throw foam and spray every frame
// while the pool fills with specks. Reported as the mean and the worst frame against the 4 ms target.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "bench_support.hpp"
#include "game/by_name.hpp"
#include "levels/hazards/plava.hpp"
#include "levels/liquids/sewage.hpp"
#include "levels/liquids/sewagefall.hpp"
#include "levels/liquids/sewagetop.hpp"
#include "levels/terrain/block.hpp"

namespace {

using Figure = bench::FrameFigure;

// A pit 80 cells wide with its floor under the view, filled from the floor up with `pieces` pieces.
Figure lava_pit(int pieces, int frames) {
    bench::Game g(800, 450, "forest1");
    rt::Engine& e = g.e;
    const rt::View v = e.view;
    const double left = std::max(16.0, std::floor((v.x - 480) / 16) * 16);
    const double floor_y = std::floor((v.y + v.h) / 16) * 16;
    constexpr int kWide = 80;
    for (int c = -1; c <= kWide; ++c) zw::create_for<zw::block>(e, left + 16 * c, floor_y);
    for (int r = 1; r <= 40; ++r) {
        zw::create_for<zw::block>(e, left - 16, floor_y - 16 * r);
        zw::create_for<zw::block>(e, left + 16 * kWide, floor_y - 16 * r);
    }
    for (int n = 0; n < pieces; ++n)
        zw::create_for<zw::plava>(e, left + 16 * (n % kWide), floor_y - 16 * (1 + n / kWide));
    return bench::measure_frames(e, frames);
}

Figure sewer_columns(int frames) {
    bench::Game g(800, 450, "sewers1");
    rt::Engine& e = g.e;
    const rt::View v = e.view;
    const double pool_y = v.y + 112;
    if (rt::Instance* pool = zw::create_for<zw::sewage>(e, v.x, pool_y)) {
        pool->image_xscale = v.w / 16;
        pool->image_yscale = 4;
    }
    for (double x = v.x; x < v.x + v.w; x += 16) zw::create_for<zw::sewagetop>(e, x, pool_y - 16);
    for (int c = 0; c < 12; ++c)
        for (int p = 0; p < 5; ++p) zw::create_for<zw::sewagefall>(e, v.x + 8 + 28 * c, v.y + 16 * p + 16);
    return bench::measure_frames(e, frames);
}

}  // namespace

int main() {
    constexpr int kFrames = 300;
    const Figure plain = lava_pit(0, kFrames);
    const Figure five = lava_pit(500, kFrames);
    const Figure two = lava_pit(2000, kFrames);
    const Figure columns = sewer_columns(kFrames);
    std::printf("forest1 whole frame with a lava pit: empty mean %.3f ms, worst %.3f ms; 500 pieces mean %.3f ms, "
                "worst %.3f ms; 2,000 pieces mean %.3f ms, worst %.3f ms (target 4 ms)\n",
                plain.mean, plain.worst, five.mean, five.worst, two.mean, two.worst);
    std::printf("sewers1 whole frame, a pool under 12 falling columns in view: mean %.3f ms, worst %.3f ms "
                "(target 4 ms)\n",
                columns.mean, columns.worst);
    return 0;
}
