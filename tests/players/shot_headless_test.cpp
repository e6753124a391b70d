// The first forest level played from the command line: the cat fires one pistol shot to the right
// at a zombie made beside it, and the state dumps show the hit frame by frame: the damage collected
// and taken from its health in the same frame, the blood thrown back, the number, and the hit
// cleared in the next frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::of_kind;

TEST(ShotHeadless, APistolShotAtASpawnedZombieShowsItsHitInTheDumps) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Right stick to the right from frame 400; shoot (the default layout's 32774) pressed at 420 and
    // let go after the first shot.
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n"
                                     "400 pad0 axis 32787 1\n"
                                     "400 pad0 axis 32788 0\n"
                                     "420 pad0 32774 down\n"
                                     "422 pad0 32774 up\n";
    std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room forest1 --frames 440" +
                      " --save-dir " + (dir / "save").string() + " --input " + (dir / "in.txt").string() +
                      " --spawn 410:zombi:@voltpug+70:@voltpug";
    constexpr int kFirst = 422, kLast = 432;
    for (int f = kFirst; f <= kLast; ++f)
        cmd += " --dump-state " + std::to_string(f) + ":" + (dir / (std::to_string(f) + ".json")).string();
    cmd += " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<nlohmann::json> dumps;
    for (int f = kFirst; f <= kLast; ++f) {
        std::ifstream in(dir / (std::to_string(f) + ".json"));
        dumps.push_back(nlohmann::json::parse(in, nullptr, false));
    }
    fs::remove_all(dir);
    ASSERT_EQ(of_kind(dumps[0], "zombi").size(), 1u);
    const double hp = of_kind(dumps[0], "zombi")[0]["hp"].get<double>();
    std::size_t hit = 0;
    while (hit < dumps.size() && of_kind(dumps[hit], "zombi")[0]["hurt"] != 1) ++hit;
    ASSERT_LT(hit, dumps.size() - 1) << "the shot reaches the zombie 70 px away within a few frames";
    ASSERT_GT(hit, 0u);
    EXPECT_EQ(of_kind(dumps[hit - 1], "playerbullet").size(), 1u) << "the bullet flies up to the hit";

    const nlohmann::json z = of_kind(dumps[hit], "zombi")[0];
    EXPECT_EQ(z["dam"], 25);
    EXPECT_EQ(z["hp"].get<double>(), hp - 25) << "taken by the draw pass in the frame of the hit";
    EXPECT_TRUE(of_kind(dumps[hit], "playerbullet").empty()) << "the bullet ends on its hit";
    const std::size_t blood = of_kind(dumps[hit], "bloodpart").size();
    EXPECT_GE(blood, 15u);
    EXPECT_LE(blood, 20u);
    for (const auto& b : of_kind(dumps[hit], "bloodpart")) EXPECT_LT(b["speed"].get<double>(), 0) << "thrown back";
    ASSERT_EQ(of_kind(dumps[hit], "damageparticle").size(), 1u);
    EXPECT_EQ(of_kind(dumps[hit], "damageparticle")[0]["dam"], 25);

    const nlohmann::json after = of_kind(dumps[hit + 1], "zombi")[0];
    EXPECT_EQ(after["dam"], 0);
    EXPECT_EQ(after["hurt"], 0);
    EXPECT_EQ(after["hp"].get<double>(), hp - 25);
}

}  // namespace
