/*
 * Checks the text form of input scripts in both directions: literals go through the parser, and
 * live events go through a recorder into a temporary file and back through the loader. The parsed
 * result carries events, seed, rates and net text next to an error message and line. The tests
 * therefore ask ok() first and index the lists only after an ASSERT on it.
 */
#include "runtime/input/input_script.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/input/input.hpp"

namespace {

TEST(InputScripts, ReadEveryKindOfLine) {
    // Eight lines give six events, as the comment and the blank line yield none. A trailing
    // comment, a carriage return before the newline and a last line with no newline are all
    // accepted.
    auto s = rt::parse_input_script(
        "# a bug report\n"
        "\n"
        "0 pad0 connect\n"
        "3 pad0 32774 down   # shoot\n"
        "3 pad0 axis 32785 -0.75\r\n"
        "4 key SPACE down\n"
        "5 key w up\n"
        "9 pad2 disconnect");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.events.size(), 6u);
    EXPECT_EQ(s.events[1].kind, rt::InputKind::pad_button);
    EXPECT_EQ(s.events[1].code, 32774);
    EXPECT_TRUE(s.events[1].down);
    EXPECT_EQ(s.events[2].kind, rt::InputKind::pad_axis);
    EXPECT_DOUBLE_EQ(s.events[2].value, -0.75);
    EXPECT_EQ(s.events[3].key, rt::Key::space);
    EXPECT_EQ(s.events[4].key, rt::Key::w);
    EXPECT_FALSE(s.events[4].down);
    EXPECT_EQ(s.events[5].slot, 2);
    EXPECT_EQ(s.events[5].frame, 9);
}

TEST(InputScripts, ABadLineIsAnErrorNamingTheLineAndItsText) {
    const char* bad[] = {
        "3 pad0 jump down",        // not a code
        "3 pad0 32785 down",       // an axis is not a button
        "3 pad0 axis 32774 0.5",   // a button is not an axis
        "3 pad0 axis 32785 1.5",   // outside [-1, 1]
        "3 pad0 axis 32785 nan",
        "-1 pad0 connect",
        "x pad0 connect",
        "3 pad connect",
        "3 pad0 connect now",
        "3 key WINDOWS down",
        "3 key W pressed",
        "3 mouse 1 down",
        "3",
    };
    for (const char* line : bad) {
        // The bad line comes third, after a good line and a comment, so error_line 3 shows that
        // comment lines are counted. The good lines on either side make the empty event list below
        // meaningful: one error discards the whole script.
        std::string text = std::string("0 pad0 connect\n# fine so far\n") + line + "\n1 key M down\n";
        auto s = rt::parse_input_script(text);
        EXPECT_FALSE(s.ok()) << line;
        EXPECT_EQ(s.error_line, 3) << line;
        EXPECT_NE(s.error.find("line 3"), std::string::npos) << s.error;
        EXPECT_NE(s.error.find(line), std::string::npos) << s.error;
        EXPECT_TRUE(s.events.empty());
    }
}

TEST(InputScripts, AMissingFileIsAnErrorNotACrash) {
    auto s = rt::load_input_script("/nonexistent/dir/input.txt");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error.find("/nonexistent/dir/input.txt"), std::string::npos);
}

TEST(InputScripts, ARecordingReplaysToTheSameFrames) {
    auto path = std::filesystem::temp_directory_path() / "zwomp_input_record_test.txt";
    std::vector<rt::InputEvent> live;
    {
        // The inner block ends the recorder's life before the file is loaded and removed.
        rt::Input in(2);
        rt::InputRecorder rec;
        ASSERT_TRUE(rec.open(path.string()));
        in.set_recorder(&rec);
        rt::InputEvent c;
        c.kind = rt::InputKind::pad_connect;
        // Live events take effect at the next begin_frame, so the two posted after this call are
        // recorded at frame 1. The key posted during frame 1 lands at 7, the next frame begun.
        in.begin_frame(0);
        in.post_live(c);
        rt::InputEvent a;
        a.kind = rt::InputKind::pad_axis;
        a.code = rt::pad::axis_right_h;
        a.value = 0.1 + 0.2;  // not short in decimal: must still come back bit for bit
        in.post_live(a);
        in.begin_frame(1);
        rt::InputEvent k;
        k.kind = rt::InputKind::key;
        k.key = rt::Key::backspace;
        k.down = true;
        in.post_live(k);
        in.begin_frame(7);
        // applied() covers the latest frame alone, so live[0] is the key event.
        live = {in.applied()};
    }
    auto s = rt::load_input_script(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].frame, 1);
    EXPECT_EQ(s.events[1].value, 0.1 + 0.2);
    EXPECT_EQ(s.events[2].frame, 7);
    EXPECT_EQ(s.events[2], live[0]);
}

TEST(InputScripts, ARecordingBringsItsSeedRatesAndNetworkAlong) {
    const rt::InputScript s = rt::parse_input_script(
        "seed 7638568865861\n"
        "net * never\n"
        "1 pad0 connect\n"
        "1 fps 60 30\n"
        "2 fps 116.36576226032581 29\n"
        "net once http://a.test/x answer 2 200 {\"a\": \"#1\"}\r\n");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_TRUE(s.seed);
    EXPECT_EQ(*s.seed, 7638568865861u);
    ASSERT_EQ(s.rates.size(), 2u);
    EXPECT_EQ(s.rates[1].frame, 2);
    EXPECT_EQ(s.rates[1].measured, 116.36576226032581) << "read back exactly";
    EXPECT_EQ(s.rates[1].achieved, 29);
    // Net lines are joined in order without their leading word, and the carriage return is
    // dropped.
    EXPECT_EQ(s.net, "* never\nonce http://a.test/x answer 2 200 {\"a\": \"#1\"}\n") << "a '#' in a net line is no comment";
    EXPECT_EQ(s.events.size(), 1u);
    // In turn: a seed that is no number, a measured rate of zero, a missing achieved rate and a
    // frame that is no number.
    for (const char* bad : {"seed x\n", "3 fps 0 30\n", "3 fps 60\n", "x fps 60 30\n"})
        EXPECT_FALSE(rt::parse_input_script(bad).ok()) << bad;
}

}  // namespace
