/*
 * Starts the game's executable as a child process for 560 frames and judges it by the files it
 * leaves behind: a trace of the rooms entered, JSON dumps of the state at chosen frames, and
 * screenshots. A test writes its timed input into the run's own directory, closes that file, plays
 * once, then reads the rooms and dumps. The frame numbers tie these parts together: a dump or
 * screenshot shows the menu only if it falls between the right presses, so moving a press means
 * checking the capture frames too.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "headless_run.hpp"
#include "runtime/gfx/image.hpp"

// The run set-up headless from the command line: from the title a key script (and player 2's
// pad) walks into the set-up, edits the name, scheme and hat rows and starts the run, which
// arrives in its first room with the lives, names, hats and bindings chosen.
namespace {

namespace fs = std::filesystem;

using zw_test::first_of;

struct Script {
    std::ofstream in;
    explicit Script(const fs::path& p) : in(p) {}
    // The input is held for one frame: press(5, "key SPACE") writes "5 key SPACE down" and "6 key
    // SPACE up". The presses in these scripts lie at least five frames apart, so one is released
    // before the next begins.
    void press(long frame, const std::string& what) {
        in << frame << " " << what << " down\n" << frame + 1 << " " << what << " up\n";
    }
};

// Owns a temporary directory for one run. The process id in its name keeps test processes running
// side by side apart, and the destructor deletes it with all its contents, so screenshots worth
// having must be copied out by keep before then.
struct HeadlessRun {
    fs::path dir;
    std::vector<std::string> rooms;
    explicit HeadlessRun(const char* name) : dir(fs::temp_directory_path() / (std::string("zwomp-setup-") + name + "-" +
                                                                      std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~HeadlessRun() { fs::remove_all(dir); }
    fs::path at(const char* name) const { return dir / name; }
    // Gives false when the command fails, before the trace is read. Rooms are appended in the
    // order of the trace and never cleared, so a second play on the same object would add to the
    // first one's list.
    bool play(const std::string& options) {
        const std::string cmd = std::string(ZWOMP_EXE) + " --headless --shots-only --start-room title --input " +
                                at("in.txt").string() + " --save-dir " + at("save").string() + " --trace " +
                                at("t.jsonl").string() + " " + options + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return false;
        std::ifstream t(at("t.jsonl"));
        for (std::string line; std::getline(t, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j["event"] == "room") rooms.push_back(j["room"].get<std::string>());
        }
        return true;
    }
    // A missing or malformed dump makes the parser throw, which fails the test; there is no empty
    // result to check for.
    nlohmann::json dump(const char* name) const {
        std::ifstream d(at(name));
        return nlohmann::json::parse(d);
    }
    // Does nothing unless the environment variable names a directory. Screenshots of an earlier
    // run there are overwritten.
    void keep(const std::vector<const char*>& names) const {
        if (const char* k = std::getenv("ZWOMP_KEEP_SCREENSHOTS"))
            for (const char* n : names) fs::copy_file(at(n), fs::path(k) / n, fs::copy_options::overwrite_existing);
    }
};

// Counts unequal pixels over the size of a, so b must be at least as large.
int differing(const rt::Image& a, const rt::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

// The order is that of the layout arrays in both tests, which are compared by index. Player 2's
// globals have the same names with a 2 appended.
const char* const kBindings[] = {"grun", "gjump", "gshoot", "glockon", "gswitchtarget",
                                 "gslcamou", "gslcamod", "gslcwpnl", "gslcwpnr"};

TEST(RunSetupHeadless, OnePlayerEditsNameSchemeAndHatAndStartsTheCampaign) {
    HeadlessRun run("solo");
    {
        // The inner block destroys the stream, which flushes and closes the script before the game
        // is started to read it.
        Script s(run.at("in.txt"));
        s.press(5, "key SPACE");    // skip the intro
        s.press(100, "key SPACE");  // play
        s.press(110, "key SPACE");  // ZWOMP-PAIGN
        s.press(115, "key S");      // players
        s.press(120, "key S");      // first letter
        s.press(125, "key D");      // A -> B
        s.press(130, "key SPACE");  // on to the second letter
        s.press(135, "key A");      // A -> Z
        s.press(140, "key SPACE");
        s.press(145, "key SPACE");  // on to the scheme
        s.press(150, "key D");      // layout A, and its overlay
        s.press(155, "key S");
        s.press(160, "key S");      // the hat
        s.press(165, "key D");      // the snapback hat, the only one earned
        s.press(175, "key S");      // start
        s.press(180, "key SPACE");
    }
    // msthirty=1 unlocks hat 12, so one step right from no hat lands on it. The dump at 170 falls
    // between the hat press at 165 and the move to start at 175; the screenshots at 128 and 168
    // lie on either side of the scheme change at 150 that raises the overlay.
    ASSERT_TRUE(run.play("--frames 560 --set msthirty=1 --dump-state 170:" + run.at("d170.json").string() +
                         " --dump-state 550:" + run.at("d550.json").string() + " --screenshot 128:" +
                         run.at("setup-one.png").string() + " --screenshot 168:" + run.at("setup-overlay.png").string()));
    EXPECT_EQ(run.rooms, (std::vector<std::string>{"title", "forest1"}));

    const auto d170 = run.dump("d170.json");
    const nlohmann::json* mm = first_of(d170, "mmcontrol");
    const nlohmann::json* fx = first_of(d170, "fxcontrol");
    ASSERT_TRUE(mm && fx);
    EXPECT_EQ((*mm)["menu"], "zwomppaign");
    // From row 1, two S presses reach the first letter on row 3, three confirms lead to the scheme
    // on row 6, and two more S presses end on row 8.
    EXPECT_EQ((*mm)["option"], 8);
    EXPECT_EQ((*mm)["p2option"], 1);
    EXPECT_NEAR((*mm)["ovoi"].get<double>(), 1 - 20 * 0.0075, 1e-9) << "raised at frame 150";
    EXPECT_EQ((*mm)["ovoii"], 0);
    for (const char* f : {"ani", "anii", "vpy", "vpxs"}) EXPECT_TRUE(fx->contains(f)) << f;
    EXPECT_EQ((*fx)["ani"], 0);

    const auto d550 = run.dump("d550.json");
    const auto& g = d550["globals"];
    EXPECT_EQ(g["players"], 1);
    EXPECT_EQ(g["livei"], 3);
    EXPECT_EQ(g["liveii"], 0);
    EXPECT_EQ(g["p1name"], "BZA");
    EXPECT_EQ(g["p2name"], "AAA");
    EXPECT_EQ(g["csi"], 1);
    EXPECT_EQ(g["csii"], 0);
    EXPECT_EQ(g["hati"], 12);
    // Layout A as the save's defaults have it, and player 2 on the fixed default layout.
    const double layout_a[] = {32779, 32774, 32776, 32775, 32773, 32781, 32782, 32783, 32784};
    // A -1 marks an action with no button bound to it.
    const double fixed[] = {32775, 32776, 32774, 32773, 32772, -1, 32780, -1, 32779};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(g[kBindings[i]], layout_a[i]) << kBindings[i];
        EXPECT_EQ(g[std::string(kBindings[i]) + "2"], fixed[i]) << kBindings[i] << "2";
    }

    rt::Image one, overlay;
    ASSERT_TRUE(rt::read_png(run.at("setup-one.png").string(), one));
    ASSERT_TRUE(rt::read_png(run.at("setup-overlay.png").string(), overlay));
    EXPECT_GT(differing(one, overlay), one.width * one.height / 20) << "the overlay lies over the set-up";
    run.keep({"setup-one.png", "setup-overlay.png"});
}

TEST(RunSetupHeadless, TwoPadsStartATwoPlayerEndlessRunWithBothPlayersLivesAndBindings) {
    HeadlessRun run("coop");
    {
        Script s(run.at("in.txt"));
        // Both pads must be there before the switch to two players, which does not hold with
        // fewer.
        s.in << "1 pad0 connect\n1 pad1 connect\n";
        s.press(5, "key SPACE");
        s.press(100, "key SPACE");
        s.press(105, "key S");
        s.press(110, "key SPACE");    // ETERNA-ZWOMP
        s.press(115, "key S");
        s.press(120, "key D");        // two players
        s.press(125, "pad1 32784");   // player 2's first letter A -> B
        s.press(130, "pad1 32782");
        s.press(135, "pad1 32782");
        s.press(140, "pad1 32782");   // player 2's scheme
        s.press(145, "pad1 32784");
        s.press(150, "pad1 32784");   // layout B
        // From row 2 the first W reaches row 1 and the second wraps round to the start on row 9.
        s.press(165, "key W");
        s.press(170, "key W");        // start
        s.press(175, "key SPACE");
    }
    ASSERT_TRUE(run.play("--frames 560 --dump-state 160:" + run.at("d160.json").string() + " --dump-state 550:" +
                         run.at("d550.json").string() + " --screenshot 160:" + run.at("setup-two.png").string()));
    EXPECT_EQ(run.rooms, (std::vector<std::string>{"title", "box"}));

    const auto d160 = run.dump("d160.json");
    const nlohmann::json* mm = first_of(d160, "mmcontrol");
    ASSERT_TRUE(mm);
    EXPECT_EQ((*mm)["menu"], "eternazwomp");
    EXPECT_EQ((*mm)["option"], 2);
    EXPECT_EQ((*mm)["p2option"], 4);
    EXPECT_EQ((*mm)["ovoi"], 0);
    // The scheme changes at 145 and at 150. Ten fading steps of 0.0075 after the second leave
    // 0.925, whereas fifteen after the first would leave 0.8875, so the bound also proves that the
    // second change raised the overlay again.
    EXPECT_GT((*mm)["ovoii"].get<double>(), 0.9);

    const auto d550 = run.dump("d550.json");
    const auto& g = d550["globals"];
    EXPECT_EQ(g["players"], 2);
    EXPECT_EQ(g["livei"], 2);
    EXPECT_EQ(g["liveii"], 2);
    EXPECT_EQ(g["p2name"], "BAA");
    EXPECT_EQ(g["csi"], 0);
    EXPECT_EQ(g["csii"], 2);
    // The roles are the reverse of the solo run: player 2 has the chosen layout and player 1, on
    // scheme 0, the fixed one.
    const double layout_b[] = {32775, 32773, 32776, 32774, 32780, 32781, 32782, 32783, 32784};
    const double fixed[] = {32775, 32776, 32774, 32773, 32772, -1, 32780, -1, 32779};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(g[kBindings[i]], fixed[i]) << kBindings[i];
        EXPECT_EQ(g[std::string(kBindings[i]) + "2"], layout_b[i]) << kBindings[i] << "2";
    }
    rt::Image two;
    ASSERT_TRUE(rt::read_png(run.at("setup-two.png").string(), two));
    run.keep({"setup-two.png"});
}

}  // namespace
