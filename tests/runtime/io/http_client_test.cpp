#include "runtime/io/http_client.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "runtime/io/loopback_server.hpp"

namespace rt {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;

// Takes answers the way the engine does, once a frame, until n have come or the limit passes.
std::vector<HttpAnswer> collect(HttpService& net, std::size_t n, std::chrono::milliseconds limit = 5s) {
    std::vector<HttpAnswer> all;
    auto until = std::chrono::steady_clock::now() + limit;
    while (all.size() < n && std::chrono::steady_clock::now() < until) {
        for (auto& a : net.take_answers()) all.push_back(std::move(a));
        std::this_thread::sleep_for(5ms);
    }
    return all;
}

HttpOptions quick(std::chrono::milliseconds total = 5000ms) {
    HttpOptions o;
    o.connect_timeout = 2000ms;
    o.total_timeout = total;
    o.max_body_bytes = 4096;
    o.use_proxy = false;  // the loopback server must be reached directly, never through a proxy
    return o;
}

TEST(HttpClient, IdsStartAtOneAndAreNeverReused) {
    LoopbackServer server;
    HttpClient net(quick());
    EXPECT_EQ(net.get(server.url("/echo")), 1);
    EXPECT_EQ(net.get(server.url("/echo")), 2);
    net.drop_pending();  // a restarted game still never sees an old id again
    EXPECT_EQ(net.get(server.url("/echo")), 3);
    auto answers = collect(net, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, 3);
}

TEST(HttpClient, TwentyRequestsInOneFrameAllAnswerToTheirOwnIds) {
    LoopbackServer server;
    HttpClient net(quick());
    std::map<int, std::string> sent;
    for (int slot = 0; slot < 20; ++slot) {
        std::string path = "/echo?mode=zpiscore&user=" + std::to_string(slot);
        sent[net.get(server.url(path))] = path;
    }
    auto answers = collect(net, 20);
    ASSERT_EQ(answers.size(), 20u);
    std::set<int> seen;
    for (const auto& a : answers) {
        ASSERT_TRUE(sent.count(a.id)) << a.id;
        EXPECT_TRUE(seen.insert(a.id).second) << "answered twice: " << a.id;
        EXPECT_TRUE(a.ok);
        EXPECT_EQ(a.http_status, 200);
        EXPECT_EQ(a.body, sent[a.id]);
        EXPECT_EQ(a.url, server.url(sent[a.id]));
    }
    EXPECT_TRUE(net.take_answers().empty());  // each answer is delivered once
}

// Answers that come while the game is busy wait for the next frame's take; none is lost.
TEST(HttpClient, AnswersWaitUntilTheNextFrameTakesThem) {
    LoopbackServer server;
    HttpClient net(quick());
    std::set<int> ids{net.get(server.url("/echo?a")), net.get(server.url("/echo?b")), net.get(server.url("/echo?c"))};
    auto answers = collect(net, 3);
    ASSERT_EQ(answers.size(), 3u);
    // A long frame: new answers pile up untaken, then all come out of one take.
    ids = {net.get(server.url("/echo?d")), net.get(server.url("/echo?e"))};
    std::this_thread::sleep_for(500ms);
    auto later = net.take_answers();
    ASSERT_EQ(later.size(), 2u);
    for (const auto& a : later) EXPECT_TRUE(ids.count(a.id));
    EXPECT_TRUE(net.take_answers().empty());
}

TEST(HttpClient, ServerErrorsAreCompletedAnswersWithTheirStatus) {
    LoopbackServer server;
    HttpClient net(quick());
    std::map<int, int> want{{net.get(server.url("/status/404")), 404},
                            {net.get(server.url("/status/500")), 500},
                            {net.get(server.url("/status/204")), 204}};
    for (const auto& a : collect(net, 3)) {
        EXPECT_TRUE(a.ok);
        EXPECT_EQ(a.http_status, want[a.id]);
    }
}

TEST(HttpClient, StalledDrippingAndRefusedRequestsFailWithinTheTimeOut) {
    LoopbackServer server;
    HttpClient net(quick(400ms));
    std::map<int, std::string> sent;
    for (const char* path : {"/stall", "/drip"}) sent[net.get(server.url(path))] = path;
    sent[net.get(LoopbackServer::refused_url())] = "refused";
    sent[net.get("ftp://127.0.0.1/file")] = "other scheme";
    sent[net.get("")] = "empty address";
    auto answers = collect(net, sent.size());
    ASSERT_EQ(answers.size(), sent.size());
    for (const auto& a : answers) {
        EXPECT_FALSE(a.ok) << sent[a.id];
        EXPECT_EQ(a.http_status, 0) << sent[a.id];
        EXPECT_TRUE(a.body.empty()) << sent[a.id];
    }
}

TEST(HttpClient, BodyOverTheCapFailsAndOneAtTheCapArrivesWhole) {
    LoopbackServer server;
    HttpClient net(quick());  // cap 4096
    std::map<int, std::string> sent;
    for (const char* path : {"/big/4096", "/big/4097", "/bigstream/4096", "/bigstream/100000"})
        sent[net.get(server.url(path))] = path;
    auto answers = collect(net, 4);
    ASSERT_EQ(answers.size(), 4u);
    for (const auto& a : answers) {
        bool fits = sent[a.id].find("/4096") != std::string::npos;
        EXPECT_EQ(a.ok, fits) << sent[a.id];
        EXPECT_EQ(a.body.size(), fits ? 4096u : 0u) << sent[a.id];
    }
}

TEST(HttpClient, AnswersToRequestsBeforeARestartAreNeverDelivered) {
    LoopbackServer server;
    HttpClient net(quick());
    net.get(server.url("/slow/200"));
    int arrived = net.get(server.url("/echo"));
    // The quick answer is in the queue, not yet taken, when the game restarts.
    std::this_thread::sleep_for(100ms);
    net.drop_pending();
    int fresh = net.get(server.url("/slow/300"));
    auto answers = collect(net, 2, 1500ms);  // waits well past both slow answers
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, fresh);
    EXPECT_NE(answers[0].id, arrived);
}

TEST(HttpClient, ClosingTheGameWithRequestsInFlightDoesNotWaitForThem) {
    LoopbackServer server;
    auto start = std::chrono::steady_clock::now();
    {
        HttpClient net(quick(60000ms));
        net.get(server.url("/stall"));
        net.get(server.url("/drip"));
        std::this_thread::sleep_for(50ms);
    }
    // Generous bound: only a client that waited out its 60 s time-out would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

}  // namespace
}  // namespace rt
