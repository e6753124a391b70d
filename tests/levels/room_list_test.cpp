/*
 * Checks the table that game_rooms() returns: the index at which rooms sit, the instances a play
 * room places first, and the size of the forest rooms and the box. Each test builds its own table,
 * finds a room's index by name and then reads its definition through that index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.hpp"

namespace {

const std::vector<std::string> kCampaign = {
    "forest1", "forest1shop", "forest2", "forest2shop", "forestboss", "sewers1", "sewers1shop",
    "sewers2", "sewers2shop", "sewersboss", "hell1", "hell1shop", "hell2", "hell2shop", "hellboss",
    "city1", "cityboss", "finalboss", "ending"};
const std::vector<std::string> kOtherPlayRooms = {"box", "boxshop", "howtozwomp", "test"};

TEST(RoomList, TheCampaignFollowsTheTitleInOrderAtTheIndicesTheScreensRead) {
    const rt::RoomTable rooms = zw_test::game_rooms();
    const char* startup[] = {"loading", "launch", "warning", "title"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rooms.find(startup[i]), i) << startup[i];
    // Every level, shop and boss moves on to the next room in the list.
    const int first = rooms.find("forest1");
    // The loop below counts up from this index, so the test stops here when forest1 is not found
    // or falls among the four startup rooms at 0 to 3.
    ASSERT_GT(first, 3);
    for (std::size_t k = 0; k < kCampaign.size(); ++k)
        EXPECT_EQ(rooms.find(kCampaign[k]), first + static_cast<int>(k)) << kCampaign[k];
    // city1 is 15 places after forest1 in the campaign list, so 20 here also pins forest1 to index
    // 5; cityboss and finalboss follow at 21 and 22.
    EXPECT_EQ(rooms.find("city1"), 20);
    EXPECT_EQ(rooms.find("cityboss"), 21);
    EXPECT_EQ(rooms.find("finalboss"), 22);
    EXPECT_EQ(rooms.find("boxshop"), rooms.find("box") + 1);
    EXPECT_EQ(rooms.find("game"), rooms.find("main") + 1);
    for (const char* r : {"howtozwomp", "test", "gameover", "boxgameover"}) EXPECT_GE(rooms.find(r), 0) << r;
}

TEST(RoomList, EveryPlayRoomPlacesTheCameraBeforeTheRunController) {
    const rt::RoomTable rooms = zw_test::game_rooms();
    std::vector<std::string> play(kCampaign.begin(), kCampaign.end() - 1);  // not the ending
    play.insert(play.end(), kOtherPlayRooms.begin(), kOtherPlayRooms.end());
    for (const std::string& name : play) {
        const int i = rooms.find(name);
        ASSERT_GE(i, 0) << name;
        const auto& placed = rooms.at(i).instances;
        // The size is checked first because the two subscripts below would read past the end of a
        // shorter list.
        ASSERT_GE(placed.size(), 2u) << name;
        EXPECT_EQ(placed[0].kind, "guicontrol") << name;
        EXPECT_EQ(placed[1].kind, "gamecontrol") << name;
    }
}

TEST(RoomList, ForestRoomsAreWideEnoughForTheirPitsEntryAndBoss) {
    const rt::RoomTable rooms = zw_test::game_rooms();
    const rt::RoomDef& f1 = rooms.at(rooms.find("forest1"));
    const rt::RoomDef& f2 = rooms.at(rooms.find("forest2"));
    const rt::RoomDef& fb = rooms.at(rooms.find("forestboss"));
    // Past these widths the pit budget always finds room without leaning on the retry bound.
    EXPECT_GT(f1.width, 2170);
    EXPECT_GT(f2.width, 2850);
    EXPECT_GT(fb.width, 4600 + 96);  // the boss tank stands at 4600
    for (const rt::RoomDef* r : {&f1, &f2, &fb}) {
        EXPECT_EQ(r->height, 176) << r->name;
        EXPECT_EQ(r->width % 16, 0) << r->name;
    }
    const rt::RoomDef& box = rooms.at(rooms.find("box"));
    // The box comes to 6256 by 5984 px.
    EXPECT_EQ(box.width, 17 * 368);
    EXPECT_EQ(box.height, 34 * 176);
}

}  // namespace
