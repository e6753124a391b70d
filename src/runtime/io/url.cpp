/*
 * Percent-encodes one query value byte by byte, so a UTF-8 letter of two bytes becomes two
 * escapes.
 */
#include "runtime/io/url.hpp"

namespace rt {

std::string percent_encode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (char c : value) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_' || c == '~';
        if (keep) {
            out += c;
        } else {
            // A plain char may be negative, which would index outside kHex; as unsigned, 0xE9
            // gives E and 9, hence %E9.
            auto u = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

}  // namespace rt
