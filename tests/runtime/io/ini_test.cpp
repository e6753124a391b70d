/*
 * Checks the INI text form and the file wrapper around it. IniData takes writes, turns them into
 * text with to_text and gets them back through parse, so many tests make that round trip and
 * compare. Others feed parse hand-made or damaged text and expect unusable lines to be dropped and
 * counted, with reads falling back to the caller's default. IniFile adds open and close over a
 * file system: changes stay in memory until close writes them out.
 */
#include "runtime/io/ini.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace rt {
namespace {

// Stricter than ==, which holds 0.0 and -0.0 to be equal. NaN is checked apart with isnan.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Builds keys such as "r0" and "t12", so that the writing and checking loops arrive at the same
// names by counting in the same order.
std::string numbered(char prefix, int n) {
    std::string s(1, prefix);
    s += std::to_string(n);
    return s;
}

TEST(Ini, EveryRealAndTextReadsBackAsWritten) {
    // 0.1 + 0.2 is not the double nearest to 0.3, so a writer that rounded its output would be
    // caught here. The infinities must have a text form too.
    const double reals[] = {0.0, -0.0, 1.0, 0.05, 0.9, 1.0 / 3.0, 2.0 / 3.0, 1e-7, -1e-7, 0.1 + 0.2,
                            725.0 / 1000.0, 123456789.125, 1e300, 5e-324,
                            std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    // Mostly texts that could be taken for syntax: equals signs, brackets, comment marks, quotes,
    // backslashes and line breaks. Blanks at the edges and texts that look like numbers must
    // survive as well.
    const std::string texts[] = {"AAA", "", " ", "  lead and trail  ", "AAA: $1234", "AAA/BBB: $12/$7",
                                 "NEW \\#1 ONLINE#RECORD!", "a=b", "[notasection]", "; not a comment",
                                 "\"quoted\"", "back\\slash", "line\nbreak", "cr\rlf", "tab\there",
                                 "\x01\x7f ctl", "0.05", "  42  ", "caf\xc3\xa9", "\"", "\\"};
    IniData ini;
    int n = 0;
    for (double r : reals) ASSERT_TRUE(ini.write_real("reals", numbered('r', n++), r));
    n = 0;
    for (const auto& t : texts) ASSERT_TRUE(ini.write_text("texts", numbered('t', n++), t));
    ini.write_real("reals", "nan", std::numeric_limits<double>::quiet_NaN());

    IniData back = IniData::parse(ini.to_text());
    n = 0;
    for (double r : reals) {
        std::string key = numbered('r', n++);
        // The default 99 is not among the values, so a key that got lost cannot pass as read.
        EXPECT_TRUE(same_bits(back.read_real("reals", key, 99), r)) << key << " = " << r;
    }
    n = 0;
    for (const auto& t : texts) {
        std::string key = numbered('t', n++);
        EXPECT_EQ(back.read_text("texts", key, "default"), t) << key;
    }
    EXPECT_TRUE(std::isnan(back.read_real("reals", "nan", 0)));
    EXPECT_EQ(back.to_text(), ini.to_text());  // the text form is a fixed point
}

TEST(Ini, SectionWrittenInTwoStretchesStandsOnceInFirstWriteOrder) {
    IniData ini;
    ini.write_real("achievements", "defeatforestboss", 1);
    ini.write_real("settings", "acmode", 2);
    ini.write_real("hats", "hati", 3);
    ini.write_real("hats", "hatii", 0);
    // This second stretch of "settings" comes after "hats", yet its keys must join the first block
    // and not open a new one.
    ini.write_real("settings", "screenxs", 0.05);
    ini.write_text("settings", "p1name", "ABC");
    ini.write_real("settings", "acmode", 4);  // rewriting keeps the key's place
    // Pins down the layout: numbers bare and short, texts in quotes, and an empty line between
    // sections but none after the last.
    EXPECT_EQ(ini.to_text(),
              "[achievements]\n"
              "defeatforestboss=1\n"
              "\n"
              "[settings]\n"
              "acmode=4\n"
              "screenxs=0.05\n"
              "p1name=\"ABC\"\n"
              "\n"
              "[hats]\n"
              "hati=3\n"
              "hatii=0\n");
    // Parsing must give back the order of sections and keys, not just their values.
    IniData back = IniData::parse(ini.to_text());
    EXPECT_EQ(back.sections(), (std::vector<std::string>{"achievements", "settings", "hats"}));
    EXPECT_EQ(back.keys("settings"), (std::vector<std::string>{"acmode", "screenxs", "p1name"}));
}

TEST(Ini, MissingOrMistypedValuesGiveTheDefault) {
    IniData ini = IniData::parse(
        "[settings]\n"
        "acmode=abc\n"
        "mastervol=\n"
        "musicvol=0.5x\n"
        "screenx=\"0.25\"\n"  // quoted numbers still read as numbers
        "p1name=\n");
    EXPECT_EQ(ini.read_real("settings", "acmode", 1), 1);
    EXPECT_EQ(ini.read_real("settings", "mastervol", 1), 1);
    // A number has to fill the whole value: "0.5x" gives the default 1, not 0.5.
    EXPECT_EQ(ini.read_real("settings", "musicvol", 1), 1);
    EXPECT_EQ(ini.read_real("settings", "screenx", 0), 0.25);
    EXPECT_EQ(ini.read_real("settings", "missing", 7), 7);
    EXPECT_EQ(ini.read_real("nosection", "acmode", 7), 7);
    EXPECT_EQ(ini.read_text("settings", "p2name", "AAA"), "AAA");
    EXPECT_EQ(ini.read_text("settings", "p1name", "AAA"), "");  // present but empty is a value
}

TEST(Ini, HandEditedFilesReadSensibly) {
    IniData ini = IniData::parse(
        "\xEF\xBB\xBF"
        "orphan=1\r\n"  // before any section: belongs nowhere
        "; comment\r\n"
        "  [ settings ]  \r\n"
        "  acmode  =  3  \r\n"
        "# another comment\r\n"
        "p1name = ZED \r\n"
        "p2name=\"unterminated\r\n"
        "noequals\r\n"
        "acmode=5\r\n"  // a repeated key keeps its first value
        "[broken\r\n"
        "lost=1\r\n"
        "[hats]\r\n"
        "hati=2\r\n"
        "[settings]\r\n"  // a repeated section merges into the first
        "musicvol=0.5\r\n");
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"settings", "hats"}));
    EXPECT_EQ(ini.read_real("settings", "acmode", 1), 3);
    // Blanks around a bare value and the carriage return at the line's end are trimmed away.
    EXPECT_EQ(ini.read_text("settings", "p1name", ""), "ZED");
    EXPECT_FALSE(ini.has("settings", "p2name")) << "a value cut off at its quote says nothing";
    EXPECT_EQ(ini.read_real("settings", "musicvol", 1), 0.5);
    EXPECT_EQ(ini.read_real("hats", "hati", 0), 2);
    // After a header that cannot be read, keys are dropped until the next good header. Otherwise
    // "lost" would slip into "settings", the section before it.
    EXPECT_FALSE(ini.has("settings", "lost"));
    EXPECT_FALSE(ini.has("settings", "orphan"));
    // orphan, the unterminated quote, noequals, the repeated key, the broken header and its key
    EXPECT_EQ(ini.skipped_lines(), 6u);
}

// One damaged line between two good ones: the good ones load, the damaged one alone is lost.
TEST(Ini, ADamagedLineCostsOnlyItself) {
    // One character over the limit, the smallest length that must be refused.
    const std::string too_long(kMaxIniValue + 1, 'Z');
    struct Case {
        const char* damage;
        // A std::string rather than a C string, so that the NUL case keeps its last byte when the
        // text is joined together.
        std::string line;
    };
    const Case cases[] = {
        {"a control byte", "hati=1\x02"},
        {"a NUL", std::string("hati=\0", 6)},
        {"a DEL in the key", "ha\x7fti=1"},
        {"an escape byte in a text", "p1name=\"\x1b[31mRED\""},
        {"a quote never closed", "p1name=\"ABC"},
        {"an over-long bare value", "p1name=" + too_long},
        {"an over-long text", "p1name=\"" + too_long + "\""},
        {"an over-long key", too_long + "=1"},
        {"no equals sign", "hati 1"},
        {"no key", "=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // The damage sits inside a section with good keys on both sides and a further section
        // after it, so losing the rest of the section or of the file would show.
        const IniData ini = IniData::parse("[settings]\nacmode=3\n" + c.line + "\nmusicvol=0.5\n[hats]\nhatii=2\n");
        EXPECT_EQ(ini.read_real("settings", "acmode", 1), 3);
        EXPECT_EQ(ini.read_real("settings", "musicvol", 1), 0.5);
        EXPECT_EQ(ini.read_real("hats", "hatii", 0), 2);
        // The exact key list proves that no cut-down form of the damaged line was stored either.
        EXPECT_EQ(ini.keys("settings"), (std::vector<std::string>{"acmode", "musicvol"}));
        EXPECT_EQ(ini.skipped_lines(), 1u);
    }
    // A long text the writer itself made is no damage.
    IniData ini;
    // Exactly kMaxIniValue characters must pass, which together with the cases above fixes the
    // limit to the character.
    ini.write_text("settings", "p1name", std::string(kMaxIniValue, '\t'));
    EXPECT_EQ(IniData::parse(ini.to_text()).read_text("settings", "p1name", ""), std::string(kMaxIniValue, '\t'));
}

// Reading stays linear however many keys a section holds; the keys keep their file order.
TEST(Ini, ManyKeysInOneSectionAllReadBackInOrder) {
    std::string text = "[itembios]\n";
    for (int i = 0; i < 50000; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    // A repeat at the very end has to be noticed among 50000 keys. Comparing each new key with all
    // earlier ones would take about 1.25 billion comparisons.
    text += "k7=repeated\n";
    const IniData ini = IniData::parse(text);
    const auto keys = ini.keys("itembios");
    ASSERT_EQ(keys.size(), 50000u);
    EXPECT_EQ(keys.front(), "k0");
    EXPECT_EQ(keys.back(), "k49999");
    // The first value wins, so k7 is still 7 and the repeat is the one skipped line.
    EXPECT_EQ(ini.read_real("itembios", "k7", -1), 7);
    EXPECT_EQ(ini.read_real("itembios", "k31415", -1), 31415);
    EXPECT_EQ(ini.skipped_lines(), 1u);
}

TEST(Ini, NamesTheTextFormCannotHoldAreRefused) {
    IniData ini;
    // A section name with "]" or a line break would end its header early, and blanks at the edges
    // would be trimmed on reading, so the name would not come back the same.
    for (const char* bad : {"", " lead", "trail ", "a]b", "new\nline"})
        EXPECT_FALSE(ini.write_real(bad, "k", 1)) << bad;
    // A key holding "=" would be split in the wrong place, and one starting with "[", ";" or "#"
    // would turn its line into a header or a comment.
    for (const char* bad : {"", "a=b", "[k", ";k", "#k", " k", "k\n"})
        EXPECT_FALSE(ini.write_text("s", bad, "v")) << bad;
    // A refused key must not leave its section "s" behind as an empty one.
    EXPECT_TRUE(ini.empty());
    EXPECT_TRUE(ini.write_real("soloscores", "1", 5));  // digits are fine as keys
}

// A scrambled save read back with another key, and plain random bytes, are not INI texts: every
// key takes its default.
TEST(Ini, BinaryGarbageReadsAsAllDefaults) {
    IniData save;
    for (int i = 1; i <= 10; ++i) save.write_text("soloscores", std::to_string(i), "AAA: $0");
    save.write_real("settings", "acmode", 3);
    save.write_text("settings", "p1name", "ABC");
    std::string text = save.to_text();
    const std::string key_a = "20261227", key_b = "31415926";
    std::string wrong = text;
    // Every byte is XORed with one character from each key, repeating after 8. The first is
    // changed by '2' xor '3', which is 1, so the opening "[" becomes "Z" and the first header is
    // lost.
    for (std::size_t p = 0; p < wrong.size(); ++p)
        wrong[p] = static_cast<char>(wrong[p] ^ key_a[p % key_a.size()] ^ key_b[p % key_b.size()]);
    IniData garbled = IniData::parse(wrong);
    EXPECT_TRUE(garbled.empty());
    EXPECT_EQ(garbled.read_real("settings", "acmode", 1), 1);
    EXPECT_EQ(garbled.read_text("settings", "p1name", "AAA"), "AAA");

    // The fixed seed yields the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 599, so an empty text may come up too.
        std::string bytes(rng() % 600, '\0');
        for (auto& b : bytes) b = static_cast<char>(rng());
        IniData junk = IniData::parse(bytes);
        EXPECT_EQ(junk.read_real("settings", "acmode", 1), 1);
        EXPECT_EQ(junk.read_text("settings", "p1name", "AAA"), "AAA");
    }
}

TEST(IniFile, MissingFileOpensEmptyAndCloseWritesIt) {
    MemoryFileSystem mem;
    IniFile ini = IniFile::open(mem, "savedata.ini");
    EXPECT_TRUE(ini.data().empty());
    ini.write_real("settings", "screenxs", 0.05);
    ini.write_text("soloscores", "1", "ABC: $125.50");
    // Nothing reaches the file system before close, so dropping the work until then costs the
    // stored file nothing.
    EXPECT_FALSE(mem.exists("savedata.ini"));
    ASSERT_TRUE(ini.close());
    // After close the object takes no more writes and says so, instead of accepting a value that
    // would never be stored.
    EXPECT_FALSE(ini.write_real("settings", "late", 1));  // closed

    IniFile again = IniFile::open(mem, "savedata.ini");
    EXPECT_EQ(again.read_real("settings", "screenxs", 0), 0.05);
    EXPECT_EQ(again.read_text("soloscores", "1", ""), "ABC: $125.50");
}

TEST(IniFile, ReadingADamagedFileNeverRewritesIt) {
    MemoryFileSystem mem;
    // The length 7 is spelled out because a NUL sits in the middle of the bytes.
    const std::string junk("\x13\x02\x7f[\x00zz", 7);
    mem.write("savedata.ini", junk);
    IniFile ini = IniFile::open(mem, "savedata.ini");
    EXPECT_EQ(ini.read_real("settings", "acmode", 1), 1);
    // With nothing written since open, close succeeds without touching the file. Writing out the
    // parsed data would replace the damaged bytes with an almost empty text and destroy what might
    // still be rescued.
    EXPECT_TRUE(ini.close());
    EXPECT_EQ(mem.read("savedata.ini"), junk);
}

TEST(IniFile, FailedCloseKeepsTheOldFile) {
    MemoryFileSystem mem;
    {
        IniFile first = IniFile::open(mem, "savedata.ini");
        first.write_real("settings", "acmode", 2);
        ASSERT_TRUE(first.close());
    }
    const auto old_text = mem.read("savedata.ini");
    IniFile ini = IniFile::open(mem, "savedata.ini");
    // The new value exists only in memory; the failed close must report false and leave the stored
    // text with acmode 2.
    ini.write_real("settings", "acmode", 5);
    mem.set_fail_writes(true);
    EXPECT_FALSE(ini.close());
    EXPECT_EQ(mem.read("savedata.ini"), old_text);
}

}  // namespace
}  // namespace rt
