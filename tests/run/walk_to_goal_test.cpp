// A whole level from the entry box to the exit box under a pad script read from a file: the box
// lands and lets the cat out, the scripted pad walks it right and jumps it into the goal, and the
// trace shows the move to the next room.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "play_room_fixture.hpp"
#include "run/boxintro.hpp"
#include "run/goal.hpp"
#include "runtime/input/input_script.hpp"
#include "view/guicontrol.hpp"

namespace {

using zw::glob;

TEST(WalkToGoal, AScriptedPadTakesTheCatFromTheEntryBoxIntoTheGoalAndTheGameMovesOn) {
    zw_test::PlayRoom room({zw_test::play_room("sewers1", 1440, 352), zw_test::play_room("sewers1shop")});
    std::vector<nlohmann::json> trace;
    room.e().trace_sink = [&](const nlohmann::json& j) { trace.push_back(j); };
    room.start("sewers1", 1, 3, 0, false);
    room.make<zw::guicontrol>(0, 0);
    room.floor(144, 0, 1440);
    room.make<zw::boxintro>(180, 1);
    room.make<zw::goal>(300, 112);

    const rt::InputScript script =
        rt::load_input_script(std::string(ZWOMP_DATA_DIR) + "/../tests/data/run/walk_to_goal.txt");
    ASSERT_TRUE(script.ok()) << script.error;
    room.run.input.post(script.events);

    long landed = -1, done = -1;
    for (int f = 0; f < 600 && room.e().room_name() == "sewers1"; ++f) {
        room.frames(1);
        if (landed < 0 && room.e().exists<zw::voltpug>()) landed = room.e().frame();
        if (done < 0 && glob().p[0].done == 1) done = room.e().frame();
    }
    EXPECT_GT(landed, 330) << "the box falls 45 frames after the go-live";
    EXPECT_GT(done, landed);
    EXPECT_LT(done, 420) << "the pad walked it there in time";
    std::vector<std::string> rooms;
    for (const auto& t : trace)
        if (t.value("event", "") == "room") rooms.push_back(t["room"]);
    ASSERT_FALSE(rooms.empty());
    EXPECT_EQ(rooms.back(), "sewers1shop");
}

}  // namespace
