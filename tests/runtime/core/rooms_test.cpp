/*
 * Drives an engine through a table of three small rooms and checks which instance and room hooks
 * run, in what order, and what survives a change. The hooks of one instance kind, the placed
 * instance's code and the room's code append lines to a shared log, which tests compare whole.
 * Room changes and restarts are only requested by a call; the next run_frame carries them out, so
 * tests run a frame before checking the result. The remaining cases cover globals by name, the
 * state dump, game end and loading rooms from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace {

// Shared by all tests in the process, so a test that compares it must clear it first or it will
// see earlier tests' lines.
std::vector<std::string> g_seen;

class t_roomer : public rt::Instance {
public:
    void on_create() override { g_seen.push_back("create " + eng().room_name()); }
    void on_destroy() override { g_seen.push_back("destroy"); }
    void on_room_start() override { g_seen.push_back("start " + eng().room_name()); }
    void on_room_end() override { g_seen.push_back("end " + eng().room_name()); }
};
RT_KIND(t_roomer, rt::Instance);

class t_keeper : public rt::Instance {
public:
    // Counts room starts seen by this one object; it keeps its value across a change because
    // on_create marks the instance persistent.
    double rooms_seen = 0;
    void on_create() override { persistent = true; }
    void on_room_start() override { rooms_seen += 1; }
};
RT_KIND(t_keeper, rt::Instance);

RT_ROOM_CODE(t_room_b_code) { g_seen.push_back("code " + engine.room_name()); }

RT_INSTANCE_CODE(t_placed_code) { g_seen.push_back("instance code " + std::to_string(self.x)); }

// Tests address these rooms by index: ra is 0, rb is 1, rc is 2. The roomers sit at x 1 and x 2,
// so x tells which room an instance came from.
rt::RoomTable three_rooms() {
    auto a = rt_test::room("ra", {{"t_roomer", 1, 0, 1, 1, 0, ""}});
    auto b = rt_test::room("rb", {{"t_roomer", 2, 0, 1, 1, 0, "t_placed_code"}}, "t_room_b_code");
    // Differs from the 30 that rc runs at, so a speed carried over from another room would show.
    b.speed = 15;
    auto c = rt_test::room("rc");
    return rt_test::rooms({a, b, c});
}

TEST(Rooms, RoomStartRunsPlacedCreatesThenRoomCodeThenRoomStartEvents) {
    g_seen.clear();
    rt::Engine e(three_rooms());
    e.start(1);
    // std::to_string prints a double with six decimals, hence 2.000000 for x 2.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"create rb", "instance code 2.000000", "code rb", "start rb"}));
    EXPECT_EQ(e.room_speed, 15);
}

TEST(Rooms, ChangeWaitsForFrameEndAndEndsInstancesWithoutDestroy) {
    g_seen.clear();
    rt::Engine e(three_rooms());
    e.start();
    auto* k = e.create<t_keeper>(0, 0);
    // Drops the lines logged while entering ra, leaving only those of the change itself.
    g_seen.clear();
    e.next_room();
    EXPECT_EQ(e.room(), 0) << "the change waits for the end of the frame";
    e.run_frame();
    EXPECT_EQ(e.room(), 1);
    // The roomer of ra logs its room end but no "destroy" line: leaving a room does not run
    // on_destroy.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"end ra", "create rb", "instance code 2.000000", "code rb", "start rb"}));
    EXPECT_EQ(e.get<t_keeper>(k->id()), k) << "persistent instances survive";
    // The keeper was created after ra had started, so its single count comes from rb.
    EXPECT_EQ(k->rooms_seen, 1);
    EXPECT_EQ(e.count<t_roomer>(), 1);
    EXPECT_EQ(e.room_speed, 15) << "each room starts at its own speed";
    // A speed set by hand lasts only for the current room; rc must come up at 30, not 5.
    e.room_speed = 5;
    e.goto_room("rc");
    e.run_frame();
    EXPECT_EQ(e.room_speed, 30);
}

TEST(Rooms, RestartRoomMakesItsInstancesAnew) {
    g_seen.clear();
    rt::Engine e(three_rooms());
    e.start();
    const int before = e.first<t_roomer>()->id();
    e.restart_room();
    e.run_frame();
    EXPECT_EQ(e.room(), 0);
    // Must be an assertion that stops the test, as the next line dereferences the first roomer.
    ASSERT_EQ(e.count<t_roomer>(), 1);
    EXPECT_NE(e.first<t_roomer>()->id(), before);
}

TEST(Rooms, NextRoomPastTheLastIsIgnored) {
    rt::Engine e(three_rooms());
    e.start(2);
    // Room 2 is the last, so the request must neither wrap round to 0 nor leave the table.
    e.next_room();
    e.run_frame();
    EXPECT_EQ(e.room(), 2);
}

TEST(Rooms, GameRestartDefaultsEveryGlobalDropsEveryInstanceAndGoesToTheFirstRoom) {
    g_seen.clear();
    rt::Engine e(three_rooms());
    double lives = 0;
    std::string name;
    rt::Array<double> hats;
    e.globals.add("livei", &lives, 3);
    e.globals.add("p1name", &name, std::string("AAA"));
    // An array's default is a function that fills it, here slots 1 and 2.
    e.globals.add("hats", &hats, [](rt::Array<double>& a) { a[1] = 0; a[2] = 0; });
    int restarts = 0;
    e.on_game_restart = [&] { ++restarts; };
    e.start(2);
    auto* k = e.create<t_keeper>(0, 0);
    // The id is saved now because the pointer must not be used once the restart has dropped the
    // instance.
    const int kid = k->id();
    lives = 1;
    name = "ZZZ";
    hats[5] = 1;
    e.restart_game();
    e.run_frame();
    EXPECT_EQ(e.room(), 0);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(name, "AAA");
    // Slot 5, written before the restart, must be gone: with slots 1 and 2 refilled the size is 2,
    // and a leftover would make it 3.
    EXPECT_EQ(hats.size(), 2);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(e.find(kid), nullptr) << "even persistent instances go on a restart";
    EXPECT_EQ(e.get<t_roomer>(e.first<t_roomer>()->id())->x, 1);
}

TEST(Rooms, EndGameRunsGameEndAndStopsTheFrames) {
    rt::Engine e(three_rooms());
    e.start();
    e.end_game();
    e.run_frame();
    EXPECT_TRUE(e.ended());
    // Taken after the ending frame, so the second run_frame must leave the counter where it is.
    const long f = e.frame();
    e.run_frame();
    EXPECT_EQ(e.frame(), f);
}

TEST(Rooms, GlobalsAreReachableByNameForDumpsAndTests) {
    rt::Engine e(three_rooms());
    double money = 0;
    std::string p2;
    e.globals.add("money2", &money, 5);
    e.globals.add("p2name", &p2, std::string("BBB"));
    // Read before start, so the default 5 is already in place once the global is added.
    EXPECT_EQ(e.globals.get("money2").real(), 5);
    EXPECT_TRUE(e.globals.set("money2", rt::Value(12.5)));
    EXPECT_EQ(money, 12.5);
    EXPECT_TRUE(e.globals.set("p2name", rt::Value("CAT")));
    EXPECT_EQ(p2, "CAT");
    EXPECT_FALSE(e.globals.set("nosuch", rt::Value(1)));
    e.start();
    const auto dump = e.dump_state();
    EXPECT_EQ(dump["globals"]["money2"], 12.5);
    EXPECT_EQ(dump["globals"]["p2name"], "CAT");
    EXPECT_EQ(dump["room"], "ra");
}

TEST(Rooms, RoomListFromJsonKeepsOrderAndRejectsBadData) {
    std::string err;
    auto t = rt::RoomTable::from_json_text(
        R"({"rooms":[{"name":"x","width":720,"speed":15,"instances":[{"kind":"k","x":3,"y":4}]},{"name":"y"}]})", &err);
    ASSERT_EQ(t.size(), 2) << err;
    EXPECT_EQ(t.at(0).width, 720);
    EXPECT_EQ(t.at(0).speed, 15);
    EXPECT_EQ(t.at(0).instances.at(0).y, 4);
    EXPECT_EQ(t.find("y"), 1);
    // In turn: empty text, cut-off JSON, a room without a name, and two rooms sharing one name.
    // Each must give an empty table and an error message.
    const char* bad[] = {"", "{", R"({"rooms":[{"width":3}]})", R"({"rooms":[{"name":"a"},{"name":"a"}]})"};
    for (const char* b : bad) {
        std::string e2;
        EXPECT_EQ(rt::RoomTable::from_json_text(b, &e2).size(), 0) << b;
        EXPECT_FALSE(e2.empty()) << b;
    }
}

}  // namespace
