#pragma once
// The command line shared by the window and the headless runner.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/app/scenario.hpp"

namespace rt {

struct FrameFile {
    long frame = 0;
    std::string path;
};

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the game ends
    std::optional<unsigned long long> seed;
    double fps = 60;  // the measured frame rate the game sees when headless
    bool fps_given = false;
    std::string start_room;
    int players = 1;
    bool players_given = false;
    std::string save_dir;
    std::string art_dir;
    std::vector<FrameFile> dumps;
    std::set<std::string> dump_kinds;  // when any: the dumps hold these kinds' instances only
    std::vector<FrameFile> screenshots;
    bool shots_only = false;  // headless: nothing painted after the last screenshot
    bool unpaced = false;     // in a window: each frame as soon as the one before is shown
    std::string trace;
    std::string input;
    std::string record;
    std::string net;
    std::vector<SetArg> sets;
    std::vector<SpawnArg> spawns;
    bool help = false;
};

// Parses argv. On a bad option returns false with a message naming it; the caller exits with 2.
bool parse_options(int argc, const char* const* argv, Options& out, std::string& error);
const char* options_help();

}  // namespace rt
