#pragma once
// The game's side of the sound mixer: plays, stops and steers voices by handle, decides which
// voice a new sound takes, and reads back what the device side reports. Every call returns at
// once; the samples are made by whichever device advances the core (see audio_device.hpp).
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "runtime/audio/mixer_core.hpp"

namespace rt {

class SoundBank;

// A playing sound. 0 is never a sound, so a field holding 0 means "none".
using SoundHandle = int;

class Mixer {
public:
    // The bank must outlive the mixer and whatever device renders it.
    explicit Mixer(SoundBank& bank);

    MixerCore& core() { return core_; }
    SoundBank& bank() { return bank_; }

    // With all 120 voices busy a new sound takes the voice of the lowest priority (the oldest of
    // equals) if that priority is not above its own; otherwise it is not played and 0 comes back.
    SoundHandle play(int sound, int priority, bool loop);
    // At a point of the room, heard through the falloff curve from the listener.
    SoundHandle play_at(int sound, double x, double y, double reference, double maximum, int priority,
                        bool loop);
    SoundHandle play_on(int emitter, int sound, int priority, bool loop);

    void stop(SoundHandle h);
    void stop_sound(int sound);  // every copy
    void stop_all();
    void pause(SoundHandle h);
    void resume(SoundHandle h);
    void pause_all();
    void resume_all();  // also the voices paused one by one

    // A paused voice counts as playing: it still holds its place and its track position.
    bool is_playing(SoundHandle h) const;
    bool is_sound_playing(int sound) const;
    // A copy of the sound plays and is not paused.
    bool is_sound_audible(int sound) const;
    bool is_paused(SoundHandle h) const;
    int playing_count() const;
    int sound_of(SoundHandle h) const;  // -1 when not playing

    // Linear fade from the present gain over `ms` milliseconds (0: at once).
    void set_gain(SoundHandle h, double gain, double ms);
    // The gain of every copy now playing, and the start gain of later plays.
    void set_sound_gain(int sound, double gain, double ms);
    void set_pitch(SoundHandle h, double pitch);  // no upper bound
    double track_position(SoundHandle h) const;  // seconds into the sound; 0 when not playing

    // Hands on the commands the ring had no room for. Devices call it with every advance.
    void flush();

    // A device whose own clock drives the core (a sound card) asks for a game clock: from then
    // on every question about playing sounds (alive, ended, track position) is answered by a
    // silent copy of the core that only the frames advance, so the game reads the same sound
    // state whatever the card's timing, and a recorded session replays headless frame for frame.
    void keep_game_clock();
    bool has_game_clock() const { return clock_ != nullptr; }
    // Moves the game clock on by one frame's length (a no-op without a game clock).
    void advance_game_clock(double seconds);

    void set_master_gain(double gain);
    double master_gain() const { return master_; }
    void set_listener(double x, double y);

    // Emitters: a moving point that its voices follow. 0 is never an emitter.
    int emitter_create();
    void emitter_free(int emitter);  // also stops its sounds
    bool emitter_exists(int emitter) const;
    void emitter_position(int emitter, double x, double y);
    void emitter_falloff(int emitter, double reference, double maximum);
    void emitter_gain(int emitter, double gain);

private:
    struct Slot {
        SoundHandle handle = 0;
        int sound = -1;
        int priority = 0;
        int emitter = 0;
        bool paused = false;
        std::uint64_t order = 0;
        const SampleBuffer* buffer = nullptr;
    };
    struct Emitter {
        bool used = false;
        double x = 0, y = 0, reference = 50, maximum = 200, gain = 1;
    };

    SoundHandle start(int sound, int priority, bool loop, bool positional, double x, double y,
                      double reference, double maximum, int emitter, double scale);
    bool alive(int voice) const;
    int find(SoundHandle h) const;
    Emitter* emitter_at(int emitter);
    void send(const MixCommand& c);
    MixCommand voice_command(MixCommand::Op op, int voice) const;

    // The core the game's questions are answered from: the game clock where there is one.
    const MixerCore& logic_core() const { return clock_ ? *clock_ : core_; }

    SoundBank& bank_;
    MixerCore core_;
    std::unique_ptr<MixerCore> clock_;
    double clock_carry_ = 0;
    std::vector<Slot> slots_;
    std::vector<Emitter> emitters_;
    std::vector<float> sound_gain_;
    std::deque<MixCommand> backlog_;  // commands the ring had no room for, in order
    SoundHandle next_handle_ = 1;
    std::uint64_t next_order_ = 1;
    double master_ = 1;
};

}  // namespace rt
