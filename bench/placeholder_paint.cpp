// Cost of painting the placeholder art. A sprite without art is painted frame by frame as its
// frames are first drawn, so each painting falls inside a frame of play (the vortex's picture on the
// frame it comes into view, a level's backdrop on its first frame): the first frame of each sprite,
// the slowest first, against the 4 ms frame target, and the whole table with every frame painted,
// the best of a few rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/app/runner.hpp"
#include "runtime/gfx/sprite_bank.hpp"

int main() {
    constexpr int kRounds = 5;
    struct Paint {
        std::string name;
        int w = 0, h = 0, frames = 0;
        double ms = 1e18;
    };
    std::vector<Paint> paints;
    double whole = 1e18;
    for (int round = 0; round < kRounds; ++round) {
        rt::SpriteBank bank;
        bank.load_table(rt::data_dir() + "/sprites.json");
        if (paints.empty()) paints.resize(static_cast<std::size_t>(bank.size()));
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < bank.size(); ++s) {
            const rt::SpriteInfo* info = bank.info(s);
            if (!info) continue;
            const auto t0 = std::chrono::steady_clock::now();
            bank.frame(s, 0);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            Paint& p = paints[static_cast<std::size_t>(s)];
            p = {info->name, info->width, info->height, info->frames, std::min(p.ms, ms)};
            bank.frames(s);  // the rest of the strip
        }
        whole = std::min(whole, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(paints.begin(), paints.end(), [](const Paint& a, const Paint& b) { return a.ms > b.ms; });
    std::printf("placeholder art, every frame of every sprite painted: %.1f ms for %zu sprites; the slowest first "
                "frames (target 4 ms a frame):\n",
                whole, paints.size());
    for (std::size_t i = 0; i < std::min<std::size_t>(6, paints.size()); ++i)
        std::printf("  %s (%d x %d, %d frames): %.2f ms\n", paints[i].name.c_str(), paints[i].w, paints[i].h,
                    paints[i].frames, paints[i].ms);
    return 0;
}
