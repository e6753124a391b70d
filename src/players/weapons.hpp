#pragma once
// The six weapons as the arm and the muzzle read them: rate of fire, the arm's picture, the
// muzzle's sound, flash and recoil.
#include <array>
#include <string_view>

#include "runtime/core/engine.hpp"

namespace zw {

struct Weapon {
    std::string_view id;     // also the name of its firing sound
    double rof;              // frames to wait after a shot
    int frame;               // the arm's picture of it
    double gain;             // of its firing sound
    std::string_view flash;  // the muzzle's sprite
    double recoil;           // the coil's push on an airborne cat
};

inline constexpr std::array<Weapon, 6> kWeapons = {{
    {"pistol", 8, 1, 0.5, "pistolshoot", 4},
    {"shotgun", 15, 2, 0.5, "shotgunshoot", 11},
    {"subm", 2, 3, 0.4, "submshoot", 2},
    {"gatling", 4, 4, 0.5, "gatlingshoot", 5},
    {"flak", 30, 5, 1, "flakshoot", 6},
    {"tyriant", 10, 6, 0.5, "tyriantshoot", 9.75},
}};

// The weapon of that identifier; null for "nothing" and for anything that is not one of the six.
const Weapon* weapon_named(std::string_view id);

// Plays a sound by its asset name, not positional; nothing without audio or for an unknown sound.
void play_tuned(rt::Engine& e, std::string_view sound, int priority, double pitch = 1, double gain = 1);

}  // namespace zw
