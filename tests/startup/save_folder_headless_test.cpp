/*
 * Runs the program as a separate process on a save folder prepared by the test, then judges it by
 * its exit status, its captured output and the files left behind. The fixture gives a test its own
 * temporary folder and removes it with its contents afterwards. One test leaves a save that does
 * not decode with the game's key and looks for a kept copy, a new twin and a trace from frame 0.
 * The other puts a plain file where the folder should be.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "headless_run.hpp"
#include "runtime/io/ini.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"

// The whole program, headless, against save folders a player could have: one holding a damaged
// save, one that cannot be written.
namespace {

namespace fs = std::filesystem;

using zw_test::run_zwomp;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A line holding the part twice still counts once, so a result of 1 means that one line of output
// mentions it.
int lines_with(const std::string& text, const std::string& part) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

class SaveFolderHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of one another's folders.
        dir = fs::temp_directory_path() / ("zwomp-savefolder-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "save");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SaveFolderHeadless, ADamagedTwinIsKeptAsideAndTheRunStartsOnANewOne) {
    const std::string damaged = zw::xor_bytes("[settings]\nacmode=3\n", "1234");  // another identifier
    std::ofstream(dir / "save" / zw::kSaveTwin, std::ios::binary) << damaged;
    const fs::path trace = dir / "t.jsonl";
    const zw_test::Outcome r = run_zwomp("--headless --shots-only --frames 80 --save-dir " + (dir / "save").string() + " --trace " +
                                trace.string());
    ASSERT_EQ(r.status, 0) << r.out;

    std::ifstream in(trace);
    std::string first;
    ASSERT_TRUE(std::getline(in, first));
    const auto start = nlohmann::json::parse(first);
    EXPECT_EQ(start["event"], "room");
    EXPECT_EQ(start["room"], "loading");
    EXPECT_EQ(start["frame"], 0);

    const fs::path kept = dir / "save" / zw::kept_aside_name(zw::kSaveTwin, 1);
    EXPECT_EQ(slurp(kept), damaged);
    // The default of -1 differs from the value wanted, so a missing key cannot pass for a saved
    // one.
    const rt::IniData twin = rt::IniData::parse(zw::xor_bytes(slurp(dir / "save" / zw::kSaveTwin), zw::game_key()));
    EXPECT_EQ(twin.read_real("settings", "firsttime", -1), 1);
    EXPECT_EQ(twin.keys("itembios").size(), 54u);

    EXPECT_EQ(lines_with(r.out, "saves: " + (dir / "save").string()), 1) << r.out;
    EXPECT_EQ(lines_with(r.out, kept.string()), 1) << r.out;
}

TEST_F(SaveFolderHeadless, AFolderThatCannotBeMadeIsToldOnceAndTheRunEndsWithStatusTwo) {
    // A regular file of that name stops a directory being made there, whatever rights the user
    // has.
    std::ofstream(dir / "a-file") << "not a folder";
    const zw_test::Outcome r = run_zwomp("--headless --shots-only --frames 80 --save-dir " + (dir / "a-file").string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(lines_with(r.out, "without saving"), 1) << r.out;
    EXPECT_EQ(slurp(dir / "a-file"), "not a folder");
}

}  // namespace
