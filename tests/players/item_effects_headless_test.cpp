// The first forest level played from the command line with one item given by --set in each run: the
// cat dashes, runs, jumps or fires at zombies made beside it by --spawn, and the state dumps show
// each item's objects with their damage and owner, and what they do to the zombies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFirst = 405, kLast = 460;

std::vector<json> of_kind(const json& dump, const char* kind) {
    std::vector<json> out;
    for (const auto& i : dump["instances"])
        if (i["kind"] == kind) out.push_back(i);
    return out;
}

struct Played {
    std::vector<json> dumps;  // frames kFirst to kLast
    bool shot = false;        // the screenshot was written
    const json& at(int frame) const { return dumps[static_cast<std::size_t>(frame - kFirst)]; }
    std::vector<json> of(int frame, const char* kind) const { return of_kind(at(frame), kind); }
    // The first frame showing the kind, 0 when none does.
    int first(const char* kind) const {
        for (int n = kFirst; n <= kLast; ++n)
            if (!of(n, kind).empty()) return n;
        return 0;
    }
};

struct Scenario {
    const char* name;
    const char* item;    // the flag set to 1
    std::string input;   // after the pad's connection
    std::string spawns;  // --spawn options
    int screenshot;      // frame of the picture, 0 for none
    std::function<void(const Played&)> check;
};

constexpr int kRun = 32775, kJump = 32776, kShoot = 32774;
constexpr int kLeftH = 32785, kRightH = 32787, kRightV = 32788;

std::string press(int frame, int code, int until) {
    return std::to_string(frame) + " pad0 " + std::to_string(code) + " down\n" + std::to_string(until) + " pad0 " +
           std::to_string(code) + " up\n";
}
std::string axis(int frame, int code, double v) {
    return std::to_string(frame) + " pad0 axis " + std::to_string(code) + " " + std::to_string(v) + "\n";
}

Played play(const Scenario& s) {
    const fs::path dir = fs::temp_directory_path() / ("zwomp-items-" + std::string(s.name) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n" << s.input;
    std::string cmd = std::string(ZWOMP_EXE) + " --headless --seed 5 --start-room forest1 --frames " +
                      std::to_string(kLast + 1) + " --save-dir " + (dir / "save").string() + " --input " +
                      (dir / "in.txt").string() + " --set " + s.item + "=1 " + s.spawns;
    for (int f = kFirst; f <= kLast; ++f)
        cmd += " --dump-state " + std::to_string(f) + ":" + (dir / (std::to_string(f) + ".json")).string();
    const fs::path png = fs::path(::testing::TempDir()) / ("item_" + std::string(s.name) + ".png");
    if (s.screenshot) cmd += " --screenshot " + std::to_string(s.screenshot) + ":" + png.string();
    cmd += " >/dev/null 2>&1";
    Played run;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    for (int f = kFirst; f <= kLast; ++f) {
        std::ifstream in(dir / (std::to_string(f) + ".json"));
        run.dumps.push_back(json::parse(in, nullptr, false));
    }
    run.shot = s.screenshot && fs::exists(png) && fs::file_size(png) > 1000;
    fs::remove_all(dir);
    return run;
}

double hp(const json& i) { return i["hp"].get<double>(); }

TEST(ItemEffectsHeadless, EachItemsObjectsCarryTheirDamageAndOwnerAndActAsTheDumpsShow) {
    const Scenario kScenarios[] = {
        {"fireice", "fireicei", axis(418, kLeftH, 1) + press(420, kRun, 440), "--spawn 415:zombi:@voltpug+60:@voltpug",
         422,
         [](const Played& r) {
             const int made = r.first("fireshield");
             ASSERT_EQ(made, 420) << "the dash makes it as the run button goes down";
             const json s = r.of(made, "fireshield")[0];
             EXPECT_EQ(s["dam"], 10);
             EXPECT_EQ(s["plyr"], "voltpugarm");
             EXPECT_EQ(s["cat"], r.of(made, "voltpug")[0]["id"]);
             EXPECT_EQ(s["x"], r.of(made, "voltpug")[0]["x"]) << "on its cat";
             EXPECT_LT(hp(r.of(423, "zombi")[0]), 55) << "it burns the zombie it dashes into";
             EXPECT_TRUE(r.of(430, "fireshield").empty()) << "the dash slowed: fire-ice takes it at once";
         }},
        {"poptart", "poptarti", axis(400, kLeftH, 1) + press(400, kRun, 470), "", 430,
         [](const Played& r) {
             const std::vector<json> segments = r.of(430, "poptartrainbow");
             ASSERT_GE(segments.size(), 3u);
             int linked = 0;
             for (const json& s : segments) {
                 EXPECT_EQ(s["dam"], 5);
                 EXPECT_EQ(s["plyr"], "voltpugarm");
                 for (const json& t : segments) linked += s["link"] == t["id"];
             }
             EXPECT_EQ(linked, static_cast<int>(segments.size()) - 1) << "a chain: all but the first linked";
         }},
        {"counter", "counteri", axis(400, kRightH, 1) + axis(400, kRightV, 0.3) + press(442, kShoot, 444),
         "--spawn 405:zombi:@voltpug+50:@voltpug-4", 448,
         [](const Played& r) {
             const int made = r.first("counter");
             ASSERT_GT(made, 437) << "made by the shot at the zombie that hurt the cat";
             const json first = r.of(made, "counter")[0];
             EXPECT_EQ(first["plyr"], "voltpug");
             std::vector<double> widths;
             for (int f = made; f < made + 7; ++f) {
                 const std::vector<json> c = r.of(f, "counter");
                 ASSERT_EQ(c.size(), 1u) << f;
                 EXPECT_EQ(c[0]["id"], first["id"]) << "one instance all along";
                 widths.push_back(c[0]["width"].get<double>());
             }
             EXPECT_EQ(widths, (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 2.5, 2.5}));
             EXPECT_EQ(r.of(made + 3, "zombi")[0]["stunned"], 1);
             EXPECT_TRUE(r.of(made + 7, "counter").empty());
             const std::vector<json> blast = r.of(made + 7, "enexplosion");
             ASSERT_EQ(blast.size(), 1u);
             EXPECT_EQ(blast[0]["x"], first["x"]);
         }},
        {"syringe", "rustysyringei", axis(400, kRightH, 1) + press(420, kShoot, 422),
         "--spawn 410:zombi:@voltpug+60:@voltpug-4", 0,
         [](const Played& r) {
             const int made = r.first("bloodamo");
             ASSERT_GT(made, 0);
             const std::vector<json> drops = r.of(made, "bloodamo");
             EXPECT_GE(drops.size(), 15u);
             const json zombie = r.of(made, "zombi")[0];
             for (const json& d : drops) {
                 EXPECT_EQ(d["dam"], 12.5) << "half the pistol's 25";
                 EXPECT_EQ(d["plyr"], "voltpugarm");
                 EXPECT_EQ(d["source"], zombie["id"]);
             }
             EXPECT_EQ(hp(r.of(made + 10, "zombi")[0]), hp(zombie)) << "its own blood spares it";
         }},
        {"antiemetic", "antiantiemetici", axis(400, kRightH, 1) + press(420, kShoot, 422),
         "--spawn 410:zombi:@voltpug+60:@voltpug-4", 0,
         [](const Played& r) {
             const int made = r.first("pukeamo");
             ASSERT_GT(made, 0);
             const json v = r.of(made, "pukeamo")[0];
             EXPECT_EQ(v["dam"], 25);
             EXPECT_EQ(v["plyr"], "voltpugarm");
             EXPECT_EQ(r.of(made, "pukeamo").size(), 1u) << "one glob for the pistol's one bullet";
         }},
        {"match", "matchi", press(420, kJump, 423), "", 0,
         [](const Played& r) {
             ASSERT_EQ(r.first("matchfire"), 420) << "made as the jump starts";
             const json f = r.of(420, "matchfire")[0];
             EXPECT_EQ(f["dam"], 3);
             EXPECT_EQ(f["plyr"], "voltpug");
             EXPECT_EQ(f["x"], r.of(420, "voltpug")[0]["x"]);
             EXPECT_EQ(r.of(450, "matchfire").size(), 1u) << "one jump, one fire, still burning";
         }},
        {"pill", "pilli", "", "--spawn 410:zombi:@voltpug+60:@voltpug-4 --spawn 412:pillpuke:@zombi:@zombi-30", 0,
         [](const Played& r) {
             ASSERT_EQ(r.of(412, "pillpuke").size(), 1u);
             EXPECT_EQ(r.of(412, "pillpuke")[0]["dam"], 0);
             const int blast = r.first("grenadeexplosion");
             ASSERT_GT(blast, 412) << "it burst on the zombie";
             EXPECT_TRUE(r.of(blast, "pillpuke").empty());
             EXPECT_EQ(hp(r.of(blast + 1, "zombi")[0]), hp(r.of(blast - 1, "zombi")[0]) - 20) << "10 a frame";
         }},
    };
    // The runs are independent: they play at once.
    std::vector<std::future<Played>> runs;
    for (const Scenario& s : kScenarios) runs.push_back(std::async(std::launch::async, [&s] { return play(s); }));
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const Scenario& s = kScenarios[n];
        SCOPED_TRACE(s.name);
        const Played run = runs[n].get();
        ASSERT_EQ(run.dumps.size(), static_cast<std::size_t>(kLast - kFirst + 1));
        if (s.screenshot) {
            EXPECT_TRUE(run.shot);
        }
        s.check(run);
    }
}

}  // namespace
