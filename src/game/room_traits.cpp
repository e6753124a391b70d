/*
 * Answers room_traits from a fixed table of exact room names and worlds, plus direct name
 * comparisons for the flags; a name found in neither keeps every default, so its world stays
 * "shop".
 */
#include "game/room_traits.hpp"

#include <array>

namespace zw {

namespace {

struct Zone {
    std::string_view room, world;
};
constexpr std::array<Zone, 14> kZones = {{
    {"forest1", "jungle"}, {"forest2", "jungle"}, {"forestboss", "jungle"},
    {"sewers1", "sewers"}, {"sewers2", "sewers"}, {"sewersboss", "sewers"},
    {"hell1", "hell"},     {"hell2", "hell"},     {"hellboss", "hell"},
    {"city1", "city"},     {"cityboss", "city"},  {"finalboss", "city"},
    {"box", "box"},        {"howtozwomp", "howtozwomp"},
}};

}  // namespace

RoomTraits room_traits(std::string_view room) {
    RoomTraits t;
    for (const Zone& z : kZones)
        if (z.room == room) t.world = z.world;
    t.zone_boss = room == "forestboss" || room == "sewersboss" || room == "hellboss" || room == "cityboss";
    // finalboss sets this flag alone: the table gives it the world "city", yet zone_boss stays
    // false.
    t.final_boss = room == "finalboss";
    t.vertical = room == "hell1" || room == "hell2";
    t.box = room == "box";
    return t;
}

}  // namespace zw
