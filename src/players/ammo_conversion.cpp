/*
 * Finds the row for a loaded ammo by exact name in a fixed table, so a bullet's conversion is data
 * rather than a branch for each kind.
 */
#include "players/ammo_conversion.hpp"

#include <array>

#include "game/by_name.hpp"
#include "players/babyamo.hpp"
#include "players/boomerangamo.hpp"
#include "players/chainsawamo.hpp"
#include "players/eyeballamo.hpp"
#include "players/flameamo.hpp"
#include "players/grenadeamo.hpp"
#include "players/gunamo.hpp"
#include "players/implosionamo.hpp"
#include "players/javelinamo.hpp"
#include "players/lazeramo.hpp"
#include "players/molotovamo.hpp"
#include "players/snowballamo.hpp"
#include "players/waspamo.hpp"

namespace zw {

namespace {

// Speed and damage are factors: through the chainsaw row a bullet of speed 15 and `dam` 10 gets
// speed 10 and damage 20. Keep one side of each division floating, as 1 / 20 in whole numbers
// would be 0. The array size must match the rows: one row too few leaves a zeroed entry with a
// null kind function.
constexpr std::array<AmmoConversion, 13> kConversions = {{
    {"grenade", &kind_for<grenadeamo>, 1, 15, 1, true, false, "grenadeamo"},
    {"molotov", &kind_for<molotovamo>, 1, 0, 1, true, false, nullptr},
    {"wasp", &kind_for<waspamo>, 1, 0, 1, true, false, "waspshot"},
    {"eyeball", &kind_for<eyeballamo>, 1, 0, 0.5, true, false, "eyeball"},
    {"baby", &kind_for<babyamo>, 1 / 1.3, 0, 1, true, false, nullptr},
    {"chainsaw", &kind_for<chainsawamo>, 1 / 1.5, 0, 2, true, false, "chainsawshot"},
    {"lazer", &kind_for<lazeramo>, 0, 0, 0.75, false, true, "lazeramo"},
    {"flame", &kind_for<flameamo>, 1 / 6.5, 0, 1.25, true, false, "flamelaunch"},
    {"snowball", &kind_for<snowballamo>, 1 / 1.5, 0, 1, true, false, "snowballlaunch"},
    {"boomerang", &kind_for<boomerangamo>, 0.75, 0, 0.5, true, false, nullptr},
    {"javelin", &kind_for<javelinamo>, 1.5, 0, 1, false, false, "javelinlaunch"},
    {"implosion", &kind_for<implosionamo>, 1 / 20.0, 0, 1, false, false, nullptr},
    {"gun", &kind_for<gunamo>, 1 / 4.0, 0, 1, true, false, nullptr},
}};

}  // namespace

const AmmoConversion* ammo_conversion(std::string_view ammo) {
    for (const AmmoConversion& c : kConversions)
        if (c.ammo == ammo) return &c;
    return nullptr;
}

}  // namespace zw
