/*
 * Keeps the background loop alive and sets its gain and pitch each begin step. The two track
 * handles belong to the caller and are rewritten through references when a loop starts, while the
 * fade, the mind's share and the steering flag pass from call to call in MusicMix. vortex_fade
 * only sets a target and a step size, which music_step then works through frame by frame. When the
 * latest step did not steer, vortex_fade hands the glide to the mixer instead.
 */
#include "run/gamecontrol_music.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "enemies/bossintro.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/vortex.hpp"
#include "players/catbody.hpp"
#include "run/fadeout.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr int kMusicPriority = 99;

struct Track {
    std::string_view room;
    const char* track;
};
constexpr std::array<Track, 14> kTracks = {{
    {"forest1", "bgforest"},       {"forest2", "bgforest"},      {"forestboss", "bgforestboss"},
    {"sewers1", "bgsewers"},       {"sewers2", "bgsewers"},      {"sewersboss", "bgsewersboss"},
    {"hell1", "bghell"},           {"hell2", "bghell"},          {"hellboss", "bghellboss"},
    {"city1", "bgfinallevel"},     {"cityboss", "bgfinalboss"},  {"finalboss", "guybossbg"},
    {"howtozwomp", "howtozwompbg"}, {"box", "boxbg"},
}};

// Gives -1 without audio, and both callers below test the sign before they touch e.audio, so
// neither needs a null check of its own.
int sound(const rt::Engine& e, const char* name) { return e.audio ? e.audio->bank().find(name) : -1; }

bool sound_playing(const rt::Engine& e, const char* name) {
    const int s = sound(e, name);
    return s >= 0 && e.audio->is_sound_playing(s);
}

int loop(rt::Engine& e, const char* name) {
    const int s = sound(e, name);
    return s < 0 ? 0 : e.audio->play(s, kMusicPriority, true);
}

// A missing instance gives false but a missing field gives true: the boss has to exist, and only a
// nonzero value holds its music back.
bool field_is_zero(const rt::Instance* inst, std::string_view field) {
    if (!inst) return false;
    const auto v = real_field(*inst, field);
    return !v || *v == 0;
}

bool cat_in_play(const rt::Engine& e) { return any_for<voltpug>(e) || any_for<roadkillcat>(e); }

// Follows the mind's health; a mind that is gone leaves the last share standing.
void read_mind(const rt::Engine& e, MusicMix& m) {
    const rt::Instance* mind = first_named(e, pending::guymind);
    if (!mind) return;
    const auto hp = real_field(*mind, "hp"), start = real_field(*mind, "hpstart");
    // Health 30 of 120 gives 0.25. A start of 0 or an absent field keeps the previous share and
    // avoids the division.
    if (hp && start && *start > 0) m.mind = std::clamp(*hp / *start, 0.0, 1.0);
}

// Both tracks at the music volume, times the vortex fade, shared out by the crossfade.
void set_gains(rt::Engine& e, int bg, int bgm2, const MusicMix& m, double fade, bool crossfade, double ms) {
    // Callers check e.audio first. With volume 0.8, fade 0.5 and mind 0.25, vol is 0.4, split into
    // 0.1 for bg and 0.3 for bgm2.
    const double vol = glob().musicvol * fade;
    e.audio->set_gain(bg, crossfade ? vol * m.mind : vol, ms);
    if (crossfade) e.audio->set_gain(bgm2, vol * (1 - m.mind), ms);
}

}  // namespace

const char* room_track(std::string_view room) {
    for (const Track& t : kTracks)
        if (t.room == room) return t.track;
    return nullptr;
}

bool room_track_may_start(const rt::Engine& e, std::string_view room) {
    const bool title = any_for<bossintro>(e);
    if (room == "forestboss") return !title && any_named(e, rt::kind_of<forestkronkle>()->name);
    if (room == "sewersboss") return !title && any_named(e, pending::cowboss);
    if (room == "hellboss") return !title && field_is_zero(first_for<neckmanhead>(e), "die");
    if (room == "cityboss") return field_is_zero(first_named(e, pending::flappybird), "dying");
    if (room == "finalboss") {
        // Any of these still sounding blocks the start, so the pair never begins on top of one of
        // them.
        for (const char* s : {"guybossbg", "guybossbgclear", "guybossvulnerable", "guybossbgintro"})
            if (sound_playing(e, s)) return false;
    }
    return true;
}

// The pitch jumps once the streak passes 2: 2 gives 1, 3 gives 1.15.
double streak_pitch(double murderstreak) { return murderstreak > 2 ? 1 + murderstreak / 20 : 1; }

void music_step(rt::Engine& e, int& bg, int& bgm2, MusicMix& m, std::string_view room, std::string_view world,
                bool live) {
    // The glide goes on whoever steers the gains: it is time that passes.
    if (m.fade != m.fade_to) {
        m.fade += m.fade_step;
        // Lands exactly on the target after an overshoot or rounding error; otherwise the fade
        // would run on past it.
        if ((m.fade_step >= 0 && m.fade >= m.fade_to) || (m.fade_step < 0 && m.fade <= m.fade_to)) m.fade = m.fade_to;
    }
    // Set before the return below, because vortex_fade reads it even after a step that steers
    // nothing.
    m.steering = live && (world == "shop" || cat_in_play(e)) && !any_for<fadeout>(e);
    if (!m.steering || !e.audio) return;
    rt::Mixer& mix = *e.audio;

    const bool finalboss = room == "finalboss";
    if (!mix.is_playing(bg)) {
        const char* track = room_track(room);
        // Looked up by name as well as by handle, so a track already sounding under another handle
        // is not doubled.
        if (track && room_track_may_start(e, room) && !sound_playing(e, track)) {
            mix.stop(bg);
            bg = loop(e, track);
            if (finalboss) {
                mix.stop(bgm2);
                bgm2 = loop(e, "guybossbgclear");
            }
        }
        // Comes second so that the shop wins: a room track started just above is stopped again and
        // bg takes the shop loop.
        if (world == "shop" && !sound_playing(e, "bgshop")) {
            mix.stop(bg);
            bg = loop(e, "bgshop");
        }
    }

    // Asked after the starts above, so a new pair is mixed in its first step; without the second
    // track the first gets the full volume.
    const bool crossfade = finalboss && mix.is_playing(bgm2);
    if (crossfade) read_mind(e, m);
    set_gains(e, bg, bgm2, m, m.fade, crossfade, 0);

    const double pitch = streak_pitch(glob().murderstreak);
    mix.set_pitch(bg, pitch);
    // The two final boss tracks are one piece of music in two mixes: they keep in step.
    if (crossfade) mix.set_pitch(bgm2, pitch);
}

namespace {
// The music's share at a distance d from the vortex along the chase.
double fade_at(double d) { return kVortexFadeFloor + (1 - kVortexFadeFloor) * std::clamp(d / kVortexFadeReach, 0.0, 1.0); }
}  // namespace

// A distance of 180 gives 0.65; a negative one, with the wall already past, clamps to the floor of
// 0.3.
double vortex_fade_target(const vortex& v, double x, double y) { return fade_at(v.from_above() ? y - v.y : x - v.x); }

void vortex_fade(rt::Engine& e, int bg, int bgm2, MusicMix& m, double x, double y) {
    // With the vortex gone the music comes back.
    const vortex* v = first_typed<vortex>(e);
    const double to = v ? vortex_fade_target(*v, x, y) : 1;
    m.fade_to = to;
    // Measured from the current fade, so a new target never causes a jump: from 1 to 0.65 is about
    // -0.0117 a frame.
    m.fade_step = (to - m.fade) / kVortexFadeFrames;
    // While no begin step steers the gains (no cat in play, the fade cover up) the mixer glides.
    if (!m.steering && e.audio && e.audio->is_playing(bg)) {
        // At 60 frames a second this is 500 ms; the max keeps a room speed of 0 from dividing.
        const double ms = 1000 * kVortexFadeFrames / std::max(1, e.room_speed);
        set_gains(e, bg, bgm2, m, to, e.audio->is_playing(bgm2), ms);
        // Marks the glide as done, so music_step does not run it a second time.
        m.fade = to;
        m.fade_step = 0;
    }
}

void gamecontrol::music_step() { zw::music_step(eng(), bg, bgm2, music_, room_, glob().world, finished2 == 1); }
void gamecontrol::vortex_music_fade() { zw::vortex_fade(eng(), bg, bgm2, music_, x, y); }

}  // namespace zw
