/*
 * Checks the runtime's helpers for number formatting, rounding, strings, angles and random draws,
 * mostly through tables of inputs with exact expected results. Edge cases carry the weight:
 * halves, signed zero, positions outside a string, overflowing numbers and control bytes. Angle
 * wrapping is compared with a plain fmod calculation written in the test, and the random source
 * with a second one of the same seed. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/mathx.hpp"
#include "runtime/core/random.hpp"
#include "runtime/core/text.hpp"

namespace {

// The value is rounded to cents first, and the decimals are dropped if the cents come out whole:
// 2.999 becomes 300 cents and prints "3", while 2.994 becomes 299 and prints "2.99". A small
// negative such as -0.001 rounds to zero and must print without a minus sign.
TEST(NumbersAsText, WholeNumbersPlainOthersWithTwoDecimalsAfterRoundingToCents) {
    struct Case { double v; const char* text; };
    const Case cases[] = {
        {17, "17"}, {0, "0"}, {-3, "-3"}, {2.5, "2.50"}, {0.05, "0.05"}, {1.006, "1.01"}, {1.004, "1"},
        {2.999, "3"}, {2.994, "2.99"}, {-0.5, "-0.50"}, {-0.001, "0"}, {1234567, "1234567"},
        {1.0 / 3.0, "0.33"}, {-2.345, "-2.35"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::number_text(c.v), c.text) << c.v;
}

// 2.5 tells this apart from rounding to even, which gives 2, and -2.5 from floor(x + 0.5), which
// gives -2.
TEST(Rounding, HalvesGoAwayFromZero) {
    const double cases[][2] = {{0.5, 1}, {1.5, 2}, {2.5, 3}, {-0.5, -1}, {-2.5, -3}, {2.4, 2}, {-2.4, -2}};
    for (const auto& c : cases) EXPECT_EQ(rt::round_half_away(c[0]), c[1]) << c[0];
}

TEST(TextHelpers, PositionsAreOneBasedAndOutOfRangeIsHarmless) {
    EXPECT_EQ(rt::string_char_at("CAT", 1), "C");
    EXPECT_EQ(rt::string_char_at("CAT", 3), "T");
    EXPECT_EQ(rt::string_char_at("CAT", 0), "");
    EXPECT_EQ(rt::string_char_at("CAT", 4), "");
    EXPECT_EQ(rt::string_copy("ABCDEF", 2, 3), "BCD");
    // A start below 1 counts as 1 and the length is not shortened, so two characters still come
    // back.
    EXPECT_EQ(rt::string_copy("ABCDEF", 0, 2), "AB");
    EXPECT_EQ(rt::string_copy("ABCDEF", 5, 99), "EF");
    EXPECT_EQ(rt::string_copy("ABCDEF", 9, 2), "");
    EXPECT_EQ(rt::string_pos(":", "AAA: $5"), 4);
    // Positions begin at 1, which leaves 0 free to mean "not found".
    EXPECT_EQ(rt::string_pos("/", "AAA: $5"), 0);
    EXPECT_EQ(rt::string_replace_all("a#b#c", "#", "\n"), "a\nb\nc");
    EXPECT_EQ(rt::string_replace("a#b#c", "#", "-"), "a-b#c");
    EXPECT_EQ(rt::string_upper("zwomp 1"), "ZWOMP 1");
    EXPECT_EQ(rt::ord("A"), 65);
    EXPECT_EQ(rt::chr(90), "Z");
    EXPECT_EQ(rt::string_delete("ABCDEF", 2, 2), "ADEF");
    // The text goes in before the given position, so B moves from 2 to 4.
    EXPECT_EQ(rt::string_insert("XY", "ABC", 2), "AXYBC");
}

TEST(TextHelpers, ToRealReadsTheLeadingNumberAndToleratesJunk) {
    struct Case { const char* s; double v; };
    // An exponent without digits is left out, so "3e" reads as 3, and a number too large for a
    // double gives 0 rather than infinity.
    const Case cases[] = {{"12", 12}, {" 3.5", 3.5}, {"-7abc", -7}, {"abc", 0}, {"", 0},
                          {"1e3", 1000}, {"3e", 3}, {".5", 0.5}, {"$12", 0}, {"+4", 4}, {"1e999", 0}};
    for (const auto& c : cases) EXPECT_EQ(rt::to_real(c.s), c.v) << c.s;
}

TEST(TextHelpers, AQuotedPieceOfInputIsCutAtEightyBytesAndItsControlBytesEscaped) {
    struct Case { std::string in; std::string out; };
    // The limit counts input bytes: 80 pass whole, 81 are cut and gain dots. The nul case passes
    // its length because a plain literal would end at the zero byte. Backslashes are escaped too,
    // so an escape in the output can't be mistaken for literal input, and é becomes two escapes,
    // one for each UTF-8 byte.
    const Case cases[] = {
        {"1 pad0 jump", "1 pad0 jump"},
        {std::string(80, 'a'), std::string(80, 'a')},
        {std::string(81, 'a'), std::string(80, 'a') + "..."},
        {std::string(5000, 'b'), std::string(80, 'b') + "..."},
        {"a\x1b[31mred", "a\\x1b[31mred"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"tab\there\r", "tab\\x09here\\x0d"},
        {"back\\slash", "back\\x5cslash"},
        {"caf\xc3\xa9", "caf\\xc3\\xa9"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::input_excerpt(c.in), c.out) << c.in.size();
}

TEST(Angles, DegreesCounterClockwiseWithYDown) {
    EXPECT_EQ(rt::point_direction(0, 0, 10, 0), 0);
    EXPECT_EQ(rt::point_direction(0, 0, 0, -10), 90);
    EXPECT_EQ(rt::point_direction(0, 0, -10, 0), 180);
    EXPECT_EQ(rt::point_direction(0, 0, 0, 10), 270);
    // Plain cosine of 90 degrees in doubles leaves a tiny remainder, so exact equality needs
    // quarter turns handled specially; 60 degrees below gets a tolerance.
    EXPECT_EQ(rt::lengthdir_x(5, 90), 0) << "quarter turns are exact";
    EXPECT_EQ(rt::lengthdir_y(5, 90), -5);
    EXPECT_NEAR(rt::lengthdir_x(2, 60), 1, 1e-12);
    EXPECT_EQ(rt::point_distance(0, 0, 3, 4), 5);
    // The result is the signed short way from the first angle to the second, across zero here: 350
    // to 10 is +20, not -340.
    EXPECT_EQ(rt::angle_difference(350, 10), 20);
    EXPECT_EQ(rt::angle_difference(10, 350), -20);
    EXPECT_EQ(rt::wrap_angle(-30), 330);
}

// Every angle wraps to the one fmod gives, to the last bit (the sign of a zero included), whether
// it was in range already or not.
TEST(Angles, WrapIntoOneTurnExactlyAsTheRemainderOfAWholeTurnDoes) {
    const auto by_remainder = [](double d) {
        double w = std::fmod(d, 360.0);
        // fmod keeps the sign of its input, so -30 stays -30 and needs a turn added to reach 330.
        if (w < 0) w += 360.0;
        // Adding 360 to a tiny negative such as -1e-300 rounds to exactly 360, which must become 0
        // to stay below a full turn.
        if (w >= 360.0) w -= 360.0;
        return w;
    };
    std::vector<double> angles = {0.0, -0.0, 359.99999999999994, 360, -360, 720.5, -1e-300, 1e-300,
                                  std::nextafter(360.0, 0.0), -std::nextafter(360.0, 0.0), 1e17, -1e17, 90, 270};
    // The fixed seed repeats the same 2000 angles on each run, spread from -1000 to 1000.
    rt::Random r(5);
    for (int i = 0; i < 2000; ++i) {
        const double a = r.random(2000);
        angles.push_back(a - 1000);
    }
    for (double a : angles) {
        const double want = by_remainder(a), got = rt::wrap_angle(a);
        // 0.0 and -0.0 compare equal, so the sign needs its own check; -360, for one, gives -0.0.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << a;
        EXPECT_EQ(got, want) << a;
    }
    EXPECT_TRUE(std::isnan(rt::wrap_angle(std::nan(""))));
}

TEST(RandomSource, SameSeedSameDrawsAndDrawsStayInRange) {
    rt::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.random(10);
        // Both sources must be drawn from once per pass, or their sequences fall out of step.
        EXPECT_EQ(x, b.random(10));
        if (x != c.random(10)) differs = true;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
    }
    EXPECT_TRUE(differs);
    int seen[4] = {};
    for (int i = 0; i < 4000; ++i) {
        const long k = a.irandom(3);
        // These stop the test before a bad draw could index outside the four counters.
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 3);
        ++seen[k];
    }
    // 4000 draws over four values average 1000 each, so 800 leaves room for chance.
    for (int s : seen) EXPECT_GT(s, 800) << "irandom(n) covers 0..n evenly";
    for (int i = 0; i < 100; ++i) {
        const int pick = a.choose({2, 4, 8});
        EXPECT_TRUE(pick == 2 || pick == 4 || pick == 8);
    }
}

}  // namespace
