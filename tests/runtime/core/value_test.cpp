/*
 * Pins how rt::Array treats indexes beyond its end.
 */
#include "runtime/core/value.hpp"

#include <gtest/gtest.h>

TEST(GameArrays, ReadPastTheEndGivesDefaultAndWritePastTheEndGrows) {
    rt::Array<double> a;
    EXPECT_EQ(a.get(3), 0.0);
    a[3] = 7;
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(a.get(3), 7.0);
    // Index 0 was never written, so it reads as zero.
    EXPECT_EQ(a.get(0), 0.0);
}
