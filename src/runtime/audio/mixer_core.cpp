/*
 * Steps voices through their sample buffers at the output rate and sums them into stereo blocks.
 * Commands come in through a ring and states go out as one packed atomic word per voice, so the
 * posting side and the rendering side can be different threads without a lock. Each render first
 * applies the waiting commands, then mixes, limits and publishes. With no output buffer, the same
 * formulas move positions and fades without making samples, which lets a silent core keep the
 * voice state of one that is heard. Voices hold plain pointers to their buffers, which must
 * outlive them.
 */
#include "runtime/audio/mixer_core.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/audio/falloff.hpp"

namespace rt {

namespace {
constexpr double kMinPitch = 1.0 / 1024;  // a pitch of 0 would hold a sound forever
constexpr double kPosScale = 16;           // status positions in 1/16 frame
// A status word holds the position in bits 0 to 38, the ended flag in bit 39 and the serial from
// bit 40 up, so one load yields three values that belong together.
constexpr std::uint64_t kPosMask = (std::uint64_t{1} << 39) - 1;
constexpr std::uint64_t kEndedBit = std::uint64_t{1} << 39;

// Takes off whole lengths in one go, however many there are: 10.5 in a length of 4 gives 2.5.
double wrap(double p, double len) { return p < len ? p : p - len * std::floor(p / len); }

}  // namespace

MixerCore::MixerCore() : ring_(new MixCommand[kRing]) {
    for (auto& s : status_) s.store(0, std::memory_order_relaxed);
}

// Head and tail are running counts that are masked only for indexing, so their difference is the
// number of waiting commands; the mask needs kRing to be a power of two. Only one thread may post.
// The release store of the head comes after the copy, so the renderer cannot see a slot before it
// is filled.
bool MixerCore::post(const MixCommand& cmd) {
    std::size_t h = head_.load(std::memory_order_relaxed);
    if (h - tail_.load(std::memory_order_acquire) >= kRing) return false;
    ring_[h & (kRing - 1)] = cmd;
    head_.store(h + 1, std::memory_order_release);
    return true;
}

MixerCore::Status MixerCore::status(int voice) const {
    std::uint64_t w = status_[static_cast<std::size_t>(voice)].load(std::memory_order_acquire);
    return {static_cast<std::uint32_t>(w >> 40), (w & kEndedBit) != 0,
            static_cast<double>(w & kPosMask) / kPosScale};
}

void MixerCore::publish(int index) {
    const Voice& v = voices_[static_cast<std::size_t>(index)];
    // The clamp keeps a long position from spilling into the ended flag. Frame 100.5 is stored as
    // 1608 and reads back as 100.5.
    double p = std::clamp(v.pos * kPosScale, 0.0, static_cast<double>(kPosMask));
    std::uint64_t w = (std::uint64_t{v.serial & kSerialMask} << 40) | (v.active ? 0 : kEndedBit) |
                      static_cast<std::uint64_t>(p);
    status_[static_cast<std::size_t>(index)].store(w, std::memory_order_release);
}

void MixerCore::end_voice(Voice& v, int index) {
    v.active = false;
    publish(index);
}

void MixerCore::apply(const MixCommand& c) {
    if (c.op == MixCommand::Op::master) {
        master_ = std::isfinite(c.a) ? std::max(0.0f, c.a) : 1.0f;
        return;
    }
    if (c.op == MixCommand::Op::listener) {
        listener_x_ = c.x;
        listener_y_ = c.y;
        return;
    }
    // These carry no voice or serial, so they are handled before the checks on either.
    if (c.op == MixCommand::Op::stop_all || c.op == MixCommand::Op::pause_all ||
        c.op == MixCommand::Op::resume_all) {
        for (int i = 0; i < kVoices; ++i) {
            Voice& v = voices_[static_cast<std::size_t>(i)];
            if (c.op == MixCommand::Op::stop_all && v.active) end_voice(v, i);
            if (c.op == MixCommand::Op::pause_all) v.paused = true;
            if (c.op == MixCommand::Op::resume_all) v.paused = false;
        }
        return;
    }
    if (c.voice >= kVoices) return;
    Voice& v = voices_[c.voice];
    if (c.op == MixCommand::Op::play) {
        // Starting from a fresh Voice drops the position, pause and fade of the sound that held it
        // before.
        v = Voice{};
        v.buf = c.buffer;
        v.serial = c.serial & kSerialMask;
        // A play without a buffer is published as already ended under its own serial, so the mixer
        // sees the voice as free.
        v.active = c.buffer != nullptr;
        v.loop = c.loop;
        v.positional = c.positional;
        v.pitch = std::isfinite(c.b) ? std::max(static_cast<double>(c.b), kMinPitch) : 1.0;
        v.gain = v.gain_target = std::isfinite(c.a) ? std::max(0.0f, c.a) : 1.0f;
        v.scale = std::isfinite(c.c) ? std::max(0.0f, c.c) : 1.0f;
        v.x = c.x;
        v.y = c.y;
        v.ref = c.ref;
        v.max = c.max;
        publish(c.voice);
        return;
    }
    if (v.serial != (c.serial & kSerialMask)) return;  // meant for a voice since replaced
    switch (c.op) {
    case MixCommand::Op::stop:
        if (v.active) end_voice(v, c.voice);
        break;
    case MixCommand::Op::gain: {
        float target = std::isfinite(c.a) ? std::max(0.0f, c.a) : v.gain;
        v.gain_target = target;
        double samples = (std::isfinite(c.b) ? c.b : 0.0) * kMixRate / 1000.0;
        // A fade shorter than one output frame takes effect at once, which also avoids dividing by
        // zero.
        if (samples < 1) {
            v.gain = target;
            v.gain_step = 0;
        } else {
            // The step runs from the present gain, so a new fade cuts into a running one without a
            // jump. From 1 to 0 over 500 ms it is -2 / kMixRate per output frame.
            v.gain_step = static_cast<float>((target - v.gain) / samples);
        }
        break;
    }
    case MixCommand::Op::pitch:
        v.pitch = std::isfinite(c.a) ? std::max(static_cast<double>(c.a), kMinPitch) : v.pitch;
        break;
    case MixCommand::Op::pause: v.paused = true; break;
    case MixCommand::Op::resume: v.paused = false; break;
    case MixCommand::Op::position:
        v.x = c.x;
        v.y = c.y;
        break;
    case MixCommand::Op::scale: v.scale = std::isfinite(c.a) ? std::max(0.0f, c.a) : v.scale; break;
    default: break;
    }
}

void MixerCore::mix_voice(Voice& v, int index, float* out, int frames) {
    // A paused voice returns before anything moves, so both its position and its fade stand still.
    if (!v.active || v.paused || frames <= 0) return;
    const SampleBuffer& b = *v.buf;
    // An empty buffer has no length to wrap in and no frame to read, so even a looping voice ends
    // here.
    if (b.frames == 0 || b.rate <= 0) {
        end_voice(v, index);
        return;
    }
    const double len = static_cast<double>(b.frames);
    // Buffer frames per output frame: a buffer at half of kMixRate played at pitch 2 steps by
    // exactly 1.
    const double step = v.pitch * b.rate / kMixRate;
    int count = frames;
    bool ends = false;
    if (!v.loop) {
        // Output frames left before the end: with length 100, position 97 and step 2 it is 2, read
        // at 97 and 99. The comparison is made in double, as the number may not fit an int.
        double k = std::ceil((len - v.pos) / step);
        if (k <= frames) {
            count = std::max(0, static_cast<int>(k));
            ends = true;
        }
    }

    // The gain after i output frames, the same formula whether samples are made or not.
    const float g0 = v.gain, gs = v.gain_step, gt = v.gain_target;
    // Clamped on the side the fade moves towards, so it stops at the target instead of passing it.
    auto gain_at = [&](int i) {
        float g = g0 + gs * static_cast<float>(i);
        return gs > 0 ? std::min(g, gt) : gs < 0 ? std::max(g, gt) : g;
    };

    float gl = v.scale, gr = v.scale;
    if (v.positional) {
        double dx = v.x - listener_x_, dy = v.y - listener_y_;
        auto f = static_cast<float>(falloff_gain(std::hypot(dx, dy), v.ref, v.max));
        // A gentle pan: far to one side still leaves the other ear half the sound.
        float pan = static_cast<float>(std::clamp(dx / std::max(1.0f, v.max), -1.0, 1.0)) * 0.5f;
        // Only the far ear is turned down: a sound to the right by half the maximum distance has
        // pan 0.25, giving 0.75 on the left and 1 on the right.
        gl *= f * std::min(1.0f, 1.0f - pan);
        gr *= f * std::min(1.0f, 1.0f + pan);
    }

    // Voices that cannot be heard skip the sample loop but still advance below. The target gain is
    // tested too, so that a fade up from 0 is mixed.
    if (out && b.audible() && (gl > 0 || gr > 0) && (g0 > 0 || gt > 0)) {
        // Positions inside the block are stepped, not recomputed; only the state kept at the
        // block's end must match the silent path, and that is computed the same way below.
        const std::int16_t* d = b.data.data();
        const std::size_t last = b.frames - 1;
        const bool stereo = b.channels == 2;
        const bool steady = gs == 0;
        double p = v.pos;
        for (int i = 0; i < count; ++i) {
            auto k = static_cast<std::size_t>(p);
            if (k > last) k = last;
            // The last frame of a loop blends into the first, which smooths the seam; a sound
            // played once holds its last frame.
            std::size_t k1 = k < last ? k + 1 : (v.loop ? 0 : last);
            auto frac = static_cast<float>(p - static_cast<double>(k));
            float g = (steady ? g0 : gain_at(i)) * (1.0f / 32768.0f);
            if (stereo) {
                float l0 = d[2 * k], l1 = d[2 * k1], r0 = d[2 * k + 1], r1 = d[2 * k1 + 1];
                out[2 * i] += (l0 + (l1 - l0) * frac) * g * gl;
                out[2 * i + 1] += (r0 + (r1 - r0) * frac) * g * gr;
            } else {
                float s0 = d[k], s1 = d[k1];
                float smp = (s0 + (s1 - s0) * frac) * g;
                out[2 * i] += smp * gl;
                out[2 * i + 1] += smp * gr;
            }
            p += step;
            if (p >= len) p = wrap(p, len);
        }
    }

    v.gain = gain_at(count);
    // Equality is reliable here because the clamp returns the target itself; a step of 0 then lets
    // later blocks use the steady gain.
    if (v.gain == gt) v.gain_step = 0;
    if (ends) {
        v.pos = len;
        end_voice(v, index);
        return;
    }
    // One product from the block's start, not the stepped `p`, so heard and silent cores agree.
    // Position 90 plus 30 steps of 2 in a length of 100 gives 50.
    v.pos = wrap(v.pos + step * count, len);
}

void MixerCore::render(float* out, int frames) {
    std::size_t t = tail_.load(std::memory_order_relaxed);
    std::size_t h = head_.load(std::memory_order_acquire);
    for (; t != h; ++t) apply(ring_[t & (kRing - 1)]);
    // The tail moves only after the commands are applied, as post may then overwrite their places.
    tail_.store(t, std::memory_order_release);

    if (out) std::fill(out, out + 2 * static_cast<std::size_t>(std::max(frames, 0)), 0.0f);
    for (int i = 0; i < kVoices; ++i) mix_voice(voices_[static_cast<std::size_t>(i)], i, out, frames);
    if (out) {
        // A limiter instead of a hard cut at full scale: when the sum of many sounds would pass
        // the ceiling, the gain drops at once just enough to meet it and then recovers within a
        // few tens of milliseconds, so a crowd gets no louder rather than crackling. Below the ceiling
        // nothing changes.
        constexpr float kCeiling = 0.95f;
        // Each output frame closes this share of the gap to 1, a time constant of 30 ms.
        const float release = 1.0f / (0.03f * static_cast<float>(kMixRate));
        for (int i = 0; i < frames; ++i) {
            float& l = out[2 * i];
            float& r = out[2 * i + 1];
            l *= master_;
            r *= master_;
            const float a = std::max(std::fabs(l), std::fabs(r));
            // A peak of 1.9 brings the gain to 0.5 and so lands on 0.95. Both channels share the
            // gain, which keeps the stereo balance.
            if (a * limit_ > kCeiling) limit_ = kCeiling / a;
            l *= limit_;
            r *= limit_;
            limit_ = std::min(1.0f, limit_ + (1.0f - limit_) * release);
        }
    }
    for (int i = 0; i < kVoices; ++i) publish(i);
}

void advance_core(MixerCore& core, double seconds, double& carry, std::vector<float>* capture) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        core.render(nullptr, 0);  // still takes the commands, so stops and plays show at once
        return;
    }
    seconds = std::min(seconds, 3600.0);  // a stalled clock must not turn into an endless loop
    double want = seconds * kMixRate + carry;
    double whole = std::floor(want);
    // The fraction is carried so that short frames do not lose time: 100.5 wanted with 0.25
    // carried renders 100 and keeps 0.75, and the next 100.5 renders 101.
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
    // Samples are made in small pieces to fit a stack buffer and appended to `capture`, whose
    // earlier contents stay.
    constexpr int kBlock = 1024;
    float block[2 * kBlock];
    while (frames > 0) {
        int n = static_cast<int>(std::min<long long>(frames, kBlock));
        core.render(block, n);
        capture->insert(capture->end(), block, block + 2 * n);
        frames -= n;
    }
}

}  // namespace rt
