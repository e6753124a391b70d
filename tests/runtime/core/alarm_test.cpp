/*
 * Checks in which frames an instance's countdown alarms run their handler and what the counts read
 * afterwards. The tests start a small engine, create instances, write `alarm[n]` and step frames;
 * the handler logs the frame number, so an expected {2, 3} means it ran in frames 2 and 3. The
 * last test runs a table of scenes where creation order matters, because it decides whose alarms
 * are handled first within a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "runtime/core/fields.hpp"

namespace {

// Keeps one list of frames per alarm number, so a test can check a missing firing as well: that
// list stays empty.
class t_alarmer : public rt::Instance {
public:
    std::vector<long> fired[rt::kAlarmCount];
    int chain_to = -1;  // alarm 0's handler sets this alarm to 1
    void on_alarm(int n) override {
        fired[n].push_back(eng().frame());
        // The 1 written here has to outlast the handler. If the alarm were put back to -1 after
        // the call, a chain to alarm 0 itself would stop after one firing.
        if (n == 0 && chain_to >= 0) alarm[chain_to] = 1;
    }
};
RT_KIND(t_alarmer, rt::Instance);

// Overrides no handler, so it shows the countdown by itself and serves as an idle neighbour.
class t_silent : public rt::Instance {};
RT_KIND(t_silent, rt::Instance);

// Its alarm 0 arms alarm `arm_alarm` of the instance `arm_id` to 1.
class t_arming : public rt::Instance {
public:
    int arm_id = 0, arm_alarm = 1;
    void on_alarm(int n) override {
        if (n != 0) return;
        if (rt::Instance* i = eng().find(arm_id)) i->alarm[arm_alarm] = 1;
    }
};
RT_KIND(t_arming, rt::Instance);

class t_alarm_holder : public rt::Placeholder {};
RT_KIND(t_alarm_holder, rt::Instance);

TEST(Alarms, FireAfterTheirCountInFramesWithFractionsRoundedUp) {
    struct Case { double set; std::vector<long> fires; };
    // Taking 1 off per frame, 2.5 still has 0.5 left after two frames and runs out in the third,
    // hence the rounding up.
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

// The alarm phase visits only the instances that may have an alarm running; whatever an
// instance goes through between being armed and running out, its alarm fires on its frame.
TEST(Alarms, FireOnTheirFrameWhoeverArmedThemAndWhateverTheInstanceWentThrough) {
    // The alarmer is made after `early` and before `late`, among idle instances.
    struct Scene {
        rt::Engine& e;
        int target, early, late;
        // The lookup is dereferenced unchecked, so a case must not ask for an instance that is
        // already gone.
        rt::Instance& get(int id) const { return *e.find(id); }
        t_arming& arming(int id) const { return *e.get<t_arming>(id); }
    };
    const struct {
        const char* what;
        std::function<void(const Scene&)> before;        // before frame 1
        std::function<void(const Scene&, long)> after;  // after each frame
        int alarm;
        std::vector<long> fires;
    } kCases[] = {
        {"armed by an earlier instance's alarm: the same frame", [](const Scene& s) {
             // `early` has its turn before the target. Its alarm fires in frame 2 and gives the
             // target a count of 1, which the target's own turn uses up in that same frame.
             s.get(s.early).alarm[0] = 2;
             s.arming(s.early).arm_id = s.target;
         }, {}, 1, {2}},
        {"armed by a later instance's alarm: the next frame", [](const Scene& s) {
             // The target's turn in frame 2 is already over when `late` arms it, so the count of 1
             // waits for frame 3.
             s.get(s.late).alarm[0] = 2;
             s.arming(s.late).arm_id = s.target;
         }, {}, 1, {3}},
        {"asleep for three frames", [](const Scene& s) {
             // Sleep freezes the count: it is still 2 after frame 3, and frames 4 and 5 use it up.
             s.get(s.target).alarm[2] = 2;
             s.e.set_active(s.get(s.target), false);
         }, [](const Scene& s, long f) { if (f == 3) s.e.activate_all(); }, 2, {5}},
        {"parked for two frames, counting on", [](const Scene& s) {
             s.get(s.target).alarm[3] = 4;
             s.e.park(s.get(s.target), rt::kind_of<t_alarm_holder>());
         }, [](const Scene& s, long f) { if (f == 2) s.e.unpark(s.get(s.target)); }, 3, {4}},
        {"parked until it ran out", [](const Scene& s) {
             // The count ends in frame 2 while the holder stands in, so the alarmer's handler does
             // not run, and unparking after frame 3 does not make up for it.
             s.get(s.target).alarm[3] = 2;
             s.e.park(s.get(s.target), rt::kind_of<t_alarm_holder>());
         }, [](const Scene& s, long f) { if (f == 3) s.e.unpark(s.get(s.target)); }, 3, {}},
        {"set by name", [](const Scene& s) {
             ASSERT_EQ(rt::set_field(s.get(s.target), {"alarm", 6, "3"}, nullptr), "");
         }, {}, 6, {3}},
        {"an earlier one gone, the order closed up", [](const Scene& s) {
             s.get(s.target).alarm[7] = 3;
             s.get(s.early).destroy();
         }, [](const Scene& s, long f) { if (f == 1) s.get(s.late).destroy(); }, 7, {3}},
        {"kept into the next room", [](const Scene& s) {
             s.get(s.target).alarm[8] = 3;
             s.get(s.target).persistent = true;
             s.e.goto_room("q");
         }, {}, 8, {3}},
        {"run out, then armed again from outside", [](const Scene& s) { s.get(s.target).alarm[9] = 1; },
         [](const Scene& s, long f) { if (f == 3) s.get(s.target).alarm[9] = 2; }, 9, {1, 5}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        rt::Engine e(rt_test::rooms({rt_test::room("r"), rt_test::room("q")}));
        e.start();
        for (int i = 0; i < 3; ++i) e.create<t_silent>(0, 0);
        // Creation order gives the turn order the cases rely on: early, target, late. The two
        // zeros are filled in below, before the case's `before` gets the scene.
        Scene s{e, 0, e.create<t_arming>(0, 0)->id(), 0};
        s.target = e.create<t_alarmer>(0, 0)->id();
        s.late = e.create<t_arming>(0, 0)->id();
        c.before(s);
        for (long f = 1; f <= 8; ++f) {
            e.run_frame();
            if (c.after) c.after(s, f);
            // Auditing after each frame ties a complaint to the frame that caused it.
            ASSERT_EQ(e.audit(), "") << "after frame " << f;
        }
        auto* t = e.get<t_alarmer>(s.target);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->fired[static_cast<std::size_t>(c.alarm)], c.fires);
    }
}

}  // namespace
