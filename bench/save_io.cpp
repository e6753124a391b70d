// Cost of the save-file work done inside one frame: writing and reading an INI of the save's
// size, decoding a score-board answer, and an atomic replace on the disk (flush included).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench_support.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/ini.hpp"
#include "runtime/io/json.hpp"

namespace {


using bench::micros_per_call;

// 181 keys in ten sections, the shape of the game's save file.
rt::IniData save_shaped() {
    // The counts below must keep adding up to 181 (30 + 11 + 2 + 2 + 20 + 40 + 22 + 54), because
    // main prints that figure as fixed text instead of counting.
    rt::IniData ini;
    for (int i = 0; i < 30; ++i) ini.write_real("achievements", "achievement" + std::to_string(i), i % 2);
    for (int i = 0; i < 11; ++i) ini.write_real("settings", "setting" + std::to_string(i), 0.05 * i);
    ini.write_text("settings", "p1name", "AAA");
    ini.write_text("settings", "p2name", "BBB");
    ini.write_real("hats", "hati", 3);
    ini.write_real("hats", "hatii", 7);
    for (int i = 0; i < 20; ++i) ini.write_real("controls", "binding" + std::to_string(i), i);
    // Four sections of ten keys give 40. The keys run from "1" to "10", and the read test in main
    // asks for "10".
    for (const char* s : {"soloscores", "coopscores", "eternasoloscores", "eternacoopscores"})
        for (int i = 1; i <= 10; ++i) ini.write_text(s, std::to_string(i), "AAA/BBB: $1234.5/$99");
    for (int i = 0; i < 22; ++i) ini.write_real("enemybios", "enemy" + std::to_string(i), 1);
    for (int i = 0; i < 54; ++i) ini.write_real("itembios", "item" + std::to_string(i), 0);
    return ini;
}

}  // namespace

int main() {
    rt::IniData ini = save_shaped();
    const std::string text = ini.to_text();
    // Takes a value from every timed call and is printed at the end, so the compiler cannot drop
    // the work as unused.
    double sink = 0;

    // The tree is rebuilt on each call, so this time covers the 181 writes as well as the
    // conversion to text.
    double write_us = micros_per_call(2000, [&] { sink += static_cast<double>(save_shaped().to_text().size()); });
    double read_us = micros_per_call(2000, [&] {
        rt::IniData back = rt::IniData::parse(text);
        sink += back.read_real("itembios", "item53", 0) + static_cast<double>(back.read_text("soloscores", "10", "").size());
    });
    const std::string answer = R"({"0": "ABC/DEF:_$1234/$5678"})";
    double json_us = micros_per_call(100000, [&] { sink += static_cast<double>(rt::decode_json_object(answer).size()); });

    // The process id keeps two runs at the same time out of each other's directory, which matters
    // because the whole directory is deleted afterwards.
    std::string dir = (std::filesystem::temp_directory_path() / ("zwomp-bench-" + std::to_string(::getpid()))).string();
    rt::DiskFileSystem disk(dir);
    // A failed write adds 0 and does not stop the run, so it shows only as a smaller checksum.
    double disk_us = micros_per_call(50, [&] { sink += disk.write("savedata.ini", text) ? 1 : 0; });
    std::filesystem::remove_all(dir);

    std::printf("save-shaped INI: %zu bytes, 181 keys\n", text.size());
    std::printf("  build and write text : %8.1f us\n", write_us);
    std::printf("  parse and read back  : %8.1f us\n", read_us);
    std::printf("score answer JSON decode: %6.2f us\n", json_us);
    std::printf("atomic replace on disk (fsync): %8.1f us\n", disk_us);
    std::printf("(frame budget at 30 fps: 33333 us; checksum %g)\n", sink);
    return 0;
}
