// Cost of mixing: one device callback with every voice busy, and one headless frame.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/audio/audio_device.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Returns fractional microseconds, so dividing by a call count keeps the part below one
// microsecond.
double micros_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

std::string numbered(const char* stem, int i) {
    std::string s = stem;
    s += std::to_string(i);
    return s;
}

// Asks the mixer for kVoices plays, going round the ids, so with nine ids voice 10 takes ids[1].
// The list must not be empty, since its size is the divisor. The settings vary by voice number to
// mix the work: every third voice is placed in the room, every fifth gets a gain change.
void fill(rt::Mixer& m, const std::vector<int>& ids) {
    m.set_listener(180, 88);
    for (int v = 0; v < rt::kVoices; ++v) {
        int id = ids[static_cast<std::size_t>(v) % ids.size()];
        rt::SoundHandle h = v % 3 == 0 ? m.play_at(id, v * 3.0, 88, 50, 200, 50, true)
                                       : m.play(id, 50, true);
        // Pitch runs through seven steps from 0.5 to 2.0: voice 6 gets 0.5 + 6 * 0.25 = 2.0 and
        // voice 7 starts again at 0.5.
        m.set_pitch(h, 0.5 + (v % 7) * 0.25);
        if (v % 5 == 0) m.set_gain(h, 0.2, 5000);
    }
}

}  // namespace

int main() {
    rt::SoundBank bank;
    std::vector<int> ids;
    const rt::SoundCharacter chars[] = {rt::SoundCharacter::blip, rt::SoundCharacter::noise,
                                        rt::SoundCharacter::sweep, rt::SoundCharacter::loop};
    for (int i = 0; i < 8; ++i)
        ids.push_back(bank.add({numbered("bench", i), 2.0, chars[i % 4], 0}));
    // Only this first case has a ninth, stereo sound; the headless case below uses the eight
    // others alone.
    ids.push_back(bank.add({"benchstereo", 2.0, rt::SoundCharacter::music, 0}));

    {
        rt::Mixer m(bank);
        fill(m, ids);
        constexpr int kFrames = 1024, kCalls = 2000;
        // Two floats for each frame, 2048 in all, reused by every call so that no allocation falls
        // within the timing.
        std::vector<float> out(2 * kFrames);
        m.core().render(out.data(), kFrames);  // takes the plays
        auto t0 = Clock::now();
        for (int i = 0; i < kCalls; ++i) m.core().render(out.data(), kFrames);
        double per_call = micros_since(t0) / kCalls;
        // How long the rendered sound lasts, in microseconds; were the mix rate 48000, 1024 frames
        // would last about 21333.
        double budget = 1e6 * kFrames / rt::kMixRate;
        std::printf("audio: %d voices, %d-frame callback: %.1f us (%.2f %% of its %.0f us of sound)\n",
                    m.playing_count(), kFrames, per_call, 100 * per_call / budget, budget);
    }
    {
        rt::SoundBank quiet(rt::SoundBank::Options{"", false, 22050});
        std::vector<int> qids;
        for (int i = 0; i < 8; ++i) qids.push_back(quiet.add({numbered("q", i), 2.0, chars[i % 4], 0}));
        rt::Mixer m(quiet);
        rt::NullAudioDevice dev(m);
        fill(m, qids);
        constexpr int kFramesOfGame = 30000;
        auto t0 = Clock::now();
        for (int i = 0; i < kFramesOfGame; ++i) {
            dev.advance(1.0 / 30);
            // The query is part of the timed frame, and it also guards the figure: if a sound has
            // stopped, the program exits with 1 instead of printing a time for a mixer with less
            // to do.
            if (!m.is_sound_playing(qids[static_cast<std::size_t>(i) % qids.size()])) return 1;
        }
        std::printf("audio: null device, %d voices, one game frame: %.2f us\n", m.playing_count(),
                    micros_since(t0) / kFramesOfGame);
    }
    {
        // The clock starts before the bank exists, so reading the table counts as well as making
        // both groups.
        auto t0 = Clock::now();
        rt::SoundBank table;
        table.load_table(std::string(ZWOMP_DATA_DIR) + "/sounds.json");
        table.load_group(0);
        table.load_group(1);
        std::printf("audio: making all %d placeholder sounds: %.0f ms\n", table.count(), micros_since(t0) / 1000);
    }
    return 0;
}
