/*
 * XORs bytes with a repeating key and derives the name the result is stored under. With the same
 * key both steps undo themselves, so running xor_file on a twin writes the plain text back under
 * the plain name.
 */
#include "startup/scramble.hpp"

#include "runtime/io/file_system.hpp"

namespace zw {

std::string game_key() { return std::to_string(kGameId); }

std::string xor_bytes(std::string_view bytes, std::string_view key) {
    std::string out(bytes);
    // An empty key gives the bytes back unchanged; going on would take a remainder by zero.
    if (key.empty()) return out;
    const std::size_t len = key.size();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t p = (i + 1) % len;          // 1-based byte position mod L
        const char k = key[p == 0 ? 0 : p - 1];       // position 0 answers the first character
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^ static_cast<unsigned char>(k));
    }
    return out;
}

std::string xor_output_name(std::string_view name) {
    if (rt::file_ext(name) == ".xor") return rt::change_file_ext(name, "");
    return std::string(name) + ".xor";
}

bool xor_file(rt::FileSystem& fs, std::string_view name, std::string_view key) {
    rt::ByteReader in(fs, name);
    if (!in.is_open()) return false;
    std::string bytes;
    bytes.reserve(in.size());
    // A negative result ends the loop, so b stays an int until it is tested; a zero byte is data
    // and is kept.
    for (int b = in.read_byte(); b >= 0; b = in.read_byte()) bytes.push_back(static_cast<char>(b));
    const std::string out = xor_bytes(bytes, key);
    rt::ByteWriter w(fs, xor_output_name(name));
    for (char c : out) w.write_byte(static_cast<std::uint8_t>(c));
    return w.close();
}

}  // namespace zw
