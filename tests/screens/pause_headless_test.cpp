// The pause as the headless game plays it from the command line: key M after the go-live puts the
// forest to sleep, keys, buttons and a stick walk through the screens, and quitting restarts the
// whole game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::load_json;

// The pause screen's controller in a dump; null while the game is not paused.
const nlohmann::json* pause_in(const nlohmann::json& dump) { return zw_test::first_of(dump, "pause"); }

// The script stamps each line with the frame it takes effect in, and the dumps are taken at frames
// between those inputs, so shifting one script line also means shifting the dumps and the save and
// restart frames checked at the end.
TEST(PauseHeadless, KeyMPausesTheForestAndTheScreensAreWalkedThroughToAQuit) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-pause-" + std::to_string(::getpid()));
    // The directory has to exist before the script is written, since an ofstream does not create
    // missing directories.
    fs::create_directories(dir);
    // The cat is out of its entry box by frame 360 of this seed.
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n"
                                     "400 key M down\n401 key M up\n"             // pause
                                     "403 key S down\n404 key S up\n"             // picture row
                                     "405 key SPACE down\n406 key SPACE up\n"     // into picture
                                     "406 pad0 axis 32785 1\n411 pad0 axis 32785 0\n"  // +4 a frame
                                     "412 pad0 32769 down\n413 pad0 32769 up\n"   // back, saved
                                     "414 pad0 32782 down\n415 pad0 32782 up\n"   // audio row
                                     "416 key SPACE down\n417 key SPACE up\n"     // into audio
                                     "418 pad0 axis 32785 -1\n422 pad0 axis 32785 0\n"  // music -0.1
                                     "424 key W down\n425 key W up\n"             // back row
                                     "426 key SPACE down\n427 key SPACE up\n"     // back, saved
                                     "428 key S down\n429 key S up\n"             // quit row
                                     "430 key SPACE down\n431 key SPACE up\n"     // quit, "no" lit
                                     "432 key W down\n433 key W up\n"             // "yes"
                                     "434 key SPACE down\n435 key SPACE up\n";    // restart
    // Builds one dump option with a leading space so the results can be chained: at(399,
    // "before.json") gives " --dump-state 399:" and the path under dir.
    auto at = [&](int f, const char* name) { return " --dump-state " + std::to_string(f) + ":" + (dir / name).string(); };
    const zw_test::Outcome r = zw_test::run_zwomp(
        "--headless --shots-only --seed 5 --start-room forest1 --frames 440 --save-dir " + (dir / "save").string() + " --input " +
        (dir / "in.txt").string() + " --trace " + (dir / "t.jsonl").string() + at(399, "before.json") +
        at(401, "paused.json") + at(411, "picture.json") + at(427, "back.json") + at(431, "quit.json") +
        " --screenshot 402:" + (dir / "main.png").string() + " --screenshot 421:" + (dir / "audio.png").string());
    // Stops here on a failed run, because the files read below may then not exist; the program's
    // output goes into the message.
    ASSERT_EQ(r.status, 0) << r.out;

    const nlohmann::json before = load_json(dir / "before.json"), paused = load_json(dir / "paused.json");
    ASSERT_TRUE(before.is_object() && paused.is_object());
    EXPECT_GT(before["instances"].size(), 100u) << "the forest awake";
    std::vector<std::string> awake;
    // Kinds are gathered in dump order and compared as a whole list, so an extra instance fails as
    // surely as a missing one.
    for (const auto& i : paused["instances"]) awake.push_back(i["kind"]);
    EXPECT_EQ(awake, (std::vector<std::string>{"savecontroller", "pause"})) << "only these while paused";
    const nlohmann::json* p = pause_in(paused);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((*p)["pl"], "vp");
    EXPECT_EQ((*p)["menu"], "main");
    EXPECT_EQ((*p)["option"], 1);
    EXPECT_EQ((*p)["ok"], 1);
    EXPECT_EQ((*p)["saved"], 0);
    EXPECT_EQ(paused["globals"]["musicvol"], 1);

    const nlohmann::json picture = load_json(dir / "picture.json");
    ASSERT_NE(pause_in(picture), nullptr);
    EXPECT_EQ((*pause_in(picture))["menu"], "picture");
    // The axis is at 1 from frame 406 and back at 0 in frame 411, so it counts in frames 406 to
    // 410: five steps of 4 make 20.
    EXPECT_EQ(picture["globals"]["screenx"], 20) << "five frames of full tilt";

    const nlohmann::json back = load_json(dir / "back.json");
    ASSERT_NE(pause_in(back), nullptr);
    EXPECT_EQ((*pause_in(back))["menu"], "main");
    EXPECT_EQ((*pause_in(back))["option"], 3) << "audio highlighted on return";
    // Leaving audio in frame 426 sets the notice to 3 and drawing takes 0.01 off at a time, so one
    // frame later it is still well above 2.9.
    EXPECT_GT((*pause_in(back))["saved"].get<double>(), 2.9);
    // Full left tilt lasts from frame 418 to 421, four steps of 0.025 down from 1.
    EXPECT_NEAR(back["globals"]["musicvol"].get<double>(), 0.9, 1e-9);

    const nlohmann::json quit = load_json(dir / "quit.json");
    ASSERT_NE(pause_in(quit), nullptr);
    EXPECT_EQ((*pause_in(quit))["menu"], "quit");
    EXPECT_EQ((*pause_in(quit))["option"], 2) << "no first";

    std::vector<long> saves;
    // -1 means no restart seen yet; the room check below relies on it to skip the rooms entered
    // before the restart.
    long restart = -1;
    std::string room_after;
    std::ifstream trace(dir / "t.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const auto j = nlohmann::json::parse(line);
        // Saves stamped with frame 0 belong to start-up and are left out, so only those the menu
        // caused are compared.
        if (j["event"] == "save" && j["file"] == "savedata.ini.xor" && j["frame"] > 0) saves.push_back(j["frame"]);
        if (j["event"] == "restart") restart = j["frame"];
        // Takes only the first room event that follows the restart; later ones no longer change
        // it.
        if (j["event"] == "room" && restart >= 0 && room_after.empty()) room_after = j["room"];
    }
    EXPECT_EQ(saves, (std::vector<long>{412, 426})) << "one save for each screen left";
    EXPECT_EQ(restart, 434);
    EXPECT_EQ(room_after, "loading") << "the whole game starts again";
    // file_size throws when the file is missing, so a screenshot that was not written fails the
    // test too.
    for (const char* shot : {"main.png", "audio.png"}) EXPECT_GT(fs::file_size(dir / shot), 1000u) << shot;
    // Reached only when no ASSERT has returned early, so a run that stops at one leaves its files
    // behind for a look.
    fs::remove_all(dir);
}

}  // namespace
