#pragma once
// What a bullet turns into at its set-up, by its owner's loaded ammo: one row per bought ammo kind,
// giving the projectile's kind, how it takes the bullet's speed, heading and damage, whether it
// circles with the bullet, and its launch sound. "default" has no row: the bullet stays itself.
//
// A kind not built yet has no instances, so its row converts nothing and the plain bullet flies
// on. Building an ammo kind means naming its type in its row (`&kind_for<grenadeamo>`).
#include <string_view>

#include "runtime/core/engine.hpp"

namespace zw {

struct AmmoConversion {
    std::string_view ammo;                      // the ammo identifier in the wheel
    rt::Kind* (*kind)(const rt::Engine&);       // the projectile made, null while not built
    double speed;                               // times the bullet's speed
    double turn;                                // heading + random(turn)
    double damage;                              // times the bullet's `dam`, also as `ordam`
    bool orbit;                                 // hands the bullet's `orbit` on
    bool row;                                   // a row of still segments along the heading
    const char* sound;                          // the launch sound, null for none
};

// The row of a bought ammo kind; null for "default" and anything else without one.
const AmmoConversion* ammo_conversion(std::string_view ammo);

// Lazer segments stand this far apart along the heading, as many as the range holds.
inline constexpr double kSegmentSpacing = 10;

}  // namespace zw
