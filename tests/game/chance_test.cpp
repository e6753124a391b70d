// Draws that make one value out of several happen in a fixed order, so that a run replays alike
// whatever order a compiler evaluates a call's arguments in.
#include <gtest/gtest.h>

#include "game/chance.hpp"

namespace zw {
namespace {

TEST(Chance, AColourDrawsRedThenGreenThenBlueWithinItsBounds) {
    for (std::uint64_t seed : {1ull, 7ull, 12345ull}) {
        rt::Random a(seed), b(seed);
        const rt::Colour c = random_rgb(a, 127, 66, 200);
        const int red = static_cast<int>(b.random(127));
        const int green = static_cast<int>(b.random(66));
        const int blue = static_cast<int>(b.random(200));
        EXPECT_EQ(c, rt::rgb(red, green, blue)) << "seed " << seed;
        EXPECT_EQ(a.next01(), b.next01()) << "three draws, no more";
    }
}

TEST(Chance, ASwingTakesTheDownDrawFirst) {
    for (std::uint64_t seed : {2ull, 99ull}) {
        rt::Random a(seed), b(seed);
        const double down = b.random(20);
        const double up = b.random(40);
        EXPECT_DOUBLE_EQ(random_swing(a, 20, 40), -down + up) << "seed " << seed;
        EXPECT_EQ(a.next01(), b.next01());
    }
}

}  // namespace
}  // namespace zw
