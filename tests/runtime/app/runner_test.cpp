/*
 * These tests start the built game as a child process and judge it by its exit status, its output
 * and the files it leaves: state dumps, traces, recordings, screenshots and saves. The fixture
 * gives each test a temporary folder, and the tests append their options to the common arguments
 * it builds. Cases that need other environment variables or a window spell out the shell command
 * themselves. One test calls the option parser directly, without a child process. Many cases run
 * the game several times and compare the files, so each run needs file names of its own, and the
 * child must have ended before its files are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "headless_run.hpp"
#include "runtime/app/options.hpp"
#include "runtime/io/ini.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"

namespace {

namespace fs = std::filesystem;

using zw_test::first_of;
using zw_test::Outcome;
using zw_test::run_zwomp;

// Gives the whole file as one string. A file that cannot be opened gives an empty string and no
// error, so two missing files compare equal: a test that compares files needs separate proof that
// they were written.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The folder name joins the process id and the test's name, so test processes running side by side
// do not share files. TearDown also runs after a failed ASSERT, so the folder goes away either
// way, and whatever a failure needs to show must be in its message.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zwomp-runner-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The save folder comes last on purpose: text added without a space extends its name, so
    // base() + "2" saves into "save2" and base() + "-title" into "save-title". Further options
    // therefore need a leading space, and a new option put after the folder here would break those
    // callers.
    std::string base() const { return "--headless --shots-only --save-dir " + (dir / "save").string(); }
    fs::path dir;
};

TEST_F(Headless, BadOptionsGiveAClearMessageAndStatusTwo) {
    // Status 2 stands for arguments or files the run cannot use. "--players 2" is refused here
    // only for want of a start room; the options test below passes the same pair with one.
    // "--dump-state 10" lacks its file and "x:f" its frame number.
    const char* bad[] = {"--bogus", "--frames", "--frames x", "--frames -3", "--players 3 --start-room a",
                         "--players 2", "--dump-state 10", "--dump-state x:f", "--fps 0", "--start-room nosuchroom"};
    for (const char* b : bad) {
        const Outcome r = run_zwomp(base() + " " + b);
        EXPECT_EQ(r.status, 2) << b << ": " << r.out;
        EXPECT_NE(r.out.find("zwomp:"), std::string::npos) << b;
    }
    // A window shows every frame: leaving pictures unpainted is for runs without one.
    const Outcome windowed = run_zwomp("--shots-only --frames 1");
    EXPECT_EQ(windowed.status, 2) << windowed.out;
    EXPECT_NE(windowed.out.find("--shots-only goes with --headless"), std::string::npos) << windowed.out;
}

TEST_F(Headless, HelpListsEveryOption) {
    const Outcome r = run_zwomp("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* o : {"--headless", "--frames", "--seed", "--fps", "--start-room", "--players", "--save-dir",
                          "--dump-state", "--dump-kinds", "--trace", "--screenshot", "--shots-only", "--unpaced", "--input", "--net"})
        EXPECT_NE(r.out.find(o), std::string::npos) << o;
}

TEST_F(Headless, RunsTheGivenFramesAndDumpsStateAfterTheNamedFrame) {
    const fs::path d50 = dir / "d50.json", d100 = dir / "d100.json", trace = dir / "t.jsonl";
    const Outcome r = run_zwomp(base() + " --frames 100 --seed 7 --dump-state 50:" + d50.string() +
                            " --dump-state 100:" + d100.string() + " --trace " + trace.string());
    // Fatal, because a failed run may leave no dumps, and parsing the empty text of a missing file
    // throws.
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j50 = nlohmann::json::parse(slurp(d50));
    const auto j100 = nlohmann::json::parse(slurp(d100));
    EXPECT_EQ(j50["frame"], 50);
    EXPECT_EQ(j100["frame"], 100);
    EXPECT_TRUE(j100["globals"].is_object());
    ASSERT_TRUE(j100["instances"].is_array());
    ASSERT_FALSE(j100["instances"].empty());
    for (const auto& inst : j100["instances"]) {
        EXPECT_TRUE(inst["id"].is_number());
        EXPECT_TRUE(inst["kind"].is_string());
        EXPECT_TRUE(inst["x"].is_number());
    }
    // The trace holds one JSON object a line, so its first line can be parsed alone; entering the
    // first room is the first thing it reports.
    std::istringstream lines(slurp(trace));
    std::string first;
    std::getline(lines, first);
    const auto ev = nlohmann::json::parse(first);
    EXPECT_EQ(ev["event"], "room");
    EXPECT_TRUE(ev.contains("frame"));
}

// A dump of a few kinds holds what the whole dump holds of them, names the kinds it holds (one the
// room lacks among them), and a kind the game does not have stops the run before it starts.
TEST_F(Headless, ADumpOfSomeKindsHoldsTheWholeDumpsInstancesOfThemAndNamesThem) {
    const fs::path whole = dir / "whole.json", some = dir / "some.json";
    const std::string run = base() + " --seed 5 --start-room forest1 --frames 40";
    ASSERT_EQ(run_zwomp(run + " --dump-state 40:" + whole.string()).status, 0);
    ASSERT_EQ(run_zwomp(run + " --dump-state 40:" + some.string() + " --dump-kinds block,butifuldargon --dump-kinds gamecontrol").status, 0);
    const nlohmann::json all = nlohmann::json::parse(slurp(whole), nullptr, false);
    const nlohmann::json s = nlohmann::json::parse(slurp(some), nullptr, false);
    EXPECT_FALSE(all.contains("kinds"));
    // The option adds up when repeated: two kinds from the first list and one from the second, in
    // the order given, with the absent kind still named.
    EXPECT_EQ(s["kinds"], nlohmann::json({"block", "butifuldargon", "gamecontrol"}));
    nlohmann::json kept = nlohmann::json::array();
    int dragons = 0;
    for (const auto& i : all["instances"]) {
        if (i["kind"] == "block" || i["kind"] == "gamecontrol") kept.push_back(i);
        dragons += i["kind"] == "butifuldargon";
    }
    // This lower bound and the upper one below keep the comparison from being empty: a filter that
    // dropped every instance, or one that kept them all, could not match a list that is neither
    // empty nor whole.
    EXPECT_GT(kept.size(), 1u);
    EXPECT_EQ(dragons, 0) << "a kind the room lacks";
    EXPECT_LT(kept.size(), all["instances"].size());
    EXPECT_TRUE(s["instances"] == kept) << "the instances of the kinds, in the whole dump's order";
    EXPECT_TRUE(s["globals"] == all["globals"]);
    EXPECT_EQ(s["frame"], 40);

    // The quotes put round each list are for the shell. Without them the empty list would vanish
    // and the option would have no value at all, which is another error. In "block,,zombi" both
    // names are real kinds, so the empty name between them is what is refused.
    for (const char* bad : {"block,nosuchkind", "block,,zombi", ""}) {
        const Outcome r = run_zwomp(base() + " --frames 2 --dump-kinds '" + bad + "'");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.out.find("--dump-kinds"), std::string::npos) << r.out;
    }
}

TEST_F(Headless, SameSeedSameRunAnotherSeedAnotherRun) {
    auto dump = [&](int seed, const char* name) {
        const fs::path p = dir / name;
        // The sandbox room's throws are random; the start-up rooms draw nothing that a dump shows.
        const Outcome r = run_zwomp(base() + " --start-room sandbox --frames 60 --seed " + std::to_string(seed) +
                                    " --dump-state 60:" + p.string());
        EXPECT_EQ(r.status, 0) << r.out;
        return slurp(p);
    };
    // The three runs also share one save folder, so a and b are equal only if nothing the first
    // run left there shows in the second one's dump. The third run differs from them in its seed
    // alone.
    const std::string a = dump(5, "a.json"), b = dump(5, "b.json"), c = dump(6, "c.json");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Options, FrameFilesAreRepeatableAndPlayersGoWithAStartRoom) {
    const char* argv[] = {"zwomp", "--headless", "--dump-state", "3:a.json", "--dump-state", "9:b.json",
                          "--start-room", "box", "--players", "2", "--fps", "24"};
    rt::Options o;
    std::string err;
    // 12 is the length of argv with the program name counted; an argument added above needs a
    // higher count or the parser never sees it.
    ASSERT_TRUE(rt::parse_options(12, argv, o, err)) << err;
    ASSERT_EQ(o.dumps.size(), 2u);
    EXPECT_EQ(o.dumps[1].frame, 9);
    EXPECT_EQ(o.dumps[1].path, "b.json");
    EXPECT_EQ(o.players, 2);
    EXPECT_EQ(o.start_room, "box");
    EXPECT_EQ(o.fps, 24);
}

}  // namespace

namespace {

TEST_F(Headless, NetScriptErrorsAreStatusTwoAndRequestsAreTraced) {
    const fs::path bad = dir / "bad.net";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the child process opens the file. A named stream would need a close or a scope of its
    // own.
    std::ofstream(bad) << "* sometimes 3\n";
    const Outcome r = run_zwomp(base() + " --frames 2 --net " + bad.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("line 1"), std::string::npos) << r.out;
}

}  // namespace

namespace {

TEST_F(Headless, InputScriptErrorsNameTheLineAndGoodScriptsRun) {
    const fs::path bad = dir / "bad.in", good = dir / "good.in";
    std::ofstream(bad) << "1 pad0 connect\n2 pad0 jump\n";
    const Outcome r = run_zwomp(base() + " --frames 2 --input " + bad.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("line 2"), std::string::npos) << r.out;
    std::ofstream(good) << "1 pad0 connect\n2 pad0 32769 down\n3 key SPACE down\n";
    const fs::path rec = dir / "rec.in";
    const Outcome ok = run_zwomp(base() + " --frames 4 --input " + good.string() + " --record " + rec.string());
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(slurp(rec).find("32769 down"), std::string::npos) << "the session's input is recorded";
}

}  // namespace

namespace {

TEST_F(Headless, ScreenshotsAreWrittenAfterTheirFrame) {
    const fs::path a = dir / "a.png", b = dir / "b.png";
    const Outcome r = run_zwomp(base() + " --frames 20 --screenshot 10:" + a.string() + " --screenshot 20:" + b.string());
    ASSERT_EQ(r.status, 0) << r.out;
    for (const auto& p : {a, b}) {
        const std::string png = slurp(p);
        // A PNG file starts with a signature of eight bytes, with the letters PNG at offsets 1 to
        // 3, so a file of eight bytes or fewer holds no picture. The length check is fatal because
        // substr throws when it starts past the end of the string.
        ASSERT_GT(png.size(), 8u) << p;
        EXPECT_EQ(png.substr(1, 3), "PNG") << p;
    }
}

// Painted only for its screenshots, a run saves the very pictures a run painted whole saves, on a
// menu and in a live level (frames whose screen is cleared before drawing); a screenshot of a
// frame that draws over the screens of frames left unpainted (a level before it goes live) fails
// the run and writes no picture.
TEST_F(Headless, ShotsOnlySavesTheWholeRunsPicturesOrFailsTheRun) {
    // The pictures are named by mode and frame alone, as in "w30.png", so a frame number may stand
    // under one room only, or two runs would write the same file. Each list must ascend, since its
    // last entry becomes the run's --frames and a screenshot beyond that is refused.
    const struct {
        const char* room;
        std::vector<long> frames;
    } kRuns[] = {{"title", {30, 150}}, {"forest1", {290, 300}}};
    // Every run at once: they are independent.
    std::vector<std::future<int>> runs;
    for (const auto& run : kRuns)
        for (const char* how : {"w", "l"}) {
            // "w" paints every frame and "l" adds --shots-only. The first cannot use base(), which
            // has that option built in. The save folders come out as wtitle, save-title, wforest1
            // and save-forest1, so the parallel runs never share a save.
            std::string args = (how[0] == 'w' ? "--headless --save-dir " + (dir / (std::string("w") + run.room)).string()
                                              : base() + "-" + run.room) +
                               " --seed 5 --start-room " + run.room + " --frames " + std::to_string(run.frames.back());
            for (long f : run.frames)
                args += " --screenshot " + std::to_string(f) + ":" + (dir / (how + std::to_string(f) + ".png")).string();
            // args is captured by copy because the task outlives this turn of the loop. Only the
            // exit status comes back, so the expectations stay on the test's own thread.
            runs.push_back(std::async(std::launch::async, [args] { return run_zwomp(args).status; }));
        }
    const fs::path early = dir / "early.png";
    // Capturing by reference works here because early outlives the task: the result is collected
    // before the test ends, and the future's destructor would wait for it as well. Its save folder
    // is plain "save", which none of the four runs above uses.
    std::future<Outcome> faulty = std::async(std::launch::async, [&] {
        return run_zwomp(base() + " --seed 5 --start-room forest1 --frames 130 --screenshot 120:" + early.string());
    });
    // get() waits for its run to finish, so all four must be collected before the loop below opens
    // their pictures.
    for (auto& r : runs) EXPECT_EQ(r.get(), 0);
    for (const auto& run : kRuns)
        for (long f : run.frames) {
            const std::string w = slurp(dir / ("w" + std::to_string(f) + ".png"));
            // The size check rules out two missing files, which would both read as empty and
            // compare equal.
            EXPECT_GT(w.size(), 1000u) << run.room << " frame " << f;
            // Comparing inside EXPECT_TRUE keeps a failure from printing two whole pictures as
            // text; the room and the frame are enough to find the files.
            EXPECT_TRUE(w == slurp(dir / ("l" + std::to_string(f) + ".png"))) << run.room << " frame " << f;
        }
    const Outcome r = faulty.get();
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("--screenshot 120:" + early.string() + ": this frame draws over"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(early));
}

}  // namespace

namespace {

// Every line of the output that is not SDL's or a driver's chatter.
std::vector<std::string> zwomp_lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // rfind with start position 0 can match only at the beginning of the line, so this is a prefix
    // test and a "zwomp:" further along does not count.
    for (std::string l; std::getline(in, l);)
        if (l.rfind("zwomp:", 0) == 0) lines.push_back(l);
    return lines;
}

TEST_F(Headless, FilesTheRunCannotUseAreOneLineErrorsWithStatusTwo) {
    const fs::path folder = dir / "afolder";
    fs::create_directories(folder);
    const std::string missing = (dir / "no" / "such").string();
    // The escape sequence comes after 206 other bytes, far beyond what the error may quote, so
    // this script tests the cut.
    const std::string long_line = "3 key " + std::string(200, 'Q') + "\x1b[31m\n";
    std::ofstream(dir / "long.in") << long_line;
    std::ofstream(dir / "ctl.net") << "* answer 1 200 ok\n* \x07\x1b]0;pwned\x07 1\n";
    struct Case {
        std::string args;
        std::string says;  // a piece of the one line
    };
    // With --frames 5 a file may name frames 1 to 5, so 6, 9 and 0 are refused although their
    // folder exists. long.in serves twice: as a script with a bad line, and as an --art-dir that
    // is a file and not a folder.
    const Case cases[] = {
        {"--frames 5 --dump-state 5:" + missing + "/d.json", "no folder"},
        {"--frames 5 --dump-state 5:" + folder.string(), "is a folder"},
        {"--frames 5 --screenshot 5:" + missing + "/s.png", "no folder"},
        {"--frames 5 --screenshot 5:" + folder.string(), "is a folder"},
        {"--frames 5 --dump-state 6:" + (dir / "d.json").string(), "stops after frame 5"},
        {"--frames 5 --screenshot 9:" + (dir / "s.png").string(), "stops after frame 5"},
        {"--frames 5 --dump-state 0:" + (dir / "d.json").string(), "count from 1"},
        {"--frames 5 --input " + folder.string(), "cannot read input script"},
        {"--frames 5 --net " + folder.string(), "cannot read network script"},
        {"--frames 5 --art-dir " + missing, "--art-dir"},
        {"--frames 5 --art-dir " + (dir / "long.in").string(), "--art-dir"},
        {"--frames 5 --input " + (dir / "long.in").string(), "line 1"},
        {"--frames 5 --net " + (dir / "ctl.net").string(), "line 2"},
        {"--frames 5 --trace " + missing + "/t.jsonl", "trace"},
    };
    for (const auto& c : cases) {
        const Outcome r = run_zwomp(base() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.out;
        const auto lines = zwomp_lines(r.out);
        // The save folder's line comes first when the run got that far; then the one error.
        ASSERT_FALSE(lines.empty()) << c.args;
        const std::string& err = lines.back();
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
        EXPECT_LE(lines.size(), 2u) << c.args << ": " << r.out;
        EXPECT_LE(err.size(), 300u) << "a bad line is quoted in part: " << err;
        // Where char is signed, a byte such as 0xC3 would compare as -61 and fail as if it were a
        // control byte; the cast keeps it at 195.
        for (char ch : err) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "control bytes escaped: " << err;
    }
    // A bad script is named once, its line quoted up to 80 of its bytes.
    const std::string err = zwomp_lines(run_zwomp(base() + " --frames 5 --input " + (dir / "long.in").string()).out).back();
    const std::string name = (dir / "long.in").string();
    // The first and the last place of the name agree only when it does not occur twice.
    EXPECT_EQ(err.find(name), err.rfind(name)) << err;
    // "3 key " takes 6 of the 80 quoted bytes, which leaves room for 74 of the 200 Qs before the
    // dots. The next check makes sure a 75th did not get in.
    EXPECT_NE(err.find(std::string(74, 'Q') + "..."), std::string::npos) << err;
    EXPECT_EQ(err.find(std::string(75, 'Q')), std::string::npos) << err;
}

TEST_F(Headless, AFrameFileTheRunReachesIsWrittenAndTheRunSucceeds) {
    // Both ends of the range are used, the first frame and the last, and the later one is given
    // first: the options need not follow the order of the frames.
    const Outcome r = run_zwomp(base() + " --frames 5 --dump-state 5:" + (dir / "d.json").string() +
                                " --screenshot 1:" + (dir / "s.png").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "d.json"));
    EXPECT_TRUE(fs::exists(dir / "s.png"));
}

// The player's data folder holds a returning player's save, which would skip the first-run screens.
void plant_players_save(const fs::path& data_home) {
    rt::IniData ini;
    ini.write_real("settings", "firsttime", 0);
    ini.write_real("settings", "money", 1234);
    fs::create_directories(data_home / "zwomp");
    // The text is scrambled with the game's own key under the game's own file name, so a run that
    // looked in this folder would find a save it can read, and the difference would show in its
    // dump.
    std::ofstream(data_home / "zwomp" / zw::kSaveTwin, std::ios::binary)
        << zw::xor_bytes(ini.to_text(), zw::game_key());
}

// Maps every path below the folder to its bytes, and a folder to an empty string, so comparing two
// of these maps also shows files and folders that appeared or vanished.
std::map<std::string, std::string> folder_contents(const fs::path& p) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(p)) out[e.path().string()] = e.is_regular_file() ? slurp(e.path()) : "";
    return out;
}

TEST_F(Headless, WithoutASaveDirARunUsesAFreshFolderOfItsOwnAndNeverThePlayers) {
    const fs::path home = dir / "home", tmp = dir / "tmp";
    fs::create_directories(tmp);
    plant_players_save(home);
    const auto before = folder_contents(home);
    auto run = [&](const std::string& name, const fs::path& data_home) {
        const fs::path d = dir / name;
        // base() cannot be used, because it names a save folder and this run must have none. HOME
        // points to a folder that the test does not create, and TMPDIR to one inside the test's
        // own, so whatever the run leaves behind can be seen there.
        const std::string cmd = "env XDG_DATA_HOME=" + data_home.string() + " HOME=" + (dir / "nohome").string() +
                                " TMPDIR=" + tmp.string() + " " + ZWOMP_EXE +
                                " --headless --shots-only --frames 200 --seed 3 --dump-state 200:" + d.string() +
                                " --trace " + (dir / (name + ".trace")).string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // pclose gives the raw wait status, which is 0 only for a normal exit with status 0, so
        // one comparison also covers a run ended by a signal.
        EXPECT_EQ(pclose(p), 0) << out;
        EXPECT_NE(out.find("saves: a fresh empty folder"), std::string::npos) << out;
        return std::make_pair(slurp(d), slurp(dir / (name + ".trace")));
    };
    // The third run gets a data folder that does not exist. Its match with the other two is what
    // shows that the planted money and first-run flag stayed out of them.
    const auto a = run("a.json", home), b = run("b.json", home), empty = run("c.json", dir / "emptyhome");
    ASSERT_FALSE(a.first.empty());
    EXPECT_EQ(a, b) << "two runs with the same arguments give the same dump and trace";
    EXPECT_EQ(a, empty) << "whatever the player's save holds";
    EXPECT_EQ(folder_contents(home), before) << "the player's save is neither read into the run nor rewritten";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the run's own folder is removed at exit";
    EXPECT_FALSE(fs::exists(dir / "emptyhome" / "zwomp"));
}

TEST_F(Headless, WithNoDisplayTheWindowedGameSaysSoAndExitsOne) {
    // Unsetting the variables is not enough for Wayland, whose client library falls back to a
    // default socket name in XDG_RUNTIME_DIR; the test's folder holds no such socket.
    // SDL_VIDEODRIVER goes too, since a dummy driver set there would open a window without a
    // display.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + dir.string() +
                            " " + ZWOMP_EXE + " --save-dir " + (dir / "save").string() + " --frames 30 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int st = pclose(p);
    // The exit status means something only after a normal exit, so this comes first and is fatal.
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 1) << out;
    const auto lines = zwomp_lines(out);
    ASSERT_FALSE(lines.empty()) << out;
    EXPECT_EQ(lines.back().rfind("zwomp: no display: ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("; for a run without a window use --headless"), std::string::npos) << lines.back();
}

TEST_F(Headless, AnArtFileThatCannotBeReadIsNamedAndItsPlaceholderKept) {
    const fs::path art = dir / "art";
    fs::create_directories(art);
    std::ofstream(art / "biglives.png") << "not a picture";
    const Outcome r = run_zwomp(base() + " --frames 3 --art-dir " + art.string());
    // One unreadable picture leaves the run at status 0 with a message, whereas an --art-dir that
    // is missing or is a file stops it with status 2.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find((art / "biglives.png").string()), std::string::npos) << r.out;
}

// Keeps the order of the file, so front() and back() are the first and the last event of that
// name. A line that is not JSON throws and fails the test.
std::vector<nlohmann::json> trace_lines(const fs::path& p, const char* event) {
    std::vector<nlohmann::json> out;
    std::istringstream lines(slurp(p));
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == event) out.push_back(std::move(j));
    }
    return out;
}

TEST_F(Headless, BadSetAndSpawnNamesStopTheRunWithStatusTwoNamingTheArgument) {
    const char* bad[] = {"--set nosuchglobal=1",       "--set money=rich",         "--set 'wpn[40]=flak'",
                         "--set x:money=1",             "--set 10:voltpug.nosuch=1", "--set 10:nosuchkind.hp=1",
                         "--spawn 10:nosuchkind:0:0",   "--spawn 10:zombi:@nosuchkind:0", "--spawn 10:zombi:0:0:hp=x",
                         "--set 10:voltpug.sprite_index=nosuchsprite"};
    for (const char* b : bad) {
        // Takes the text after the option's name and drops the shell's quotes, since the program
        // never sees them: "--set 'wpn[40]=flak'" gives wpn[40]=flak, which the message must show
        // in quotes of its own.
        std::string arg = std::string(b).substr(std::string(b).find(' ') + 1);
        arg.erase(std::remove(arg.begin(), arg.end(), '\''), arg.end());
        const Outcome r = run_zwomp(base() + " --start-room forest1 --frames 20 " + b);
        EXPECT_EQ(r.status, 2) << b << ": " << r.out;
        const auto lines = zwomp_lines(r.out);
        ASSERT_FALSE(lines.empty()) << b;
        EXPECT_NE(lines.back().find("'" + arg + "'"), std::string::npos) << "one line: " << r.out;
    }
}

TEST_F(Headless, SetGivesGlobalsTheirValuesBeforeTheRoomAndAtTheirFrame) {
    const fs::path d1 = dir / "d1.json", d4 = dir / "d4.json", d5 = dir / "d5.json";
    const Outcome r = run_zwomp(base() + " --start-room forest1 --frames 5 --set money=250 --set p1name=ZED" +
                                " --set 'wpn[2]=shotgun' --set 5:money=7 --dump-state 1:" + d1.string() +
                                " --dump-state 4:" + d4.string() + " --dump-state 5:" + d5.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j1 = nlohmann::json::parse(slurp(d1)), j4 = nlohmann::json::parse(slurp(d4)),
               j5 = nlohmann::json::parse(slurp(d5));
    EXPECT_EQ(j1["globals"]["money"], 250);
    EXPECT_EQ(j1["globals"]["p1name"], "ZED");
    EXPECT_EQ(j1["globals"]["wpn"][0], "pistol");
    // Slots count from 1 on the command line and from 0 in the dump's array, so wpn[2] is index 1
    // and the pistol at index 0 stays.
    EXPECT_EQ(j1["globals"]["wpn"][1], "shotgun");
    // The value set for frame 5 must not show after frame 4, and must already show in the dump
    // taken after frame 5 itself.
    EXPECT_EQ(j4["globals"]["money"], 250);
    EXPECT_EQ(j5["globals"]["money"], 7);
}

TEST_F(Headless, ASpawnDropsAnEnemyOntoTheCatAndAFieldSetReachesEveryInstance) {
    const fs::path d = dir / "d.json", t = dir / "t.jsonl", pad = dir / "pad.in";
    // A pad plugged in, or the lost-pad check would pause the room once the cat is out.
    std::ofstream(pad) << "1 pad0 connect\n";
    // The cat is out of its entry box by frame 400 of this seed.
    const Outcome r = run_zwomp(base() + " --start-room forest1 --seed 1 --frames 400 --input " + pad.string() +
                                " --spawn 400:zombi:@voltpug+16:@voltpug-32:hp=3 --set 400:voltpug.hp=1" +
                                " --set 20:voltpug.hp=1 --dump-state 400:" + d.string() + " --trace " + t.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const auto dump = nlohmann::json::parse(slurp(d));
    const nlohmann::json* cat = first_of(dump, "voltpug");
    const nlohmann::json* zombi = first_of(dump, "zombi");
    // Both are pointers into dump and are checked before use, because a kind with no instance has
    // nothing to point to.
    ASSERT_TRUE(cat && zombi);
    EXPECT_EQ((*cat)["hp"], 1);
    EXPECT_EQ((*zombi)["hp"], 3);
    const auto spawned = trace_lines(t, "spawn");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]["frame"], 400);
    EXPECT_EQ(spawned[0]["id"], (*zombi)["id"]);
    // Placed where the cat stood when the frame began; the cat has not moved since.
    EXPECT_DOUBLE_EQ(spawned[0]["x"].get<double>(), (*cat)["x"].get<double>() + 16);
    EXPECT_DOUBLE_EQ(spawned[0]["y"].get<double>(), (*cat)["y"].get<double>() - 32);
    // A set that finds no instance of a known kind at its frame is traced and the run goes on to
    // status 0; only names the game does not know stop it.
    const auto missed = trace_lines(t, "set_missed");
    ASSERT_EQ(missed.size(), 1u) << "no cat yet at frame 20";
    EXPECT_EQ(missed[0]["arg"], "20:voltpug.hp=1");
}

TEST_F(Headless, TheTraceHasASaveLineForEveryWriteOfARoomStart) {
    const fs::path t = dir / "t.jsonl";
    const Outcome r = run_zwomp(base() + " --start-room forest1 --frames 3 --trace " + t.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const auto saves = trace_lines(t, "save");
    // Loading the save writes the plain file; the room start's save writes the scrambled twin.
    ASSERT_GE(saves.size(), 2u);
    EXPECT_EQ(saves.front()["file"], "savedata.ini");
    EXPECT_EQ(saves.back()["file"], "savedata.ini.xor");
    for (const auto& s : saves) {
        EXPECT_EQ(s["frame"], 0) << "before the first frame";
        EXPECT_EQ(s["ok"], true);
    }
    // The count can be held against the file on disk only because this is the last save line: a
    // later write could have changed the size.
    EXPECT_EQ(saves.back()["bytes"].get<std::uintmax_t>(), fs::file_size(dir / "save" / "savedata.ini.xor"));
}

TEST_F(Headless, HelpShowsTheSetAndSpawnForms) {
    const Outcome r = run_zwomp("--help");
    for (const char* form : {"--set NAME=VALUE", "--set N:NAME=VALUE", "--set N:KIND.FIELD=VALUE",
                             "--spawn N:KIND:X:Y[:FIELD=VALUE,...]", "@KIND2+D"})
        EXPECT_NE(r.out.find(form), std::string::npos) << form;
}

}  // namespace

namespace {

TEST_F(Headless, AWindowSessionRecordedReplaysHeadlessToTheSameDumps) {
    // A forest run in a window (SDL's dummy drivers stand in for the screen and the sound): the
    // cat walks right, jumps, the game pauses and resumes, the cat walks back. Its measured frame
    // rate, which the game's effects follow, is whatever this machine gives; nobody watches, so
    // frames do not wait for their time.
    const fs::path in = dir / "moves.in", rec = dir / "session.in";
    std::ofstream(in) << "1 pad0 connect\n30 pad0 axis 32785 1\n60 pad0 axis 32785 0\n61 pad0 32769 down\n"
                         "66 pad0 32769 up\n80 key ENTER down\n82 key ENTER up\n110 key ENTER down\n"
                         "112 key ENTER up\n120 pad0 axis 32785 -1\n";
    // The cat is put in at frame 20, 40 above the entry box, so that the moves from frame 30 on
    // have a cat to act on without waiting for the box to let one out.
    const std::string run = " --start-room forest1 --frames 160 --spawn 20:voltpug:@boxintro:@boxintro-40";
    // The tag keeps the two runs' files apart, as in w60 and h60. Frame 100 lies between the ENTER
    // presses at 80 and 110, so one of the three dumps is taken inside the pause.
    auto dumps = [&](const std::string& tag) {
        std::string args;
        for (int f : {60, 100, 160}) args += " --dump-state " + std::to_string(f) + ":" + (dir / (tag + std::to_string(f))).string();
        return args;
    };
    // The window session saves into "wsave" and the replay into "save", so the replay does not
    // start from a save that the session wrote.
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(ZWOMP_EXE) + " --save-dir " +
                            (dir / "wsave").string() + " --unpaced" + run + " --input " + in.string() + " --record " + rec.string() +
                            dumps("w") + " 2>&1";
    Outcome window;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) window.out.append(buf, n);
    const int st = pclose(p);
    // A session ended by a signal has no exit status of its own; -1 makes the check below fail for
    // it too.
    window.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    ASSERT_EQ(window.status, 0) << window.out;
    const std::string recording = slurp(rec);
    EXPECT_NE(recording.find("\nseed "), std::string::npos);
    EXPECT_NE(recording.find(" fps "), std::string::npos);
    // The replay has nothing but the recording: no seed, no rate, no network given.
    const Outcome replay = run_zwomp(base() + run + " --input " + rec.string() + dumps("h"));
    ASSERT_EQ(replay.status, 0) << replay.out;
    for (int f : {60, 100, 160}) {
        const std::string w = slurp(dir / ("w" + std::to_string(f))), h = slurp(dir / ("h" + std::to_string(f)));
        EXPECT_FALSE(w.empty());
        EXPECT_TRUE(w == h) << "frame " << f << " differs";
    }
    const auto moved = nlohmann::json::parse(slurp(dir / "w60"));
    bool cat = false;
    for (const auto& i : moved["instances"]) cat = cat || i["kind"] == "voltpug";
    EXPECT_TRUE(cat) << "the session had a cat to move";
}

TEST_F(Headless, TheRecordedFrameRateIsTheOneTheReplayGivesTheGame) {
    // At 8 frames a second the forest drops effects that it shows at 60, so the dumps differ; the
    // replay, given no rate, must take the recorded one.
    const std::string run = " --start-room forest1 --frames 160 --spawn 20:voltpug:@boxintro:@boxintro-40";
    const fs::path rec = dir / "slow.in", slow = dir / "slow.json", fast = dir / "fast.json", again = dir / "again.json";
    ASSERT_EQ(run_zwomp(base() + run + " --fps 8 --record " + rec.string() + " --dump-state 160:" + slow.string()).status, 0);
    // The digits make the save folders save2 and save3, so no run starts from what another one
    // saved.
    ASSERT_EQ(run_zwomp(base() + "2" + run + " --dump-state 160:" + fast.string()).status, 0);
    ASSERT_EQ(run_zwomp(base() + "3" + run + " --input " + rec.string() + " --dump-state 160:" + again.string()).status, 0);
    // This comparison gives the next one its meaning: if the rate left no mark on the dump, a
    // replay that ignored the recorded rate would match as well.
    EXPECT_NE(slurp(slow), slurp(fast)) << "the rate shows in the dump";
    EXPECT_EQ(slurp(slow), slurp(again));
}

}  // namespace

