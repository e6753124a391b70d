// Shopping in the headless game from the command line with scripted pads: the moves and buys
// follow in the dumps (cursor, offer, money, slots, the first purchase's bio, the scene's coins),
// and Y from everyone leaves for the next level, or from the box shop for the box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "headless_run.hpp"

namespace {

namespace fs = std::filesystem;
using zw_test::load_json;
using zw_test::of_kind;

struct Dir {
    Dir() : path(fs::temp_directory_path() / ("zwomp-shopplay-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~Dir() { fs::remove_all(path); }
    fs::path path;
};

// The rooms the trace entered, in order.
std::vector<std::pair<std::string, long>> rooms_of(const fs::path& trace) {
    std::vector<std::pair<std::string, long>> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "room") out.emplace_back(j["room"], j["frame"].get<long>());
    }
    return out;
}

int run(const Dir& d, const std::string& args, const std::string& script) {
    std::ofstream(d.path / "in.txt") << script;
    const std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 " + args + " --save-dir " +
                            (d.path / "save").string() + " --input " + (d.path / "in.txt").string() + " --trace " +
                            (d.path / "trace.jsonl").string() + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(ShopPlayHeadless, TwoPlayersBrowseBuyAndLeaveTheFirstShopForTheNextLevel) {
    Dir d;
    const std::string dump = (d.path / "d").string();
    const std::string script =
        "1 pad0 connect\n1 pad1 connect\n"
        "5 pad0 32784 down\n6 pad0 32784 up\n"   // player 1: right, onto the wasp ammo
        "6 pad1 32769 down\n7 pad1 32769 up\n"   // player 2: O on the submachine gun
        "8 pad0 axis 32786 1\n10 pad0 axis 32786 0\n"  // player 1: the stick down, held, onto the binoculars
        "12 pad0 32769 down\n13 pad0 32769 up\n"  // player 1: O
        "20 pad0 32772 down\n21 pad0 32772 up\n"  // Y from both
        "22 pad1 32772 down\n23 pad1 32772 up\n";
    ASSERT_EQ(run(d, "--frames 130 --start-room forest1shop --players 2 --set money=100 --set money2=100 "
                     "--dump-state 7:" + dump + "7.json --dump-state 12:" + dump + "12.json --dump-state 22:" + dump +
                     "22.json",
                  script),
              0);
    const auto at7 = load_json(dump + "7.json"), at12 = load_json(dump + "12.json"), at22 = load_json(dump + "22.json");
    ASSERT_TRUE(at7.is_object() && at12.is_object() && at22.is_object());
    const auto sc7 = of_kind(at7, "shopcontrol").at(0), sc12 = of_kind(at12, "shopcontrol").at(0),
               sc22 = of_kind(at22, "shopcontrol").at(0);

    EXPECT_EQ(sc7["cursorone"], 2);
    EXPECT_EQ(sc7["zapstring"], "WAEHSP AEHMAEH. YAEH WAEHNT? GAEHVE YAEH 50 FAEHR#$2.50");
    EXPECT_EQ(sc7["cursortwo"], 1);
    EXPECT_EQ(sc7["roadkillstring"], "HAEHAEHAEH, THAEHNK YAEH.");
    EXPECT_EQ(sc7["stock2"][0], "nothing");
    EXPECT_EQ(at7["globals"]["money2"], 83);
    EXPECT_EQ(at7["globals"]["wpn2"][1], "subm");
    EXPECT_GT(of_kind(at7, "roadkillcatshop").at(0)["topuke"].get<double>(), 0);

    // The held stick moved once; O bought the binoculars under the cursor.
    EXPECT_EQ(sc12["cursorone"], 5);
    EXPECT_EQ(sc12["stock"][4], "nothing");
    EXPECT_EQ(sc12["zapstring"], "HAEHAEHAEH, THAEHNK YAEH.");
    EXPECT_EQ(at12["globals"]["money"], 92);
    EXPECT_EQ(at12["globals"]["binocularsi"], 1);
    EXPECT_EQ(at12["globals"]["biobinoculars"], 1);
    EXPECT_EQ(of_kind(at12, "voltpugshop").at(0)["topuke"], 79);
    bool icon_home = false;
    for (const auto& p : of_kind(at12, "shoppuke")) icon_home = icon_home || p["goto"] == "zap";
    EXPECT_TRUE(icon_home);

    EXPECT_EQ(sc22["fin1"], 1);
    EXPECT_EQ(sc22["fin2"], 1);
    EXPECT_EQ(sc22["cursorone"], 0);
    EXPECT_EQ(sc22["countdown"], 90);
    const auto rooms = rooms_of(d.path / "trace.jsonl");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1].first, "forest2");
    EXPECT_EQ(rooms[1].second, 22 + 90);
}

TEST(ShopPlayHeadless, TheBoxShopLeavesForTheBox) {
    Dir d;
    ASSERT_EQ(run(d, "--frames 100 --start-room boxshop --players 1", "1 pad0 connect\n3 pad0 32772 down\n4 pad0 32772 up\n"),
              0);
    const auto rooms = rooms_of(d.path / "trace.jsonl");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].first, "boxshop");
    EXPECT_EQ(rooms[1].first, "box");
    EXPECT_EQ(rooms[1].second, 3 + 90);
}

}  // namespace
