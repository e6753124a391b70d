#pragma once
// The room's music: which track each room loops and when it may start, its gain at the music
// volume, its pitch with the murder streak, the fade as the vortex draws near and the final boss
// room's crossfade. The run controller calls music_step every begin step and vortex_fade on
// alarm 9, on its own track handles; the kinds the start conditions look at are reached by name.
#include <string_view>

#include "runtime/core/engine.hpp"

namespace zw {

// What the music keeps between frames besides the track handles.
struct MusicMix {
    // The vortex fade: a factor on the music volume (1: none), gliding toward its target a step a
    // frame, so that the measurements every 30 frames come out as a fade and not as jumps.
    double fade = 1, fade_to = 1, fade_step = 0;
    // The final boss room's crossfade: the mind's remaining health fraction, the share of the
    // first track (the second has the rest). 1 until the mind is seen.
    double mind = 1;
    // Whether the last begin step steered the gains (level live, a cat in play, no fade cover).
    bool steering = false;
};

// Frames between two measurements of the vortex's distance, the distance from which the music is
// at full volume, and the share of it that stays however near the vortex comes.
constexpr double kVortexFadeFrames = 30, kVortexFadeReach = 360, kVortexFadeFloor = 0.3;

// The room's looping track, null for a room without music of its own (before the shop rule).
const char* room_track(std::string_view room);
// Whether the room's track may start now (its boss in play, no boss title shown, ...).
bool room_track_may_start(const rt::Engine& e, std::string_view room);
// 1 up to a streak of 2, then 1 + streak / 20, without bound.
double streak_pitch(double murderstreak);

// One begin step's music. `live` is the run controller's `finished2`.
void music_step(rt::Engine& e, int& bg, int& bgm2, MusicMix& m, std::string_view room, std::string_view world,
                bool live);
class vortex;
// The fade's target with the vortex where it is, seen from (x, y): measured along the chase's
// axis, since across the camera stops at the line and from above the vortex's x is held at the
// view's edge, so a plain distance would hold the music down, or never lower it, all chase long.
double vortex_fade_target(const vortex& v, double x, double y);
// The vortex measurement from (x, y), the run controller's position.
void vortex_fade(rt::Engine& e, int bg, int bgm2, MusicMix& m, double x, double y);

}  // namespace zw
