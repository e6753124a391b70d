#pragma once
// Pictures with clear parts of every kind, for the draws that leave out what certainly paints
// nothing: rings (the hole anywhere, soft or hard edges), discs, pictures with clear margins,
// speckles, all-opaque ones, a single texel, light without opacity on the edges, and the
// placeholder explosion's frames. Each picture is one frame of its own sprite.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "runtime/gfx/placeholder.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace rt::test {

inline Pixel random_texel(std::mt19937& g, bool soft) {
    const int a = soft ? static_cast<int>(g() % 256) : 255;
    return premultiply(rgb(int(g() % 256), int(g() % 256), int(g() % 256)), a);
}

// Light without opacity: no alpha, but colour that an additive draw adds.
inline Pixel glow_texel(std::mt19937& g) { return static_cast<Pixel>(1 + g() % 0xFFFFFF); }

inline std::vector<Image> pictures_with_clear_parts(std::mt19937& g) {
    std::uniform_real_distribution<double> U(0, 1);
    std::vector<Image> out;
    // Rings and discs: outer radius, inner radius (0: a disc), centre offset, sizes.
    for (int k = 0; k < 14; ++k) {
        const int w = 4 + static_cast<int>(g() % 40), h = k % 3 == 0 ? w : 4 + static_cast<int>(g() % 40);
        Image img(w, h);
        const double cx = w / 2.0 + (k % 4 == 3 ? U(g) * 4 - 2 : 0), cy = h / 2.0 + (k % 4 == 3 ? U(g) * 4 - 2 : 0);
        const double ro = std::min(w, h) / 2.0 * (0.7 + 0.3 * U(g));
        const double ri = k % 5 == 0 ? 0 : ro * U(g) * 0.9;
        const bool soft = k % 2 == 1, glow = k % 3 == 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (r < ro && r >= ri) img.pixels[static_cast<std::size_t>(y * w + x)] = random_texel(g, soft);
                else if (glow && (std::fabs(r - ro) < 1 || std::fabs(r - ri) < 1))
                    img.pixels[static_cast<std::size_t>(y * w + x)] = glow_texel(g);
            }
        out.push_back(std::move(img));
    }
    // Random content inside clear margins of random widths, and speckles.
    for (int k = 0; k < 8; ++k) {
        const int w = 1 + static_cast<int>(g() % 50), h = 1 + static_cast<int>(g() % 50);
        Image img(w, h);
        const int l = static_cast<int>(g() % (w / 2 + 1)), t = static_cast<int>(g() % (h / 2 + 1));
        const int r = w - static_cast<int>(g() % (w / 2 + 1)), b = h - static_cast<int>(g() % (h / 2 + 1));
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (k % 2 == 0 || g() % 7 == 0) img.pixels[static_cast<std::size_t>(y * w + x)] = random_texel(g, true);
        out.push_back(std::move(img));
    }
    // All opaque, and a single texel.
    for (const auto& [w, h] : {std::pair{23, 17}, std::pair{1, 1}}) {
        Image img(w, h);
        for (Pixel& p : img.pixels) p = random_texel(g, false);
        out.push_back(std::move(img));
    }
    // The explosion the game draws most, every frame of it.
    SpriteLook look;
    look.role = PaintRole::effect;
    look.shape = "ellipse";
    look.colour = rgb(255, 150, 40);
    for (Image& img : make_placeholder(look, 32, 32, 10)) out.push_back(std::move(img));
    return out;
}

// A bank with each picture as a sprite of one frame, sprite k holding picture k.
inline SpriteBank bank_of(const std::vector<Image>& pictures) {
    SpriteBank bank;
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        SpriteInfo i;
        i.name = "clear" + std::to_string(k);
        i.width = pictures[k].width;
        i.height = pictures[k].height;
        i.xorig = i.width / 2;
        i.yorig = i.height / 2;
        bank.add(i, {pictures[k]});
    }
    return bank;
}

}  // namespace rt::test
