#pragma once
// Reading the state dumps that the headless game writes (--dump-state).
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

namespace zw_test {

// The dump as JSON; a discarded value when the file is missing or is not JSON.
inline nlohmann::json load_dump(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

// Every instance of the kind in the dump, in the dump's order.
inline std::vector<nlohmann::json> of_kind(const nlohmann::json& dump, const char* kind) {
    std::vector<nlohmann::json> out;
    for (const auto& i : dump["instances"])
        if (i["kind"] == kind) out.push_back(i);
    return out;
}

}  // namespace zw_test
