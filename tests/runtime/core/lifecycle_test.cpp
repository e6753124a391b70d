/*
 * Checks how instances come, go, sleep, park, change kind and move, and that the engine's own
 * bookkeeping keeps up. Small kinds misbehave on purpose inside their handlers, and some write to
 * a shared event log that tests clear before reading. The later tests drive one engine through
 * tables of steps or seeded random runs. After each step they compare the engine's quick answers
 * (counts, presence, sleep by region) with a plain walk over the instances, and most also ask the
 * engine to audit itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "runtime/core/mathx.hpp"

namespace {

// Shared by the handlers of several kinds and never emptied by them, so a test that reads it
// clears it first.
std::vector<std::string> g_events;

class t_mortal : public rt::Instance {
public:
    double hp = 10;
    bool die_in_create = false;
    bool after_destroy_ran = false;
    void on_create() override { g_events.push_back("create"); }
    void on_destroy() override { g_events.push_back("destroy"); }
    void on_step() override {
        if (hp <= 0) {
            // The line after this still writes to the instance, so the engine must keep the object
            // in memory until the handler has returned, though its destroy event has already run.
            destroy();
            after_destroy_ran = true;  // the handler finishes after removing its own instance
        }
    }
    void fields(rt::FieldSink& f) const override { f.add("hp", hp); }
};
RT_KIND(t_mortal, rt::Instance);

class t_suicidal : public rt::Instance {
public:
    // The instance is gone before create() returns to its caller, yet the caller still gets a
    // pointer it can ask alive() of, as t_builder does.
    void on_create() override { destroy(); }
};
RT_KIND(t_suicidal, rt::Instance);

// Makes a mortal and at once reads and writes its fields, as the level generators do.
class t_builder : public rt::Instance {
public:
    // This and the flag below start at values the test rejects, so a create handler that did not
    // run could not pass for a good one.
    double seen_hp = -1;
    bool saw_suicide = true;
    int made = 0;
    void on_create() override {
        auto* m = eng().create<t_mortal>(5, 6);
        seen_hp = m->hp;
        // Written after the mortal's own create has run, so nothing may reset it later: the test
        // expects to read 3 back, not the default 10.
        m->hp = 3;
        made = m->id();
        auto* s = eng().create<t_suicidal>(0, 0);
        // Asks both ways, through the pointer and through the id, since either could still report
        // the instance.
        saw_suicide = s->alive() || eng().exists(s->id());
    }
};
RT_KIND(t_builder, rt::Instance);

class t_become_target : public rt::Instance {
public:
    bool created = false;
    // Logs other words than t_mortal does, so the log shows whose create ran when one kind becomes
    // the other.
    void on_create() override { created = true; g_events.push_back("target create"); }
};
RT_KIND(t_become_target, rt::Instance);

// Its kind sits directly under rt::Instance, so a parked mortal drops out of the counts of
// t_mortal while its placeholder stands in for it.
class t_parkholder : public rt::Placeholder {};
RT_KIND(t_parkholder, rt::Instance);

// Adds nothing of its own; it is there because asking for t_mortal must also find instances of its
// child kinds.
class t_mortal_child : public t_mortal {};
RT_KIND(t_mortal_child, t_mortal);

TEST(Lifecycle, ACreatedInstanceExistsWithItsFieldsForTheRestOfTheCreatingEvent) {
    g_events.clear();
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* b = e.create<t_builder>(0, 0);
    EXPECT_EQ(b->seen_hp, 10);
    EXPECT_FALSE(b->saw_suicide) << "a create handler that destroys its instance leaves no trace";
    auto* m = e.get<t_mortal>(b->made);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->hp, 3);
    EXPECT_EQ(m->x, 5);
    EXPECT_NE(b->made, 0);
}

TEST(Lifecycle, SelfDestroyRunsDestroyAtOnceLeavesQueriesAndFinishesTheHandler) {
    g_events.clear();
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* m = e.create<t_mortal>(0, 0);
    auto* other = e.create<t_mortal>(0, 0);
    // Taken before the frame, because the instance may be freed by the end of it and m must not be
    // read after that.
    const int id = m->id();
    m->hp = 0;
    e.run_frame();
    // Two creates and a single destroy: removing the instance at the end of the frame must not run
    // its destroy event a second time.
    EXPECT_EQ(g_events, (std::vector<std::string>{"create", "create", "destroy"}));
    EXPECT_EQ(e.find(id), nullptr);
    EXPECT_EQ(e.count<t_mortal>(), 1);
    EXPECT_EQ(e.first<t_mortal>(), other);
    e.run_frame();  // the freed instance is gone without a trace in later frames
    EXPECT_EQ(e.instance_count(), 1);
}

TEST(Lifecycle, IdsAreNeverZeroAndNeverReused) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    std::vector<int> ids;
    for (int k = 0; k < 5; ++k) {
        auto* m = e.create<t_mortal>(0, 0);
        ids.push_back(m->id());
        m->destroy();
        // The frame lets the destroyed instance really go before the next is made, which is when
        // an id could be handed out again.
        e.run_frame();
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }
}

TEST(Lifecycle, ParkedInstanceIsOnlyItsPlaceholderUntilBroughtBackWithItsFields) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* m = e.create<t_mortal>(40, 50);
    // Made after the mortal, so that the order check at the end can tell whether the mortal came
    // back to its old place or went to the back.
    auto* later = e.create<t_become_target>(0, 0);
    m->hp = 7;
    m->alarm[3] = 9;
    const int id = m->id();
    g_events.clear();
    rt::Instance* ph = e.park(*m, rt::kind_of<t_parkholder>());
    EXPECT_TRUE(g_events.empty()) << "parking runs no event";
    EXPECT_EQ(e.count<t_mortal>(), 0);
    EXPECT_EQ(e.get<t_mortal>(id), nullptr);
    // The placeholder answers to the id of the parked instance, so ids held elsewhere go on
    // finding something there.
    ASSERT_EQ(e.get<t_parkholder>(id), ph);
    EXPECT_EQ(ph->original, rt::kind_of<t_mortal>()->number);
    EXPECT_EQ(ph->x, 40);
    EXPECT_EQ(ph->alarm[3], 9);
    ph->x = 44;  // the placeholder moves; the instance comes back where it stands
    // One frame takes the placeholder's alarm from 9 to 8, and the instance must come back with
    // the 8.
    e.run_frame();
    rt::Instance* back = e.unpark(*ph);
    auto* m2 = e.get<t_mortal>(id);
    ASSERT_EQ(back, m2);
    EXPECT_EQ(m2->hp, 7);
    EXPECT_EQ(m2->x, 44);
    EXPECT_EQ(m2->alarm[3], 8) << "alarms kept counting while parked";
    EXPECT_EQ(e.count<t_parkholder>(), 0);
    EXPECT_TRUE(g_events.empty());
    // Instance order is kept: the older instance is still first.
    auto snap = e.snapshot();
    ASSERT_EQ(snap.size(), 2u);
    EXPECT_EQ(snap[0], m2);
    EXPECT_EQ(snap[1], later);
}

TEST(Lifecycle, ParkingAndBringingBackInOneFrameLeavesOneInstance) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* m = e.create<t_mortal>(0, 0);
    for (int k = 0; k < 3; ++k) {
        rt::Instance* ph = e.park(*m, rt::kind_of<t_parkholder>());
        // Parking and bringing back may hand over another object, so the next round goes on with
        // the returned pointer and not the old one.
        m = static_cast<t_mortal*>(e.unpark(*ph));
    }
    EXPECT_EQ(e.count<t_mortal>(), 1);
    // Counted before and after a frame, since entries left behind by the three rounds could show
    // up at either time.
    e.run_frame();
    EXPECT_EQ(e.count<t_mortal>(), 1);
    EXPECT_EQ(e.all<t_mortal>().size(), 1u);
}

TEST(Lifecycle, BecomeRunsOldDestroyAndNewCreateKeepingIdPlaceAndLooks) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* first = e.create<t_mortal>(12, 34);
    auto* m = e.create<t_mortal>(56, 78);
    // A third instance makes the changed one the middle of three, so keeping its place differs
    // from being moved to the end.
    e.create<t_mortal>(0, 0);
    m->image_xscale = -2;
    m->image_angle = 90;
    m->sprite_index = 3;
    const int id = m->id();
    g_events.clear();
    rt::Instance* n = e.become(*m, rt::kind_of<t_become_target>());
    // The old kind's destroy runs before the new kind's create, and t_mortal's create does not run
    // again.
    EXPECT_EQ(g_events, (std::vector<std::string>{"destroy", "target create"}));
    ASSERT_EQ(e.get<t_become_target>(id), n);
    EXPECT_EQ(e.get<t_mortal>(id), nullptr);
    EXPECT_EQ(n->x, 56);
    EXPECT_EQ(n->y, 78);
    EXPECT_EQ(n->image_xscale, -2);
    EXPECT_EQ(n->image_angle, 90);
    EXPECT_EQ(n->sprite_index, 3);
    e.run_frame();
    auto snap = e.snapshot();
    ASSERT_EQ(snap.size(), 3u);
    EXPECT_EQ(snap[0], first);
    EXPECT_EQ(snap[1], n);
}

TEST(Lifecycle, SpeedAndDirectionStayCoupledWithTheComponents) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* m = e.create<t_mortal>(0, 0);
    m->set_hspeed(3);
    m->set_vspeed(-4);
    // Components 3 and -4 give a speed of 5, and as y grows downward the negative vspeed points
    // up, at about 53.13 degrees.
    EXPECT_DOUBLE_EQ(m->speed(), 5);
    EXPECT_NEAR(m->direction(), 53.1301, 1e-3);
    m->set_direction(180);
    // Turning keeps the speed of 5, so at 180 degrees all of it goes into hspeed as -5.
    EXPECT_NEAR(m->hspeed(), -5, 1e-12);
    EXPECT_NEAR(m->vspeed(), 0, 1e-12);
    m->set_speed(0);
    m->set_speed(2);  // a stopped instance keeps its heading
    EXPECT_NEAR(m->hspeed(), -2, 1e-12);
    m->set_direction(-90);
    // Angles are brought into the range from 0 up to 360, so -90 reads back as 270, which is
    // straight down.
    EXPECT_EQ(m->direction(), 270);
    EXPECT_NEAR(m->vspeed(), 2, 1e-12) << "y grows downward";
}

// A speed set on an instance goes along the heading of its last motion that was not standing,
// however the motion came to be and whatever was or was not asked of it in between.
TEST(Lifecycle, ASpeedSetGoesAlongTheLastHeadingTheMotionHadWhateverWasAskedBetween) {
    const struct {
        const char* what;
        // A plain function pointer, so the actions capture nothing and are given the engine and
        // the id, by which they look the instance up.
        void (*apply)(rt::Engine&, int id);
        double hspeed, vspeed;  // after set_speed(2)
    } kCases[] = {
        {"stopped one component at a time",
         [](rt::Engine& e, int id) {
             auto* m = e.get<t_mortal>(id);
             m->set_hspeed(3);
             m->set_vspeed(-4);
             m->set_hspeed(0);  // heading straight up now
             // The last motion that was not standing was (0, -4), so a speed of 2 set afterwards
             // gives (0, -2).
             m->set_vspeed(0);
         },
         0, -2},
        {"two pushes that cancel",
         [](rt::Engine& e, int id) {
             auto* m = e.get<t_mortal>(id);
             m->motion_add(180, 3);
             // The first push gives (-3, 0) and the second cancels it. The heading left behind is
             // 180, not the 0 of the last push, so a speed of 2 gives (-2, 0).
             m->motion_add(0, 3);
         },
         -2, 0},
        {"turned while standing, then a standing component",
         [](rt::Engine& e, int id) {
             auto* m = e.get<t_mortal>(id);
             m->set_direction(90);
             // Setting a component to the zero it already has makes no motion, so the heading of
             // 90 set just before must survive.
             m->set_hspeed(0);
         },
         0, -2},
        {"pulled down a frame, then stopped",
         [](rt::Engine& e, int id) {
             e.get<t_mortal>(id)->gravity = 1;
             e.run_frame();
             auto* m = e.get<t_mortal>(id);
             m->gravity = 0;
             // The frame of gravity gave a motion straight down, and that heading stays after the
             // stop, so a speed of 2 gives a vspeed of 2.
             m->set_vspeed(0);
         },
         0, 2},
        {"parked and brought back",
         [](rt::Engine& e, int id) {
             auto* m = e.get<t_mortal>(id);
             m->set_hspeed(-1);
             m->set_vspeed(-1);
             // Leaves (-1, 0), a heading of 180, which has to come through the parking for a speed
             // of 2 to give (-2, 0).
             m->set_vspeed(0);
             e.unpark(*e.park(*m, rt::kind_of<t_parkholder>()));
         },
         -2, 0},
        {"slowed by friction over a frame",
         [](rt::Engine& e, int id) {
             auto* m = e.get<t_mortal>(id);
             m->set_hspeed(3);
             m->set_vspeed(4);
             m->friction = 1;
             e.run_frame();
             m = e.get<t_mortal>(id);
             // Friction takes 1 off the speed of 5 and keeps the heading, so (3, 4) shrinks by 4/5
             // to (2.4, 3.2). The later speed of 2 halves that to (1.2, 1.6).
             EXPECT_NEAR(m->speed(), 4, 1e-12);
             EXPECT_NEAR(m->hspeed(), 2.4, 1e-12);
             EXPECT_NEAR(m->vspeed(), 3.2, 1e-12);
             m->friction = 0;
         },
         1.2, 1.6},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so no heading or motion carries over from the one before.
        rt::Engine e(rt_test::rooms({rt_test::room("r")}));
        e.start();
        const int id = e.create<t_mortal>(100, 100)->id();
        c.apply(e, id);
        auto* m = e.get<t_mortal>(id);
        ASSERT_NE(m, nullptr);
        m->set_speed(2);
        EXPECT_NEAR(m->hspeed(), c.hspeed, 1e-12);
        EXPECT_NEAR(m->vspeed(), c.vspeed, 1e-12);
        EXPECT_DOUBLE_EQ(m->speed(), 2);
    }
}

// Setting a speed or a direction gives the components lengthdir gives for the speed along the
// direction, through any run of speeds and turns, the same heading kept over many settings or
// changed at every one, and of motions made from components between them.
TEST(Lifecycle, ASpeedOrDirectionSetGivesTheComponentsOfItsHeadingThroughAnyRunOfChanges) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* m = e.create<t_mortal>(0, 0);
    std::mt19937 rnd(19);
    // Right angles, slanted ones, angles outside the range from 0 to 360, a negative zero and one
    // barely off zero. With so short a list the same heading often comes up again.
    const double headings[] = {0, 90, 180, 270, 45, 33.25, 359.5, -30, 400, -0.0, 1e-9};
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Runs from -2 to 4 in halves, so standing still and negative speeds are among the draws.
        const double v = static_cast<double>(rnd() % 13) / 2 - 2;
        // One draw in three is any angle from 0 to 359.95 in steps of 0.05; the others come from
        // the list.
        const double d = rnd() % 3 == 0 ? static_cast<double>(rnd() % 7200) / 20 : headings[rnd() % std::size(headings)];
        switch (rnd() % 6) {
            case 0: case 1: {
                // Read before the speed is set, as the heading must come out exactly the same,
                // even for a speed of zero or below. The comparisons here are exact, with no
                // tolerance for rounding.
                const double dir = m->direction();
                m->set_speed(v);
                ASSERT_EQ(m->hspeed(), rt::lengthdir_x(v, dir));
                ASSERT_EQ(m->vspeed(), rt::lengthdir_y(v, dir));
                ASSERT_EQ(m->direction(), dir);
                break;
            }
            case 2: {
                // A turn keeps the speed, so the new components must be those of the speed read
                // here along the wrapped angle.
                const double spd = m->speed();
                m->set_direction(d);
                ASSERT_EQ(m->direction(), rt::wrap_angle(d));
                ASSERT_EQ(m->hspeed(), rt::lengthdir_x(spd, rt::wrap_angle(d)));
                ASSERT_EQ(m->vspeed(), rt::lengthdir_y(spd, rt::wrap_angle(d)));
                break;
            }
            case 3:
                m->motion_set(d, v);
                ASSERT_EQ(m->hspeed(), rt::lengthdir_x(v, rt::wrap_angle(d)));
                ASSERT_EQ(m->vspeed(), rt::lengthdir_y(v, rt::wrap_angle(d)));
                break;
            // This case and the next check nothing themselves. They leave motions made from
            // components, whose speed and direction the checked cases then start from.
            case 4: m->motion_add(d, v); break;
            default:
                if (rnd() % 2) m->set_hspeed(v);
                else m->set_vspeed(v);
                break;
        }
    }
}

TEST(Lifecycle, MotionSavesPreviousPositionAppliesFrictionThenGravityThenMoves) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    auto* m = e.create<t_mortal>(10, 10);
    m->set_hspeed(2);
    m->friction = 0.5;
    m->gravity = 1;
    m->gravity_direction = 270;
    e.run_frame();
    EXPECT_EQ(m->xprevious, 10);
    EXPECT_EQ(m->yprevious, 10);
    // Friction takes the speed from 2 to 1.5, so x goes from 10 to 11.5. Gravity then adds a
    // vspeed of 1, which friction has not touched. Had gravity come first, friction would have
    // slowed the slanted motion and neither coordinate would match.
    EXPECT_NEAR(m->x, 11.5, 1e-12);
    EXPECT_NEAR(m->y, 11, 1e-12) << "gravity is added before the move";
}

// Whether any instance of a kind is there, through every way one comes and goes: the quick test
// must agree with the first and the count at each step.
TEST(Lifecycle, AnyInstanceOfAKindIsThereExactlyWhileAnAwakeOneOfItOrItsChildrenIs) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    const rt::Kind* mortal = rt::kind_of<t_mortal>();
    const rt::Kind* holder = rt::kind_of<t_parkholder>();
    int id = 0;
    const struct {
        const char* what;
        // The id is passed by reference because the steps that make an instance store its id for
        // the steps after them.
        void (*apply)(rt::Engine&, int& id);
        // What any() must say after the step. The steps share one engine and each goes on from the
        // state the last one left, so their order matters.
        bool mortal, holder;
    } kSteps[] = {
        {"none yet", [](rt::Engine&, int&) {}, false, false},
        {"a child made", [](rt::Engine& en, int& i) { i = en.create<t_mortal_child>(0, 0)->id(); }, true, false},
        {"put to sleep", [](rt::Engine& en, int& i) { en.set_active(*en.get<t_mortal>(i), false); }, false, false},
        {"woken", [](rt::Engine& en, int&) { en.activate_all(); }, true, false},
        {"parked", [](rt::Engine& en, int& i) { en.park(*en.get<t_mortal>(i), rt::kind_of<t_parkholder>()); }, false, true},
        {"the holder asleep", [](rt::Engine& en, int&) { en.deactivate_kind(rt::kind_of<t_parkholder>()); }, false, false},
        {"the holder woken", [](rt::Engine& en, int&) { en.activate_kind(rt::kind_of<t_parkholder>()); }, false, true},
        {"brought back", [](rt::Engine& en, int& i) { en.unpark(*en.get<t_parkholder>(i)); }, true, false},
        {"become another kind", [](rt::Engine& en, int& i) { en.become(*en.get<t_mortal>(i), rt::kind_of<t_become_target>()); }, false, false},
        {"one more, then destroyed", [](rt::Engine& en, int& i) { i = en.create<t_mortal>(0, 0)->id(); en.destroy(*en.find(i)); }, false, false},
        {"one more, kept over a frame", [](rt::Engine& en, int& i) { i = en.create<t_mortal>(0, 0)->id(); en.run_frame(); }, true, false},
        {"destroyed in a step", [](rt::Engine& en, int& i) { en.get<t_mortal>(i)->hp = 0; en.run_frame(); }, false, false},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.what);
        s.apply(e, id);
        // The table fixes the answer, and the two lines after it hold the quick test to the slower
        // first() and count(), so a disagreement shows even where the table is right.
        EXPECT_EQ(e.any(mortal), s.mortal);
        EXPECT_EQ(e.any(mortal), e.first(mortal) != nullptr);
        EXPECT_EQ(e.any(mortal), e.count(mortal) > 0);
        EXPECT_EQ(e.exists<t_mortal>(), s.mortal);
        EXPECT_EQ(e.any(holder), s.holder);
        EXPECT_EQ(e.any(holder), e.count(holder) > 0);
    }
}

// Puts its instance to sleep in its step once `nap` is set, and parks another in its destroy.
class t_napper : public t_mortal {
public:
    bool nap = false;
    // Zero is no instance's id, so a napper left with this default finds nothing to park.
    int park_on_destroy = 0;
    void on_step() override {
        if (nap) eng().set_active(*this, false);
        // Still runs after the instance has put itself to sleep, so a napper with no hp left can
        // also be destroyed in the same step.
        t_mortal::on_step();
    }
    void on_destroy() override {
        // Takes the other instance out of its kind's lists while the engine is still busy
        // destroying this one. It replaces the parent's handler, so a napper's end is not logged.
        if (rt::Instance* i = eng().find(park_on_destroy)) eng().park(*i, rt::kind_of<t_parkholder>());
    }
};
RT_KIND(t_napper, t_mortal);

// Its alarms arm another instance's, leave, fall asleep or change its kind, by the alarm's number.
class t_restless : public t_mortal {
public:
    void on_alarm(int n) override {
        rt::Engine& en = eng();
        switch (n % 4) {
            case 0: {
                const auto all = en.snapshot();
                // Reaches the newest awake instance, which may be this one, while the engine is
                // going through alarms. With n a multiple of 4 the value is 1: alarm 4, for
                // example, sets the other's alarm 1 to 1.
                if (!all.empty()) all.back()->alarm[n % 3] = 1 + n % 2;
                break;
            }
            case 1:
                // Arms another alarm and then leaves, so the engine is left with a running alarm
                // on an instance that is gone. The remainder keeps the index inside the alarm
                // array.
                alarm[(n + 1) % rt::kAlarmCount] = 2;
                destroy();
                break;
            case 2: en.set_active(*this, false); break;
            // The instance is replaced while its own handler runs, so nothing after this may use
            // it.
            default: en.become(*this, rt::kind_of<t_mortal>()); break;
        }
    }
};
RT_KIND(t_restless, t_mortal);

// The count of each kind the engine keeps as instances come and go, against a full walk over
// the instances: after every way an instance comes, goes, sleeps or changes kind, each kind's
// count (its children's included) is the number of its awake instances.
rt::PlacedInstance placed(const char* kind, double x, double y) {
    rt::PlacedInstance p;
    // Placements name their kind by text, so the name has to match that of a registered kind.
    p.kind = kind;
    p.x = x;
    p.y = y;
    return p;
}

// The counts a walk found at a reading of the engine's census: while the census reads the same,
// the counts must be the same too (what is kept by the census, such as whether any of a kind is
// awake, would be wrong otherwise).
struct CensusWatch {
    // All bits set, a reading the engine is not expected to give, so the first check has no
    // earlier counts to be held against.
    std::uint64_t census = ~std::uint64_t{0};
    // In the order of the kind list in expect_counts_match, so two readings can be compared as
    // they are.
    std::vector<int> counts;
};

// Its assertions leave only this function when they fail, so a caller that wants to stop must look
// for the failure itself. Without a watch the census is not compared.
void expect_counts_match(const rt::Engine& e, const char* after, CensusWatch* watch = nullptr) {
    std::vector<int> walked;
    for (const rt::Kind* k : {rt::kind_of<t_mortal>(), rt::kind_of<t_mortal_child>(), rt::kind_of<t_napper>(),
                              rt::kind_of<t_parkholder>(), rt::kind_of<t_become_target>(), rt::kind_of<t_suicidal>(),
                              rt::kind_of<t_restless>()}) {
        // The list covers the kind and its children, so a t_mortal_child is counted under both
        // t_mortal and its own kind.
        walked.push_back(static_cast<int>(e.instances_of(k).size()));
        ASSERT_EQ(e.count(k), walked.back()) << k->name << " after " << after;
        ASSERT_EQ(e.any(k), e.count(k) > 0) << k->name << " after " << after;
    }
    if (watch) {
        // Checked one way only: an unchanged census demands unchanged counts, while a census that
        // moved may go with the same counts.
        if (watch->census == e.census()) {
            ASSERT_EQ(walked, watch->counts) << "the census stood still after " << after;
        }
        watch->census = e.census();
        watch->counts = walked;
    }
    // And what else the engine keeps to skip instances with nothing to do: each slot's events
    // and the instances that may have an alarm running.
    ASSERT_EQ(e.audit(), "") << "after " << after;
}

TEST(Lifecycle, EachKindsCountIsItsAwakeInstancesThroughEveryWayOneComesGoesSleepsOrChangesKind) {
    rt::Engine e(rt_test::rooms({rt_test::room("r", {placed("t_mortal", 1, 1), placed("t_mortal_child", 2, 2)}),
                                 rt_test::room("q", {placed("t_napper", 3, 3)})}));
    e.start();
    // Filled by two of the steps: entries 0 to 3 are mortals and 4 to 6 are children. Later steps
    // pick by position, and each position is used up as its instance is destroyed, parked or
    // changed, so moving a step can leave another without its instance.
    std::vector<int> ids;
    // Finds children too, but gives null for an instance that is asleep, parked or gone. Steps
    // that use the result directly rely on the instance being awake.
    const auto mortal = [&](std::size_t n) { return e.get<t_mortal>(ids.at(n)); };
    const struct {
        const char* what;
        std::function<void()> apply;
    } kSteps[] = {
        {"the room's placements", [] {}},
        {"made", [&] { for (int i = 0; i < 4; ++i) ids.push_back(e.create<t_mortal>(i, 0)->id()); }},
        {"children made", [&] { for (int i = 0; i < 3; ++i) ids.push_back(e.create<t_mortal_child>(i, 9)->id()); }},
        {"made and gone in its create", [&] { e.create<t_suicidal>(0, 0); }},
        {"destroyed", [&] { e.destroy(*mortal(0)); }},
        {"destroyed twice", [&] { if (rt::Instance* i = e.find(ids[1])) { e.destroy(*i); e.destroy(*i); } }},
        {"asleep", [&] { e.set_active(*mortal(2), false); }},
        {"asleep twice", [&] { for (rt::Instance* i : e.snapshot_all()) if (i->id() == ids[2]) e.set_active(*i, false); }},
        {"asleep, then destroyed and woken", [&] {
             // Walks the list that includes sleepers, because looking up by id passes over a
             // sleeping instance.
             for (rt::Instance* i : e.snapshot_all())
                 if (i->id() == ids[2]) {
                     e.destroy(*i);
                     // Waking an instance that is already destroyed must not bring it back into
                     // its kind's count.
                     e.set_active(*i, true);
                 }
         }},
        {"a kind asleep", [&] { e.deactivate_kind(rt::kind_of<t_mortal_child>()); }},
        {"a kind woken", [&] { e.activate_kind(rt::kind_of<t_mortal_child>()); }},
        {"parked", [&] { e.park(*mortal(3), rt::kind_of<t_parkholder>()); }},
        {"the placeholder asleep", [&] { e.deactivate_kind(rt::kind_of<t_parkholder>()); }},
        {"brought back while asleep", [&] {
             // The placeholder is asleep and answers to the id of the instance it holds, so it is
             // found by walking over the sleepers too.
             for (rt::Instance* i : e.snapshot_all()) if (i->id() == ids[3]) e.unpark(*i);
         }},
        {"woken", [&] { e.activate_all(); }},
        {"parked and brought back", [&] { e.unpark(*e.park(*mortal(4), rt::kind_of<t_parkholder>())); }},
        {"become another kind", [&] { e.become(*mortal(5), rt::kind_of<t_become_target>()); }},
        {"all asleep but one", [&] { e.deactivate_all(e.find(ids[6])); }},
        {"a region woken", [&] { e.set_active_region(0, 0, 2, 2, true, true); }},
        {"the rest of a region woken", [&] { e.set_active_region(0, 0, 2, 2, false, true); }},
        {"a region asleep", [&] { e.set_active_region(0, 8, 4, 4, true, false); }},
        {"a frame", [&] { e.activate_all(); e.run_frame(); }},
        {"asleep in its own step", [&] {
             auto* n = e.create<t_napper>(0, 0);
             // The napper falls asleep in the middle of the step phase, so the counts change while
             // the engine is going through its instances.
             n->nap = true;
             e.run_frame();
         }},
        {"parked in another's destroy", [&] {
             auto* n = e.create<t_napper>(0, 0);
             n->park_on_destroy = ids[6];
             // With no hp the napper destroys itself in its step, and its destroy then parks the
             // last of the children made earlier.
             n->hp = 0;
             e.run_frame();
         }},
        {"made solid", [&] { e.create<t_mortal>(0, 0)->solid = true; }},
        {"made solid while asleep, then woken", [&] {
             auto* m = e.create<t_mortal>(0, 0);
             e.set_active(*m, false);
             // Solidity changes while the instance is asleep, so waking it has to go by the new
             // value and not by the one it fell asleep with.
             m->solid = true;
             e.set_active(*m, true);
         }},
        {"made solid in a step, and no longer", [&] {
             auto* n = e.create<t_napper>(0, 0);
             n->solid = true;
             e.run_frame();
             n->solid = false;
             e.run_frame();
         }},
        {"solid, parked and brought back", [&] {
             auto* m = e.create<t_mortal>(0, 0);
             m->solid = true;
             rt::Instance* h = e.park(*m, rt::kind_of<t_parkholder>());
             // The old pointer still reaches the parked body. Its solidity is turned off and on
             // again behind the placeholder's back, and the engine's records must still agree once
             // it is brought back.
             m->solid = false;
             m->solid = true;  // the body, while it waits
             e.unpark(*h);
         }},
        {"solid, then become another kind", [&] {
             auto* m = e.create<t_mortal>(0, 0);
             m->solid = true;
             e.become(*m, rt::kind_of<t_become_target>());
         }},
        {"solid, then destroyed", [&] {
             auto* m = e.create<t_mortal>(0, 0);
             m->solid = true;
             e.destroy(*m);
             // The object is still there to write to because no frame has run since it was
             // destroyed.
             m->solid = true;  // a destroyed instance is in no list
         }},
        {"kept into the next room", [&] {
             // Instances with an even id are marked to stay through the change of room and those
             // with an odd id are not.
             for (rt::Instance* i : e.snapshot()) i->persistent = i->id() % 2 == 0;
             e.goto_room("q");
             e.run_frame();
         }},
        {"the room restarted", [&] { e.restart_room(); e.run_frame(); }},
        {"the game restarted", [&] { e.restart_game(); e.run_frame(); }},
    };
    // Kept across the whole table, so each step's counts are held against those of the step before
    // whenever the census did not move.
    CensusWatch watch;
    for (const auto& s : kSteps) {
        s.apply();
        expect_counts_match(e, s.what, &watch);
    }
}

// The same after a long run of steps drawn at random.
TEST(Lifecycle, EachKindsCountStaysItsAwakeInstancesThroughARandomRunOfLifecycleSteps) {
    rt::Engine e(rt_test::rooms({rt_test::room("r", {placed("t_mortal", 1, 1)}), rt_test::room("q")}));
    e.start();
    // Seeds are fixed, so a failing step comes up again at the same number in the next run.
    std::mt19937 rnd(7);
    std::mt19937 flips(11);  // apart, so that the run of steps is what it was without them
    CensusWatch watch;
    // Gives null for an empty list, which the callers have to test, and draws no number in that
    // case.
    const auto pick = [&](std::vector<rt::Instance*> from) -> rt::Instance* {
        return from.empty() ? nullptr : from[rnd() % from.size()];
    };
    for (int step = 0; step < 3000; ++step) {
        const std::string what = "step " + std::to_string(step);
        // Drawn anew at each step and from sleepers as well, since a pointer kept from an earlier
        // step might belong to an instance that has been freed.
        rt::Instance* any = pick(e.snapshot_all());
        // Alarms armed now and then, so that instances come and go, sleep and change kind with
        // their alarms running.
        if (any && rnd() % 3 == 0) any->alarm[rnd() % rt::kAlarmCount] = static_cast<double>(rnd() % 4);
        // And solidity turned on and off, of awake, sleeping and parked instances alike.
        if (flips() % 2 == 0) {
            const auto all = e.snapshot_all();
            if (!all.empty()) {
                rt::Instance* i = all[flips() % all.size()];
                // Half the time a placeholder that holds a body hands over to it, so solidity also
                // changes on instances that are parked.
                if (auto* h = dynamic_cast<rt::Placeholder*>(i); h && h->body() && flips() % 2) i = h->body();
                i->solid = flips() % 3 != 0;
            }
        }
        switch (rnd() % 14) {
            case 0: e.create<t_mortal>(rnd() % 20, rnd() % 20); break;
            case 1:
                if (rnd() % 2) e.create<t_mortal_child>(rnd() % 20, rnd() % 20);
                else e.create<t_restless>(rnd() % 20, rnd() % 20);
                break;
            case 2: e.create<t_suicidal>(0, 0); break;
            case 3: if (any) e.destroy(*any); break;
            case 4: if (any) e.set_active(*any, rnd() % 2 == 0); break;
            // Placeholders are left out, so one is never parked inside another.
            case 5: if (any && !any->is<t_parkholder>()) e.park(*any, rt::kind_of<t_parkholder>()); break;
            // Draws from the awake placeholders only; one put to sleep waits here until it is
            // woken.
            case 6: if (rt::Instance* h = pick(e.instances_of(rt::kind_of<t_parkholder>()))) e.unpark(*h); break;
            case 7: if (any) e.become(*any, rnd() % 2 ? rt::kind_of<t_become_target>() : rt::kind_of<t_mortal>()); break;
            case 8: e.deactivate_all(any); break;
            case 9: rnd() % 2 ? e.activate_all() : e.deactivate_kind(rt::kind_of<t_mortal>()); break;
            case 10: e.set_active_region(rnd() % 20, rnd() % 20, 5, 5, rnd() % 2 == 0, rnd() % 2 == 0); break;
            case 11:
                // The cast gives null when there is no instance or it is of another family, and
                // the frame runs all the same.
                if (auto* m = dynamic_cast<t_mortal*>(any)) m->hp = 0;  // gone in the next step
                e.run_frame();
                break;
            case 12:
                if (any) any->persistent = true;
                // Changes room in about one of eight of these draws, so that populations have time
                // to grow in between.
                if (rnd() % 8 == 0) e.goto_room(rnd() % 2 ? "q" : "r");
                e.run_frame();
                break;
            // Only the restart depends on the draw; the frame runs each time this case is reached.
            default: if (rnd() % 16 == 0) e.restart_room(); e.run_frame(); break;
        }
        expect_counts_match(e, what.c_str(), &watch);
        // A fatal failure in the helper returns only from the helper, so the run is ended here, at
        // the first bad step.
        if (HasFatalFailure()) return;
    }
}

}  // namespace

namespace {

// Sleep and wake by kind or by region reach exactly the instances that a walk over every
// instance finds of the kind or in (or out of) the region, whatever came, went, slept, was
// parked or changed kind before.
TEST(Lifecycle, SleepAndWakeByKindOrRegionReachWhatAWalkOverEveryInstanceFinds) {
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.start();
    std::mt19937 rnd(23);
    const rt::Kind* kinds[] = {rt::kind_of<t_mortal>(), rt::kind_of<t_mortal_child>(), rt::kind_of<t_napper>(),
                               rt::kind_of<t_parkholder>(), rt::kind_of<t_become_target>()};
    // Counts the instances whose state was expected to change, for the check after the loop.
    int changed = 0;
    for (int step = 0; step < 1500; ++step) {
        const auto all = e.snapshot_all();
        rt::Instance* any = all.empty() ? nullptr : all[rnd() % all.size()];
        switch (rnd() % 6) {
            case 0: e.create<t_mortal>(rnd() % 40, rnd() % 40); break;
            case 1: e.create<t_mortal_child>(rnd() % 40, rnd() % 40); break;
            case 2: if (any) e.destroy(*any); break;
            case 3: if (any && !any->is<t_parkholder>()) e.park(*any, rt::kind_of<t_parkholder>()); break;
            case 4: if (any) e.become(*any, rt::kind_of<t_become_target>()); break;
            // Runs a frame in one of four of these draws, so several changes can pile up before
            // the engine gets to tidy up.
            default: if (rnd() % 4 == 0) e.run_frame(); break;
        }
        // What a walk expects of each instance, then the engine's answer.
        const auto before = e.snapshot_all();
        // Both are filled before the engine is asked, because the call changes the very states
        // they are worked out from.
        std::vector<bool> expect, was;
        const bool active = rnd() % 2 == 0;
        const bool by_kind = rnd() % 2 == 0;
        const rt::Kind* kind = kinds[rnd() % std::size(kinds)];
        const double left = rnd() % 40, top = rnd() % 40, w = rnd() % 20, h = rnd() % 20;
        const bool inside = rnd() % 2 == 0;
        for (rt::Instance* i : before) {
            was.push_back(i->active());
            if (by_kind) {
                // Naming a kind reaches its children as well, so a t_mortal_child follows a call
                // for t_mortal. Others keep the state they had.
                expect.push_back(i->is(kind) ? active : i->active());
                continue;
            }
            rt::Box b = e.bbox(*i);
            // An instance with no box of its own counts as the single point it stands on;
            // otherwise it could not be placed in or out of a region.
            if (b.empty()) b = {i->x, i->y, i->x, i->y};
            // Edges count as touching: with left 10 and width 5, a point at x 15 is in and one at
            // 16 is out. A width or height of zero still leaves a line that can be met.
            const bool meets = b.left <= left + w && b.right >= left && b.top <= top + h && b.bottom >= top;
            // Changes those on the asked side of the region, which for inside false are the ones
            // that do not touch it at all. One already in the wanted state stays as it is.
            expect.push_back(i->active() != active && meets == inside ? active : i->active());
        }
        if (by_kind) active ? e.activate_kind(kind) : e.deactivate_kind(kind);
        else e.set_active_region(left, top, w, h, inside, active);
        const std::string what = "step " + std::to_string(step);
        for (std::size_t k = 0; k < before.size(); ++k) {
            // The pointers from before the call are still good, as no frame has run in between.
            ASSERT_EQ(before[k]->active(), expect[k]) << before[k]->kind()->name << " " << before[k]->id() << " at " << what;
            changed += was[k] != expect[k];
        }
        ASSERT_EQ(e.audit(), "") << what;
    }
    // Guards the test itself: a run in which hardly anything fell asleep or woke would agree with
    // the walk and prove little.
    EXPECT_GT(changed, 2000);  // instances put to sleep or woken
}

}  // namespace
