// Cost of painting the placeholder art. A sprite without art is painted when it is first drawn, so
// its painting falls inside that frame (the vortex's eight 176 x 176 frames on the frame it comes
// into view, a level's backdrop on its first frame): reported per sprite, the slowest first, and
// for the whole table, the best of a few rounds, against the 4 ms frame target.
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
        double total = 0;
        for (int s = 0; s < bank.size(); ++s) {
            const rt::SpriteInfo* info = bank.info(s);
            if (!info) continue;
            const auto t0 = std::chrono::steady_clock::now();
            bank.frame(s, 0);  // paints every frame of the sprite
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            Paint& p = paints[static_cast<std::size_t>(s)];
            p = {info->name, info->width, info->height, info->frames, std::min(p.ms, ms)};
            total += ms;
        }
        whole = std::min(whole, total);
    }
    std::sort(paints.begin(), paints.end(), [](const Paint& a, const Paint& b) { return a.ms > b.ms; });
    std::printf("placeholder art, every sprite painted once: %.1f ms for %zu sprites; the slowest first paints "
                "(target 4 ms a frame):\n",
                whole, paints.size());
    for (std::size_t i = 0; i < std::min<std::size_t>(6, paints.size()); ++i)
        std::printf("  %s (%d x %d, %d frames): %.2f ms\n", paints[i].name.c_str(), paints[i].w, paints[i].h,
                    paints[i].frames, paints[i].ms);
    return 0;
}
