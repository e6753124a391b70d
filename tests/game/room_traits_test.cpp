/*
 * Looks up fourteen rooms by name and compares the world and the four flags of each with a table.
 * It needs no engine or running game, and a failed check prints the room's name.
 */
#include <gtest/gtest.h>

#include "game/room_traits.hpp"

namespace {

TEST(RoomTraits, EachRoomKnowsItsWorldAndWhetherItIsABossRoomARunDownwardOrTheBox) {
    struct Case {
        const char* room;
        const char* world;
        bool zone_boss, final_boss, vertical, box;
    };
    // Some rows guard against judging by the name alone: hellboss is not vertical though hell1 and
    // hell2 are, finalboss is a final boss but not a zone boss, and title belongs to the shop
    // world.
    const Case cases[] = {
        {"forest1", "jungle", false, false, false, false},   {"forestboss", "jungle", true, false, false, false},
        {"sewers2", "sewers", false, false, false, false},   {"sewersboss", "sewers", true, false, false, false},
        {"hell1", "hell", false, false, true, false},        {"hell2", "hell", false, false, true, false},
        {"hellboss", "hell", true, false, false, false},     {"city1", "city", false, false, false, false},
        {"cityboss", "city", true, false, false, false},     {"finalboss", "city", false, true, false, false},
        {"box", "box", false, false, false, true},           {"howtozwomp", "howtozwomp", false, false, false, false},
        {"boxshop", "shop", false, false, false, false},     {"title", "shop", false, false, false, false},
    };
    for (const Case& c : cases) {
        const zw::RoomTraits t = zw::room_traits(c.room);
        EXPECT_EQ(t.world, c.world) << c.room;
        EXPECT_EQ(t.zone_boss, c.zone_boss) << c.room;
        EXPECT_EQ(t.final_boss, c.final_boss) << c.room;
        EXPECT_EQ(t.vertical, c.vertical) << c.room;
        EXPECT_EQ(t.box, c.box) << c.room;
    }
}

}  // namespace
