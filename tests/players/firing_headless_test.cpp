// The first forest level played from the command line with a scripted pad that aims up and left
// and holds shoot: the press frame fires nothing, then a pistol shot every 8 frames, each muzzle
// laying its bullet 12 px along the aim one frame later, which sets itself up and flies the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::of_kind;
using zw_test::load_json;

TEST(FiringHeadless, AScriptedPadFiresThePistolInTheFirstForestLevel) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-firing-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Right stick up and to the left from frame 400; shoot (the default layout's 32774) held from 420.
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n"
                                     "400 pad0 axis 32787 -0.9\n"
                                     "400 pad0 axis 32788 -0.5\n"
                                     "420 pad0 32774 down\n";
    std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room forest1 --frames 431" +
                      " --save-dir " + (dir / "save").string() + " --input " + (dir / "in.txt").string();
    for (int f : {420, 421, 422, 423, 429, 430})
        cmd += " --dump-state " + std::to_string(f) + ":" + (dir / (std::to_string(f) + ".json")).string();
    cmd += " --screenshot 422:" + (dir / "flash.png").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    auto dump = [&](int f) { return load_json(dir / (std::to_string(f) + ".json")); };
    const nlohmann::json pressed = dump(420);
    ASSERT_EQ(of_kind(pressed, "voltpugarm").size(), 1u) << "the cat is out with its arm";
    EXPECT_TRUE(of_kind(pressed, "shootfx").empty()) << "the press frame fires nothing";
    EXPECT_EQ(of_kind(pressed, "voltpugarm")[0]["rof"], 0);

    const nlohmann::json fired = dump(421);
    ASSERT_EQ(of_kind(fired, "shootfx").size(), 1u);
    EXPECT_EQ(of_kind(fired, "voltpugarm")[0]["rof"], 8);
    EXPECT_TRUE(of_kind(fired, "playerbullet").empty()) << "the pattern comes a frame later";

    const nlohmann::json pattern = dump(422);
    const auto bullets = of_kind(pattern, "playerbullet");
    ASSERT_EQ(bullets.size(), 1u);
    const nlohmann::json arm = of_kind(pattern, "voltpugarm")[0];
    const nlohmann::json& b = bullets[0];
    EXPECT_EQ(b["rng"], 480);
    EXPECT_EQ(b["spd"], 15);
    EXPECT_EQ(b["dam"], 25);
    EXPECT_EQ(b["pl"], "voltpugarm");
    // 12 px from the muzzle along the stick's direction: up and to the left.
    const double aim = std::atan2(0.5, -0.9);
    EXPECT_NEAR(b["x"].get<double>() - arm["x"].get<double>(), 12 * std::cos(aim), 1e-6);
    EXPECT_NEAR(b["y"].get<double>() - arm["y"].get<double>(), -12 * std::sin(aim), 1e-6);

    const auto flying = of_kind(dump(423), "playerbullet");
    ASSERT_EQ(flying.size(), 1u) << "set up, the bullet flies";
    EXPECT_EQ(flying[0]["plyr"], "voltpugarm");
    EXPECT_EQ(flying[0]["visible"], 1);
    // 15 given at the set-up, then the same frame's flight slows it by 0.35 to 0.45.
    EXPECT_GT(flying[0]["speed"].get<double>(), 14.55);
    EXPECT_LE(flying[0]["speed"].get<double>(), 14.65);
    EXPECT_EQ(of_kind(dump(429), "voltpugarm")[0]["rof"], 8) << "the second shot, 8 frames after the first";
    EXPECT_EQ(of_kind(dump(430), "playerbullet").size(), 2u) << "the first still on its way";
    EXPECT_TRUE(fs::exists(dir / "flash.png"));
    fs::remove_all(dir);
}

}  // namespace
