// The first forest level from the command line, with three enemies made beside the cat and a
// scripted pad: lock-on held locks the nearest, two switches visit the other two (never locked
// first, nearer the cursor first), the release removes the cursor, and precision aim then starts
// from the view's corner and follows the stick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::load_json;
using zw_test::of_kind;

// The test runs the built program as a child process on a scripted pad, then compares the state
// dumped at chosen frames. Frame numbers in the script, the dumps and the checks belong together,
// so moving one event means moving its dump and its sums.
TEST(AimHeadless, LockOnAndSwitchPressesInTheFirstForestLevel) {
    // The process id keeps runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("zwomp-aim-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The default layout: lock-on 32773, switch target 32772; the right stick's x is axis 32787.
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n"
                                     "440 pad0 32773 down\n"
                                     "460 pad0 32772 down\n"
                                     "462 pad0 32772 up\n"
                                     "480 pad0 32772 down\n"
                                     "482 pad0 32772 up\n"
                                     "500 pad0 32773 up\n"
                                     "510 pad0 32772 down\n"
                                     "511 pad0 32772 up\n"
                                     "512 pad0 axis 32787 1.0\n"
                                     "520 pad0 axis 32787 0\n";
    std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room forest1 --frames 521" +
                      " --save-dir " + (dir / "save").string() + " --input " + (dir / "in.txt").string() +
                      // Stunned, they hold still and hold their fire while the cursor visits them.
                      " --spawn 430:zombi:@voltpug+40:@voltpug-10:stunned=1" +
                      " --spawn 430:gunsquid:@voltpug+90:@voltpug-30:stunned=1" +
                      " --spawn 430:slime:@voltpug-70:@voltpug-20:stunned=1";
    // Each dumped frame is one where something changes or has just settled: a press, the cursor's
    // first step, a switch, the release, the stick's last effect.
    for (int f : {440, 441, 460, 470, 480, 500, 511, 520})
        cmd += " --dump-state " + std::to_string(f) + ":" + (dir / (std::to_string(f) + ".json")).string();
    cmd += " --screenshot 470:" + (dir / "locked.png").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto dump = [&](int f) { return load_json(dir / (std::to_string(f) + ".json")); };
    // ASSERT_EQ needs a function returning void, so this lambda uses EXPECT_EQ and gives back an
    // empty object rather than index an empty list.
    auto one = [&](const nlohmann::json& d, const char* kind) {
        const auto all = of_kind(d, kind);
        EXPECT_EQ(all.size(), 1u) << kind;
        return all.empty() ? nlohmann::json::object() : all[0];
    };

    const nlohmann::json pressed = dump(440);
    const nlohmann::json arm = one(pressed, "voltpugarm");
    const nlohmann::json zombi = one(pressed, "zombi"), squid = one(pressed, "gunsquid"), slime = one(pressed, "slime");
    const nlohmann::json made = one(pressed, "vpaim");
    EXPECT_EQ(made["target"], zombi["id"]) << "the nearest";
    EXPECT_EQ(made["x"], arm["x"]) << "made at the arm, first moved a frame later";
    EXPECT_EQ(zombi["lockontime"], 0);

    const nlohmann::json held = dump(441);
    const nlohmann::json cursor = one(held, "vpaim");
    EXPECT_EQ(cursor["x"], zombi["x"]);
    EXPECT_EQ(cursor["y"], zombi["y"]);
    EXPECT_EQ(cursor["image_index"], 2);
    // Holding sets the mark to 720 and the end step takes one off before the dump.
    EXPECT_EQ(one(held, "zombi")["lockontime"], 719);
    EXPECT_EQ(one(held, "voltpugarm")["gprecision"], 0);

    // The gunsquid and the slime are both unmarked here, so distance decides. The cursor stands on
    // the zombi at +40, which puts the gunsquid at +90 about 50 px away and the slime at -70 about
    // 110.
    const nlohmann::json first_switch = dump(460);
    EXPECT_EQ(one(first_switch, "vpaim")["target"], squid["id"]) << "never locked, and nearer the cursor";
    EXPECT_EQ(one(dump(470), "gunsquid")["lockontime"], 719);
    const nlohmann::json second_switch = dump(480);
    EXPECT_EQ(one(second_switch, "vpaim")["target"], slime["id"]);
    // The mark was 719 in frame 459 and loses one a frame up to 480, 21 in all, which leaves 698.
    EXPECT_EQ(one(second_switch, "zombi")["lockontime"], 719 - 21) << "last held in frame 459";

    EXPECT_TRUE(of_kind(dump(500), "vpaim").empty()) << "gone in the release frame";

    const nlohmann::json precision = dump(511);
    const nlohmann::json view = one(precision, "guicontrol");
    const nlohmann::json p = one(precision, "vpaim");
    EXPECT_EQ(p["target"], -4);
    EXPECT_EQ(p["ix"], 180);
    EXPECT_EQ(p["iy"], 88);
    EXPECT_EQ(p["x"].get<double>(), view["x"].get<double>() + 180);
    EXPECT_EQ(one(precision, "voltpugarm")["gprecision"], 1);
    // The axis is full from frame 512 to 519 and back at 0 in 520, so ix is 180 + 64 = 244.
    EXPECT_EQ(one(dump(520), "vpaim")["ix"], 180 + 8 * 8) << "eight frames of full stick";
    EXPECT_TRUE(fs::exists(dir / "locked.png"));
    // A failed run returns at the ASSERT above and leaves the directory, with its script and any
    // dumps, for a look.
    fs::remove_all(dir);
}

}  // namespace
