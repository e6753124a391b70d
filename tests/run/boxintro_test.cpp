// The level's entry: the entry box waits for the go-live, drops 45 frames later, lands by the
// rules of its room, lets out the cats that have lives, lifts the cover and leaves the GO marker.
#include "run/boxintro.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "play_room_fixture.hpp"
#include "run/fadeout.hpp"

namespace {

using zw::boxintro;
using zw_test::PlayRoom;

std::vector<rt::RoomDef> entry_rooms() {
    return {zw_test::play_room("sewers1", 1440, 352), zw_test::play_room("hell1", 720, 704),
            zw_test::play_room("hellboss", 1440), zw_test::play_room("forestboss", 1440),
            zw_test::play_room("sewers1shop")};
}

// Runs until the box has landed; the height at which it landed, or nothing within the limit.
std::optional<double> landing_height(PlayRoom& room, int limit = 200) {
    double last = 0;
    for (int i = 0; i < limit; ++i) {
        if (auto* box = room.e().first<boxintro>()) last = box->y;
        else return last;
        room.frames(1);
    }
    return std::nullopt;
}

TEST(EntryBox, StaysHiddenUntilTheLevelIsLiveThenDropsFortyFiveFramesLater) {
    PlayRoom room(entry_rooms());
    room.start("sewers1", 1, 3, 0);
    room.floor(160);
    auto* box = room.make<boxintro>(200, 17);
    EXPECT_EQ(box->y, 1) << "it takes its place 16 px above where it was made";
    EXPECT_FALSE(box->visible);

    // The go-live comes at frame 286; the box shows itself in that frame's step.
    room.frames(285);
    EXPECT_FALSE(box->visible);
    EXPECT_EQ(box->y, 1);
    room.frames(1);
    EXPECT_EQ(room.run.gc()->finished2, 1);
    EXPECT_TRUE(box->visible);
    room.frames(44);
    EXPECT_EQ(box->y, 1) << "it waits 45 frames";
    EXPECT_FALSE(room.run.playing("fireexplosion"));
    room.frames(1);
    EXPECT_TRUE(room.run.playing("fireexplosion"));
    EXPECT_EQ(box->y, 9) << "it falls from the step of the frame its alarm fires in, 8 px a frame";
    room.frames(2);
    EXPECT_EQ(box->y, 25);
}

TEST(EntryBox, LandsOnlyInTheLowerPartOfTheViewExceptWhereItsRoomSaysOtherwise) {
    // The box spans y - 16 to y + 15 and steps 8 px at a time from y0; a block of 16 with its top at
    // `top` is touched first once y + 15 reaches it.
    struct Case {
        const char* room;
        double y0;
        std::optional<double> block_top;
        double landed;
        const char* why;
    };
    const Case cases[] = {
        {"sewers1", 0, std::nullopt, 160, "nothing touched: the bottom of the view, view y + 160"},
        {"sewers1", 6, 150, 142, "terrain at view y + 142 is low enough"},
        {"sewers1", 6, 85, 166, "terrain touched at view y + 70 is fallen through, down to the view's bottom"},
        {"hell1", 6, 85, 86, "in hell terrain touched at view y + 70 is fallen through, but held once past + 80"},
        {"hell1", 2, 105, 90, "in hell terrain touched at view y + 90 stops it at once"},
        {"hellboss", 2, 105, 90, "the hell boss room lands as the hell levels do"},
        {"forestboss", 6, 45, 30, "the forest boss room lands on the first block it touches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PlayRoom room(entry_rooms());
        room.start(c.room, 1, 3, 0);
        room.live();
        if (c.block_top) room.floor(*c.block_top, 160, 240);
        room.make<boxintro>(200, c.y0 + 16);
        room.frames(1);  // shows itself
        room.frames(45);  // drops
        const std::optional<double> landed = landing_height(room);
        ASSERT_TRUE(landed.has_value());
        EXPECT_EQ(*landed, c.landed);
    }
}

TEST(EntryBox, LetsOutTheCatsThatHaveLivesAndLeavesTheMarkerAndALiftingCover) {
    struct Case {
        int players;
        double live1, live2;
        bool vp, rk;
    };
    const Case cases[] = {
        {1, 3, 2, true, false},  // solo: the second player's lives are not looked at
        {2, 2, 2, true, true},
        {2, 0, 2, false, true},
        {2, 2, 0, true, false},
        {2, 0, 0, false, false},  // nobody: it still lands, lifts the cover and leaves the marker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, lives " + std::to_string(c.live1) + "/" +
                     std::to_string(c.live2));
        PlayRoom room(entry_rooms());
        room.start("sewers1", c.players, c.live1, c.live2);
        room.live();
        ASSERT_NE(room.first("fadeout"), nullptr);
        auto* box = room.make<boxintro>(200, 16);
        box->ang = 135;
        room.frames(46);
        ASSERT_TRUE(landing_height(room).has_value());
        // Landed at view y + 160: (200, 160).
        auto* vp = room.e().first<zw::voltpug>();
        auto* rk = room.e().first<zw::roadkillcat>();
        EXPECT_EQ(vp != nullptr, c.vp);
        EXPECT_EQ(rk != nullptr, c.rk);
        if (vp) {
            EXPECT_EQ(vp->xstart, 208);
            EXPECT_EQ(vp->ystart, 152);
        }
        if (rk) {
            EXPECT_EQ(rk->xstart, 200);
            EXPECT_EQ(rk->ystart, 152);
        }
        auto* marker = room.e().first<zw::gogo>();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->x, 200);
        EXPECT_EQ(marker->y, 144);
        EXPECT_EQ(marker->ang, 135) << "the arrow keeps the box's direction";
        auto* cover = room.e().first<zw::fadeout>();
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->deplete, 1);
    }
}

TEST(EntryBox, NeverLandsInARoomThatIsNotLiveYet) {
    PlayRoom room(entry_rooms());
    room.start("sewers1", 1, 3, 0);
    room.floor(160);
    room.make<boxintro>(200, 16);
    room.frames(200);
    EXPECT_EQ(room.e().count<boxintro>(), 1);
    EXPECT_EQ(room.e().count<zw::voltpug>(), 0);
}

}  // namespace
