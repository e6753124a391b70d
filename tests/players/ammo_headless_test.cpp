// The first forest level played from the command line with each bought ammo kind loaded: the cat
// fires one pistol shot to the right at a zombie made beside it, and the state dumps show the
// projectile the bullet turned into, with the conversion's damage and speed, how it ends and what
// it leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../headless_run.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using zw_test::of_kind;

constexpr int kFirst = 421, kLast = 445;
// The kinds the dumps hold: every kind a check below asks for.
constexpr const char* kKinds =
    "zombi,playerbullet,grenadeexplosion,molotovamo,grenadeamo,waspamo,eyeballamo,chainsawamo,babyamo,lazeramo";

struct Played {
    std::vector<json> dumps;  // frames kFirst to kLast
    const json& at(int frame) const { return dumps[static_cast<std::size_t>(frame - kFirst)]; }
    double zombie_hp(int frame) const {
        auto z = of_kind(at(frame), "zombi");
        return z.empty() ? -1000 : z[0]["hp"].get<double>();
    }
    // The last frame showing the kind, kFirst - 1 when none does.
    int last(const char* kind) const {
        int f = kFirst - 1;
        for (int n = kFirst; n <= kLast; ++n)
            if (!of_kind(at(n), kind).empty()) f = n;
        return f;
    }
};

// The shot aims right along the stick, or down to the right into the floor.
Played play(const std::string& ammo, const std::string& count, bool down) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-ammo-" + ammo + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n"
                                     "400 pad0 axis 32787 1\n"
                                  << "400 pad0 axis 32788 " << (down ? 1 : 0) << "\n"
                                     "420 pad0 32774 down\n"
                                     "422 pad0 32774 up\n";
    std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room forest1 --frames " +
                      std::to_string(kLast + 1) + " --save-dir " + (dir / "save").string() + " --input " +
                      (dir / "in.txt").string() + " --set amo[1]=" + ammo + " --set " + count + "=50" +
                      " --spawn 410:zombi:@voltpug+70:@voltpug --dump-kinds " + kKinds;
    for (int f = kFirst; f <= kLast; ++f)
        cmd += " --dump-state " + std::to_string(f) + ":" + (dir / (std::to_string(f) + ".json")).string();
    cmd += " >/dev/null 2>&1";
    Played run;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    for (int f = kFirst; f <= kLast; ++f) {
        std::ifstream in(dir / (std::to_string(f) + ".json"));
        run.dumps.push_back(json::parse(in, nullptr, false));
    }
    fs::remove_all(dir);
    return run;
}

TEST(AmmoHeadless, EachAmmoKindFlyHitsAndEndsAsTheDumpsShow) {
    const struct {
        const char* ammo;
        const char* count;
        const char* kind;
        double dam;
        bool moves;
        bool down;
        std::function<void(const Played&, int end)> after;  // end: the kind's last frame
    } kCases[] = {
        {"molotov", "molotovs", "molotovamo", 25, true, false,
         [](const Played& r, int end) {
             EXPECT_LT(end, kLast) << "over the zombie and out of the view";
             EXPECT_EQ(r.zombie_hp(end), 55) << "a bottle never hits an enemy itself";
         }},
        {"grenade", "grenades", "grenadeamo", 25, true, false,
         [](const Played& r, int end) {
             EXPECT_TRUE(of_kind(r.at(end), "grenadeexplosion").empty());
             EXPECT_EQ(of_kind(r.at(end + 1), "grenadeexplosion").size(), 1u) << "its fuse ends in a blast";
         }},
        {"wasp", "wasps", "waspamo", 25, true, false,
         [](const Played& r, int end) { EXPECT_EQ(r.zombie_hp(end + 1), 55 - 25) << "ends on its hit"; }},
        {"eyeball", "eyeballs", "eyeballamo", 12.5, true, false,
         [](const Played& r, int end) { EXPECT_EQ(r.zombie_hp(end + 1), 55 - 12.5); }},
        {"chainsaw", "chainsaws", "chainsawamo", 50, true, false,
         [](const Played& r, int) { EXPECT_LE(r.zombie_hp(kFirst + 10), 55 - 100) << "a hit in every frame of overlap"; }},
        {"baby", "babies", "babyamo", 25, true, false,
         [](const Played& r, int end) {
             EXPECT_EQ(end, kLast) << "still clinging";
             EXPECT_EQ(r.zombie_hp(end), 55 - 25) << "it hits once and clings";
             EXPECT_EQ(of_kind(r.at(end), "babyamo")[0]["latched"], 1);
         }},
        {"lazer", "lazers", "lazeramo", 18.75, false, false,
         [](const Played& r, int end) {
             EXPECT_LE(end, 427) << "one run of its animation";
             EXPECT_LE(r.zombie_hp(423), 55 - 2 * 18.75) << "one hit from each segment on the zombie";
         }},
    };
    // The runs are independent: they play at once.
    std::vector<std::future<Played>> runs;
    for (const auto& c : kCases)
        runs.push_back(std::async(std::launch::async, [&c] { return play(c.ammo, c.count, c.down); }));
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const auto& c = kCases[n];
        SCOPED_TRACE(c.ammo);
        const Played run = runs[n].get();
        ASSERT_EQ(run.dumps.size(), static_cast<std::size_t>(kLast - kFirst + 1));
        const auto made = of_kind(run.at(423), c.kind);
        ASSERT_FALSE(made.empty()) << "the bullet turned into the ammo's projectile";
        EXPECT_TRUE(of_kind(run.at(423), "playerbullet").empty());
        EXPECT_EQ(made[0]["dam"], c.dam);
        EXPECT_EQ(made[0]["plyr"], "voltpugarm");
        if (c.moves) {
            EXPECT_GT(made[0]["speed"].get<double>(), 5);
        } else {
            EXPECT_EQ(made[0]["speed"], 0);
        }
        c.after(run, run.last(c.kind));
    }
}

}  // namespace
