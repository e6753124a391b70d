#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.hpp"

namespace {

class t_alarmer : public rt::Instance {
public:
    std::vector<long> fired[rt::kAlarmCount];
    int chain_to = -1;  // alarm 0's handler sets this alarm to 1
    void on_alarm(int n) override {
        fired[n].push_back(eng().frame());
        if (n == 0 && chain_to >= 0) alarm[chain_to] = 1;
    }
};
RT_KIND(t_alarmer, rt::Instance);

class t_silent : public rt::Instance {};
RT_KIND(t_silent, rt::Instance);

TEST(Alarms, FireAfterTheirCountInFramesWithFractionsRoundedUp) {
    struct Case { double set; std::vector<long> fires; };
    const Case cases[] = {
        {1, {1}}, {3, {3}}, {2.5, {3}}, {0.2, {1}},
        {0, {}},    // zero is not a countdown
        {-1, {}},   // idle
        {-1 + 5, {4}},  // adding to an idle alarm acts on -1
    };
    for (const auto& c : cases) {
        rt::Engine e(rt_test::rooms({rt_test::room("r")}));
        e.start();
        auto* a = e.create<t_alarmer>(0, 0);
        a->alarm[4] = c.set;
        for (int f = 0; f < 8; ++f) e.run_frame();
        EXPECT_EQ(a->fired[4], c.fires) << "alarm set to " << c.set;
        if (!c.fires.empty()) {
            EXPECT_EQ(a->alarm[4], -1) << "an alarm that has run out reads -1";
        }
    }
}

TEST(Alarms, OneInstancesAlarmsFireInAscendingNumberAndChainOnlyToLaterFrames) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* a = e.create<t_alarmer>(0, 0);
    a->alarm[0] = 1;
    a->chain_to = 5;  // set during alarm 0 in frame 1: fires one frame later, not at once
    a->alarm[2] = 1;
    e.run_frame();
    e.run_frame();
    EXPECT_EQ(a->fired[0], std::vector<long>{1});
    EXPECT_EQ(a->fired[2], std::vector<long>{1});
    EXPECT_EQ(a->fired[5], std::vector<long>{2});
}

TEST(Alarms, CountDownEvenWhenTheKindHasNoAlarmHandler) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* s = e.create<t_silent>(0, 0);
    s->alarm[7] = 3;
    e.run_frame();
    EXPECT_EQ(s->alarm[7], 2);
    e.run_frame();
    e.run_frame();
    EXPECT_EQ(s->alarm[7], -1);
}

TEST(Alarms, ReArmingFromItsOwnHandlerRepeatsAtTheSamePeriod) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* a = e.create<t_alarmer>(0, 0);
    a->alarm[0] = 2;
    a->chain_to = 0;  // alarm 0 re-arms itself to 1 frame
    for (int f = 0; f < 5; ++f) e.run_frame();
    EXPECT_EQ(a->fired[0], (std::vector<long>{2, 3, 4, 5}));
}

}  // namespace
