#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace {

std::vector<std::string> g_log;

// Logs every event it gets, tagged with its name.
class t_logger : public rt::Instance {
public:
    std::string tag = "?";
    void log(const std::string& what) {
        std::string line = tag;
        line.append(":").append(what);
        g_log.push_back(std::move(line));
    }
    void on_create() override { log("create"); }
    void on_destroy() override { log("destroy"); }
    void on_begin_step() override { log("begin"); }
    void on_alarm(int n) override { log("alarm" + std::to_string(n)); }
    void on_step() override { log("step"); }
    void on_end_step() override { log("end"); }
    void on_draw() override { log("draw"); }
    void on_draw_gui() override { log("gui"); }
    void on_room_start() override { log("roomstart"); }
    void on_room_end() override { log("roomend"); }
};
RT_KIND(t_logger, rt::Instance);

// A child that handles nothing itself inherits every handler of its parent.
class t_logchild : public t_logger {};
RT_KIND(t_logchild, t_logger);

// Makes a logger during its step: the newcomer misses that step but gets the later phases.
class t_maker : public rt::Instance {
public:
    void on_step() override {
        if (eng().frame() == 1) {
            auto* made = eng().create<t_logger>(0, 0);
            made->tag = "new";
        }
    }
    void on_draw() override {}
};
RT_KIND(t_maker, rt::Instance);

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    static void make_logger(rt::Engine& e, rt::Kind* kind, const char* tag, double depth) {
        auto* i = static_cast<t_logger*>(e.create(kind, 0, 0));
        i->tag = tag;
        i->depth = depth;
    }
    // The draw events of one drawn frame, in their order.
    static std::vector<std::string> draws_of_a_frame(rt::Engine& e) {
        g_log.clear();
        e.draw_enabled = true;
        e.run_frame();
        std::vector<std::string> draws;
        for (auto& l : g_log) if (l.size() > 5 && l.substr(l.size() - 5) == ":draw") draws.push_back(l);
        return draws;
    }
};

TEST_F(FrameOrder, PhasesRunInTheirFixedOrderForEveryInstanceBeforeTheNextPhase) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* a = e.create<t_logger>(0, 0);
    a->tag = "a";
    auto* b = e.create<t_logchild>(0, 0);
    b->tag = "b";
    a->alarm[0] = 1;
    b->alarm[3] = 1;
    g_log.clear();
    e.run_frame();
    const std::vector<std::string> want = {
        "a:begin", "b:begin", "a:alarm0", "b:alarm3", "a:step", "b:step",
        "a:end", "b:end", "a:draw", "b:draw", "a:gui", "b:gui"};
    EXPECT_EQ(g_log, want);
}

TEST_F(FrameOrder, InstanceMadeDuringAPhaseGetsOnlyTheLaterPhases) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    e.create<t_maker>(0, 0);
    g_log.clear();
    e.run_frame();
    const std::vector<std::string> want = {"?:create", "new:end", "new:draw", "new:gui"};
    EXPECT_EQ(g_log, want);
}

TEST_F(FrameOrder, DrawGoesDeepestFirstThenInInstanceOrder) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    struct Spec { const char* tag; double depth; };
    const Spec specs[] = {{"p", 0}, {"q", 10}, {"r", 0}, {"s", -5}, {"t", 10}};
    for (const auto& s : specs) make_logger(e, rt::kind_of<t_logger>(), s.tag, s.depth);
    const std::vector<std::string> want = {"q:draw", "t:draw", "p:draw", "r:draw", "s:draw"};
    EXPECT_EQ(draws_of_a_frame(e), want);
}

// Drawn by some pass of its own: the draw phase leaves it and its children out, but a child that
// draws.
class t_undrawn : public t_logger {
public:
    RT_DRAWS_NOTHING
};
RT_KIND(t_undrawn, t_logger);
class t_undrawn_child : public t_undrawn {};
RT_KIND(t_undrawn_child, t_undrawn);
class t_drawn_again : public t_undrawn {
public:
    void on_draw() override { log("draw"); }
};
RT_KIND(t_drawn_again, t_undrawn);
class t_plain : public rt::Instance {};
RT_KIND(t_plain, rt::Instance);

TEST_F(FrameOrder, KindsThatDrawNothingSitOutTheDrawPhaseAndTheRestDrawInTheirOrder) {
    const struct {
        rt::Kind* kind;
        bool draws;
    } kKinds[] = {
        {rt::kind_of<t_logger>(), true},        {rt::kind_of<t_plain>(), true},  // the sprite by default
        {rt::kind_of<t_undrawn>(), false},      {rt::kind_of<t_undrawn_child>(), false},
        {rt::kind_of<t_drawn_again>(), true},   {rt::kind_of<t_maker>(), true},  // an empty handler of its own
    };
    for (const auto& k : kKinds)
        EXPECT_EQ(k.kind->handles[static_cast<int>(rt::Ev::draw)], k.draws) << k.kind->name;

    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    struct Spec { rt::Kind* kind; const char* tag; double depth; };
    const Spec specs[] = {
        {rt::kind_of<t_undrawn>(), "u", 20},     {rt::kind_of<t_logger>(), "p", 0},
        {rt::kind_of<t_drawn_again>(), "q", 10}, {rt::kind_of<t_undrawn_child>(), "v", 10},
        {rt::kind_of<t_logger>(), "r", 0},       {rt::kind_of<t_logger>(), "t", 10},
    };
    for (const auto& s : specs) make_logger(e, s.kind, s.tag, s.depth);
    const std::vector<std::string> want = {"q:draw", "t:draw", "p:draw", "r:draw"};
    EXPECT_EQ(draws_of_a_frame(e), want);
}

// Sleeps the other logger in its begin step: the sleeper's step in the same frame is skipped.
class t_sleeper : public rt::Instance {
public:
    int target = 0;
    void on_begin_step() override {
        if (auto* t = eng().find(target)) eng().set_active(*t, false);
    }
    void on_draw() override {}
};
RT_KIND(t_sleeper, rt::Instance);

TEST_F(FrameOrder, AnInstancePutToSleepMidFrameMissesTheRestOfTheFrame) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* s = e.create<t_sleeper>(0, 0);
    auto* a = e.create<t_logger>(0, 0);
    a->tag = "a";
    a->alarm[0] = 1;
    s->target = a->id();
    g_log.clear();
    e.run_frame();
    EXPECT_TRUE(g_log.empty()) << g_log.front();
    EXPECT_EQ(a->alarm[0], 1) << "a sleeping instance's alarms stand still";
    EXPECT_EQ(e.find(a->id()), nullptr);
    EXPECT_EQ(e.count<t_logger>(), 0);
}

}  // namespace
