#pragma once
// The samples of one sound. A buffer may carry only its length (headless runs that never hear it):
// the mixer then advances through it in silence, exactly as it would through the samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

struct SampleBuffer {
    int rate = 22050;
    int channels = 1;             // 1 or 2, interleaved
    std::size_t frames = 0;       // length in sample frames, also when `data` is empty
    std::vector<std::int16_t> data;  // frames × channels samples, or empty

    double seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0.0; }
    bool audible() const { return data.size() >= frames * static_cast<std::size_t>(channels) && frames > 0; }
};

}  // namespace rt
