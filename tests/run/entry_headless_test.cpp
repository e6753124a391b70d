// The first forest level as the headless game plays it from the command line: the entry box lands
// after the go-live, the cat comes out, the cover lifts over about 10 frames, the GO marker stays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::count_kind;
using zw_test::load_json;

// Plays the real executable as a child process and compares state dumps from three frames: 331
// with the box in the air, 351 after it landed and 362 with the cover gone.
TEST(EntryHeadless, TheFirstForestLevelShowsTheBoxLandingAndTheCatComingOut) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("zwomp-entry-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n";
    // The 370 frames reach past the last dump and the screenshot at 362, so each file is written
    // before the run ends.
    const std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room forest1 --frames 370" +
                            " --save-dir " + (dir / "save").string() + " --input " + (dir / "in.txt").string() +
                            " --dump-state 331:" + (dir / "falling.json").string() +
                            " --dump-state 351:" + (dir / "landed.json").string() +
                            " --dump-state 362:" + (dir / "later.json").string() +
                            " --screenshot 362:" + (dir / "later.png").string() + " >/dev/null 2>&1";
    // An assertion, since the checks below have nothing to read if the run failed.
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    const nlohmann::json falling = load_json(dir / "falling.json");
    ASSERT_TRUE(falling.is_object());
    EXPECT_EQ(count_kind(falling, "boxintro"), 1);
    EXPECT_EQ(count_kind(falling, "voltpug"), 0);
    EXPECT_EQ(count_kind(falling, "fadeout"), 1);

    const nlohmann::json landed = load_json(dir / "landed.json");
    ASSERT_TRUE(landed.is_object());
    EXPECT_EQ(count_kind(landed, "boxintro"), 0);
    EXPECT_EQ(count_kind(landed, "voltpug"), 1);
    EXPECT_EQ(count_kind(landed, "roadkillcat"), 0) << "a solo run";
    EXPECT_EQ(count_kind(landed, "gogo"), 1);
    for (const auto& i : landed["instances"]) {
        if (i["kind"] == "fadeout") {
            // A cover that is already partly transparent shows that lifting began by frame 351,
            // which leaves eleven frames until the next dump.
            EXPECT_EQ(i["deplete"], 1) << "the cover is lifting";
            EXPECT_LT(i["image_alpha"].get<double>(), 1);
        }
    }

    const nlohmann::json later = load_json(dir / "later.json");
    ASSERT_TRUE(later.is_object());
    EXPECT_EQ(count_kind(later, "fadeout"), 0) << "gone about 10 frames after the landing";
    EXPECT_EQ(count_kind(later, "voltpug"), 1);
    EXPECT_EQ(count_kind(later, "gogo"), 1);
    EXPECT_TRUE(fs::exists(dir / "later.png"));
    // A failed ASSERT returns before this point, so the dumps then stay on disk for a look.
    fs::remove_all(dir);
}

}  // namespace
