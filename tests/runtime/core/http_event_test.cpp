/*
 * Checks how answers to web requests come back to the instance that asked. An asker sends its
 * request as it is created and keeps the frame and status of the answer bearing its request's id.
 * Scripted answers stand in for the network, so the tests can run frames and know when an answer
 * is due.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine_fixture.hpp"
#include "runtime/io/scripted_net.hpp"

namespace {

class t_asker : public rt::Instance {
public:
    int request = 0;
    std::vector<std::pair<long, int>> answers;  // frame, status
    void on_create() override { request = eng().http_get("http://probe.test/"); }
    void on_http(const rt::HttpAnswer& a) override {
        // A failed answer is kept as status 0, which tells it from the scripted 200.
        if (a.id == request) answers.emplace_back(eng().frame(), a.ok ? a.http_status : 0);
    }
};
RT_KIND(t_asker, rt::Instance);

TEST(HttpEvents, AnswersArriveOnTheirFrameAfterTheAlarmsAndAreTraced) {
    std::string err;
    auto net = rt::ScriptedNet::parse("http://probe.test/ answer 3 200 ok\n", &err);
    ASSERT_TRUE(net) << err;
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    // The engine holds only a pointer, so the script is declared first and outlives it.
    e.http = &*net;
    std::vector<nlohmann::json> trace;
    e.trace_sink = [&](const nlohmann::json& j) { trace.push_back(j); };
    e.start();
    auto* a = e.create<t_asker>(0, 0);
    for (int f = 0; f < 5; ++f) e.run_frame();
    ASSERT_EQ(a->answers.size(), 1u);
    // Asked at frame 0 with a delay of 3, the answer lands in frame 3.
    EXPECT_EQ(a->answers[0], (std::pair<long, int>{3, 200}));
    bool requested = false, answered = false;
    for (auto& t : trace) {
        if (t["event"] == "http_request" && t["id"] == a->request) requested = true;
        if (t["event"] == "http_answer" && t["id"] == a->request && t["status"] == 200 && t["frame"] == 3) answered = true;
    }
    EXPECT_TRUE(requested);
    EXPECT_TRUE(answered);
}

TEST(HttpEvents, AGameRestartDropsAnswersToTheOldGamesRequests) {
    std::string err;
    auto net = rt::ScriptedNet::parse("* answer 3 200 late\n", &err);
    ASSERT_TRUE(net) << err;
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.http = &*net;
    e.start();
    e.create<t_asker>(0, 0);
    e.restart_game();
    e.run_frame();  // the restart happens at the end of frame 1
    // Five more frames go past the scripted delay of 3.
    for (int f = 0; f < 5; ++f) e.run_frame();
    for (auto* asker : e.all<t_asker>()) EXPECT_TRUE(asker->answers.empty());
}

TEST(HttpEvents, WithoutANetworkARequestFailsOnTheNextFrame) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* a = e.create<t_asker>(0, 0);
    e.run_frame();
    ASSERT_EQ(a->answers.size(), 1u);
    EXPECT_EQ(a->answers[0].second, 0);
}

}  // namespace
