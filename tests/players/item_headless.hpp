#pragma once
// The first forest level played from the command line with item flags given by --set: a scripted
// pad and targets made by --spawn, the state dumps of a run of frames and a screenshot.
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

namespace zw_test::items {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFirst = 405, kLast = 460;

using zw_test::of_kind;

struct Played {
    std::vector<json> dumps;  // frames kFirst to kLast
    bool shot = false;        // the screenshot was written
    const json& at(int frame) const { return dumps[static_cast<std::size_t>(frame - kFirst)]; }
    std::vector<json> of(int frame, const char* kind) const { return of_kind(at(frame), kind); }
    // The first frame showing the kind, 0 when none does.
    int first(const char* kind) const {
        for (int n = kFirst; n <= kLast; ++n)
            if (!of(n, kind).empty()) return n;
        return 0;
    }
};

struct Scenario {
    const char* name;
    std::string items;   // the flags set to 1, each a --set
    std::string input;   // after the pad's connection
    std::string spawns;  // --spawn options
    int screenshot;      // frame of the picture, 0 for none
    std::function<void(const Played&)> check;
};

constexpr int kRun = 32775, kJump = 32776, kShoot = 32774;
constexpr int kLeftH = 32785, kRightH = 32787, kRightV = 32788;

inline std::string press(int frame, int code, int until) {
    return std::to_string(frame) + " pad0 " + std::to_string(code) + " down\n" + std::to_string(until) + " pad0 " +
           std::to_string(code) + " up\n";
}
inline std::string axis(int frame, int code, double v) {
    return std::to_string(frame) + " pad0 axis " + std::to_string(code) + " " + std::to_string(v) + "\n";
}

// `kinds`: the kinds whose instances the dumps hold (a --dump-kinds list); every kind a check asks
// the dumps for must be among them.
inline Played play(const Scenario& s, const std::string& kinds) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-items-" + std::string(s.name) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n" << s.input;
    std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room forest1 --frames " +
                      std::to_string(kLast + 1) + " --save-dir " + (dir / "save").string() + " --input " +
                      (dir / "in.txt").string() + " " + s.items + " " + s.spawns + " --dump-kinds " + kinds;
    for (int f = kFirst; f <= kLast; ++f)
        cmd += " --dump-state " + std::to_string(f) + ":" + (dir / (std::to_string(f) + ".json")).string();
    const fs::path png = fs::path(::testing::TempDir()) / ("item_" + std::string(s.name) + ".png");
    if (s.screenshot) cmd += " --screenshot " + std::to_string(s.screenshot) + ":" + png.string();
    cmd += " >/dev/null 2>&1";
    Played run;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    for (int f = kFirst; f <= kLast; ++f) {
        std::ifstream in(dir / (std::to_string(f) + ".json"));
        run.dumps.push_back(json::parse(in, nullptr, false));
    }
    run.shot = s.screenshot && fs::exists(png) && fs::file_size(png) > 1000;
    fs::remove_all(dir);
    return run;
}

inline double hp(const json& i) { return i["hp"].get<double>(); }

// Plays every scenario at once (the runs are independent) and checks each.
inline void play_all(const std::vector<Scenario>& scenarios, const std::string& kinds) {
    std::vector<std::future<Played>> runs;
    for (const Scenario& s : scenarios)
        runs.push_back(std::async(std::launch::async, [&s, &kinds] { return play(s, kinds); }));
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const Scenario& s = scenarios[n];
        SCOPED_TRACE(s.name);
        const Played run = runs[n].get();
        ASSERT_EQ(run.dumps.size(), static_cast<std::size_t>(kLast - kFirst + 1));
        if (s.screenshot) {
            EXPECT_TRUE(run.shot);
        }
        s.check(run);
    }
}

}  // namespace zw_test::items
