#pragma once
// A small reader for WAV files: PCM of 8, 16, 24 or 32 bits and 32-bit float, any number of
// channels (more than two are mixed down to one), any rate. Anything else is refused, never
// half-read.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/audio/sample_buffer.hpp"

namespace rt {

bool read_wav(const std::vector<std::uint8_t>& bytes, SampleBuffer& out, std::string* error = nullptr);

}  // namespace rt
