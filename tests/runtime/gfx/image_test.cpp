// Filling a picture reaches every pixel with the exact word, whatever its size and value.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/gfx/image.hpp"

namespace rt {
namespace {

TEST(Image, FillSetsEveryPixelToTheWordGivenAtAnySize) {
    const Pixel words[] = {0u, 0xFFFFFFFFu, 0xFF000000u, 0x80402010u, 0x01010101u, 0x7F7F7F7Eu};
    const int sizes[][2] = {{1, 1}, {3, 7}, {2048, 1}, {2049, 1}, {100, 41}, {1086, 528}};
    for (const auto& s : sizes)
        for (Pixel w : words) {
            Image img(s[0], s[1], 0x12345678u);
            img.fill(w);
            EXPECT_TRUE(std::all_of(img.pixels.begin(), img.pixels.end(), [w](Pixel p) { return p == w; }))
                << s[0] << " x " << s[1] << " filled with " << std::hex << w;
        }
    Image none;
    none.fill(0xFF000000u);  // an empty picture stays empty and nothing is written
    EXPECT_TRUE(none.pixels.empty());
}

}  // namespace
}  // namespace rt
