// The forest levels from the command line with an idle pad: the vortex advances while the cat
// lives (and stands in the boss room), keeps to the view's top, leaves no terrain far behind it,
// drags the cat in and kills it at its pull point, and the death behind it starts the room over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::load_json;
using zw_test::of_kind;

struct IdleRun {
    fs::path dir;
    explicit IdleRun(const std::string& room)
        : dir(fs::temp_directory_path() / ("zwomp-vortex-" + room + "-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        std::ofstream(dir / "in.txt") << "1 pad0 connect\n";
    }
    ~IdleRun() { fs::remove_all(dir); }
    int play(const std::string& room, const std::string& more) const {
        const std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room " + room + " --save-dir " +
                                (dir / "save").string() + " --input " + (dir / "in.txt").string() + " " + more +
                                " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
};

TEST(VortexHeadless, InTheForestItChasesTheIdleCatKillsItAndTheRoomStartsOver) {
    struct Case {
        const char* room;
        double per_frame;  // its speed while the cat lives
        bool kills;        // within the run
        int frames;  // a little past the room's start over when it kills, else past the dumps
    };
    const Case cases[] = {{"forest1", 1, true, 940}, {"forest2", 1.75, true, 710}, {"forestboss", 0, false, 601}};
    // The rooms are played at once (the runs are independent), then checked one by one.
    std::vector<std::unique_ptr<IdleRun>> runs;
    std::vector<std::future<int>> played;
    for (const Case& c : cases) {
        IdleRun& run = *runs.emplace_back(std::make_unique<IdleRun>(c.room));
        const std::string more = "--frames " + std::to_string(c.frames) + " --trace " + run.file("trace.jsonl") +
                                 " --dump-state 500:" + run.file("a.json") + " --dump-state 600:" +
                                 run.file("b.json") + " --screenshot 600:" + run.file("shot.png");
        played.push_back(std::async(std::launch::async, [&run, room = std::string(c.room), more] { return run.play(room, more); }));
    }
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        const IdleRun& run = *runs[n];
        SCOPED_TRACE(c.room);
        ASSERT_EQ(played[n].get(), 0);
        const nlohmann::json a = load_json(run.file("a.json")), b = load_json(run.file("b.json"));
        ASSERT_EQ(of_kind(a, "vortex").size(), 1u);
        ASSERT_EQ(of_kind(b, "voltpug").size(), 1u) << "the cat is out by then";
        const nlohmann::json va = of_kind(a, "vortex")[0], vb = of_kind(b, "vortex")[0];
        EXPECT_NEAR(vb["x"].get<double>() - va["x"].get<double>(), 100 * c.per_frame, 1e-6);
        EXPECT_EQ(vb["y"], 0) << "held at the view's top";
        EXPECT_TRUE(fs::exists(run.file("shot.png")));

        // Far behind the line nothing of the terrain is left.
        for (const auto& blk : of_kind(b, "block")) EXPECT_GE(blk["x"].get<double>(), vb["x"].get<double>() - 360);

        std::ifstream in(run.file("trace.jsonl"));
        long killed = -1, restarted = -1;
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.value("event", "") == "vortex_kill" && killed < 0) {
                killed = e.value("frame", 0L);
                EXPECT_LT(e.value("x", 0.0), e.value("line_x", 0.0) + 176) << "caught in its zone";
                EXPECT_NEAR(e.value("y", 0.0), e.value("line_y", 0.0) + 88, 8) << "at the pull point";
            }
            if (e.value("event", "") == "room" && e.value("frame", 0L) > 0 && restarted < 0)
                restarted = e.value("frame", 0L);
        }
        EXPECT_EQ(killed > 0, c.kills);
        EXPECT_EQ(restarted > killed, c.kills) << "the death behind it with no partner starts the room over";
    }
}

}  // namespace
