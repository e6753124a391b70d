// The seven shops as the headless game enters them from the command line, solo and in co-op, with
// bios and levels set on the command line: the grids, cursors, done flags and prices dumped, the
// scene's actors waiting, and the room still running a second later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shop/browsing.hpp"
#include "headless_run.hpp"

namespace {

namespace fs = std::filesystem;
using Slots = std::vector<std::string>;

using zw_test::of_kind;
using zw_test::load_json;

// One row is run twice, solo and in co-op, so its expectations must hold for both.
struct Case {
    const char* room;
    const char* sets;  // --set options
    const char* title;
    // Nine names with slot 1 first.
    Slots stock;       // of every living player; an empty list: not checked slot by slot
    double cursor;
};

// Runs the real executable once per room and player count, then compares its state dumps from
// frame 1, for what the shop built on entry, and frame 40, for what is still there.
TEST(ShopHeadless, EveryShopRoomDumpsItsGridsCursorsAndPricesForOneAndTwoPlayersAndKeepsRunning) {
    // The cursor column follows the first slot: sewers1shop starts with "nothing" and expects
    // cursor 2, while hell1shop starts with "locked" and still expects 1.
    const Case cases[] = {
        {"forest1shop", "", "SHOP-1",
         {"subm", "wasp", "locked", "cocaine", "binoculars", "helmet", "antiantiemetic", "locked", "firefire"}, 1},
        {"forest2shop", "--set biochillpill=1 --set biomatch=1", "SHOP-2",
         {"shotgun", "flame", "grenade", "magnet", "lighter", "chillpill", "counter", "flashlight", "match"}, 1},
        {"sewers1shop", "--set wpn[2]=flak --set wpn2[3]=flak", "SHOP-3",
         {"nothing", "snowball", "lazer", "anchor", "clocknecklace", "locked", "locked", "pill", "fireflower"}, 2},
        {"sewers2shop", "--set biomolotov=1 --set bioshield=1", "SHOP-4",
         {"gatling", "molotov", "eyeball", "shield", "rustysyringe", "transfusion", "boot", "battery", "fireice"}, 1},
        {"hell1shop", "", "SHOP-5",
         {"locked", "baby", "javelin", "pot", "bread", "pkamp", "locked", "poptart", "whistle"}, 1},
        {"hell2shop", "--set biotyriant=1", "SHOP-6",
         {"tyriant", "gun", "chainsaw", "muscledrink", "mdma", "coil", "chewedwire", "locked", "firehat"}, 1},
        {"boxshop", "--set levelsurvd=24 --set biochainsaw=1 --set biofireice=1", "SHOP-24", {}, 0},
    };
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("zwomp-shops-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the first command reads it. Both pads connect even in solo runs.
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n1 pad1 connect\n";
    for (const Case& c : cases) {
        for (int players = 1; players <= 2; ++players) {
            // Unique for each run, so a dump left by an earlier case cannot be read in place of
            // one that was not written.
            const std::string tag = std::string(c.room) + "-" + std::to_string(players);
            const fs::path first = dir / (tag + "-1.json"), later = dir / (tag + "-40.json");
            // The shell splits the sets into separate arguments, and an empty string adds none.
            // The output is discarded, so the exit status and the dumps are all the test sees.
            const std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 3 --frames 40 --start-room " + c.room +
                                    " --players " + std::to_string(players) + " " + c.sets +
                                    " --spawn 2:ibioparticle:180:-32:in=ETERNA-ZWOMP" +
                                    " --save-dir " + (dir / "save").string() + " --input " + (dir / "in.txt").string() +
                                    " --dump-state 1:" + first.string() + " --dump-state 40:" + later.string() +
                                    " >/dev/null 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << tag;
            const nlohmann::json start = load_json(first);
            ASSERT_TRUE(start.is_object()) << tag;
            const auto shops = of_kind(start, "shopcontrol");
            ASSERT_EQ(shops.size(), 1u) << tag;
            const nlohmann::json& sc = shops[0];
            EXPECT_EQ(sc["rmname"], c.title) << tag;
            const Slots empty(9, "nothing");
            const Slots s1 = sc["stock"].get<Slots>(), s2 = sc["stock2"].get<Slots>();
            if (!c.stock.empty()) {
                EXPECT_EQ(s1, c.stock) << tag;
                EXPECT_EQ(s2, players == 2 ? c.stock : empty) << tag;
                EXPECT_EQ(sc["cursorone"], c.cursor) << tag;
            } else {
                // The box shop's last three slots are not compared by name; for player 2 it only
                // matters that the grid is wholly empty solo and not in co-op.
                EXPECT_EQ(Slots(s1.begin(), s1.begin() + 6), Slots(6, "nothing")) << tag << ": no rewards won";
                EXPECT_EQ(s2 == empty, players == 1) << tag;
            }
            if (players == 1) {
                EXPECT_EQ(sc["cursortwo"], 1) << tag << ": a player without lives keeps cursor 1";
            } else if (!c.stock.empty()) {
                EXPECT_EQ(sc["cursortwo"], c.cursor) << tag;
            }
            EXPECT_EQ(sc["fin1"], 0) << tag;
            // Solo, the absent second player counts as done from the start.
            EXPECT_EQ(sc["fin2"], players == 2 ? 0 : 1) << tag;
            EXPECT_EQ(sc["shotguncost"], 21.68) << tag;
            EXPECT_EQ(sc["waspcost"], 2.5) << tag;
            EXPECT_EQ(sc["helpinghandcost"], 30) << tag;
            // The first frame's turn has already put the merchant's offer for the starting slot.
            const int cursor = sc["cursorone"].get<int>();
            // Cursors count from 1 and the list from 0: cursor 2 in sewers1shop reads index 1, the
            // snowball.
            const std::string under = s1.at(static_cast<std::size_t>(cursor - 1));
            // Price fields are named after the item, as shotgun gives shotguncost; an item without
            // one is priced 0.
            const double price = sc.contains(under + "cost") ? sc[under + "cost"].get<double>() : 0;
            // No offer at all is expected as an empty string in the dump.
            EXPECT_EQ(sc["zapstring"], zw::offer_text(under, price, c.room == std::string("boxshop")).value_or(""))
                << tag;
            // The merchant's pending item is a name and the cat's a number of coins, so each has
            // its own idle value.
            EXPECT_EQ(of_kind(start, "merchantcatshop").at(0)["topuke"], "nothing") << tag;
            EXPECT_EQ(of_kind(start, "voltpugshop").at(0)["topuke"], 0) << tag;
            EXPECT_EQ(of_kind(start, "roadkillcatshop").size(), players == 2 ? 1u : 0u) << tag;

            const nlohmann::json end = load_json(later);
            ASSERT_TRUE(end.is_object()) << tag;
            EXPECT_EQ(end["room"], c.room) << tag;
            ASSERT_EQ(of_kind(end, "shopcontrol").size(), 1u) << tag;
            EXPECT_EQ(of_kind(end, "shopcontrol")[0]["stock"], sc["stock"]) << tag << ": built once";
            const auto notices = of_kind(end, "ibioparticle");
            ASSERT_EQ(notices.size(), 1u) << tag;
            EXPECT_EQ(notices[0]["in"], "ETERNA-ZWOMP") << tag;
            // The notice appears at -32 in frame 2 and falls 3 a frame through frame 40, which is
            // 39 steps, so it ends at 85. A room that had stopped stepping would leave it higher.
            EXPECT_EQ(notices[0]["y"], -32 + 3 * 39) << tag;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
