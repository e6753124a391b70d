/*
 * Pins down the XOR scrambling of the save: the bytes it yields, the name its output file gets,
 * and what it does with missing, empty or shrinking input. The file tests run on an in-memory file
 * system; the last one compares against stored files, which fixes the format itself and not just
 * its symmetry.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "runtime/io/file_system.hpp"
#include "startup/scramble.hpp"

namespace {

std::string golden(const char* name) {
    std::ifstream in(std::string(ZWOMP_DATA_DIR) + "/../tests/data/startup/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SaveScramble, ScramblingTwiceGivesBackEveryByte) {
    rt::MemoryFileSystem fs;
    std::string bytes;
    // Since 37 is odd, i * 37 % 256 runs through all 256 byte values before repeating. The 773
    // bytes hold three full rounds and five more.
    for (int i = 0; i < 3 * 256 + 5; ++i) bytes.push_back(static_cast<char>(i * 37 % 256));
    fs.write("savedata.ini", bytes);
    ASSERT_TRUE(zw::xor_file(fs, "savedata.ini"));
    EXPECT_NE(*fs.read("savedata.ini.xor"), bytes);
    EXPECT_EQ(*fs.read("savedata.ini"), bytes) << "the named file is not changed";
    // With the original gone, the bytes read below can only come from the second scrambling.
    fs.remove("savedata.ini");
    ASSERT_TRUE(zw::xor_file(fs, "savedata.ini.xor"));
    EXPECT_EQ(*fs.read("savedata.ini"), bytes);
}

TEST(SaveScramble, TheTwinsNameDropsAFinalXorOrAppendsOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"savedata.ini", "savedata.ini.xor"}, {"savedata.ini.xor", "savedata.ini"}, {"a.xor.txt", "a.xor.txt.xor"},
        {"x.xor.xor", "x.xor"}, {"plain", "plain.xor"}, {"odd.XOR", "odd.XOR.xor"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(zw::xor_output_name(in), out) << in;
}

TEST(SaveScramble, EmptyMissingAndShorterInputs) {
    rt::MemoryFileSystem fs;
    EXPECT_FALSE(zw::xor_file(fs, "savedata.ini"));
    EXPECT_FALSE(fs.exists("savedata.ini.xor")) << "a missing input writes nothing";
    fs.write("savedata.ini", "");
    ASSERT_TRUE(zw::xor_file(fs, "savedata.ini"));
    ASSERT_TRUE(fs.exists("savedata.ini.xor"));
    EXPECT_EQ(*fs.read("savedata.ini.xor"), "");
    fs.write("savedata.ini", std::string(500, 'a'));
    ASSERT_TRUE(zw::xor_file(fs, "savedata.ini"));
    fs.write("savedata.ini", "abc");
    ASSERT_TRUE(zw::xor_file(fs, "savedata.ini"));
    EXPECT_EQ(fs.read("savedata.ini.xor")->size(), 3u) << "an older, longer twin is replaced whole";
}

// L is the key's length. With "123" the positions use 1, 2, 1 and then start over: each third byte
// takes the first character again, and the 3 is never used.
TEST(SaveScramble, EveryLthByteUsesThePositionZeroAnswerAndTheLastKeyCharacterNever) {
    // Zero bytes show the key character each position was XORed with.
    EXPECT_EQ(zw::xor_bytes(std::string(7, '\0'), "123"), "1211211");
    EXPECT_EQ(zw::xor_bytes(std::string(4, '\0'), "7"), "7777") << "a one-character key";
    EXPECT_EQ(zw::game_key(), "53170482");
}

TEST(SaveScramble, TheGoldenTwinIsThePlainFileUnderTheGamesKey) {
    // Saves already on players' disks were scrambled this way; this must never change.
    const std::string plain = golden("savedata.ini"), twin = golden("savedata.ini.xor");
    // Two unreadable files would both come back empty and compare equal, so an empty one stops the
    // test here.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(zw::xor_bytes(plain, zw::game_key()), twin);
}

}  // namespace
