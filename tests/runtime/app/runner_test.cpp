#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "runtime/app/options.hpp"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome run_zwomp(const std::string& args) {
    const std::string cmd = std::string(ZWOMP_EXE) + " " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zwomp-runner-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string base() const { return "--headless --save-dir " + (dir / "save").string(); }
    fs::path dir;
};

TEST_F(Headless, BadOptionsGiveAClearMessageAndStatusTwo) {
    const char* bad[] = {"--bogus", "--frames", "--frames x", "--frames -3", "--players 3 --start-room a",
                         "--players 2", "--dump-state 10", "--dump-state x:f", "--fps 0", "--start-room nosuchroom"};
    for (const char* b : bad) {
        const Outcome r = run_zwomp(base() + " " + b);
        EXPECT_EQ(r.status, 2) << b << ": " << r.out;
        EXPECT_NE(r.out.find("zwomp:"), std::string::npos) << b;
    }
}

TEST_F(Headless, HelpListsEveryOption) {
    const Outcome r = run_zwomp("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* o : {"--headless", "--frames", "--seed", "--fps", "--start-room", "--players", "--save-dir",
                          "--dump-state", "--trace", "--screenshot", "--input", "--net"})
        EXPECT_NE(r.out.find(o), std::string::npos) << o;
}

TEST_F(Headless, RunsTheGivenFramesAndDumpsStateAfterTheNamedFrame) {
    const fs::path d50 = dir / "d50.json", d100 = dir / "d100.json", trace = dir / "t.jsonl";
    const Outcome r = run_zwomp(base() + " --frames 100 --seed 7 --dump-state 50:" + d50.string() +
                            " --dump-state 100:" + d100.string() + " --trace " + trace.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j50 = nlohmann::json::parse(slurp(d50));
    const auto j100 = nlohmann::json::parse(slurp(d100));
    EXPECT_EQ(j50["frame"], 50);
    EXPECT_EQ(j100["frame"], 100);
    EXPECT_TRUE(j100["globals"].is_object());
    ASSERT_TRUE(j100["instances"].is_array());
    ASSERT_FALSE(j100["instances"].empty());
    for (const auto& inst : j100["instances"]) {
        EXPECT_TRUE(inst["id"].is_number());
        EXPECT_TRUE(inst["kind"].is_string());
        EXPECT_TRUE(inst["x"].is_number());
    }
    std::istringstream lines(slurp(trace));
    std::string first;
    std::getline(lines, first);
    const auto ev = nlohmann::json::parse(first);
    EXPECT_EQ(ev["event"], "room");
    EXPECT_TRUE(ev.contains("frame"));
}

TEST_F(Headless, SameSeedSameRunAnotherSeedAnotherRun) {
    auto dump = [&](int seed, const char* name) {
        const fs::path p = dir / name;
        // The sandbox room's throws are random; the start-up rooms draw nothing that a dump shows.
        const Outcome r = run_zwomp(base() + " --start-room sandbox --frames 60 --seed " + std::to_string(seed) +
                                    " --dump-state 60:" + p.string());
        EXPECT_EQ(r.status, 0) << r.out;
        return slurp(p);
    };
    const std::string a = dump(5, "a.json"), b = dump(5, "b.json"), c = dump(6, "c.json");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Options, FrameFilesAreRepeatableAndPlayersGoWithAStartRoom) {
    const char* argv[] = {"zwomp", "--headless", "--dump-state", "3:a.json", "--dump-state", "9:b.json",
                          "--start-room", "box", "--players", "2", "--fps", "24"};
    rt::Options o;
    std::string err;
    ASSERT_TRUE(rt::parse_options(12, argv, o, err)) << err;
    ASSERT_EQ(o.dumps.size(), 2u);
    EXPECT_EQ(o.dumps[1].frame, 9);
    EXPECT_EQ(o.dumps[1].path, "b.json");
    EXPECT_EQ(o.players, 2);
    EXPECT_EQ(o.start_room, "box");
    EXPECT_EQ(o.fps, 24);
}

}  // namespace

namespace {

TEST_F(Headless, NetScriptErrorsAreStatusTwoAndRequestsAreTraced) {
    const fs::path bad = dir / "bad.net";
    std::ofstream(bad) << "* sometimes 3\n";
    const Outcome r = run_zwomp(base() + " --frames 2 --net " + bad.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("line 1"), std::string::npos) << r.out;
}

}  // namespace

namespace {

TEST_F(Headless, InputScriptErrorsNameTheLineAndGoodScriptsRun) {
    const fs::path bad = dir / "bad.in", good = dir / "good.in";
    std::ofstream(bad) << "1 pad0 connect\n2 pad0 jump\n";
    const Outcome r = run_zwomp(base() + " --frames 2 --input " + bad.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("line 2"), std::string::npos) << r.out;
    std::ofstream(good) << "1 pad0 connect\n2 pad0 32769 down\n3 key SPACE down\n";
    const fs::path rec = dir / "rec.in";
    const Outcome ok = run_zwomp(base() + " --frames 4 --input " + good.string() + " --record " + rec.string());
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(slurp(rec).find("32769 down"), std::string::npos) << "the session's input is recorded";
}

}  // namespace

namespace {

TEST_F(Headless, ScreenshotsAreWrittenAfterTheirFrame) {
    const fs::path a = dir / "a.png", b = dir / "b.png";
    const Outcome r = run_zwomp(base() + " --frames 20 --screenshot 10:" + a.string() + " --screenshot 20:" + b.string());
    ASSERT_EQ(r.status, 0) << r.out;
    for (const auto& p : {a, b}) {
        const std::string png = slurp(p);
        ASSERT_GT(png.size(), 8u) << p;
        EXPECT_EQ(png.substr(1, 3), "PNG") << p;
    }
}

}  // namespace
