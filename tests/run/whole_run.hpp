#pragma once
// Whole runs of the game replayed headless from an input script in tests/data/run: the rooms the
// trace shows in order, where the run stood as each room started (money, levels, lives), the save
// at each room start and the scores a lost run entered. A test lays out what its script must
// reach in one table of `Arrival`s; `check_arrivals` names every value that differs, so that a
// change that moves a run tells which room and which value moved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "headless_run.hpp"
#include "screenshot_dir.hpp"

namespace zw_test {

// One room start as the table writes it. A room whose start has no run line (the first room,
// before the persistent controller exists) is written with its name alone.
struct Arrival {
    const char* room;
    double money = -1, money2 = -1, levelsurvd = -1, livei = -1, liveii = -1;
};

// One room start as the trace shows it.
struct RoomStart {
    long frame = 0;
    std::string room;
    bool run_line = false;
    double money = 0, money2 = 0, levelsurvd = 0, livei = 0, liveii = 0;
    bool saved = false;  // a save that worked, in the frame the room started
};

struct WholeRun {
    int status = -1;
    std::string out;
    std::vector<RoomStart> starts;
    std::vector<long> restarts;
    nlohmann::json scores;  // the scores line of the room after the run, null when none
    nlohmann::json last;    // the dump after the last frame
};

inline std::string script_path(const std::string& name) {
    return std::string(ZWOMP_DATA_DIR) + "/../tests/data/run/" + name;
}

// Replays `script` for `frames` frames in a fresh save folder. `shots` are (frame, file name)
// pairs: taken only when ZWOMP_KEEP_SCREENSHOTS is set, into the build's screenshots folder.
inline WholeRun replay(const std::string& script, long frames, const std::vector<std::pair<long, std::string>>& shots = {},
                       const std::string& extra = "") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zwomp-whole-" + script + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string args = "--headless --shots-only --frames " + std::to_string(frames) + " --input " + script_path(script) +
                       " --save-dir " + (dir / "save").string() + " --trace " + (dir / "t.jsonl").string() +
                       " --dump-state " + std::to_string(frames) + ":" + (dir / "last.json").string() + " " + extra;
    if (std::getenv("ZWOMP_KEEP_SCREENSHOTS"))
        for (const auto& [frame, name] : shots)
            args += " --screenshot " + std::to_string(frame) + ":" + (screenshot_dir() / name).string();
    const Outcome o = run_zwomp(args);
    WholeRun r;
    r.status = o.status;
    r.out = o.out;
    std::vector<nlohmann::json> lines;
    std::ifstream t(dir / "t.jsonl");
    for (std::string line; std::getline(t, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    for (const auto& j : lines) {
        const std::string ev = j.value("event", "");
        const long frame = j.value("frame", -1L);
        if (ev == "room") r.starts.push_back({frame, j["room"].get<std::string>()});
        if (ev == "restart") r.restarts.push_back(frame);
        if (ev == "scores") r.scores = j;
        if (ev == "run" && !r.starts.empty() && r.starts.back().frame == frame) {
            RoomStart& s = r.starts.back();
            s.run_line = true;
            s.money = j["money"];
            s.money2 = j["money2"];
            s.levelsurvd = j["levelsurvd"];
            s.livei = j["livei"];
            s.liveii = j["liveii"];
        }
        if (ev == "save" && j.value("ok", false) && !r.starts.empty() && r.starts.back().frame == frame)
            r.starts.back().saved = true;
    }
    r.last = load_json(dir / "last.json");
    fs::remove_all(dir);
    return r;
}

inline std::string room_order(const std::vector<RoomStart>& starts) {
    std::ostringstream s;
    for (const RoomStart& r : starts) s << r.room << "@" << r.frame << " ";
    return s.str();
}

// Every difference between the table and the run, one failure each.
inline void check_arrivals(const std::vector<Arrival>& want, const std::vector<RoomStart>& got) {
    EXPECT_EQ(got.size(), want.size()) << "rooms entered: " << room_order(got);
    for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
        const Arrival& w = want[i];
        const RoomStart& g = got[i];
        const std::string where = "room start " + std::to_string(i + 1) + " (" + g.room + " at frame " +
                                  std::to_string(g.frame) + ")";
        if (g.room != w.room) {
            ADD_FAILURE() << where << ": the table says " << w.room << "; rooms entered: " << room_order(got);
            return;
        }
        EXPECT_TRUE(g.saved) << where << ": no save in the frame the room started";
        const bool traced = w.money >= 0;
        EXPECT_EQ(g.run_line, traced) << where << (traced ? ": no run line" : ": a run line the table does not have");
        if (!traced || !g.run_line) continue;
        const std::pair<const char*, std::pair<double, double>> values[] = {
            {"money", {g.money, w.money}},           {"money2", {g.money2, w.money2}},
            {"levelsurvd", {g.levelsurvd, w.levelsurvd}}, {"livei", {g.livei, w.livei}},
            {"liveii", {g.liveii, w.liveii}}};
        for (const auto& [name, v] : values)
            EXPECT_NEAR(v.first, v.second, 1e-9) << where << ": " << name << " is " << v.first << ", the table says "
                                                 << v.second;
    }
}

// A script, how long it is played and what it must reach. `shots` are (frame, file name) pairs,
// kept only when ZWOMP_KEEP_SCREENSHOTS is set.
struct Script {
    const char* name;
    long frames;
    std::vector<Arrival> arrivals;
    std::vector<std::pair<long, std::string>> shots;
};

// The rooms a first start passes before the title's menus lead into play: every script here
// begins with them, and a quit to the title passes them again.
inline const std::vector<Arrival>& first_start() {
    static const std::vector<Arrival> rooms = {
        //  room        money money2 levels livei liveii
        {"loading"},
        {"launch",      0,    0,     0,     0,    0},
        {"warning",     0,    0,     0,     0,    0},
        {"title",       0,    0,     0,     0,    0},
    };
    return rooms;
}

// Parts of a run's table one after the other.
inline std::vector<Arrival> joined(std::initializer_list<std::vector<Arrival>> parts) {
    std::vector<Arrival> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Plays `s` and checks its arrivals, which every whole run checks first. Fatal when the program
// fails or leaves no state dump, so that a test calls it under ASSERT_NO_FATAL_FAILURE.
inline void play_and_check_arrivals(const Script& s, WholeRun& run, const std::string& extra = "") {
    run = replay(s.name, s.frames, s.shots, extra);
    ASSERT_EQ(run.status, 0) << run.out;
    check_arrivals(s.arrivals, run.starts);
    ASSERT_TRUE(run.last.is_object()) << "no state dump after frame " << s.frames;
}

// How a lost co-op run ends: the scores the game-over screen entered (money x levels), the local
// record text, the co-op table after them, both players without lives and the game-over screen.
struct CoopGameOver {
    double p1score, p2score;
    const char* record;
    std::vector<std::string> table;  // `h2sc1` down to `h2sc10`
};

inline void check_coop_game_over(const WholeRun& run, const CoopGameOver& want) {
    ASSERT_TRUE(run.scores.is_object()) << "no scores entered";
    EXPECT_NEAR(run.scores["p1score"].get<double>(), want.p1score, 1e-9) << "player 1's score";
    EXPECT_NEAR(run.scores["p2score"].get<double>(), want.p2score, 1e-9) << "player 2's score";
    EXPECT_EQ(run.scores["record"], want.record) << "the local record text";
    const auto& g = run.last["globals"];
    for (std::size_t i = 0; i < want.table.size(); ++i) {
        const std::string key = "h2sc" + std::to_string(i + 1);
        EXPECT_EQ(g[key], want.table[i]) << "the co-op table's entry " << key;
    }
    EXPECT_EQ(g["livei"], 0);
    EXPECT_EQ(g["liveii"], 0);
    EXPECT_EQ(count_kind(run.last, "gameovercontrol"), 1) << "the run ends on the game-over screen";
}

}  // namespace zw_test
