// Cost of the game's save operation (run at every room start) and of the start-up load: all 181
// keys from the globals, scrambled, written atomically; in memory and on the disk (flush included).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/globals.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/io/file_system.hpp"
#include "startup/savefile.hpp"

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double micros_per_call(int calls, F&& f) {
    auto start = Clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls;
}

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

    std::printf("save_game: %.1f us in memory, %.1f us on disk (one frame is 33333 us)\n", save_mem, save_disk);
    std::printf("load_game: %.1f us in memory, %.1f us on disk\n", load_mem, load_disk);
    return sink < 0 ? 1 : 0;
}
