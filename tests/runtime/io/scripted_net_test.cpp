/*
 * Checks a network double that answers requests from a text script, counted in frames instead of
 * real time. A script is parsed into rules; get() returns an id and picks a rule, begin_frame()
 * moves the clock, and take_answers() hands over what has come due. RecordingNet wraps such a
 * service and writes its traffic out as rules, which must replay to the same answers on the same
 * frames. The frame has to be begun before requests are made or answers taken, since due frames
 * are counted from it.
 */
#include "runtime/io/scripted_net.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace rt {
namespace {

// Runs frames from..to the way the engine does: begin_frame, then take the answers.
std::vector<std::pair<long, HttpAnswer>> run_frames(ScriptedNet& net, long from, long to) {
    // Each answer is stored with the frame it was taken on, so that a test can check its timing as
    // well as its content.
    std::vector<std::pair<long, HttpAnswer>> out;
    for (long f = from; f <= to; ++f) {
        net.begin_frame(f);
        for (auto& a : net.take_answers()) out.emplace_back(f, std::move(a));
    }
    return out;
}

// The order matters: the rule for user=0 stands before the shorter GetScores address, which also
// matches it as a prefix. The first rule ends in \r\n and must still give the body "ok". After 404
// one space separates and the second belongs to the body.
const char* kScript =
    "# start-up probe and score boards\n"
    "\n"
    "https://example.com/ answer 3 200 ok\r\n"
    "http://s.test/cgi-bin/GetScores?mode=zpiscore&user=0 answer 2 200 {\"0\": \"ABC:_$100\"}\n"
    "http://s.test/cgi-bin/GetScores fail 5\n"
    "http://s.test/cgi-bin/SaveScore never\n"
    "http://s.test/escapes answer 1 404  two\\tlines\\nand \\\\ \\x41\n"
    "http://s.test/empty answer 1 500\n";

TEST(ScriptedNet, AnswersArriveOnTheirFramesAsScripted) {
    std::string error;
    auto net = ScriptedNet::parse(kScript, &error);
    ASSERT_TRUE(net) << error;
    // Due frames count from here: the probe's 3 frames make it due on 13, and the failure after 5
    // frames on 15.
    net->begin_frame(10);
    int probe = net->get("https://example.com/");
    int slot0 = net->get("http://s.test/cgi-bin/GetScores?mode=zpiscore&user=0");
    int slot1 = net->get("http://s.test/cgi-bin/GetScores?mode=zpiscore&user=1");
    int upload = net->get("http://s.test/cgi-bin/SaveScore?mode=zpiscore&user=0&score=X");
    int esc = net->get("http://s.test/escapes");
    int empty = net->get("http://s.test/empty");
    int stray = net->get("http://elsewhere.test/");
    EXPECT_EQ(probe, 1);
    // Ids count up from 1 with each request, including those that no rule matches.
    EXPECT_EQ(stray, 7);

    auto got = run_frames(*net, 11, 200);
    struct Want { int id; long frame; bool ok; int status; std::string body; };
    // Sorted by frame, and within frame 11 by the order of the requests.
    const Want want[] = {
        {esc, 11, true, 404, " two\tlines\nand \\ A"},
        {empty, 11, true, 500, ""},
        {stray, 11, false, 0, ""},  // no rule: fails on the next frame, as offline
        {slot0, 12, true, 200, "{\"0\": \"ABC:_$100\"}"},
        {probe, 13, true, 200, "ok"},
        {slot1, 15, false, 0, ""},  // the first matching rule wins
    };
    ASSERT_EQ(got.size(), std::size(want));  // the upload never answers
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].second.id, want[i].id) << i;
        EXPECT_EQ(got[i].first, want[i].frame) << i;
        EXPECT_EQ(got[i].second.ok, want[i].ok) << i;
        EXPECT_EQ(got[i].second.http_status, want[i].status) << i;
        EXPECT_EQ(got[i].second.body, want[i].body) << i;
    }
    // Requests are logged even if they never get an answer, so the upload is there at index 3.
    ASSERT_EQ(net->requests().size(), 7u);
    EXPECT_EQ(net->requests()[3].url, "http://s.test/cgi-bin/SaveScore?mode=zpiscore&user=0&score=X");
    EXPECT_EQ(net->requests()[3].frame, 10);
    (void)upload;
}

TEST(ScriptedNet, CatchAllRuleAndRestartDropsOldAnswers) {
    auto net = ScriptedNet::parse("* answer 2 200 any\n", nullptr);
    ASSERT_TRUE(net);
    net->begin_frame(1);
    net->get("http://a/");
    net->begin_frame(2);
    net->get("http://b/");
    net->begin_frame(3);  // the first is ready but not taken yet
    // With a delay of 2 frames, the request of frame 1 is due on 3 and that of frame 2 on 4. Both
    // must go, the ready one and the waiting one, which leaves only the request made next, due on
    // 3 + 2 = 5.
    net->drop_pending();
    int fresh = net->get("http://c/");
    EXPECT_EQ(fresh, 3);  // ids are never reused
    auto got = run_frames(*net, 4, 20);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second.id, fresh);
    EXPECT_EQ(got[0].first, 5);
    EXPECT_EQ(got[0].second.body, "any");
}

TEST(ScriptedNet, ABadLineIsNamedInTheError) {
    struct Case { std::string script; std::string starts; };
    const Case cases[] = {
        {"* answer 1 200\nhttp://x reply 1 200\n", "line 2: unknown action 'reply'"},
        {"# c\n\nhttp://x\n", "line 3: missing action"},
        {"http://x answer 0 200\n", "line 1: the frame count"},
        {"http://x answer soon 200\n", "line 1: the frame count"},
        {"http://x fail\n", "line 1: the frame count"},
        {"http://x answer 1\n", "line 1: the HTTP status"},
        {"http://x answer 1 2000 body\n", "line 1: the HTTP status"},
        {"http://x answer 1 20x\n", "line 1: the HTTP status"},
        {"a never\nb never later\n", "line 2: unexpected 'later'"},
        {"a fail 1 2\n", "line 1: unexpected '2'"},
        {"a answer 1 200 bad\\q\n", "line 1: unknown escape"},
        {"a answer 1 200 end\\\n", "line 1: a body cannot end"},
        {"a answer 1 200 \\x4\n", "line 1: \\x needs"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedNet::parse(c.script, &error)) << c.script;
        EXPECT_EQ(error.rfind(c.starts, 0), 0u) << "got: " << error;
    }
}

TEST(ScriptedNet, ScriptIsReadFromAFile) {
    auto path = std::filesystem::temp_directory_path() / ("zwomp-net-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // load() reads it.
    std::ofstream(path) << "* fail 1\nx bogus\n";
    std::string error;
    EXPECT_FALSE(ScriptedNet::load(path.string(), &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    std::ofstream(path) << "* fail 1\n";
    EXPECT_TRUE(ScriptedNet::load(path.string(), &error));
    std::filesystem::remove(path);
    EXPECT_FALSE(ScriptedNet::load(path.string(), &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(ScriptedNet, ARecordedSessionGivesTheSameAnswersOnTheSameFramesAgain) {
    // The session: two requests of one URL with other answers, one that never answered, and a
    // body with every byte a rule must escape.
    ScriptedNet live(*ScriptedNet::parse("http://a.test/x?n=1 answer 2 200 {\"0\": \"A#B\"}\\n\\x01\xc3\xa9\n"
                                         "http://a.test/ fail 4\n"
                                         "http://never.test/ never\n",
                                         nullptr));
    // The recorded rules are added after this catch-all, so the replay must prefer them to an
    // earlier rule that matches everything, or it would never answer.
    std::string rules = "* never\n";
    RecordingNet rec(live, [&](const std::string& r) { rules += r + "\n"; });
    // Requests are made after the frame's answers are taken. The first, made on frame 1, is
    // answered on 3; the failure asked for on frame 2 and the repeat asked for on 4 both arrive on
    // 6. That makes three answers, as the request to never.test gets none.
    auto session = [](HttpService& net) {
        std::vector<std::pair<long, HttpAnswer>> got;
        for (long f = 1; f <= 12; ++f) {
            net.begin_frame(f);
            for (auto& a : net.take_answers()) got.emplace_back(f, std::move(a));
            if (f == 1) net.get("http://a.test/x?n=1");
            if (f == 2) net.get("http://a.test/x");
            if (f == 3) net.get("http://never.test/");
            if (f == 4) net.get("http://a.test/x?n=1");
        }
        return got;
    };
    const auto first = session(rec);
    ASSERT_EQ(first.size(), 3u);
    auto replay = ScriptedNet::parse(rules, nullptr);
    ASSERT_TRUE(replay) << rules;
    const auto again = session(*replay);
    ASSERT_EQ(again.size(), first.size()) << rules;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].first, first[i].first) << i;
        EXPECT_EQ(again[i].second.ok, first[i].second.ok) << i;
        EXPECT_EQ(again[i].second.http_status, first[i].second.http_status) << i;
        EXPECT_EQ(again[i].second.body, first[i].second.body) << i;
        EXPECT_EQ(again[i].second.url, first[i].second.url) << i;
    }
    // The recorded body holds "A#B", so the recorder has to write that character as an escape.
    EXPECT_EQ(rules.find('#'), std::string::npos) << "a '#' would start a comment in an input file";
}

TEST(ScriptedNet, OnceRulesServeOneRequestOfExactlyTheirUrl) {
    auto net = ScriptedNet::parse("once http://a.test/x answer 1 200 first\n"
                                  "http://a.test/ answer 1 200 general\n",
                                  nullptr);
    ASSERT_TRUE(net);
    net->begin_frame(1);
    net->get("http://a.test/x?more");  // not exactly the URL
    net->get("http://a.test/x");
    net->get("http://a.test/x");  // the once rule is used up
    net->begin_frame(2);
    // All three come due on frame 2 and are handed over in the order of their requests.
    const auto got = net->take_answers();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].body, "general");
    EXPECT_EQ(got[1].body, "first");
    EXPECT_EQ(got[2].body, "general");
}

}  // namespace
}  // namespace rt
