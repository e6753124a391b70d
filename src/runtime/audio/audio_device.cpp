#include "runtime/audio/audio_device.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

void advance_silently(Mixer& mixer, double seconds, double& carry, std::vector<float>* capture) {
    mixer.flush();
    MixerCore& core = mixer.core();
    if (!std::isfinite(seconds) || seconds <= 0) {
        core.render(nullptr, 0);  // still takes the commands, so stops and plays show at once
        return;
    }
    seconds = std::min(seconds, 3600.0);  // a stalled clock must not turn into an endless loop
    double want = seconds * kMixRate + carry;
    double whole = std::floor(want);
    carry = want - whole;
    auto frames = static_cast<long long>(whole);
    if (!capture) {
        // Without samples to make, the frame is one step: the core's voices advance by formula.
        while (frames > 0) {
            int n = static_cast<int>(std::min<long long>(frames, 1 << 30));
            core.render(nullptr, n);
            frames -= n;
        }
        return;
    }
    constexpr int kBlock = 1024;
    float block[2 * kBlock];
    while (frames > 0) {
        int n = static_cast<int>(std::min<long long>(frames, kBlock));
        core.render(block, n);
        capture->insert(capture->end(), block, block + 2 * n);
        frames -= n;
    }
}

void NullAudioDevice::advance(double seconds) { advance_silently(mixer_, seconds, carry_, capture_); }

}  // namespace rt
