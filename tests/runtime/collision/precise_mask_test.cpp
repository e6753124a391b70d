/*
 * Puts one sprite with a diamond look and a precise mask into a room and asks what lies at a
 * point, with and without the pixel test.
 */
#include <gtest/gtest.h>

#include "../core/engine_fixture.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace {

class t_diamond : public rt::Instance {};
RT_KIND(t_diamond, rt::Instance);

TEST(PreciseMasks, OnlyTheFramesOpaquePixelsCollide) {
    rt::SpriteBank bank;
    const auto report = bank.load_table_text(
        R"({"sprites": [{"name": "gem", "frames": 1, "size": [20, 20], "origin": [0, 0], "mask": "precise",
             "look": {"colour": "#ff0000", "shape": "diamond"}}]})");
    ASSERT_EQ(report.sprites, 1);
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.sprites = &bank;
    e.start();
    // With its origin at 0, 0 the 20 by 20 sprite covers 100 to 120 both ways, so 110, 110 is its
    // centre.
    auto* d = e.create<t_diamond>(100, 100);
    d->sprite_index = bank.find("gem");
    const rt::Kind* k = rt::kind_of<t_diamond>();
    EXPECT_EQ(e.space().collision_point(110, 110, k, true, nullptr), d) << "the centre of the diamond";
    EXPECT_EQ(e.space().collision_point(100.5, 100.5, k, true, nullptr), nullptr) << "the empty corner";
    // Same point as before with the precise flag off, which shows that the pixels alone made the
    // miss.
    EXPECT_EQ(e.space().collision_point(100.5, 100.5, k, false, nullptr), d) << "a box test sees the corner";
}

}  // namespace
