// Placeholder sounds by role: each short, each heard, each of its own kind, music quiet, and a
// crowd of them mixed without clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/audio/audio_device.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/audio/synth.hpp"

namespace rt {
namespace {

constexpr int kRate = 22050;

// What a sound is like, coarsely: how long it is heard, how loud it peaks, how often it crosses
// zero while heard (bright sounds often, low ones seldom).
struct Traits {
    double heard_s = 0, peak = 0, crossings_per_s = 0;
};

Traits traits_of(const SampleBuffer& b) {
    Traits t;
    std::size_t last = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < b.data.size(); ++i) {
        const int v = b.data[i];
        t.peak = std::max(t.peak, std::abs(v) / 32767.0);
        if (std::abs(v) > 160) last = i;
        if (i > 0 && (b.data[i - 1] < 0) != (v < 0)) ++crossings;
    }
    t.heard_s = static_cast<double>(last + 1) / b.rate;
    t.crossings_per_s = crossings / t.heard_s;
    return t;
}

struct Role {
    const char* name;
    double longest_s;  // heard for at most this long, whatever the row's length
};

const Role kRoles[] = {{"shot", 0.2},  {"hit", 0.15},   {"pickup", 0.12}, {"menu", 0.04},
                       {"confirm", 0.14}, {"deny", 0.25}, {"explosion", 0.95}, {"voice", 0.6},
                       {"jingle", 0.5}, {"step", 0.04}};

TEST(PlaceholderSounds, EachRoleIsShortHeardAndLeavesHeadroom) {
    for (const Role& r : kRoles) {
        SoundCharacter role{};
        ASSERT_TRUE(parse_sound_character(r.name, role)) << r.name;
        for (const char* name : {"pistol", "coinget", "ksmeow1"}) {
            const Traits t = traits_of(synthesise(name, 2.0, role, kRate, true));
            EXPECT_LE(t.heard_s, r.longest_s) << r.name << " " << name;
            EXPECT_GT(t.peak, 0.08) << r.name << " " << name << " is heard";
            EXPECT_LT(t.peak, 0.4) << r.name << " " << name << " leaves room for others";
        }
    }
}

TEST(PlaceholderSounds, MusicAndLoopsStayQuietUnderThePlay) {
    for (SoundCharacter c : {SoundCharacter::music, SoundCharacter::loop}) {
        const Traits t = traits_of(synthesise("bgforest", 8.0, c, kRate, true));
        EXPECT_GT(t.peak, 0.05);
        EXPECT_LT(t.peak, 0.2);
    }
}

TEST(PlaceholderSounds, NoTwoRolesSoundAlike) {
    // Two roles are told apart by how long they last or how bright they are.
    std::vector<Traits> all;
    for (const Role& r : kRoles) {
        SoundCharacter role{};
        parse_sound_character(r.name, role);
        all.push_back(traits_of(synthesise("same", 2.0, role, kRate, true)));
    }
    auto apart = [](double a, double b) { return std::max(a, b) > 1.25 * std::min(a, b); };
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_TRUE(apart(all[i].heard_s, all[j].heard_s) ||
                        apart(all[i].crossings_per_s, all[j].crossings_per_s))
                << kRoles[i].name << " and " << kRoles[j].name << ": " << all[i].heard_s << " s, "
                << all[i].crossings_per_s << "/s against " << all[j].heard_s << " s, " << all[j].crossings_per_s << "/s";
}

TEST(PlaceholderSounds, ACrowdOfExplosionsAndShotsNeverClips) {
    SoundBank bank;
    Mixer mixer{bank};
    NullAudioDevice device{mixer};
    std::vector<float> heard;
    device.capture_into(&heard);
    const int boom = bank.add({"explosion", 1.0, SoundCharacter::explosion, 0});
    const int shot = bank.add({"pistol", 0.2, SoundCharacter::shot, 0});
    for (int i = 0; i < 40; ++i) mixer.play(i % 2 ? boom : shot, 10, false);
    for (int i = 0; i < 15; ++i) device.advance(1.0 / 30);
    float peak = 0;
    int flat = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        peak = std::max(peak, std::fabs(heard[i]));
        flat += i >= 2 && std::fabs(heard[i]) >= 0.999f && heard[i] == heard[i - 2];
    }
    EXPECT_GT(peak, 0.8f) << "the crowd is loud";
    EXPECT_LT(peak, 1.0f) << "but held below full scale rather than cut off at it";
    EXPECT_EQ(flat, 0);
}

}  // namespace
}  // namespace rt
