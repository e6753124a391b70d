/*
 * Edits byte strings by positions counted from 1 and converts between numbers and text. Positions
 * are checked or clamped first and then lowered by one for the standard string calls, which throw
 * when a start lies past the end. Inputs are views and text results are new strings, so no call
 * changes its argument. Numbers that are not finite come out as 0 in both directions.
 */
#include "runtime/core/text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/core/mathx.hpp"

namespace rt {

int string_length(std::string_view s) { return static_cast<int>(s.size()); }

std::string string_char_at(std::string_view s, int i) {
    if (i < 1 || i > string_length(s)) return "";
    return std::string(1, s[static_cast<std::size_t>(i - 1)]);
}

std::string string_copy(std::string_view s, int index, int count) {
    // Raising the index does not shorten the count: copying 2 from index 0 of "abc" gives "ab".
    if (index < 1) index = 1;
    if (count <= 0 || index > string_length(s)) return "";
    return std::string(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

std::string string_delete(std::string_view s, int index, int count) {
    std::string out(s);
    // Unlike string_copy, an index below 1 is not raised to 1 here; the text comes back unchanged.
    if (index < 1 || index > string_length(s) || count <= 0) return out;
    out.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
    return out;
}

std::string string_insert(std::string_view sub, std::string_view s, int index) {
    std::string out(s);
    if (index < 1) index = 1;
    // One past the last character is a valid place and appends: for "abc", index 4 and anything
    // larger do the same.
    if (index > string_length(s) + 1) index = string_length(s) + 1;
    out.insert(static_cast<std::size_t>(index - 1), sub);
    return out;
}

int string_pos(std::string_view sub, std::string_view s) {
    if (sub.empty()) return 0;
    const auto at = s.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string string_replace(std::string_view s, std::string_view sub, std::string_view with) {
    std::string out(s);
    if (sub.empty()) return out;
    const auto at = out.find(sub);
    if (at != std::string::npos) out.replace(at, sub.size(), with);
    return out;
}

std::string string_replace_all(std::string_view s, std::string_view sub, std::string_view with) {
    // An empty sub would match at from without moving it, and the loop below would not end.
    if (sub.empty()) return std::string(s);
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const auto at = s.find(sub, from);
        if (at == std::string_view::npos) break;
        out.append(s.substr(from, at - from));
        out.append(with);
        // The search resumes after the match in the source and does not look at inserted text, so
        // replacing "a" with "aa" ends. Matches do not overlap: "aaa" with "aa" turned into "b"
        // gives "ba".
        from = at + sub.size();
    }
    out.append(s.substr(from));
    return out;
}

std::string string_upper(std::string_view s) {
    std::string out(s);
    // The cast matters because toupper is undefined for negative values, which bytes above 127
    // become where char is signed.
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string string_lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string string_repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out.append(s);
    return out;
}

int ord(std::string_view s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

// Only the low eight bits count, so 321 gives the same character as 65.
std::string chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

// Scans the extent of the number by hand before calling strtod, which alone would also accept
// hexadecimal, "inf" and "nan".
double to_real(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; digits = true; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; digits = true; }
    }
    // Digits on either side of the point are enough: ".5" and "5." are read, while "-" and "."
    // give 0.
    if (!digits) return 0;
    // An exponent counts only when digits follow it, so "3e" reads 3.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            i = j;
        }
    }
    const std::string num(s.substr(start, i - start));
    const double v = std::strtod(num.c_str(), nullptr);
    // An overflowing text such as "1e999" becomes infinite in strtod and reads as 0.
    return std::isfinite(v) ? v : 0;
}

std::string number_text_fixed(double v, int decimals) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string out(buf);
    // "-0.00" is not a number a player should ever see.
    bool all_zero = true;
    // With two decimals, -0.001 prints as "-0.00" and loses its sign; -0.01 contains a 1 and keeps
    // it.
    for (char c : out) if (c != '-' && c != '0' && c != '.') { all_zero = false; break; }
    if (all_zero && !out.empty() && out[0] == '-') out.erase(0, 1);
    return out;
}

std::string number_text(double v) {
    if (!std::isfinite(v)) return "0";
    const double cents = round_half_away(v * 100.0);
    // 2.999 rounds to 300 cents, leaves no remainder and prints as "3"; 2.5 gives 250 and goes on
    // to whole 2 and frac 50.
    if (std::fmod(cents, 100.0) == 0) return number_text_fixed(cents / 100.0, 0);
    // Format whole cents so that the second decimal is the rounded one, not printf's own rounding.
    const double mag = std::fabs(cents);
    const double whole = std::trunc(mag / 100.0);
    const long frac = static_cast<long>(mag - whole * 100.0);
    char buf[64];
    // The sign is printed separately because a whole part of 0 cannot carry it: -5 cents gives
    // "-0.05".
    std::snprintf(buf, sizeof buf, "%s%.0f.%02ld", cents < 0 ? "-" : "", whole, frac);
    return buf;
}

std::string input_excerpt(std::string_view s, std::size_t max) {
    std::string out;
    // max limits input bytes, not output length, since an escaped byte grows to four characters.
    const std::size_t n = std::min(s.size(), max);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Escaping the backslash too keeps a literal \x41 in the input distinct from an escape
        // written here.
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (s.size() > max) out += "...";
    return out;
}

}  // namespace rt
