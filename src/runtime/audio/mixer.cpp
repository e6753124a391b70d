/*
 * Turns the game's sound calls into commands for a MixerCore and keeps one slot per voice to
 * answer questions about handles. A play picks a slot, gives it a new handle and sends a play
 * command; later calls look the handle up and send a command carrying the voice and the handle's
 * masked bits, which the core compares before it acts. That a sound ran out is learned only from
 * the status the core publishes, so its slot keeps the old handle until a later play, stop_all or
 * the like overwrites it. Commands pass through a ring with a backlog behind it, and go to the
 * game clock too when there is one.
 */
#include "runtime/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/audio/sound_bank.hpp"

namespace rt {

namespace {
// NaN and infinities from the game become `fallback`, so they do not reach a command's fields.
float to_float(double v, float fallback) {
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}
}  // namespace

Mixer::Mixer(SoundBank& bank) : bank_(bank), slots_(kVoices) {}

// A command leaves the backlog only once the ring has taken it, so a full ring leaves it at the
// front and the order holds.
void Mixer::flush() {
    while (!backlog_.empty() && core_.post(backlog_.front())) backlog_.pop_front();
}

void Mixer::send(const MixCommand& c) {
    flush();
    // While older commands wait, a new one must queue behind them even if the ring has just gained
    // room. Otherwise a stop could overtake its own play and be dropped for carrying the wrong
    // serial.
    if (!backlog_.empty() || !core_.post(c)) backlog_.push_back(c);
    if (clock_ && !clock_->post(c)) {
        // Rendering zero frames applies the waiting commands without moving any voice, which
        // empties the ring for the second post.
        clock_->render(nullptr, 0);  // the game thread owns this ring: take what waits, then post
        clock_->post(c);
    }
}

// The clock starts with no voices and receives only commands sent from now on, so it has to exist
// before the first play.
void Mixer::keep_game_clock() {
    if (!clock_) clock_ = std::make_unique<MixerCore>();
}

void Mixer::advance_game_clock(double seconds) {
    if (clock_) advance_core(*clock_, seconds, clock_carry_, nullptr);
}

// The serial is read from the slot, so the slot must hold the right handle when this is called:
// start fills it first, and stop clears it only afterwards.
MixCommand Mixer::voice_command(MixCommand::Op op, int voice) const {
    MixCommand c;
    c.op = op;
    c.voice = static_cast<std::uint16_t>(voice);
    c.serial = static_cast<std::uint32_t>(slots_[static_cast<std::size_t>(voice)].handle) &
               MixerCore::kSerialMask;
    return c;
}

bool Mixer::alive(int voice) const {
    const Slot& s = slots_[static_cast<std::size_t>(voice)];
    if (s.handle == 0) return false;
    auto st = logic_core().status(voice);
    // Until the device side has taken the play, the status still shows the voice's last sound.
    return !(st.serial == (static_cast<std::uint32_t>(s.handle) & MixerCore::kSerialMask) && st.ended);
}

// Free slots hold 0, so handles of 0 or below are turned away first. A handle whose voice was
// taken by a newer sound matches no slot and gives -1, which callers treat as "not playing".
int Mixer::find(SoundHandle h) const {
    if (h <= 0) return -1;
    for (int v = 0; v < kVoices; ++v)
        if (slots_[static_cast<std::size_t>(v)].handle == h) return alive(v) ? v : -1;
    return -1;
}

SoundHandle Mixer::start(int sound, int priority, bool loop, bool positional, double x, double y,
                         double reference, double maximum, int emitter, double scale) {
    const SampleBuffer* buf = bank_.buffer(sound);
    if (!buf) return 0;
    flush();

    int voice = -1;
    for (int v = 0; v < kVoices && voice < 0; ++v)
        if (!alive(v)) voice = v;
    // With priorities 5, 3, 3 and orders 1, 7, 4 in the slots, the third is chosen: lowest
    // priority, then oldest. A new sound of priority 3 takes it, while one of priority 2 is not
    // played.
    if (voice < 0) {
        int victim = 0;
        for (int v = 1; v < kVoices; ++v) {
            const Slot& a = slots_[static_cast<std::size_t>(v)];
            const Slot& b = slots_[static_cast<std::size_t>(victim)];
            if (a.priority < b.priority || (a.priority == b.priority && a.order < b.order)) victim = v;
        }
        if (slots_[static_cast<std::size_t>(victim)].priority > priority) return 0;
        voice = victim;
    }

    SoundHandle h = next_handle_++;
    // Serial 0 is what a status reads before any play, so a handle whose masked bits are all zero
    // is skipped.
    if ((static_cast<std::uint32_t>(h) & MixerCore::kSerialMask) == 0) h = next_handle_++;
    if (next_handle_ <= 0) next_handle_ = 1;  // after two thousand million sounds
    Slot& s = slots_[static_cast<std::size_t>(voice)];
    // Written before the command is built, so that the play carries the new serial. A taken voice
    // needs no stop, as the play replaces it in the core.
    s = Slot{h, sound, priority, emitter, false, next_order_++, buf};

    MixCommand c = voice_command(MixCommand::Op::play, voice);
    c.buffer = buf;
    c.loop = loop;
    c.positional = positional;
    float g = sound >= 0 && static_cast<std::size_t>(sound) < sound_gain_.size()
                  ? sound_gain_[static_cast<std::size_t>(sound)]
                  : 1.0f;
    // For a play, `a` is the gain, `b` the pitch and `c` the emitter's gain, which stays apart
    // from the voice's own gain and fades.
    c.a = g;
    c.b = 1;
    c.c = to_float(scale, 1);
    c.x = to_float(x, 0);
    c.y = to_float(y, 0);
    c.ref = to_float(reference, 0);
    c.max = to_float(maximum, 0);
    send(c);
    return h;
}

SoundHandle Mixer::play(int sound, int priority, bool loop) {
    return start(sound, priority, loop, false, 0, 0, 0, 0, 0, 1);
}

SoundHandle Mixer::play_at(int sound, double x, double y, double reference, double maximum,
                           int priority, bool loop) {
    return start(sound, priority, loop, true, x, y, reference, maximum, 0, 1);
}

// The emitter's values are copied into the play; its number goes into the slot so that later moves
// and gain changes find the voice.
SoundHandle Mixer::play_on(int emitter, int sound, int priority, bool loop) {
    Emitter* e = emitter_at(emitter);
    if (!e) return 0;
    return start(sound, priority, loop, true, e->x, e->y, e->reference, e->maximum, emitter, e->gain);
}

void Mixer::stop(SoundHandle h) {
    int v = find(h);
    if (v < 0) return;
    send(voice_command(MixCommand::Op::stop, v));
    // Clearing the handle makes the sound count as stopped at once, without waiting for the core
    // to report it.
    slots_[static_cast<std::size_t>(v)].handle = 0;
}

void Mixer::stop_sound(int sound) {
    for (int v = 0; v < kVoices; ++v)
        if (alive(v) && slots_[static_cast<std::size_t>(v)].sound == sound)
            stop(slots_[static_cast<std::size_t>(v)].handle);
}

void Mixer::stop_all() {
    MixCommand c;
    c.op = MixCommand::Op::stop_all;
    send(c);
    for (auto& s : slots_) s.handle = 0;
}

void Mixer::pause(SoundHandle h) {
    int v = find(h);
    if (v < 0) return;
    send(voice_command(MixCommand::Op::pause, v));
    // The core's status does not carry the pause, so the slot remembers it for is_paused and
    // is_sound_audible.
    slots_[static_cast<std::size_t>(v)].paused = true;
}

void Mixer::resume(SoundHandle h) {
    int v = find(h);
    if (v < 0) return;
    send(voice_command(MixCommand::Op::resume, v));
    slots_[static_cast<std::size_t>(v)].paused = false;
}

void Mixer::pause_all() {
    MixCommand c;
    c.op = MixCommand::Op::pause_all;
    send(c);
    // Free slots are marked too, but start writes a fresh slot with the flag off, so later plays
    // are not held.
    for (auto& s : slots_) s.paused = true;
}

void Mixer::resume_all() {
    MixCommand c;
    c.op = MixCommand::Op::resume_all;
    send(c);
    for (auto& s : slots_) s.paused = false;
}

bool Mixer::is_playing(SoundHandle h) const { return find(h) >= 0; }

bool Mixer::is_sound_playing(int sound) const {
    for (int v = 0; v < kVoices; ++v)
        if (slots_[static_cast<std::size_t>(v)].sound == sound && alive(v)) return true;
    return false;
}

bool Mixer::is_sound_audible(int sound) const {
    for (int v = 0; v < kVoices; ++v) {
        const Slot& s = slots_[static_cast<std::size_t>(v)];
        if (s.sound == sound && !s.paused && alive(v)) return true;
    }
    return false;
}

bool Mixer::is_paused(SoundHandle h) const {
    int v = find(h);
    return v >= 0 && slots_[static_cast<std::size_t>(v)].paused;
}

int Mixer::playing_count() const {
    int n = 0;
    for (int v = 0; v < kVoices; ++v) n += alive(v) ? 1 : 0;
    return n;
}

int Mixer::sound_of(SoundHandle h) const {
    int v = find(h);
    return v < 0 ? -1 : slots_[static_cast<std::size_t>(v)].sound;
}

void Mixer::set_gain(SoundHandle h, double gain, double ms) {
    int v = find(h);
    if (v < 0) return;
    MixCommand c = voice_command(MixCommand::Op::gain, v);
    // The argument order matters: std::max(0.0, NaN) yields 0.0, so a NaN gain gives silence and
    // only positive infinity falls back to 1.
    c.a = to_float(std::max(0.0, gain), 1);
    c.b = to_float(std::max(0.0, ms), 0);
    send(c);
}

void Mixer::set_sound_gain(int sound, double gain, double ms) {
    if (sound < 0 || !std::isfinite(gain)) return;
    if (static_cast<std::size_t>(sound) >= sound_gain_.size())
        sound_gain_.resize(static_cast<std::size_t>(sound) + 1, 1.0f);
    // Later plays start at this gain at once, even while the copies already playing are still
    // fading towards it.
    sound_gain_[static_cast<std::size_t>(sound)] = static_cast<float>(std::max(0.0, gain));
    for (int v = 0; v < kVoices; ++v)
        if (alive(v) && slots_[static_cast<std::size_t>(v)].sound == sound)
            set_gain(slots_[static_cast<std::size_t>(v)].handle, gain, ms);
}

void Mixer::set_pitch(SoundHandle h, double pitch) {
    int v = find(h);
    if (v < 0 || !std::isfinite(pitch)) return;
    MixCommand c = voice_command(MixCommand::Op::pitch, v);
    c.a = static_cast<float>(pitch);
    send(c);
}

double Mixer::track_position(SoundHandle h) const {
    int v = find(h);
    if (v < 0) return 0;
    const Slot& s = slots_[static_cast<std::size_t>(v)];
    auto st = logic_core().status(v);
    // Until the core has taken the play, the status holds the position of the voice's previous
    // sound, so a foreign serial reads as 0 seconds.
    if (st.serial != (static_cast<std::uint32_t>(h) & MixerCore::kSerialMask) || !s.buffer ||
        s.buffer->rate <= 0)
        return 0;
    // The position counts the buffer's own frames, so pitch does not enter: frame 22050 of a 44100
    // Hz buffer is 0.5 seconds in.
    return st.position / s.buffer->rate;
}

void Mixer::set_master_gain(double gain) {
    if (!std::isfinite(gain)) return;
    master_ = std::max(0.0, gain);
    MixCommand c;
    c.op = MixCommand::Op::master;
    c.a = static_cast<float>(master_);
    send(c);
}

void Mixer::set_listener(double x, double y) {
    MixCommand c;
    c.op = MixCommand::Op::listener;
    c.x = to_float(x, 0);
    c.y = to_float(y, 0);
    send(c);
}

// Emitter numbers are the index plus one. The pointer holds only until emitter_create grows the
// vector.
Mixer::Emitter* Mixer::emitter_at(int emitter) {
    if (emitter <= 0 || static_cast<std::size_t>(emitter) > emitters_.size()) return nullptr;
    Emitter& e = emitters_[static_cast<std::size_t>(emitter - 1)];
    return e.used ? &e : nullptr;
}

// The first freed place is reused, so the number of a freed emitter can come back for a new one.
int Mixer::emitter_create() {
    for (std::size_t i = 0; i < emitters_.size(); ++i) {
        if (!emitters_[i].used) {
            emitters_[i] = Emitter{};
            emitters_[i].used = true;
            return static_cast<int>(i) + 1;
        }
    }
    emitters_.push_back(Emitter{});
    emitters_.back().used = true;
    return static_cast<int>(emitters_.size());
}

void Mixer::emitter_free(int emitter) {
    Emitter* e = emitter_at(emitter);
    if (!e) return;
    // Its voices must stop before the number is free again, or they would follow the next emitter
    // that gets it.
    for (int v = 0; v < kVoices; ++v)
        if (alive(v) && slots_[static_cast<std::size_t>(v)].emitter == emitter)
            stop(slots_[static_cast<std::size_t>(v)].handle);
    e->used = false;
}

bool Mixer::emitter_exists(int emitter) const {
    return emitter > 0 && static_cast<std::size_t>(emitter) <= emitters_.size() &&
           emitters_[static_cast<std::size_t>(emitter - 1)].used;
}

void Mixer::emitter_position(int emitter, double x, double y) {
    Emitter* e = emitter_at(emitter);
    if (!e || !std::isfinite(x) || !std::isfinite(y)) return;
    // An emitter that stands still sends nothing, which keeps a position set again every frame
    // from filling the ring.
    if (e->x == x && e->y == y) return;
    e->x = x;
    e->y = y;
    for (int v = 0; v < kVoices; ++v) {
        // A slot keeps its emitter number after its sound has ended, hence the check for a live
        // voice.
        if (!alive(v) || slots_[static_cast<std::size_t>(v)].emitter != emitter) continue;
        MixCommand c = voice_command(MixCommand::Op::position, v);
        c.x = static_cast<float>(x);
        c.y = static_cast<float>(y);
        send(c);
    }
}

void Mixer::emitter_falloff(int emitter, double reference, double maximum) {
    // Later plays on the emitter take the new curve; playing ones keep theirs, as the game sets
    // the curve once when it makes the emitter.
    if (Emitter* e = emitter_at(emitter)) {
        e->reference = reference;
        e->maximum = maximum;
    }
}

void Mixer::emitter_gain(int emitter, double gain) {
    Emitter* e = emitter_at(emitter);
    if (!e || !std::isfinite(gain)) return;
    e->gain = std::max(0.0, gain);
    for (int v = 0; v < kVoices; ++v) {
        if (!alive(v) || slots_[static_cast<std::size_t>(v)].emitter != emitter) continue;
        MixCommand c = voice_command(MixCommand::Op::scale, v);
        c.a = static_cast<float>(e->gain);
        send(c);
    }
}

}  // namespace rt
