#include "runtime/audio/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace rt {

namespace {

constexpr double kTau = 6.283185307179586;

std::uint32_t name_seed(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ? h : 1;
}

struct Rng {
    std::uint32_t s;
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double unit() { return (next() >> 8) / 16777216.0; }  // [0, 1)
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Rises over the first few milliseconds so that no sound starts with a click.
double attack(double t, double ms) { return std::min(1.0, t * 1000.0 / ms); }

void blip(std::vector<double>& s, int rate, Rng& r) {
    double f1 = 300 + r.below(1200);
    double f2 = r.below(2) ? f1 * 1.5 : f1;
    double phase = 0;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate, u = static_cast<double>(i) / static_cast<double>(n);
        phase += (u < 0.5 ? f1 : f2) / rate;
        double sq = std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0;
        s[i] = 0.2 * sq * attack(t, 2) * (1 - u) * (1 - u);
    }
}

void noise(std::vector<double>& s, int rate, Rng& r) {
    double smooth = 0.08 + 0.5 * r.unit();
    double thump = 50 + r.below(70);
    double lp = 0;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate, u = static_cast<double>(i) / static_cast<double>(n);
        lp += smooth * ((r.unit() * 2 - 1) - lp);
        double body = std::sin(kTau * thump * t) * std::exp(-8 * u);
        double env = attack(t, 3) * (1 - u) * (1 - u) * (1 - u);
        s[i] = (0.3 * lp + 0.18 * body) * env;
    }
}

void sweep(std::vector<double>& s, int rate, Rng& r) {
    double f0 = 200 + r.below(800);
    double f1 = r.below(2) ? f0 * (2 + 2 * r.unit()) : f0 / (2 + 2 * r.unit());
    double phase = 0;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate, u = static_cast<double>(i) / static_cast<double>(n);
        phase += f0 * std::pow(f1 / f0, u) / rate;
        s[i] = 0.25 * std::sin(kTau * phase) * attack(t, 2) * (1 - u);
    }
}

// Every partial completes whole cycles over the length, so the end joins the start seamlessly.
void hum(std::vector<double>& s, int rate, Rng& r, double seconds) {
    auto whole = [&](double hz) { return std::max(1.0, std::round(hz * seconds)) / seconds; };
    double f = whole(80 + r.below(320));
    double g = whole(f * 1.5);
    double m = whole(2 + r.below(6));
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double trem = 0.6 + 0.4 * std::sin(kTau * m * t);
        s[i] = 0.1 * trem * (std::sin(kTau * f * t) + 0.5 * std::sin(kTau * g * t));
    }
}

// A looping tune, kept quiet under the play: a melody over a bass line on a pentatonic scale, in the shape A A B A. Notes
// fall silent before their end, so the track loops without a click.
void tune(std::vector<double>& s, int rate, Rng& r) {
    static constexpr std::array<int, 5> kScale = {0, 3, 5, 7, 10};
    const double bpm = 96 + r.below(64);
    const double eighth = 30.0 / bpm;
    const int root = 45 + r.below(12);
    std::array<std::array<int, 32>, 2> phrases{};
    for (auto& ph : phrases) {
        int step = r.below(5);
        for (int& note : ph) {
            step = std::clamp(step + r.below(5) - 2, 0, 9);
            note = r.below(6) == 0 ? -1 : step;  // -1: a rest
        }
    }
    static constexpr std::array<int, 4> kForm = {0, 0, 1, 0};
    const std::size_t n = s.size();
    const auto note_len = static_cast<std::size_t>(eighth * rate);
    if (note_len == 0) return;
    const double inv_len = 1.0 / static_cast<double>(note_len);
    // Phases run on across notes, so a held pitch keeps its waveform and the cost stays per note.
    double mel_phase = 0;
    double bass_re = 1, bass_im = 0;  // the bass sine as a turning unit vector: no sin per sample
    for (std::size_t k = 0; (k + 1) * note_len <= n; ++k) {
        const auto& ph = phrases[static_cast<std::size_t>(kForm[(k / 32) % 4])];
        int deg = ph[k % 32];
        double mel_hz = deg < 0 ? 0
                                : midi_hz(root + 12 + 12 * (deg / 5) +
                                          kScale[static_cast<std::size_t>(deg % 5)]);
        int bass_deg = (k / 8) % 4 == 3 ? 3 : ((k / 8) % 4 == 2 ? 2 : 0);
        double bass_hz = midi_hz(root + kScale[static_cast<std::size_t>(bass_deg)]);
        // Off-beat eighths sound only their first half in the bass: a bouncing line.
        const std::size_t bass_len = k % 2 == 0 ? note_len : note_len / 2;
        const double mel_step = mel_hz / rate;
        const double rot_re = std::cos(kTau * bass_hz / rate), rot_im = std::sin(kTau * bass_hz / rate);
        double norm = std::hypot(bass_re, bass_im);  // rounding drift, put right once a note
        bass_re /= norm;
        bass_im /= norm;
        for (std::size_t j = 0; j < note_len; ++j) {
            double u = static_cast<double>(j) * inv_len;
            double env = std::min(1.0, u * 50) * (1 - u);
            double v = 0;
            if (deg >= 0) {
                mel_phase += mel_step;
                if (mel_phase >= 1) mel_phase -= 1;
                double tri = 2 * std::fabs(2 * mel_phase - 1) - 1;
                v += 0.09 * tri * env;
            }
            double re = bass_re * rot_re - bass_im * rot_im;
            bass_im = bass_re * rot_im + bass_im * rot_re;
            bass_re = re;
            if (j < bass_len) v += 0.075 * bass_im * env;
            s[k * note_len + j] = v;
        }
    }
}


// ---------------------------------------------------------------- sounds by role
// Each role's sound is short whatever the row's length: what follows it is silence, so a sound
// that the game waits on still lasts as long as the table says.

// The audible span: at most `most` seconds, and never past the buffer.
std::size_t span(const std::vector<double>& s, int rate, double most) {
    return std::min(s.size(), static_cast<std::size_t>(most * rate));
}

double square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }

// A bright crack that falls in pitch: pew.
void shot(std::vector<double>& s, int rate, Rng& r) {
    const std::size_t n = span(s, rate, 0.1 + 0.08 * r.unit());
    const double f0 = 700 + r.below(900);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate, u = static_cast<double>(i) / static_cast<double>(n);
        phase += f0 * std::pow(0.25, u) / rate;
        const double click = t < 0.012 ? (r.unit() * 2 - 1) * (1 - t / 0.012) : 0;
        s[i] = (0.2 * square(phase) + 0.12 * click) * attack(t, 1) * std::exp(-4 * u);
    }
}

// A dull thump with a little grit: something was struck.
void hit(std::vector<double>& s, int rate, Rng& r) {
    const std::size_t n = span(s, rate, 0.14);
    const double f0 = 90 + r.below(90);
    double phase = 0, lp = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate, u = static_cast<double>(i) / static_cast<double>(n);
        phase += f0 * (1 - 0.5 * u) / rate;
        lp += 0.3 * ((r.unit() * 2 - 1) - lp);
        s[i] = (0.22 * std::sin(kTau * phase) + 0.14 * lp) * attack(t, 1) * (1 - u) * (1 - u);
    }
}

// Notes one after another, each `note` seconds, a square or a softer triangle, fading each.
void notes(std::vector<double>& s, int rate, std::initializer_list<double> midi, double note, double level,
           bool soft, double last_hold = 1) {
    std::size_t at = 0;
    std::size_t k = 0;
    for (double m : midi) {
        const bool last = ++k == midi.size();
        const std::size_t len = static_cast<std::size_t>(note * (last ? last_hold : 1) * rate);
        const double hz = midi_hz(m);
        double phase = 0;
        for (std::size_t j = 0; j < len && at + j < s.size(); ++j) {
            const double t = static_cast<double>(j) / rate, u = static_cast<double>(j) / static_cast<double>(len);
            phase += hz / rate;
            const double wave = soft ? 2 * std::fabs(2 * std::fmod(phase, 1.0) - 1) - 1 : 0.7 * square(phase);
            s[at + j] = level * wave * attack(t, 2) * (1 - u);
        }
        at += len;
    }
}

// A buzz in the voice's register: a sawtooth made of a few harmonics whose balance opens and closes
// like a mouth, on a pitch that rises and falls with a vibrato: a meow, a croak, a cry.
void voice(std::vector<double>& s, int rate, Rng& r) {
    const std::size_t n = span(s, rate, 0.55);
    const double f0 = 260 + r.below(420), rise = 1.2 + 0.5 * r.unit();
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate, u = static_cast<double>(i) / static_cast<double>(n);
        const double contour = 1 + (rise - 1) * std::sin(3.14159265 * std::min(1.0, u * 1.4));
        phase += f0 * contour * (1 + 0.02 * std::sin(kTau * 6 * t)) / rate;
        const double open = std::sin(3.14159265 * u);
        double v = 0;
        for (int h = 1; h <= 4; ++h) v += std::sin(kTau * h * phase) * (h == 1 ? 1.0 : open / h);
        s[i] = 0.12 * v * attack(t, 25) * (1 - u);
    }
}

// Filtered noise that rumbles away, over a falling thump.
void explosion(std::vector<double>& s, int rate, Rng& r) {
    const std::size_t n = span(s, rate, 0.9);
    const double smooth = 0.05 + 0.1 * r.unit(), thump = 45 + r.below(30);
    double lp = 0, phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate, u = static_cast<double>(i) / static_cast<double>(n);
        lp += smooth * ((r.unit() * 2 - 1) - lp);
        phase += thump * (1 - 0.6 * u) / rate;
        s[i] = (0.9 * lp + 0.2 * std::sin(kTau * phase)) * 0.36 * attack(t, 2) * std::exp(-3.5 * u);
    }
}

// A footfall: a few milliseconds of soft noise.
void step(std::vector<double>& s, int rate, Rng& r) {
    const std::size_t n = span(s, rate, 0.03);
    double lp = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        lp += 0.4 * ((r.unit() * 2 - 1) - lp);
        s[i] = 0.22 * lp * (1 - u) * (1 - u);
    }
}

void by_role(std::vector<double>& s, int rate, Rng& r, SoundCharacter role) {
    const double root = 72 + r.below(8);
    switch (role) {
        case SoundCharacter::shot: shot(s, rate, r); break;
        case SoundCharacter::hit: hit(s, rate, r); break;
        // Up a fourth or a fifth: something gained.
        case SoundCharacter::pickup: notes(s, rate, {root, root + (r.below(2) ? 5.0 : 7.0)}, 0.05, 0.18, false); break;
        // One short, high tick per move of a menu's highlight.
        case SoundCharacter::menu: notes(s, rate, {root + 12}, 0.025, 0.14, false); break;
        // Up a major third, softer: yes.
        case SoundCharacter::confirm: notes(s, rate, {root, root + 4}, 0.05, 0.22, true, 1.6); break;
        // Two low buzzes a semitone apart, falling: no.
        case SoundCharacter::deny: notes(s, rate, {root - 24, root - 25}, 0.11, 0.16, false); break;
        case SoundCharacter::explosion: explosion(s, rate, r); break;
        case SoundCharacter::voice: voice(s, rate, r); break;
        // A rising major arpeggio whose last note rings: well done.
        case SoundCharacter::jingle: notes(s, rate, {root, root + 4, root + 7, root + 12}, 0.08, 0.2, true, 3); break;
        case SoundCharacter::step: step(s, rate, r); break;
        default: break;
    }
}

}  // namespace

SampleBuffer synthesise(std::string_view name, double seconds, SoundCharacter character, int rate,
                        bool with_samples) {
    SampleBuffer b;
    b.rate = rate > 0 ? rate : 22050;
    b.channels = 1;
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    b.frames = static_cast<std::size_t>(std::llround(seconds * b.rate));
    if (!with_samples || b.frames == 0) return b;

    std::vector<double> s(b.frames, 0.0);
    Rng r{name_seed(name)};
    switch (character) {
    case SoundCharacter::blip: blip(s, b.rate, r); break;
    case SoundCharacter::noise: noise(s, b.rate, r); break;
    case SoundCharacter::sweep: sweep(s, b.rate, r); break;
    case SoundCharacter::loop: hum(s, b.rate, r, static_cast<double>(b.frames) / b.rate); break;
    case SoundCharacter::music: tune(s, b.rate, r); break;
    default: by_role(s, b.rate, r, character); break;
    }
    b.data.resize(b.frames);
    for (std::size_t i = 0; i < b.frames; ++i)
        b.data[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    return b;
}

}  // namespace rt
