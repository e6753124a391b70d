#pragma once
// Reals as text that reads back to the very same double, for every file the game writes.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The shortest text that reads back to the same double; "nan", "inf" and "-inf" for the special
// values, so that even those survive a save.
std::string format_real(double value);

// The strict reading of such a text: the whole text, blanks around it aside, must be one decimal
// number (an optional sign, digits, fraction, exponent) or one of the special values. Anything
// else gives nothing, so that a damaged value falls back to its default instead of half-reading;
// so does a number beyond the range of a double, which no writer of ours produces.
std::optional<double> parse_real(std::string_view text);

}  // namespace rt
