// The first forest level played from the command line with the flame, snowball, javelin,
// implosion, gun and boomerang loaded in turn: the cat fires one pistol shot to the right at a
// zombie made beside it, and the state dumps show each projectile with its speed, heading and
// damage, and what it does to the zombie.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../headless_run.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using zw_test::of_kind;

// Plays one game process per ammo kind, all at the same time, and judges them only by the JSON
// state dumps they write. play scripts the pad, runs the game and loads the dumps into a Played.
// The test then finds the first frame that shows the projectile, checks its damage, owner and
// speed there, and hands that frame to the row's own check, which counts from it. Dumping starts
// at kFirst, the frame after the button goes down.
constexpr int kFirst = 421;
// The kinds the dumps hold: every kind a check below asks for.
constexpr const char* kKinds =
    "zombi,enexplosion,flameamo,snowballamo,minisnowballamo,javelinamo,implosionamo,gunamo,gunamobullet,boomerangamo";

// Keyed by frame number because the extra frames leave gaps. Asking for a frame that was not
// dumped throws, so a row's check must keep to its last and extra frames.
struct Played {
    std::map<int, json> dumps;
    const json& at(int frame) const { return dumps.at(frame); }
    std::vector<json> all(int frame, const char* kind) const { return of_kind(at(frame), kind); }
    // Gives a null value once the zombie is gone, so callers test is_object before they read its
    // fields.
    json zombie(int frame) const {
        auto z = all(frame, "zombi");
        return z.empty() ? json() : z[0];
    }
};

// Dumps every frame from kFirst to last, plus the single frames in extra, which reach late events
// without dumping all the frames between.
Played play(const std::string& ammo, const std::string& count, int last, const std::vector<int>& extra) {
    // The ammo name and process id keep the directories of runs playing at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("zwomp-ammo2-" + ammo + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game reads it. The stick is set 20 frames before the shot, and the button is held
    // from 420 to 422.
    std::ofstream(dir / "in.txt") << "1 pad0 connect\n"
                                     "400 pad0 axis 32787 1\n"
                                     "400 pad0 axis 32788 0\n"
                                     "420 pad0 32774 down\n"
                                     "422 pad0 32774 up\n";
    std::vector<int> frames;
    for (int f = kFirst; f <= last; ++f) frames.push_back(f);
    frames.insert(frames.end(), extra.begin(), extra.end());
    // The run must reach the latest dump: the implosion has last 430 and extra up to 525, so the
    // game plays 526 frames.
    int end = last;
    for (int f : extra) end = std::max(end, f);
    std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --seed 5 --start-room forest1 --frames " +
                      std::to_string(end + 1) + " --save-dir " + (dir / "save").string() + " --input " +
                      (dir / "in.txt").string() + " --set amo[1]=" + ammo + " --set " + count + "=50" +
                      " --spawn 410:zombi:@voltpug+70:@voltpug --dump-kinds " + kKinds;
    for (int f : frames) cmd += " --dump-state " + std::to_string(f) + ":" + (dir / (std::to_string(f) + ".json")).string();
    cmd += " >/dev/null 2>&1";
    Played run;
    // EXPECT and not ASSERT, which can't be used in a function that returns a value.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    for (int f : frames) {
        std::ifstream in(dir / (std::to_string(f) + ".json"));
        // With exceptions off, an absent or broken dump becomes a discarded value instead of
        // throwing out of the worker.
        run.dumps[f] = json::parse(in, nullptr, false);
    }
    fs::remove_all(dir);
    return run;
}

// The first frame from kFirst on that shows the kind, 0 when none does.
int first_frame(const Played& r, const char* kind, int last) {
    // Only the unbroken stretch up to last is searched; 0 can stand for none because real frames
    // start at 421.
    for (int f = kFirst; f <= last; ++f)
        if (!r.all(f, kind).empty()) return f;
    return 0;
}

TEST(AmmoKindsHeadless, EachKindFliesAndActsOnTheZombieAsTheDumpsShow) {
    const struct {
        const char* ammo;
        const char* count;
        const char* kind;
        double dam;
        // Each kind scales the 15 its own way: the snowball keeps two thirds (10), the javelin
        // gains half (22.5), the implosion keeps a twentieth (0.75).
        double speed;  // at its making: the pistol's 15 by the conversion
        int last;
        std::vector<int> extra;
        std::function<void(const Played&, int made)> after;
    } kCases[] = {
        {"flame", "flames", "flameamo", 31.25, 15 / 6.5, 460, {},
         [](const Played& r, int made) {
             // Sideways across its heading: the offset runs +3, 0, -3, -6, -6, -3 ...
             std::vector<double> offsets;
             // A frame without the flame adds nothing, so a flame that dies within six frames
             // fails the comparison by its shorter list.
             for (int f = made; f < made + 6; ++f)
                 if (auto fl = r.all(f, "flameamo"); !fl.empty()) offsets.push_back(fl[0]["offset"].get<double>());
             EXPECT_EQ(offsets, (std::vector<double>{3, 0, -3, -6, -6, -3}));
             bool burnt = false;
             for (int f = made; f <= 460; ++f) burnt |= r.zombie(f).is_object() && r.zombie(f)["dam"] == 31.25;
             EXPECT_TRUE(burnt) << "it reached the zombie and burnt it";
         }},
        {"snowball", "snowballs", "snowballamo", 25, 10, 445, {},
         [](const Played& r, int made) {
             // Stops at the first frame holding exactly eight fragments and keeps its number; 0
             // means it never happened.
             int shattered = 0;
             for (int f = made; f <= 445 && !shattered; ++f)
                 if (r.all(f, "minisnowballamo").size() == 8) shattered = f;
             ASSERT_GT(shattered, 0) << "eight fragments";
             for (const json& m : r.all(shattered, "minisnowballamo")) {
                 EXPECT_EQ(m["dam"], 5);
                 // Eight fragments at multiples of 45 degrees fit a full circle.
                 EXPECT_NEAR(std::fmod(m["direction"].get<double>(), 45), 0, 1e-6);
             }
             EXPECT_TRUE(r.all(shattered, "snowballamo").empty());
         }},
        {"javelin", "javelins", "javelinamo", 25, 22.5, 440, {},
         [](const Played& r, int made) {
             int riding = 0;
             for (int f = made; f <= 440; ++f) {
                 const auto jv = r.all(f, "javelinamo");
                 const json z = r.zombie(f);
                 // Only frames with both the javelin and a stunned zombie are compared, so the
                 // count of at least two below keeps the test from passing with nothing compared.
                 if (jv.empty() || !z.is_object() || z["stunned"] != 1) continue;
                 EXPECT_EQ(z["stunner"], jv[0]["id"]);
                 EXPECT_EQ(z["x"], jv[0]["x"]) << "the zombie rides the javelin, frame " << f;
                 EXPECT_EQ(z["y"], jv[0]["y"]);
                 ++riding;
             }
             EXPECT_GE(riding, 2);
         }},
        {"implosion", "implosions", "implosionamo", 25, 0.75, 430, {515, 520, 525},
         [](const Played& r, int made) {
             // Five frames at 5 px would be 25 px; asking for more than 10 leaves room for the
             // ground's push.
             const json z0 = r.zombie(made), z1 = r.zombie(made + 5);
             ASSERT_TRUE(z0.is_object() && z1.is_object());
             // 5 px a frame toward it; the ground it is pulled into pushes back a little.
             EXPECT_LT(z1["x"].get<double>(), z0["x"].get<double>() - 10) << "pulled toward the implosion";
             EXPECT_EQ(z1["stunned"], 1);
             EXPECT_EQ(z1["stunner"], r.all(made + 5, "implosionamo")[0]["id"]);
             int blasts = 0;
             // A blast showing in either of the two sampled frames is enough.
             for (int f : {515, 520}) blasts += static_cast<int>(r.all(f, "enexplosion").size());
             EXPECT_GT(blasts, 0) << "it burst";
             EXPECT_TRUE(r.all(525, "implosionamo").empty());
         }},
        {"gun", "guns", "gunamo", 25, 3.75, 445, {},
         [](const Played& r, int made) {
             const auto g = r.all(made + 2, "gunamo");
             ASSERT_FALSE(g.empty());
             EXPECT_EQ(g[0]["weapon"], "pistol");
             EXPECT_EQ(g[0]["interval"], 8);
             int volleys = 0;
             for (int f = made; f <= 445; ++f)
                 for (const json& b : r.all(f, "gunamobullet"))
                     if (b["speed"].get<double>() > 14) {
                         ++volleys;
                         EXPECT_EQ(b["dam"], 12.5);
                         EXPECT_EQ(b["ordam"], 25);
                     }
             EXPECT_GE(volleys, 2) << "a bullet every 8 frames";
         }},
        {"boomerang", "boomerangs", "boomerangamo", 12.5, 11.25, 445, {},
         [](const Played& r, int made) {
             // Straight at first, then its heading turns 15 degrees a frame, or a hit stuns the zombie.
             bool turned = false, stunned = false;
             // Starts one frame after the making, so that the frame before it is always a dumped
             // one that can show the boomerang.
             for (int f = made + 1; f <= 445; ++f) {
                 const auto a = r.all(f - 1, "boomerangamo"), b = r.all(f, "boomerangamo");
                 if (!a.empty() && !b.empty() && std::abs(b[0]["direction"].get<double>() - a[0]["direction"].get<double>()) == 15)
                     turned = true;
                 if (r.zombie(f).is_object() && r.zombie(f)["stunned"] == 1) stunned = true;
             }
             EXPECT_TRUE(turned || stunned);
         }},
    };
    // Declared after kCases, whose rows the workers use by reference. If an ASSERT leaves the test
    // early, the futures are destroyed first and wait for their runs, so the rows outlive them.
    std::vector<std::future<Played>> runs;
    for (const auto& c : kCases)
        runs.push_back(std::async(std::launch::async, [&c] { return play(c.ammo, c.count, c.last, c.extra); }));
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const auto& c = kCases[n];
        SCOPED_TRACE(c.ammo);
        const Played run = runs[n].get();
        const int made = first_frame(run, c.kind, c.last);
        // Must stop here on failure: the next line takes the first element of a list that would be
        // empty.
        ASSERT_GT(made, 0) << "the bullet turned into the ammo's projectile";
        const json shot = run.all(made, c.kind)[0];
        EXPECT_EQ(shot["dam"], c.dam);
        EXPECT_EQ(shot["plyr"], "voltpugarm");
        // The tolerance allows for a speed that has already changed by the first dump showing the
        // projectile.
        EXPECT_NEAR(shot["speed"].get<double>(), c.speed, 0.5);
        EXPECT_TRUE(shot.contains("direction"));
        c.after(run, made);
    }
}

}  // namespace
