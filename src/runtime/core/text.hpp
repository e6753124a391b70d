#pragma once
// Text helpers with 1-based character positions, on byte strings (every shown text is ASCII).
#include <string>
#include <string_view>

namespace rt {

int string_length(std::string_view s);
// The character at 1-based position i; "" outside the text.
std::string string_char_at(std::string_view s, int i);
// count characters from 1-based index; an index below 1 starts at 1, a count past the end stops there.
std::string string_copy(std::string_view s, int index, int count);
std::string string_delete(std::string_view s, int index, int count);
std::string string_insert(std::string_view sub, std::string_view s, int index);
// 1-based position of the first sub in s, 0 when absent (or when sub is empty).
int string_pos(std::string_view sub, std::string_view s);
std::string string_replace(std::string_view s, std::string_view sub, std::string_view with);
std::string string_replace_all(std::string_view s, std::string_view sub, std::string_view with);
std::string string_upper(std::string_view s);
std::string string_lower(std::string_view s);
std::string string_repeat(std::string_view s, int n);
int ord(std::string_view s);  // code of the first character, 0 for ""
std::string chr(int code);
// Reads the leading number of a text and ignores what follows; a text with no number reads 0.
double to_real(std::string_view s);
// A number as the game shows it: whole numbers plain, others with exactly two decimals after
// rounding to cents (2.5 -> "2.50", 17 -> "17", 2.999 -> "3").
std::string number_text(double v);
// Fixed decimals, as the game's explicit formatting asks.
std::string number_text_fixed(double v, int decimals);

// A piece of outside input made fit to quote in a one-line message: at most `max` of its bytes,
// control and non-ASCII bytes and the backslash written \xNN (so a file cannot break or recolour the terminal's
// line), and "..." where it was cut.
std::string input_excerpt(std::string_view s, std::size_t max = 80);

}  // namespace rt
