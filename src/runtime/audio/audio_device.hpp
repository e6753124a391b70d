#pragma once
// Where the mixer's samples go. The engine calls advance once per frame with the frame's length
// in seconds (1 / room speed): a real device ignores it, as its own clock drives the mixer; the
// null device makes exactly that much time pass, so sounds end and track positions move as they
// would with sound, frame for frame, and the same way on every run.
#include <vector>

#include "runtime/audio/mixer.hpp"

namespace rt {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void advance(double seconds) = 0;
    // True while something is heard (a real, working device).
    virtual bool audible() const = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(Mixer& mixer) : mixer_(mixer) {}

    void advance(double seconds) override;
    bool audible() const override { return false; }

    // Tests may listen: every advance then also appends its stereo samples here.
    void capture_into(std::vector<float>* samples) { capture_ = samples; }

private:
    Mixer& mixer_;
    double carry_ = 0;  // fractions of an output frame left over from earlier advances
    std::vector<float>* capture_ = nullptr;
};

// Advances the mixer by `seconds` of output frames, keeping the fraction in `carry`, rendering into
// `capture` when given. Shared with real devices that lose their hardware mid-game.
void advance_silently(Mixer& mixer, double seconds, double& carry, std::vector<float>* capture);

}  // namespace rt
