/*
 * Runs the built program as a child process and judges it by what it leaves behind: the trace of
 * room changes, the dump of globals and instances, a screenshot and the save directory. Each test
 * works in a temporary directory of its own, and runs within one test share state only through the
 * files there. Frame counts matter throughout, since they decide which room a run ends in and
 * whether a save has happened yet.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/gfx/image.hpp"
#include "runtime/io/ini.hpp"
#include "startup/scramble.hpp"

// The whole program, headless, as a bug report or a benchmark would run it.
namespace {

namespace fs = std::filesystem;

// The arguments go through the shell as they are, so paths in them must not contain spaces. The
// result is the raw status from std::system; the tests rely only on 0 meaning a normal exit with
// code 0. All output is discarded, so a failure has to be understood from the files.
int run_zwomp(const std::string& args) {
    return std::system((std::string(ZWOMP_EXE) + " " + args + " >/dev/null 2>&1").c_str());
}

// The trace holds one JSON object per line. A line cut short makes parse() throw, which fails the
// test instead of shortening the list unnoticed.
std::vector<nlohmann::json> read_trace(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

class StartUpHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("zwomp-startup-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Without a network the loading room gives up and is left at frame 61; with the scripted answer it
// is left at 70 and internet becomes 1. Launch lasts a single frame either way, so 80 frames are
// enough to reach the warning room, at 71 in the later case.
TEST_F(StartUpHeadless, TheTraceShowsTheStartUpRoomsInOrderAndTheProbeAnswerMovingOn) {
    struct Case {
        const char* net;  // "" runs without --net: every request fails
        long leave;
        double internet;
    };
    const Case cases[] = {{"", 61, 0}, {"https://example.com/ answer 10 200 ok\n", 70, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.net);
        const fs::path trace = dir / "t.jsonl", net = dir / "probe.net", dump = dir / "d.json";
        std::string args = "--headless --shots-only --frames 80 --save-dir " + (dir / "save").string() + " --trace " +
                           trace.string() + " --dump-state 80:" + dump.string();
        if (*c.net) {
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before the program starts.
            std::ofstream(net) << c.net;
            args += " --net " + net.string();
        }
        ASSERT_EQ(run_zwomp(args), 0);
        std::vector<std::pair<long, std::string>> rooms;
        for (const auto& t : read_trace(trace))
            if (t["event"] == "room") rooms.emplace_back(t["frame"].get<long>(), t["room"].get<std::string>());
        // A first start then waits in the warning room for the calibration to be confirmed.
        const std::vector<std::pair<long, std::string>> want = {
            {0, "loading"}, {c.leave, "launch"}, {c.leave + 1, "warning"}};
        // Both cases write to the same trace path, so this exact match also needs each run to
        // begin its trace afresh instead of appending.
        EXPECT_EQ(rooms, want);
        std::ifstream in(dump);
        const auto j = nlohmann::json::parse(in);
        EXPECT_EQ(j["globals"]["internet"], c.internet);
        EXPECT_EQ(j["globals"]["liveii"], 0);
        EXPECT_EQ(j["globals"]["p1name"], "AAA");
    }
}

TEST_F(StartUpHeadless, AScreenshotOfTheFirstRoomShowsTheStatusText) {
    const fs::path shot = dir / "loading.png";
    ASSERT_EQ(run_zwomp("--headless --shots-only --frames 3 --save-dir " + (dir / "save").string() + " --screenshot 3:" +
                        shot.string()),
              0);
    rt::Image img;
    ASSERT_TRUE(rt::read_png(shot.string(), img));
    // Glyph pixels stand out of the dim paper around the middle of the screen; the corners are black.
    int bright = 0;
    // Scans the middle fifth of the height and the middle three fifths of the width. In a 720 x
    // 352 picture that is rows 140 to 210 and columns 144 to 575.
    for (int y = img.height * 2 / 5; y < img.height * 3 / 5; ++y)
        for (int x = img.width / 5; x < img.width * 4 / 5; ++x) {
            const rt::Colour c = rt::unpremultiply(img.at(x, y));
            // The sum is compared before it is added, so each pixel counts as 0 or 1: a grey of 70
            // sums to 210 and counts, one of 60 sums to 180 and does not.
            bright += rt::colour_red(c) + rt::colour_green(c) + rt::colour_blue(c) > 200;
        }
    EXPECT_GT(bright, 100);
    EXPECT_EQ(rt::unpremultiply(img.at(1, 1)), rt::kBlack);
    if (const char* keep = std::getenv("ZWOMP_KEEP_SCREENSHOTS")) fs::copy_file(shot, fs::path(keep) / "loading.png",
                                                                                fs::copy_options::overwrite_existing);
}

TEST_F(StartUpHeadless, AFirstStartLeavesAScrambledSaveThatTheNextStartReadsBack) {
    const fs::path save = dir / "save", twin = save / "savedata.ini.xor", plain = save / "savedata.ini";
    // Without a network the loading room ends at frame 61, so 70 frames include the room change
    // that saves.
    ASSERT_EQ(run_zwomp("--headless --shots-only --frames 70 --save-dir " + save.string()), 0);
    ASSERT_TRUE(fs::exists(twin));
    EXPECT_FALSE(fs::exists(plain)) << "the room starts after loading saved";
    std::string bytes;
    {
        // The inner block closes the reader before the same file is rewritten below.
        std::ifstream in(twin, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    rt::IniData ini = rt::IniData::parse(zw::xor_bytes(bytes, zw::game_key()));
    EXPECT_EQ(ini.read_real("settings", "firsttime", -1), 1);
    ini.write_real("settings", "acmode", 3);
    ini.write_text("settings", "p1name", "CAT");
    // The edited text must be scrambled again with the game's key, or the next start could not
    // read it. The stream closes at once, ahead of the second run.
    std::ofstream(twin, std::ios::binary | std::ios::trunc) << zw::xor_bytes(ini.to_text(), zw::game_key());

    const fs::path dump = dir / "d.json";
    // One frame keeps the run in the loading room: the save has been read, but no room change has
    // yet removed the plain file.
    ASSERT_EQ(run_zwomp("--headless --shots-only --frames 1 --save-dir " + save.string() + " --dump-state 1:" + dump.string()), 0);
    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["globals"]["acmode"], 3);
    EXPECT_EQ(j["globals"]["p1name"], "CAT");
    EXPECT_TRUE(fs::exists(plain)) << "the plain file stands until the first room change";
}

TEST_F(StartUpHeadless, AStartRoomRunLoadsTheSaveAndGivesItsPlayersTheirLives) {
    const fs::path save = dir / "save", dump = dir / "d.json";
    // No earlier run has made this directory, and an output stream does not create one.
    fs::create_directories(save);
    // Only acmode is stored, so a 4 in the dump shows that the save was loaded even though the run
    // skipped the loading room. Players and lives come from the start options instead.
    rt::IniData ini;
    ini.write_real("settings", "acmode", 4);
    std::ofstream(save / "savedata.ini.xor", std::ios::binary) << zw::xor_bytes(ini.to_text(), zw::game_key());
    ASSERT_EQ(run_zwomp("--headless --shots-only --frames 1 --start-room title --players 2 --save-dir " + save.string() +
                        " --dump-state 1:" + dump.string()),
              0);
    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["room"], "title");
    EXPECT_EQ(j["globals"]["acmode"], 4);
    EXPECT_EQ(j["globals"]["players"], 2);
    EXPECT_EQ(j["globals"]["livei"], 2);
    EXPECT_EQ(j["globals"]["liveii"], 2);
    EXPECT_EQ(j["globals"]["p2done"], 0);
}

TEST_F(StartUpHeadless, AStartRoomRunHasThePersistentControllerAsEveryRoomDoes) {
    for (const char* room : {"title", "launch"}) {
        SCOPED_TRACE(room);
        const fs::path dump = dir / "d.json";
        ASSERT_EQ(run_zwomp(std::string("--headless --shots-only --frames 3 --start-room ") + room + " --save-dir " +
                            (dir / "save").string() + " --dump-state 3:" + dump.string()),
                  0);
        std::ifstream in(dump);
        const auto j = nlohmann::json::parse(in);
        int controllers = 0;
        // Adds 1 for each matching instance. A total of 0 would mean the start room went without a
        // controller, and 2 that another was made beside the one carried over from launch into the
        // warning room.
        for (const auto& i : j["instances"]) controllers += i["kind"] == "savecontroller";
        EXPECT_EQ(controllers, 1);
        // From launch a first start goes on to the warning and waits for its answers there; the
        // title's own controller stays in the title.
        EXPECT_EQ(j["room"], std::string(room) == "title" ? "title" : "warning");
    }
}

}  // namespace
