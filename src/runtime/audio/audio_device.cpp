/*
 * Makes time pass for a mixer with no sound card, handing on waiting commands before the core
 * advances.
 */
#include "runtime/audio/audio_device.hpp"

namespace rt {

void advance_silently(Mixer& mixer, double seconds, double& carry, std::vector<float>* capture) {
    mixer.flush();
    advance_core(mixer.core(), seconds, carry, capture);
}

void NullAudioDevice::advance(double seconds) { advance_silently(mixer_, seconds, carry_, capture_); }

}  // namespace rt
