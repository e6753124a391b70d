#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <random>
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

// However many instances went in earlier frames (one near the front, a run, most of them, or
// none), and whether or not the order has closed up behind them since, every phase meets the
// rest in the order they were made, newcomers last, and an alarm set frames before fires in the
// frame it was set for.
TEST_F(FrameOrder, EveryPhaseMeetsTheInstancesInTheOrderTheyWereMadeWhateverWentBefore) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    std::mt19937 rnd(3);
    std::vector<int> made;        // ids, in the order made
    std::map<int, long> fires_in;  // id: the frame its alarm 0 fires in
    const auto make = [&] {
        auto* i = e.create<t_logger>(0, 0);
        i->tag = std::to_string(i->id());
        made.push_back(i->id());
    };
    for (int k = 0; k < 200; ++k) make();
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        std::vector<int> alive;
        for (int id : made)
            if (e.find(id)) alive.push_back(id);
        const unsigned how = rnd() % 4;
        const std::size_t n = how == 0 ? 0 : how == 1 ? 1 + rnd() % 3 : how == 2 ? alive.size() / 3 : alive.size() * 3 / 4;
        for (std::size_t k = 0; k < n && !alive.empty(); ++k) {
            const std::size_t at = how == 1 ? rnd() % std::min<std::size_t>(alive.size(), 5) : rnd() % alive.size();
            e.destroy(*e.find(alive[at]));
            alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(at));
        }
        for (unsigned k = 0, more = rnd() % 60; k < more; ++k) make();
        for (int k = 0; k < 8; ++k) {
            const int id = made[rnd() % made.size()];
            rt::Instance* i = e.find(id);
            if (!i || fires_in.count(id)) continue;
            const int after = 1 + static_cast<int>(rnd() % 6);
            i->alarm[0] = after;
            fires_in[id] = e.frame() + after;
        }
        g_log.clear();
        e.run_frame();
        std::map<std::string, std::vector<std::string>> met;  // by event, the tags in their order
        for (const std::string& line : g_log) {
            const std::size_t colon = line.find(':');
            met[line.substr(colon + 1)].push_back(line.substr(0, colon));
        }
        std::vector<std::string> want, alarmed;
        for (int id : made) {
            if (!e.find(id)) continue;
            want.push_back(std::to_string(id));
            if (auto it = fires_in.find(id); it != fires_in.end() && it->second == e.frame()) {
                alarmed.push_back(std::to_string(id));
                fires_in.erase(it);
            }
        }
        ASSERT_EQ(met["begin"], want);
        ASSERT_EQ(met["step"], want);
        ASSERT_EQ(met["draw"], want);
        ASSERT_EQ(met["alarm0"], alarmed);
        ASSERT_EQ(e.audit(), "");
        std::vector<std::string> snapshot;
        for (const rt::Instance* i : e.snapshot()) snapshot.push_back(std::to_string(i->id()));
        ASSERT_EQ(snapshot, want);
    }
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
