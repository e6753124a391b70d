/*
 * Checks that percent_encode keeps letters, digits and "-._~" and writes each other byte as % and
 * two upper-case hex digits.
 */
#include "runtime/io/url.hpp"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(PercentEncode, OnlyUnreservedCharactersStandAsThemselves) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"zpiscore", "zpiscore"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"ABC:_$125.50", "ABC%3A_%24125.50"},
        {"ABC/DEF:_$12/$7", "ABC%2FDEF%3A_%2412%2F%247"},
        {"a b&c=d?e#f+g%h", "a%20b%26c%3Dd%3Fe%23f%2Bg%25h"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {std::string("\0\n", 2), "%00%0A"},
        {"", ""},
    };
    // The two UTF-8 bytes of an accented letter are encoded one by one, giving %C3%A9.
    for (const auto& c : cases) EXPECT_EQ(percent_encode(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace rt
