#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../core/engine_fixture.hpp"
#include "runtime/collision/space.hpp"

namespace {

std::mt19937 g_rnd;
int g_disagreements = 0;
int g_sweeps = 0;
int g_hits = 0;

class t_mark : public rt::Instance {};
RT_KIND(t_mark, rt::Instance);

// A mark that shifts itself in its own end step, between sweeps.
class t_wandering_mark : public t_mark {
public:
    void on_end_step() override { x += static_cast<double>(g_rnd() % 5) - 2; }
};
RT_KIND(t_wandering_mark, t_mark);

// Sweeps the square around it for marks in its end step, as a shot does: first thing, and on a
// miss it ends there. On a hit it shoves the mark it found, as a hit may change anything.
class t_sweeper : public rt::Instance {
public:
    void on_end_step() override {
        rt::Space& s = eng().space();
        const rt::Kind* marks = rt::kind_of<t_mark>();
        rt::Instance* run = s.collision_rectangle_in_run(x - 10, y - 10, x + 10, y + 10, marks, true, *this);
        rt::Instance* plain = s.collision_rectangle(x - 10, y - 10, x + 10, y + 10, marks, true, this);
        ++g_sweeps;
        if (run != plain) ++g_disagreements;
        if (!run) return;
        ++g_hits;
        run->x += 30;
    }
};
RT_KIND(t_sweeper, rt::Instance);

// Moves, makes or removes a mark in its end step.
class t_stirrer : public rt::Instance {
public:
    void on_end_step() override {
        rt::Engine& e = eng();
        const auto marks = e.instances_of(rt::kind_of<t_mark>());
        if (marks.empty()) return;
        rt::Instance* m = marks[g_rnd() % marks.size()];
        switch (g_rnd() % 4) {
            case 0: m->destroy(); break;
            case 1: m->image_xscale = 1 + static_cast<double>(g_rnd() % 3); break;
            default: m->y = static_cast<double>(g_rnd() % 100); break;
        }
    }
};
RT_KIND(t_stirrer, rt::Instance);

// Runs a sweeper's end step from its own, then moves a mark onto the sweeper after it.
class t_caller : public rt::Instance {
public:
    void on_end_step() override {
        rt::Engine& e = eng();
        const auto sweepers = e.instances_of(rt::kind_of<t_sweeper>());
        if (sweepers.empty()) return;
        e.perform(*sweepers[g_rnd() % sweepers.size()], rt::Ev::end_step);
        rt::Instance* m = e.first(rt::kind_of<t_mark>());
        for (rt::Instance* s : sweepers)
            if (m && s->id() > id()) {
                m->x = s->x;
                m->y = s->y;
                break;
            }
    }
};
RT_KIND(t_caller, rt::Instance);

// Every sweep of a run finds what a plain query finds at that moment, whatever moved between
// the sweeps: marks shoved by a hit, moved, scaled, made or removed by other handlers (one of
// them after running a sweeper's handler itself), woken or put to sleep, moved by their own
// motion between phases, or by outside code between handlers run from outside the frame.
TEST(QueryRuns, EverySweepOfARunFindsWhatAPlainQueryFindsThen) {
    rt_test::FakeSprites sprites;
    const int box = sprites.add("mark", 8, 8, 1, 4, 4);
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.sprites = &sprites;
    e.start();
    g_rnd.seed(3);
    g_disagreements = g_sweeps = g_hits = 0;
    const auto anywhere = [] { return static_cast<double>(g_rnd() % 100); };
    const auto mark = [&](bool wandering) {
        rt::Instance* m = wandering ? e.create<t_wandering_mark>(anywhere(), anywhere()) : e.create<t_mark>(anywhere(), anywhere());
        m->sprite_index = box;
        m->set_hspeed(static_cast<double>(g_rnd() % 3) - 1);
    };
    for (int i = 0; i < 20; ++i) mark(false);
    for (int frame = 0; frame < 400; ++frame) {
        switch (g_rnd() % 6) {
            case 0:
                if (g_rnd() % 4 == 0) e.create<t_caller>(0, 0);
                for (int i = 0; i < 4; ++i) e.create<t_sweeper>(anywhere(), anywhere());
                break;
            case 1: mark(g_rnd() % 4 == 0); break;
            case 2:
                if (g_rnd() % 3 == 0) e.create<t_stirrer>(0, 0);
                break;
            case 3:
                if (rt::Instance* m = e.first(rt::kind_of<t_mark>())) e.set_active(*m, false);
                break;
            case 4: e.activate_all(); break;
            default: {
                // Handlers run from outside the frame, with marks moved between them.
                const auto sweepers = e.instances_of(rt::kind_of<t_sweeper>());
                for (std::size_t i = 0; i + 1 < sweepers.size() && i < 6; ++i) {
                    e.perform(*sweepers[i], rt::Ev::end_step);
                    if (rt::Instance* m = e.first(rt::kind_of<t_mark>())) {
                        m->x = sweepers[i + 1]->x;
                        m->y = sweepers[i + 1]->y;
                    }
                }
                break;
            }
        }
        const auto sweepers = e.instances_of(rt::kind_of<t_sweeper>());
        if (sweepers.size() > 40) sweepers.front()->destroy();
        const auto callers = e.instances_of(rt::kind_of<t_caller>());
        if (callers.size() > 3) callers.front()->destroy();
        for (rt::Instance* m : e.instances_of(rt::kind_of<t_mark>()))
            if (m->x < 0 || m->x > 100) m->x = anywhere();  // kept among the sweepers
        e.run_frame();
    }
    EXPECT_EQ(g_disagreements, 0);
    // The soak must have seen both: runs cut by hits, and long runs of misses.
    EXPECT_GT(g_hits, 300);
    EXPECT_GT(g_sweeps - g_hits, 10000);
}

// ---- what a walk asks of many instances: whether any of a kind is solid ----

int g_asks = 0, g_quiet_repeats = 0, g_wrong_solid = 0;
std::uint64_t g_last_quiet = 0;

class t_rock : public rt::Instance {};
RT_KIND(t_rock, rt::Instance);
class t_pebble : public t_rock {};
RT_KIND(t_pebble, t_rock);

// Whether a walk over the rocks finds one solid, awake and alive.
bool rocks_solid_by_walk(const rt::Engine& e) {
    for (rt::Instance* r : e.snapshot())
        if (r->is(rt::kind_of<t_rock>()) && r->solid) return true;
    return false;
}

// Asks the space whether any rock is solid, and checks the answer against a walk.
void ask(const rt::Engine& e) {
    ++g_asks;
    if (e.space().any_solid(rt::kind_of<t_rock>()) != rocks_solid_by_walk(e)) ++g_wrong_solid;
}

void stir_rocks(rt::Engine& e, rt::Instance& near) {
    const auto rocks = e.instances_of(rt::kind_of<t_rock>());
    switch (g_rnd() % 6) {
        case 0:
            if (!rocks.empty()) rocks[g_rnd() % rocks.size()]->solid ^= true;
            break;
        case 1:
            if (!rocks.empty()) rocks[g_rnd() % rocks.size()]->destroy();
            break;
        case 2: {
            rt::Instance* r = g_rnd() % 2 ? e.create<t_pebble>(near.x, near.y) : e.create<t_rock>(near.x, near.y);
            r->solid = g_rnd() % 2 == 0;
            r->sprite_index = near.sprite_index;
            break;
        }
        case 3:
            if (!rocks.empty()) e.set_active(*rocks[g_rnd() % rocks.size()], false);
            break;
        case 4: e.activate_kind(rt::kind_of<t_rock>()); break;
        default: break;
    }
}

// Asks in the collision phase, as a shot asks whether an enemy could push it back; its touch
// handler (and its step, between its own asks) changes the rocks.
class t_solidity_asker : public rt::Instance {
public:
    static std::vector<const char*> collision_kinds() { return {"t_rock"}; }
    bool takes_collisions() const override {
        const std::uint64_t quiet = eng().quiet_serial();
        if (quiet != 0 && quiet == g_last_quiet) ++g_quiet_repeats;
        g_last_quiet = quiet;
        ask(eng());
        return g_rnd() % 3 == 0;
    }
    void on_collision(rt::Instance&) override {
        EXPECT_EQ(eng().quiet_serial(), 0u) << "inside a handler";
        if (g_rnd() % 4 == 0) stir_rocks(eng(), *this);
    }
    void on_step() override {
        ask(eng());
        stir_rocks(eng(), *this);
        ask(eng());
    }
};
RT_KIND(t_solidity_asker, rt::Instance);

// Between the handlers of the collision phase the answer is gathered once and shared; each ask
// gets what a walk over the rocks finds at that moment, whatever changed their solidity,
// number or wakefulness: touch handlers between asks, steps between phases, outside code
// between frames, and asks from inside handlers and from outside the frame.
TEST(QueryRuns, WhetherAnyOfAKindIsSolidIsWhatAWalkFindsThen) {
    rt_test::FakeSprites sprites;
    const int box = sprites.add("rockmask", 8, 8, 1, 4, 4);
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.sprites = &sprites;
    e.start();
    g_rnd.seed(11);
    g_asks = g_quiet_repeats = g_wrong_solid = 0;
    const auto anywhere = [] { return static_cast<double>(g_rnd() % 60); };
    EXPECT_EQ(e.quiet_serial(), 0u) << "outside a frame";
    for (int i = 0; i < 30; ++i) e.create<t_solidity_asker>(anywhere(), anywhere())->sprite_index = box;
    for (int i = 0; i < 6; ++i) {
        rt::Instance* r = e.create<t_rock>(anywhere(), anywhere());
        r->sprite_index = box;
        r->solid = i == 0;
    }
    for (int frame = 0; frame < 300; ++frame) {
        const auto askers = e.instances_of(rt::kind_of<t_solidity_asker>());
        switch (g_rnd() % 4) {
            case 0:
                for (int k = 0; k < 3 && !askers.empty(); ++k) {
                    stir_rocks(e, *askers[g_rnd() % askers.size()]);
                    askers[g_rnd() % askers.size()]->takes_collisions();
                }
                break;
            case 1:
                for (rt::Instance* r : e.instances_of(rt::kind_of<t_rock>())) r->solid = false;
                if (!askers.empty()) askers.front()->takes_collisions();
                break;
            default: break;
        }
        if (e.count<t_rock>() > 12) e.first<t_rock>()->destroy();
        e.run_frame();
    }
    EXPECT_EQ(g_wrong_solid, 0);
    // The soak must have shared answers between asks, and changed them between others.
    EXPECT_GT(g_quiet_repeats, 3000);
    EXPECT_GT(g_asks, 9000);
}

// ---- what the collision phase's walk finds for instance after instance ----

// Meets rocks in the collision phase and writes down which, and which it should meet: those its
// mask meets when the engine asks it (its handler changes nothing, so the engine delivers all).
class t_rock_toucher : public rt::Instance {
public:
    std::vector<int> expected, met;
    static std::vector<const char*> collision_kinds() { return {"t_rock"}; }
    bool takes_collisions() const override {
        auto& self = const_cast<t_rock_toucher&>(*this);
        self.expected.clear();
        self.met.clear();
        for (rt::Instance* r : eng().instances_of(rt::kind_of<t_rock>()))
            if (eng().space().meet(*this, *r)) self.expected.push_back(r->id());
        return true;
    }
    void on_collision(rt::Instance& other) override { met.push_back(other.id()); }
};
RT_KIND(t_rock_toucher, rt::Instance);

// Its touch handler changes the rocks for those after it in the walk: makes one where it stands,
// moves or removes one, puts one to sleep or wakes them.
class t_rock_mover : public rt::Instance {
public:
    static std::vector<const char*> collision_kinds() { return {"t_rock"}; }
    void on_collision(rt::Instance& other) override {
        rt::Engine& e = eng();
        switch (g_rnd() % 5) {
            case 0: e.create<t_pebble>(x, y)->sprite_index = sprite_index; break;
            case 1: other.x = static_cast<double>(g_rnd() % 60); break;
            case 2: other.destroy(); break;
            case 3: e.set_active(other, false); break;
            default: e.activate_kind(rt::kind_of<t_rock>()); break;
        }
    }
};
RT_KIND(t_rock_mover, rt::Instance);

// Each instance of a collision phase meets the instances its mask meets at its turn, whatever the
// touch handlers of those before it in the walk made, moved, removed, put to sleep or woke.
TEST(QueryRuns, EachInstanceOfTheCollisionPhaseMeetsWhatItsMaskMeetsAtItsTurn) {
    rt_test::FakeSprites sprites;
    const int box = sprites.add("touchmask", 8, 8, 1, 4, 4);
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.sprites = &sprites;
    e.start();
    g_rnd.seed(29);
    const auto anywhere = [] { return static_cast<double>(g_rnd() % 60); };
    int checked = 0, meetings = 0;
    for (int frame = 0; frame < 200; ++frame) {
        while (e.count<t_rock>() < 10) e.create<t_rock>(anywhere(), anywhere())->sprite_index = box;
        if (e.count<t_rock>() > 20) e.first<t_rock>()->destroy();
        for (int k = 0; k < 3; ++k) {
            rt::Instance* i = g_rnd() % 3 == 0 ? static_cast<rt::Instance*>(e.create<t_rock_mover>(anywhere(), anywhere()))
                                              : e.create<t_rock_toucher>(anywhere(), anywhere());
            i->sprite_index = box;
        }
        while (e.count<t_rock_toucher>() > 40) e.first<t_rock_toucher>()->destroy();
        while (e.count<t_rock_mover>() > 15) e.first<t_rock_mover>()->destroy();
        e.run_frame();
        for (t_rock_toucher* t : e.all<t_rock_toucher>()) {
            EXPECT_EQ(t->met, t->expected) << "frame " << frame << ", instance " << t->id();
            ++checked;
            meetings += static_cast<int>(t->met.size());
        }
        // Asked from outside the frame, with a rock moved onto the asker between two asks.
        const auto touchers = e.all<t_rock_toucher>();
        for (std::size_t k = 0; k + 1 < touchers.size() && k < 4; ++k) {
            for (t_rock_toucher* t : {touchers[k], touchers[k + 1]}) {
                std::vector<int> found;
                for (rt::Instance* r : e.space().instances_place(*t, t->x, t->y, rt::kind_of<t_rock>())) found.push_back(r->id());
                t->takes_collisions();
                EXPECT_EQ(found, t->expected) << "asked from outside the frame";
            }
            if (rt::Instance* r = e.first<t_rock>()) {
                r->x = touchers[k + 1]->x;
                r->y = touchers[k + 1]->y;
            }
        }
    }
    EXPECT_GT(checked, 5000);
    EXPECT_GT(meetings, 1000);
}

// The serial the engine gives each handler it starts, and what it says of the handler running.
class t_nester : public rt::Instance {
public:
    std::vector<rt::Engine::Running> seen;
    int other = 0;
    void on_step() override {
        seen.push_back(eng().running());
        if (rt::Instance* o = eng().find(other)) eng().perform(*o, rt::Ev::step);
        seen.push_back(eng().running());
    }
};
RT_KIND(t_nester, rt::Instance);

TEST(QueryRuns, TheEngineTellsWhichHandlerRunsFromWhereAndNumbersEachOneItStarts) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* a = e.create<t_nester>(0, 0);
    auto* b = e.create<t_nester>(0, 0);
    const int ida = a->id(), idb = b->id();
    a->other = idb;
    EXPECT_EQ(e.running().inst, nullptr);
    e.run_frame();
    a = e.get<t_nester>(ida);
    b = e.get<t_nester>(idb);
    ASSERT_EQ(a->seen.size(), 2u);
    ASSERT_EQ(b->seen.size(), 4u);  // once inside a's step, once in its own turn
    const rt::Engine::Running& outer = a->seen[0];
    const rt::Engine::Running& inner = b->seen[0];
    const rt::Engine::Running& own = b->seen[2];
    EXPECT_EQ(outer.inst, a);
    EXPECT_EQ(outer.ev, rt::Ev::step);
    EXPECT_EQ(outer.depth, 1);
    EXPECT_NE(outer.phase, 0u);
    EXPECT_EQ(inner.inst, b);
    EXPECT_EQ(inner.depth, 2);
    EXPECT_EQ(inner.serial, outer.serial + 1);
    EXPECT_EQ(inner.phase, outer.phase) << "the phase of the outermost handler";
    EXPECT_EQ(a->seen[1].serial, outer.serial) << "back in a's step after b's";
    EXPECT_EQ(own.depth, 1);
    EXPECT_EQ(own.serial, inner.serial + 1);
    EXPECT_EQ(own.phase, outer.phase);
    EXPECT_EQ(e.running().inst, nullptr);
    // Run from outside a frame: no phase.
    b->other = 0;
    e.perform(*b, rt::Ev::step);
    EXPECT_EQ(b->seen.back().phase, 0u);
    EXPECT_EQ(b->seen.back().depth, 1);
}

}  // namespace
