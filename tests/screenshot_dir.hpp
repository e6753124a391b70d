#pragma once
// Where tests leave pictures for a person to look at: the build folder's screenshots/, whatever
// folder the run starts in.
#include <filesystem>
#include <string>

namespace zw_test {

inline std::filesystem::path screenshot_dir() {
    const std::filesystem::path dir = std::filesystem::path(ZWOMP_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace zw_test
