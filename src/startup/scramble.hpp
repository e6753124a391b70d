#pragma once
// The save file's scramble: every byte XORed with a character of the decimal text of the game's
// numeric identifier. Scrambling and unscrambling are the same operation.
#include <string>
#include <string_view>

namespace rt {
class FileSystem;
}

namespace zw {

// The game's numeric identifier. Every save file ever written was scrambled with its decimal text;
// changing it makes all of them unreadable (they would load as defaults).
inline constexpr long long kGameId = 53170482;
std::string game_key();  // "53170482"

// Byte p (counting from 1) is XORed with the key character at position p mod L of a lookup that
// counts from 1, so the key's last character is never used and every L-th byte asks for position
// 0. That lookup answers position 0 with the key's first character, as one that clamps positions
// below 1 does. Saves already written depend on this answer.
std::string xor_bytes(std::string_view bytes, std::string_view key);

// The twin's name: a final ".xor" removed, else ".xor" appended.
std::string xor_output_name(std::string_view name);

// Writes the scrambled twin of the named file (replacing the twin whole and atomically); the
// named file is not changed. False, and nothing written, when the file is missing; false when
// the twin could not be written, which then keeps its old bytes.
bool xor_file(rt::FileSystem& fs, std::string_view name, std::string_view key = game_key());

}  // namespace zw
