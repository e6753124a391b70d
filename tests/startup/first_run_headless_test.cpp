#include <gtest/gtest.h>

#include <unistd.h>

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

// A first start of the whole program, headless, answered with the keyboard alone.
namespace {

namespace fs = std::filesystem;

int differing(const rt::Image& a, const rt::Image& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST(FirstStartHeadless, TwoSpacePressesPassTheFirstRunScreensAndTheWarningToTheTitle) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-firstrun-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The warning room is entered at the end of frame 62 and its calibration shows from frame 63.
    std::ofstream(dir / "in.txt") << "70 key SPACE down\n71 key SPACE up\n80 key SPACE down\n81 key SPACE up\n";
    const fs::path trace = dir / "t.jsonl", save = dir / "save";
    const std::string shots = " --screenshot 66:" + (dir / "picture.png").string() + " --screenshot 75:" +
                              (dir / "postscores.png").string() + " --screenshot 150:" +
                              (dir / "warning.png").string() + " --screenshot 151:" + (dir / "warning2.png").string();
    const std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --frames 365 --input " + (dir / "in.txt").string() +
                            " --save-dir " + save.string() + " --trace " + trace.string() + shots + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<std::pair<long, std::string>> rooms;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "room") rooms.emplace_back(j["frame"].get<long>(), j["room"].get<std::string>());
    }
    // The answer at frame 80 starts the warning: 280 frames of fade-in, hold and fade-out.
    const std::vector<std::pair<long, std::string>> want = {
        {0, "loading"}, {61, "launch"}, {62, "warning"}, {359, "title"}};
    EXPECT_EQ(rooms, want);

    std::ifstream twin(save / "savedata.ini.xor", std::ios::binary);
    std::stringstream bytes;
    bytes << twin.rdbuf();
    const rt::IniData ini = rt::IniData::parse(zw::xor_bytes(bytes.str(), zw::game_key()));
    EXPECT_EQ(ini.read_real("settings", "postscores", -1), 1);
    // The first run ends when the title menu opens: it clears the flag and saves.
    EXPECT_EQ(ini.read_real("settings", "firsttime", -1), 0);

    rt::Image picture, question, warning, warning2;
    ASSERT_TRUE(rt::read_png((dir / "picture.png").string(), picture));
    ASSERT_TRUE(rt::read_png((dir / "postscores.png").string(), question));
    ASSERT_TRUE(rt::read_png((dir / "warning.png").string(), warning));
    ASSERT_TRUE(rt::read_png((dir / "warning2.png").string(), warning2));
    const int w = picture.width, h = picture.height;
    // The menus fill the band across the middle of the screen; the warning is drawn on black.
    EXPECT_GT(differing(picture, question, 0, h * 2 / 5, w, h * 3 / 5), w * h / 20);
    EXPECT_GT(differing(picture, warning, 0, h * 2 / 5, w, h * 3 / 5), w * h / 20);
    // The warning text trembles from frame to frame around the middle, nowhere near the edges.
    EXPECT_GT(differing(warning, warning2, w / 4, h / 3, w * 3 / 4, h * 2 / 3), 500);
    EXPECT_EQ(differing(warning, warning2, 0, 0, w, h / 8), 0);
    if (const char* keep = std::getenv("ZWOMP_KEEP_SCREENSHOTS"))
        for (const char* name : {"picture.png", "postscores.png", "warning.png"})
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
}

}  // namespace
