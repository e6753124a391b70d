/*
 * Runs the built game as a child process on a scripted key file and judges it only by what it
 * leaves on disk: a trace of room changes, a state dump and four screenshots. The script must be
 * complete before the process starts, and the process must have ended before the results are read.
 * The frames of the key presses, the dump and the screenshots depend on one another, so moving one
 * means checking the rest.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/gfx/image.hpp"

// The title room headless from the command line: the intro skipped, the keyboard alone walks the
// menus to the tutorial's question and starts it.
namespace {

namespace fs = std::filesystem;

// Compares whole pixel values, so a change in alpha counts too. The loop runs over the size of a,
// so b must be at least as large.
int differing(const rt::Image& a, const rt::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

// The key is down for exactly one frame: frame 5 writes a down at 5 and an up at 6. The release
// lets the same key be pressed again later.
void press(std::ofstream& in, long frame, const char* key) {
    in << frame << " key " << key << " down\n" << frame + 1 << " key " << key << " up\n";
}

TEST(TitleHeadless, KeysSkipTheIntroAndWalkTheMenusIntoTheTutorial) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-title-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner scope closes the stream, which flushes the script to disk before the child
        // process opens it.
        std::ofstream in(dir / "in.txt");
        press(in, 5, "SPACE");    // skip the intro: the main menu opens, the logo lands at 65
        press(in, 100, "SPACE");  // play
        press(in, 110, "S");
        press(in, 115, "S");      // the tutorial
        press(in, 120, "SPACE");
        press(in, 130, "S");      // start
        press(in, 140, "SPACE");
    }
    const fs::path trace = dir / "t.jsonl";
    // The screenshots fit between the presses: 3 is before the skip at 5, 90 is after the logo has
    // landed, and 125 is between the SPACE at 120 and the S at 130.
    const std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --start-room title --frames 150 --input " +
                            (dir / "in.txt").string() + " --save-dir " + (dir / "save").string() + " --trace " +
                            trace.string() + " --dump-state 90:" + (dir / "d90.json").string() + " --screenshot 3:" +
                            (dir / "intro.png").string() + " --screenshot 40:" + (dir / "moving.png").string() +
                            " --screenshot 90:" + (dir / "main.png").string() + " --screenshot 125:" +
                            (dir / "howtozwomp.png").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<std::pair<long, std::string>> rooms;
    std::ifstream t(trace);
    for (std::string line; std::getline(t, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "room") rooms.emplace_back(j["frame"].get<long>(), j["room"].get<std::string>());
    }
    // The whole list is compared, so an extra room change fails as well. The tutorial is entered
    // in the very frame of the last SPACE.
    const std::vector<std::pair<long, std::string>> want = {{0, "title"}, {140, "howtozwomp"}};
    EXPECT_EQ(rooms, want);

    std::ifstream d(dir / "d90.json");
    const auto dump = nlohmann::json::parse(d);
    // Without these flags a dump that lacks either controller would pass, since the loop would
    // check nothing.
    bool fx = false, mm = false;
    for (const auto& i : dump["instances"]) {
        if (i["kind"] == "mmcontrol") {
            mm = true;
            EXPECT_EQ(i["menu"], "main");
            EXPECT_EQ(i["option"], 1);
            EXPECT_EQ(i["vigop"], 0);
            EXPECT_EQ(i["saved"], 0);
        }
        if (i["kind"] == "fxcontrol") {
            fx = true;
            EXPECT_EQ(i["titfram"], 229);
            EXPECT_EQ(i["titx"], 300);
            EXPECT_EQ(i["tity"], 57);
            EXPECT_EQ(i["titlebga"], 0);
            for (const char* f : {"vpx", "vpy", "vpdir", "wind", "ani", "anii"}) EXPECT_TRUE(i.contains(f)) << f;
        }
    }
    EXPECT_TRUE(fx && mm);

    rt::Image intro, moving, main, howto;
    ASSERT_TRUE(rt::read_png((dir / "intro.png").string(), intro));
    ASSERT_TRUE(rt::read_png((dir / "moving.png").string(), moving));
    ASSERT_TRUE(rt::read_png((dir / "main.png").string(), main));
    ASSERT_TRUE(rt::read_png((dir / "howtozwomp.png").string(), howto));
    const int area = main.width * main.height;
    EXPECT_GT(differing(intro, main), area / 4) << "the intro's cover is gone from the main menu";
    EXPECT_GT(differing(main, howto), area / 4) << "the tutorial question has its own screen";
    if (const char* keep = std::getenv("ZWOMP_KEEP_SCREENSHOTS"))
        for (const char* name : {"intro.png", "moving.png", "main.png", "howtozwomp.png"})
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    // Reached only when no ASSERT has failed; after such a failure the folder stays behind with
    // its files.
    fs::remove_all(dir);
}

}  // namespace
