#pragma once
// Building request addresses.
#include <string>
#include <string_view>

namespace rt {

// A query value made safe for a URL: every byte but A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case
// hex), blanks included, so "AAA: $5/BBB" can never split or end the query.
std::string percent_encode(std::string_view value);

}  // namespace rt
