/*
 * Checks decode_json_object, which turns the text of one JSON object into a ValueMap of texts and
 * reals. Strings and numbers are kept, true and false become 1 and 0, and members that hold null,
 * an array or an object are left out. Text that breaks the grammar or a limit gives an empty map,
 * even when a good member came before the bad part.
 */
#include "runtime/io/json.hpp"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Json, ScoreBoardAnswerDecodesToTextsAndReals) {
    ValueMap m = decode_json_object(
        R"({"0": "ABC:_$125.50", "1": "NOTHING", "n": 12, "f": -0.25, "big": 18446744073709551615,
            "yes": true, "no": false, "nil": null, "list": [1, 2], "obj": {"0": "deep"},
            "esc": "a\"b\\c\u00e9\n"})");
    EXPECT_EQ(m.at("0"), Value("ABC:_$125.50"));
    EXPECT_EQ(m.at("1"), Value("NOTHING"));
    EXPECT_EQ(m.at("n"), Value(12.0));
    EXPECT_EQ(m.at("f"), Value(-0.25));
    // 2^64 - 1 has no exact double, so this literal and the decoded number both round to 2^64.
    EXPECT_EQ(m.at("big"), Value(18446744073709551615.0));
    EXPECT_EQ(m.at("yes"), Value(1.0));
    EXPECT_EQ(m.at("no"), Value(0.0));
    EXPECT_EQ(m.at("esc"), Value("a\"b\\c\xc3\xa9\n"));
    EXPECT_FALSE(m.count("nil"));
    EXPECT_FALSE(m.count("list"));
    EXPECT_FALSE(m.count("obj"));
    EXPECT_EQ(m.size(), 8u);
}

TEST(Json, RepeatedMemberKeepsItsLastValue) {
    ValueMap m = decode_json_object(R"({"0": "OLD", "0": "NEW", "1": "X", "1": [1]})");
    EXPECT_EQ(m.at("0"), Value("NEW"));
    // The last value of "1" is an array, which is not kept, but it still removes the earlier "X".
    EXPECT_FALSE(m.count("1"));
}

TEST(Json, MalformedOrHostileAnswersGiveAnEmptyMap) {
    // Inside the outer object these arrays bring the nesting to kMaxJsonDepth; the rejected case
    // in the list has one array more.
    const std::string deep_ok = std::string(kMaxJsonDepth - 1, '[');
    const std::string cases[] = {
        "",
        "   ",
        "<html><body>502 Bad Gateway</body></html>",
        "{",
        "{\"0\": ",
        "{\"0\": \"unterminated}",
        "{\"0\": \"a\",}",
        "{\"0\": \"a\"} trailing",
        "{\"0\": \"a\"}{\"1\": \"b\"}",
        "{'0': 'single quotes'}",
        "{\"0\": NaN}",
        "{\"0\": 1e999}",
        "{0: \"bare key\"}",
        "[\"0\", \"array at the top\"]",
        "\"just a string\"",
        "42",
        "null",
        std::string("{\"0\": \"bad utf8 \xff\xfe\"}"),
        std::string("{\"0\": \"nul\0inside\"}", 20),
        "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
        "{\"a\":" + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "}",
        "{\"0\": \"" + std::string(kMaxJsonBytes, 'x') + "\"}",
    };
    for (const auto& text : cases)
        EXPECT_TRUE(decode_json_object(text).empty()) << text.substr(0, 60);
    // One level below the limit still decodes.
    EXPECT_EQ(decode_json_object("{\"k\": 1, \"a\":" + deep_ok + std::string(kMaxJsonDepth - 1, ']') + "}").size(), 1u);
}

}  // namespace
}  // namespace rt
