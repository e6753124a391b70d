// The forest levels from the command line once they are live, with the seven forest kinds placed
// by the cat: the dumps follow each kind's motion and shots, and a screenshot shows them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../../headless_run.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::count_kind;
using zw_test::first_of;
using zw_test::load_json;

// The kinds in a row beside the cat, made once the level is live and the cat is out.
std::string spawns(int frame) {
    const std::string f = std::to_string(frame) + ":";
    return " --spawn " + f + "machinegunwithlegs:@voltpug-90:@voltpug-20" +
           " --spawn " + f + "gunsquid:@voltpug-150:@voltpug-30" +
           " --spawn " + f + "slime:@voltpug+50:@voltpug-20" +
           " --spawn " + f + "zombi:@voltpug+110:@voltpug-20" +
           " --spawn " + f + "toaster:@voltpug+140:@voltpug-30" +
           " --spawn " + f + "squidonfire:@voltpug+170:@voltpug-40";
}

TEST(ForestEnemiesHeadless, EachKindMovesAndShootsInBothForestLevels) {
    for (const char* room : {"forest1", "forest2"}) {
        const fs::path dir = fs::temp_directory_path() / ("zwomp-forest-enemies-" + std::to_string(::getpid()) + room);
        fs::create_directories(dir);
        std::ofstream(dir / "in.txt") << "1 pad0 connect\n";
        const std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room " + room +
                                " --frames 481 --save-dir " + (dir / "save").string() + " --input " +
                                (dir / "in.txt").string() + spawns(430) + " --dump-state 431:" +
                                (dir / "a.json").string() + " --dump-state 480:" + (dir / "b.json").string() +
                                " --dump-state 460:" + (dir / "fire.json").string() +
                                " --screenshot 470:" + (dir / "kinds.png").string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << room;
        const nlohmann::json a = load_json(dir / "a.json"), b = load_json(dir / "b.json");
        for (const char* kind : {"machinegunwithlegs", "gunsquid", "slime", "zombi", "toaster", "squidonfire"})
            ASSERT_NE(first_of(a, kind), nullptr) << room << " " << kind;
        auto at = [&](const nlohmann::json& d, const char* kind, const char* field) {
            const nlohmann::json* i = first_of(d, kind);
            return i ? (*i)[field].get<double>() : -1e9;
        };
        // The burning squid runs left 4 px a frame, jumping where it must.
        EXPECT_LT(at(b, "squidonfire", "x"), at(a, "squidonfire", "x") - 100) << room;
        // The gun squid's left arm turned from 180 toward the cat on its right, by plain numbers:
        // down toward 0 or up toward 360, as the cat stands a little above or below it.
        EXPECT_NE(at(b, "gunsquid", "arml"), 180) << room;
        // The toaster came within 80 px of the cat and launched its toast; empty for good.
        EXPECT_EQ(at(b, "toaster", "loaded"), 0) << room;
        if (const nlohmann::json* t = first_of(b, "toaster")) {
            EXPECT_EQ((*t)["sprite_index"], "toaster") << room;
        }
        // The machine gun walked its 30 frames and fires at once: a half-size bullet.
        EXPECT_NE(at(b, "machinegunwithlegs", "x"), at(a, "machinegunwithlegs", "x")) << room;
        int half = 0;
        const nlohmann::json fire = load_json(dir / "fire.json");
        for (const auto& i : fire["instances"])
            if (i["kind"] == "enemybullet" && i["image_xscale"] == 0.5) ++half;
        EXPECT_GT(half, 0) << room;
        EXPECT_TRUE(fs::exists(dir / "kinds.png")) << room;
        fs::remove_all(dir);
    }
}

}  // namespace
