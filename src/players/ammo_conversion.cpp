#include "players/ammo_conversion.hpp"

#include <array>

#include "game/by_name.hpp"
#include "game/pending_kinds.hpp"
#include "players/babyamo.hpp"
#include "players/chainsawamo.hpp"
#include "players/eyeballamo.hpp"
#include "players/grenadeamo.hpp"
#include "players/lazeramo.hpp"
#include "players/molotovamo.hpp"
#include "players/waspamo.hpp"

namespace zw {

namespace {

constexpr std::array<AmmoConversion, 13> kConversions = {{
    {"grenade", &kind_for<grenadeamo>, 1, 15, 1, true, false, "grenadeamo"},
    {"molotov", &kind_for<molotovamo>, 1, 0, 1, true, false, nullptr},
    {"wasp", &kind_for<waspamo>, 1, 0, 1, true, false, "waspshot"},
    {"eyeball", &kind_for<eyeballamo>, 1, 0, 0.5, true, false, "eyeball"},
    {"baby", &kind_for<babyamo>, 1 / 1.3, 0, 1, true, false, nullptr},
    {"chainsaw", &kind_for<chainsawamo>, 1 / 1.5, 0, 2, true, false, "chainsawshot"},
    {"lazer", &kind_for<lazeramo>, 0, 0, 0.75, false, true, "lazeramo"},
    {"flame", &pending_kind<pending::flameamo>, 1 / 6.5, 0, 1.25, true, false, "flamelaunch"},
    {"snowball", &pending_kind<pending::snowballamo>, 1 / 1.5, 0, 1, true, false, "snowballlaunch"},
    {"boomerang", &pending_kind<pending::boomerangamo>, 0.75, 0, 0.5, true, false, nullptr},
    {"javelin", &pending_kind<pending::javelinamo>, 1.5, 0, 1, false, false, "javelinlaunch"},
    {"implosion", &pending_kind<pending::implosionamo>, 1 / 20.0, 0, 1, false, false, nullptr},
    {"gun", &pending_kind<pending::gunamo>, 1 / 4.0, 0, 1, true, false, nullptr},
}};

}  // namespace

const AmmoConversion* ammo_conversion(std::string_view ammo) {
    for (const AmmoConversion& c : kConversions)
        if (c.ammo == ammo) return &c;
    return nullptr;
}

}  // namespace zw
