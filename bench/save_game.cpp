// Cost of the game's save operation (run at every room start) and of the start-up load: all 181
// keys from the globals, scrambled, written atomically; in memory and on the disk (flush included).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "game/globals.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/ini.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"

namespace {

using Clock = std::chrono::steady_clock;

using bench::micros_per_call;

}  // namespace

int main() {
    rt::Engine engine{rt::RoomTable()};
    zw::register_globals(engine);
    rt::MemoryFileSystem memory;
    engine.files = &memory;
    zw::load_game(engine);
    double sink = 0;
    const double save_mem = micros_per_call(2000, [&] { sink += zw::save_game(engine); });
    const double load_mem = micros_per_call(2000, [&] { zw::load_game(engine); sink += zw::glob().acmode; });

    const std::string dir = (std::filesystem::temp_directory_path() / ("zwomp-bench-save-" + std::to_string(::getpid()))).string();
    rt::DiskFileSystem disk(dir);
    engine.files = &disk;
    zw::load_game(engine);
    const double save_disk = micros_per_call(50, [&] { sink += zw::save_game(engine); });
    const double load_disk = micros_per_call(50, [&] { zw::load_game(engine); sink += zw::glob().acmode; });
    std::filesystem::remove_all(dir);
    engine.files = nullptr;

    // A save grown to 100,000 keys (the game's own and ones it does not know, in a few sections)
    // must still load at once: the target is 100 ms.
    rt::IniData big = rt::IniData::parse(zw::xor_bytes(*memory.read(zw::kSaveTwin), zw::game_key()));
    constexpr std::size_t kBigKeys = 100000;
    std::size_t big_keys = 0;
    for (const auto& section : big.sections()) big_keys += big.keys(section).size();
    for (int i = 0; big_keys < kBigKeys; ++i, ++big_keys)
        big.write_real(i % 4 ? "settings" : "extras", "key" + std::to_string(i), i * 0.25);
    const std::string big_twin = zw::xor_bytes(big.to_text(), zw::game_key());
    engine.files = &memory;
    double parse_big = 1e18, load_big = 1e18;
    for (int i = 0; i < 10; ++i) {
        memory.write(zw::kSaveTwin, big_twin);
        auto t0 = Clock::now();
        sink += static_cast<double>(rt::IniData::parse(zw::xor_bytes(big_twin, zw::game_key())).skipped_lines());
        parse_big = std::min(parse_big, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        t0 = Clock::now();
        zw::load_game(engine);
        load_big = std::min(load_big, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        sink += zw::glob().acmode;
    }
    engine.files = nullptr;

    std::printf("save_game: %.1f us in memory, %.1f us on disk (one frame is 33333 us)\n", save_mem, save_disk);
    std::printf("load_game: %.1f us in memory, %.1f us on disk\n", load_mem, load_disk);
    std::printf("a save of %zu keys (%zu bytes): parsed in %.1f ms, loaded in %.1f ms (target 100 ms)\n", big_keys,
                big_twin.size(), parse_big, load_big);
    return sink < 0 ? 1 : 0;
}
