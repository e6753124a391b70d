#pragma once
// Decoding of the JSON objects that servers answer with, into a flat key-value map.
#include <map>
#include <string>
#include <string_view>

#include "runtime/core/value.hpp"

namespace rt {

using ValueMap = std::map<std::string, Value, std::less<>>;

// The members of a JSON object: strings as texts, numbers as reals, true and false as 1 and 0.
// Members holding null, an array or an object are left out (a lookup then falls back as for a
// missing member); of repeated members the last wins. Anything that is not one well-formed object
// (malformed text, another kind of value at the top, invalid UTF-8, nesting deeper than
// kMaxJsonDepth, more than kMaxJsonBytes of text) gives an empty map; nothing ever throws out, since
// a garbled answer from a server must never stop the game.
constexpr std::size_t kMaxJsonBytes = std::size_t{1} << 20;
constexpr int kMaxJsonDepth = 32;
ValueMap decode_json_object(std::string_view text);

}  // namespace rt
