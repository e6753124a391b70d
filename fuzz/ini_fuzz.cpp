// libFuzzer target for the INI reader: any bytes must parse without a fault, and what a parse
// finds must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/io/ini.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rt::IniData first = rt::IniData::parse(text);
    const std::string written = first.to_text();
    rt::IniData second = rt::IniData::parse(written);
    if (second.to_text() != written) std::abort();
    for (const auto& section : first.sections()) {
        for (const auto& key : first.keys(section)) {
            if (second.read_text(section, key, "\x01missing") != first.read_text(section, key, "")) std::abort();
            double a = first.read_real(section, key, -1.5), b = second.read_real(section, key, -1.5);
            if (!(a == b || (a != a && b != b))) std::abort();
        }
    }
    // The game's own writes on top of whatever was there must read back exactly.
    second.write_text("settings", "p1name", text.substr(0, 16));
    second.write_real("settings", "screenxs", static_cast<double>(size) / 3.0);
    rt::IniData third = rt::IniData::parse(second.to_text());
    if (third.read_text("settings", "p1name", "") != text.substr(0, 16)) std::abort();
    if (third.read_real("settings", "screenxs", -1) != static_cast<double>(size) / 3.0) std::abort();
    return 0;
}
