#pragma once
// Placeholder sounds made from a name, a length and a character, the same on every run: each
// name seeds its own pitch and pattern, so two blips sound apart but a blip always sounds alike.
#include <string_view>

#include "runtime/audio/sample_buffer.hpp"

namespace rt {

enum class SoundCharacter { blip, noise, sweep, loop, music };

// `with_samples` false gives the length alone (see SampleBuffer).
SampleBuffer synthesise(std::string_view name, double seconds, SoundCharacter character, int rate,
                        bool with_samples);

}  // namespace rt
