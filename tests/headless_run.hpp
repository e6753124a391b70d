#pragma once
// The game's own program run as a player or a script runs it, with what it printed and its exit
// status.
#include <sys/wait.h>

#include <cstdio>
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

}  // namespace zw_test
