#pragma once
// Placeholder sounds made from a name, a length and a role, the same on every run: each role has a
// sound of its own kind (a shot cracks, a pick-up rises, a voice glides), and each name seeds its
// own pitch within it, so two shots sound apart but a shot always sounds alike. Every placeholder
// peaks well below full scale, so many at once leave the mixer headroom; music sits lower still.
#include <string_view>

#include "runtime/audio/sample_buffer.hpp"

namespace rt {

// blip, noise and sweep are plain shapes for sounds without a role of their own.
enum class SoundCharacter {
    blip, noise, sweep, loop, music,
    shot, hit, pickup, menu, confirm, deny, explosion, voice, jingle, step,
};

// `with_samples` false gives the length alone (see SampleBuffer).
SampleBuffer synthesise(std::string_view name, double seconds, SoundCharacter character, int rate,
                        bool with_samples);

}  // namespace rt
