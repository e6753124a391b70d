#pragma once
// The game's own program run as a player or a script runs it, with what it printed and its exit
// status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// Whether a state dump holds the kind's instances. A dump of a few kinds (--dump-kinds) names
// them; asking it for another kind is the test's own fault, which fails the test instead of
// passing for a kind with no instance.
inline bool holds_kind(const nlohmann::json& dump, const char* kind) {
    const auto it = dump.find("kinds");
    if (it == dump.end() || !it->is_array()) return true;
    for (const auto& k : *it)
        if (k == kind) return true;
    ADD_FAILURE() << "the dump holds the instances of " << it->dump() << " only, not of " << kind;
    return false;
}

// The instances of a state dump; none for a dump that could not be read, so that a test checking
// for a kind fails on its own check rather than on the JSON library's.
inline const nlohmann::json& instances_in(const nlohmann::json& dump) {
    static const nlohmann::json none = nlohmann::json::array();
    const auto it = dump.find("instances");
    return it == dump.end() ? none : *it;
}

// How many instances of exactly the kind a state dump holds.
inline int count_kind(const nlohmann::json& dump, const char* kind) {
    int n = 0;
    if (!holds_kind(dump, kind)) return n;
    for (const auto& i : instances_in(dump)) n += i["kind"] == kind;
    return n;
}

// The first instance of the kind in the dump's order; null when there is none.
inline const nlohmann::json* first_of(const nlohmann::json& dump, const char* kind) {
    if (!holds_kind(dump, kind)) return nullptr;
    for (const auto& i : instances_in(dump))
        if (i["kind"] == kind) return &i;
    return nullptr;
}

// Every instance of the kind, in the dump's order.
inline std::vector<nlohmann::json> of_kind(const nlohmann::json& dump, const char* kind) {
    std::vector<nlohmann::json> out;
    if (!holds_kind(dump, kind)) return out;
    for (const auto& i : instances_in(dump))
        if (i["kind"] == kind) out.push_back(i);
    return out;
}

}  // namespace zw_test
