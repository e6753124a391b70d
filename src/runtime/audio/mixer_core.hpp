#pragma once
// The part of the mixer that runs where the samples are made: in the audio device's callback, or
// on the game thread when a null device advances it. The game thread talks to it only through a
// single-producer single-consumer command ring and reads back per-voice status words, so neither
// side ever waits for the other and nothing here allocates after construction.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/audio/sample_buffer.hpp"

namespace rt {

inline constexpr int kVoices = 120;
inline constexpr int kMixRate = 44100;

struct MixCommand {
    enum class Op : std::uint8_t {
        play, stop, stop_all, gain, pitch, pause, resume, pause_all, resume_all, position, scale,
        master, listener
    };
    Op op = Op::stop;
    bool loop = false;
    bool positional = false;
    std::uint16_t voice = 0;
    std::uint32_t serial = 0;
    const SampleBuffer* buffer = nullptr;
    // play: a = gain, b = pitch, c = scale (emitter gain); gain: a = target, b = milliseconds;
    // pitch/scale/master: a; position/listener: x, y; play positional: x, y, ref, max.
    float a = 0, b = 0, c = 0;
    float x = 0, y = 0, ref = 0, max = 0;
};

class MixerCore {
public:
    MixerCore();

    // Game thread. False when the ring is full (the caller keeps the command and retries).
    bool post(const MixCommand& cmd);

    // Device side: takes the waiting commands, then makes `frames` stereo frames of float samples
    // at kMixRate into `out` (overwritten), or only advances every voice when `out` is null.
    void render(float* out, int frames);

    // Game thread: the status word of a voice. The serial tells which play it belongs to.
    struct Status {
        std::uint32_t serial;
        bool ended;
        double position;  // in frames of the voice's buffer
    };
    Status status(int voice) const;

    static constexpr std::uint32_t kSerialMask = 0xFFFFFF;

private:
    struct Voice {
        const SampleBuffer* buf = nullptr;
        std::uint32_t serial = 0;
        bool active = false, loop = false, paused = false, positional = false;
        double pos = 0;
        double pitch = 1;
        float gain = 1, gain_target = 1, gain_step = 0;
        float scale = 1;
        float x = 0, y = 0, ref = 0, max = 0;
    };

    void apply(const MixCommand& c);
    void end_voice(Voice& v, int index);
    void publish(int index);
    void mix_voice(Voice& v, int index, float* out, int frames);

    static constexpr std::size_t kRing = 8192;  // power of two
    std::unique_ptr<MixCommand[]> ring_;
    std::atomic<std::size_t> head_{0}, tail_{0};

    std::array<Voice, kVoices> voices_{};
    std::array<std::atomic<std::uint64_t>, kVoices> status_{};
    float master_ = 1;
    float limit_ = 1.0f;  // the limiter's gain, 1 while the sum stays below its ceiling
    float listener_x_ = 0, listener_y_ = 0;
};

// Game thread, for a core no device drives: advances it by `seconds` of output frames, keeping the
// fraction in `carry`, rendering into `capture` when given.
void advance_core(MixerCore& core, double seconds, double& carry, std::vector<float>* capture);

}  // namespace rt
