#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/io/http_client.hpp"
#include "runtime/io/ini.hpp"

#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "startup/internetcheck.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"

namespace {

using zw::glob;
using zw::internetcheck;

// The frame at whose end `loading` was left, or -1.
long left_loading_at(const zw_test::Game& game) {
    for (const auto& [frame, room] : game.rooms_entered())
        if (room == "launch") return frame;
    return -1;
}

internetcheck* checker(zw_test::Game& game) { return game.engine->first<internetcheck>(); }

// The probe's URL is the runtime setting; the script answers it on fixed frames.
std::string probe_rules(const std::string& rules) {
    std::string out;
    std::size_t start = 0;
    while (start < rules.size()) {
        std::size_t end = rules.find('\n', start);
        if (end == std::string::npos) end = rules.size();
        out += "http://probe.test/ " + rules.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out;
}

struct ProbeCase {
    const char* what;
    std::string rules;   // for the probe URL, one per line
    long leave;          // frame at whose end `loading` is left
    double internet;     // as `launch` begins
    const char* text;    // the status text on the last frame of `loading`
};

TEST(ConnectivityProbe, AnswersAndTheTimeOutDecideTheTextInternetAndTheDeparture) {
    const ProbeCase cases[] = {
        {"success at frame 10", "answer 10 200 ok", 70, 1, zw::kSuccessText},
        {"no answer at all", "never", 360, 0, zw::kTimeoutText},
        {"success after the time-out", "answer 320 200 ok", 380, 1, zw::kSuccessText},
        {"not found", "answer 5 404 nope", 65, 0, zw::kNoInternetText},
        {"server error", "answer 5 500 oops", 65, 0, zw::kNoInternetText},
        {"refused connection", "fail 1", 61, 0, zw::kNoInternetText},
        // The HTTP client's own limit is the time-out's: its failure lands just after it, stale.
        {"failure just after the time-out", "fail 301", 360, 0, zw::kTimeoutText},
        {"failure long after the time-out", "fail 330", 360, 0, zw::kTimeoutText},
        {"not found after the time-out", "answer 320 404 nope", 360, 0, zw::kTimeoutText},
        // Answered before the time-out: at frame 300 it is still waiting to leave; the time-out
        // neither shows its text nor moves the departure.
        {"success waiting to leave at the time-out", "answer 250 200 ok", 310, 1, zw::kSuccessText},
        {"failure waiting to leave at the time-out", "fail 280", 340, 0, zw::kNoInternetText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zw_test::Game game(probe_rules(c.rules));
        game.settings.probe_url = "http://probe.test/";
        game.start();
        ASSERT_EQ(game.engine->room_name(), "loading");
        game.run(static_cast<int>(c.leave) - 1);
        ASSERT_EQ(game.engine->room_name(), "loading");
        const std::string text = checker(game)->text;
        game.run(1);
        EXPECT_EQ(left_loading_at(game), c.leave);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(glob().internet, c.internet);
        ASSERT_EQ(game.net().requests().size(), 1u) << "one probe, no retry";
        EXPECT_EQ(game.net().requests()[0].url, "http://probe.test/");
    }
}

TEST(ConnectivityProbe, TheTimeOutShowsItsTextAtFrameThreeHundred) {
    zw_test::Game game(probe_rules("never"));
    game.settings.probe_url = "http://probe.test/";
    game.start();
    game.run(299);
    EXPECT_EQ(checker(game)->text, zw::kCheckingText);
    game.run(1);
    EXPECT_EQ(checker(game)->text, zw::kTimeoutText);
}

// A stand-in for a second request of the room whose answer reaches internetcheck too.
class t_other_asker : public rt::Instance {
public:
    void on_create() override { eng().http_get("http://other.test/"); }
};
RT_KIND(t_other_asker, rt::Instance);

TEST(ConnectivityProbe, EveryAnswerPutsTheDepartureSixtyFramesLaterButOnlyTheProbesChangeTheText) {
    zw_test::Game game("http://probe.test/ answer 10 200 ok\nhttp://other.test/ answer 40 404 no\n");
    game.settings.probe_url = "http://probe.test/";
    game.start();
    game.engine->create<t_other_asker>(0, 0);
    game.run(45);
    EXPECT_EQ(checker(game)->text, zw::kSuccessText) << "another request's answer is not the probe's";
    EXPECT_EQ(glob().internet, 1);
    game.run(200);
    EXPECT_EQ(left_loading_at(game), 100);
}

TEST(ConnectivityProbe, SeveralAnswersToTheProbeKeepASuccessAndLeaveAfterTheLast) {
    zw_test::Game game("* never\n");
    game.start();
    game.run(5);
    internetcheck* ic = checker(game);
    rt::HttpAnswer a;
    a.id = ic->probe;
    a.ok = true;
    a.http_status = 200;
    ic->on_http(a);
    game.run(30);
    a.http_status = 404;
    ic->on_http(a);
    EXPECT_EQ(ic->text, zw::kNoInternetText);
    EXPECT_EQ(glob().internet, 1) << "the network was reached once";
    EXPECT_EQ(ic->alarm[internetcheck::kLeaveAlarm], 60);
    game.run(100);
    EXPECT_EQ(left_loading_at(game), 95);
}

// A port on 127.0.0.1 that nothing listens on: bound once by us and let go.
int closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST(ConnectivityProbe, OverTheRealNetworkARefusedProbeLeavesSixtyFramesAfterItsAnswer) {
    const int port = closed_port();
    ASSERT_GT(port, 0);
    rt::HttpOptions options;
    options.use_proxy = false;
    rt::HttpClient http(options);
    zw_test::Game game;
    game.engine->http = &http;
    game.settings.probe_url = "http://127.0.0.1:" + std::to_string(port) + "/";
    game.start();
    // Frames pass while the refusal travels; the answer lands in whichever frame it reaches.
    for (int i = 0; i < 3000 && game.engine->room_name() == "loading"; ++i) {
        game.run(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    long answered = -1;
    for (const auto& t : game.trace)
        if (t.value("event", "") == "http_answer") answered = t["frame"].get<long>();
    ASSERT_GT(answered, 0);
    EXPECT_EQ(left_loading_at(game), answered + 60);
    EXPECT_EQ(glob().internet, 0);
    ASSERT_GT(game.run_until_room("warning", 10), 0) << "the rooms following in order";
    game.engine->http = nullptr;
}

TEST(StartUpRooms, TheStartUpRoomsFollowInOrderToTheTitle) {
    zw_test::Game game;  // every request fails on the next frame
    game.returning_player();  // a first start waits in the warning room for its answers
    game.start();
    ASSERT_GT(game.run_until_room("title"), 0);
    std::vector<std::string> rooms;
    for (const auto& [frame, room] : game.rooms_entered()) rooms.push_back(room);
    EXPECT_EQ(rooms, (std::vector<std::string>{"loading", "launch", "warning", "title"}));
    EXPECT_EQ(left_loading_at(game), 61);
}

TEST(StartUpRooms, TheFirstRoomGivesTheRunStateItsDefaultsWhateverItHeld) {
    zw_test::Game game;
    glob().p[0].live = 3;
    glob().p[1].money = 99;
    glob().p[0].wpn[3] = "flak";
    glob().internet = 1;
    game.start();
    EXPECT_EQ(glob().p[0].live, 0);
    EXPECT_EQ(glob().p[1].money, 0);
    EXPECT_EQ(glob().p[0].wpn.get(3), rt::Value("nothing"));
    EXPECT_EQ(glob().internet, 0);
}

TEST(StartUpRooms, ARestartGoesBackToLoadingWithEveryGlobalDefaultedAndTheOldProbeDropped) {
    // The first probe would succeed late; the restart comes before that answer.
    zw_test::Game game("http://probe.test/ answer 100 200 ok\n");
    game.settings.probe_url = "http://probe.test/";
    game.start();
    game.run(30);
    glob().internet = 1;  // as a success would have left it
    glob().p[0].live = 2;
    glob().p[0].hat = 4;
    glob().screenx = 12;
    game.engine->restart_game();
    game.run(1);
    EXPECT_EQ(game.engine->room_name(), "loading");
    EXPECT_EQ(glob().internet, 0);
    EXPECT_EQ(glob().p[0].live, 0);
    EXPECT_EQ(glob().p[0].hat, 0);
    EXPECT_EQ(glob().screenx, 0);
    ASSERT_EQ(game.net().requests().size(), 2u) << "the probe is sent again";
    // The old probe would have answered at frame 100, the new one answers 100 frames after frame 30.
    game.run(90);
    EXPECT_EQ(checker(game)->text, zw::kCheckingText) << "the old probe's answer never arrives";
    EXPECT_EQ(glob().internet, 0);
    game.run(20);
    EXPECT_EQ(checker(game)->text, zw::kSuccessText);
    EXPECT_EQ(glob().internet, 1);
}

TEST(StartUpRooms, TheStatusTextTremblesWithinItsRanges) {
    zw_test::Game game;
    game.start();
    double min_scale = 2, max_scale = 0, min_angle = 99, max_angle = -99;
    for (int i = 0; i < 50; ++i) {
        game.run(1);
        const internetcheck* ic = checker(game);
        for (double s : {ic->shake.xscale, ic->shake.yscale}) {
            min_scale = std::min(min_scale, s);
            max_scale = std::max(max_scale, s);
        }
        min_angle = std::min(min_angle, ic->shake.angle);
        max_angle = std::max(max_angle, ic->shake.angle);
    }
    EXPECT_GE(min_scale, 0.75);
    EXPECT_LT(max_scale, 1.0);
    EXPECT_GT(max_scale - min_scale, 0.1) << "chosen anew every frame";
    EXPECT_GE(min_angle, -5);
    EXPECT_LT(max_angle, 5);
}

}  // namespace
