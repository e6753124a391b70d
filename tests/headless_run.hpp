#pragma once
// The game's own program run as a player or a script runs it, with what it printed and its exit
// status.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace zw_test {

struct Outcome {
    int status = -1;
    std::string out;
};

// `redirect` says what is captured: both streams by default; "2>&1 >/dev/null" for standard
// error alone.
inline Outcome run_zwomp(const std::string& args, const std::string& redirect = "2>&1") {
    const std::string cmd = std::string(ZWOMP_EXE) + " " + args + " " + redirect;
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A state dump (or any JSON file) as written; a discarded value when it cannot be read.
inline nlohmann::json load_json(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

// How many instances of exactly the kind a state dump holds.
inline int count_kind(const nlohmann::json& dump, const char* kind) {
    int n = 0;
    for (const auto& i : dump["instances"]) n += i["kind"] == kind;
    return n;
}

}  // namespace zw_test
