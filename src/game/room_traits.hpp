#pragma once
// What the game asks of a room beyond its name: its zone's world, whether it is a boss room, the
// final boss's room, a level that runs downward or the endless box. Kinds that live in one room
// read these once, when they are set up in it, rather than comparing room names in many places.
#include <string_view>

namespace zw {

struct RoomTraits {
    // The world of the room's zone, as the global `world` takes it: "jungle", "sewers", "hell",
    // "city", "box" or "howtozwomp"; every room outside the levels counts as "shop".
    std::string_view world = "shop";
    bool zone_boss = false;   // forestboss, sewersboss, hellboss, cityboss
    bool final_boss = false;  // finalboss
    bool vertical = false;    // hell1 and hell2, which are entered from above and run downward
    bool box = false;         // the endless box mode's room
};

RoomTraits room_traits(std::string_view room);

}  // namespace zw
