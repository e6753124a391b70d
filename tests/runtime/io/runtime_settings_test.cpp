/*
 * Checks that runtime settings survive a save and a load through a MemoryFileSystem, and which
 * console services are made with and without emulation. A missing or unreadable file gives the
 * defaults as a whole, while a readable one falls back value by value. Tests that need files make
 * their own file system, so no settings pass from one to the next.
 */
#include "runtime/io/runtime_settings.hpp"

#include <gtest/gtest.h>

#include "runtime/io/console.hpp"

namespace rt {
namespace {

TEST(RuntimeSettings, MissingFileGivesTheDefaults) {
    MemoryFileSystem mem;
    EXPECT_EQ(load_runtime_settings(mem), RuntimeSettings{});
    EXPECT_FALSE(mem.exists(kRuntimeSettingsFile));  // loading alone writes nothing
}

TEST(RuntimeSettings, SavedSettingsLoadBackAndNeverTouchTheSaveFile) {
    MemoryFileSystem mem;
    mem.write("savedata.ini", "[settings]\nacmode=1\n");
    RuntimeSettings s;
    s.probe_url = "http://127.0.0.1:8080/probe";
    s.score_server = "https://scores.example.net/zwomp";
    s.console_emulation = true;
    // The space, colon, dollar sign and slash must all come back unchanged from the stored text.
    s.console_user = "Some Cat: $1/x";
    s.window_width = 720;
    s.window_height = 352;
    s.scaling = "integer";
    ASSERT_TRUE(save_runtime_settings(mem, s));
    EXPECT_EQ(load_runtime_settings(mem), s);
    EXPECT_EQ(mem.read("savedata.ini"), "[settings]\nacmode=1\n");
    EXPECT_NE(std::string(kRuntimeSettingsFile), "savedata.ini");
}

TEST(RuntimeSettings, NonsenseValuesFallBackOneByOne) {
    MemoryFileSystem mem;
    mem.write(kRuntimeSettingsFile,
              "[window]\nwidth=10\nheight=800.5\nscaling=\"zoom\"\n"
              "[console]\nemulate=yes\nuser=\"kit\"\n"
              "[network]\nscore_server=\"http://s.test\"\n");
    // Width 10, height 800.5, scaling "zoom" and emulate=yes are refused without losing the user
    // and score server beside them. The file has no probe address, so that one keeps its default
    // too.
    RuntimeSettings s = load_runtime_settings(mem);
    RuntimeSettings d;
    EXPECT_EQ(s.window_width, d.window_width);
    EXPECT_EQ(s.window_height, d.window_height);
    EXPECT_EQ(s.scaling, d.scaling);
    EXPECT_EQ(s.console_emulation, d.console_emulation);
    EXPECT_EQ(s.console_user, "kit");
    EXPECT_EQ(s.score_server, "http://s.test");
    EXPECT_EQ(s.probe_url, d.probe_url);

    // The length is given because the text starts with a zero byte, where a plain C string would
    // end: 3 control bytes and 7 letters make 10.
    mem.write(kRuntimeSettingsFile, std::string("\x00\x01\x02garbage", 10));
    EXPECT_EQ(load_runtime_settings(mem), RuntimeSettings{});
}

TEST(ConsoleServices, DesktopHasNoConsoleAndEmulationSignsInTheGivenUser) {
    auto desktop = make_console_services(false, "ignored");
    EXPECT_FALSE(desktop->is_console());
    EXPECT_EQ(desktop->user_name(), "");
    desktop->init();
    desktop->hide_pointer();

    auto console = make_console_services(true, "MeowMaster");
    EXPECT_TRUE(console->is_console());
    EXPECT_EQ(console->user_name(), "MeowMaster");
    console->init();
    console->hide_pointer();
    auto* emulated = dynamic_cast<EmulatedConsole*>(console.get());
    ASSERT_NE(emulated, nullptr);
    EXPECT_EQ(emulated->init_calls(), 1);
    EXPECT_TRUE(emulated->pointer_hidden());
}

}  // namespace
}  // namespace rt
