/*
 * Turns doubles into text and back with std::to_chars and std::from_chars, which ignore the
 * locale, so a decimal comma can never slip into a file.
 */
#include "runtime/io/real_text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace rt {

std::string format_real(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    if (res.ec != std::errc{}) return "0";  // cannot happen for a finite double in 64 bytes
    return std::string(buf, res.ptr);
}

std::optional<double> parse_real(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars refuses a leading "+", which a hand-edited file may well carry.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "12abc" gives 12 with ptr at the "a",
    // so ptr must have reached the end. A value out of range, such as 1e999, sets ec.
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace rt
