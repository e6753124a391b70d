#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "enemies/enemybullet.hpp"
#include "enemies/forest/bosscannon1.hpp"
#include "enemies/forest/bosscannon2.hpp"
#include "enemies/forest/bosstank1.hpp"
#include "enemies/forest/bosstank2.hpp"
#include "enemies/forest/bosstank3.hpp"
#include "enemies/forest/enemymolotov.hpp"
#include "enemies/forest/forestbosssafe.hpp"
#include "enemies/forest/forestdigit.hpp"
#include "enemies/forest/forestdonebutton.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "enemies/forest/kronklesaw.hpp"
#include "enemies/hell/potelec.hpp"
#include "enemy_fixture.hpp"
#include "game/globals.hpp"
#include "players/fireshield.hpp"
#include "players/parentamo.hpp"
#include "runtime/collision/space.hpp"

namespace {

using zw_test::EnemyRoom;

// The code safe alone in the forest boss room, standing still (no tank carries it), with a cat far
// below it. Instances are held by id and looked up again after every frame.
struct SafeRoom {
    explicit SafeRoom(int players = 1) : room("forestboss", players, 3, 3) {
        room.cat(100, 300);
        safe_id = e().create<zw::forestbosssafe>(300, 100)->id();
        room.frames(1);
    }
    rt::Engine& e() { return room.e(); }
    zw::forestbosssafe* safe() { return e().get<zw::forestbosssafe>(safe_id); }
    zw::forestdigit* digit(int place) {
        const auto d = zw::forest_digits(e());
        return d.size() == 3 ? d[static_cast<std::size_t>(place - 1)] : nullptr;
    }
    zw::forestdonebutton* button() { return dynamic_cast<zw::forestdonebutton*>(zw::first_for<zw::forestdonebutton>(e())); }
    zw::forestkronkle* pilot() { return zw::first_typed<zw::forestkronkle>(e()); }
    std::string digits() {
        std::string s;
        for (int p = 1; p <= 3; ++p) s += static_cast<char>('0' + static_cast<int>(digit(p)->digit));
        return s;
    }
    // A player shot whose last step ran from left to right across the target (or `miss` px above
    // it), ending `past` px beyond its centre. Its id.
    int shot_across(const rt::Instance& target, double past = 20, double miss = 0) {
        auto* s = e().create<zw::parentamo>(target.x + past, target.y - miss);
        s->sprite_index = zw::sprite_id(e(), "playerbullet");
        s->xprevious = target.x - 20;
        s->yprevious = target.y - miss;
        return s->id();
    }
    // Shoots each place `times[place]` times, one shot a frame.
    void dial(const std::string& code) {
        for (int p = 1; p <= 3; ++p) {
            const int want = code[static_cast<std::size_t>(p - 1)] - '0';
            while (static_cast<int>(digit(p)->digit) != want) {
                shot_across(*digit(p));
                room.frames(1);
            }
        }
    }
    int shots() { return room.count("parentamo"); }

    EnemyRoom room;
    int safe_id = 0;
};

TEST(ForestBossCode, AShotThroughADigitStepsItRoundOnceAStepAndIsUsedUp) {
    SafeRoom r;
    ASSERT_NE(r.digit(1), nullptr);
    EXPECT_EQ(r.digits(), "111");
    EXPECT_EQ(r.digit(2)->image_index, 2) << "frame 1 + digit";
    // Around the wheel: 1, 2, 3, 1 for one shot a frame.
    for (double want : {2.0, 3.0, 1.0}) {
        r.shot_across(*r.digit(2), 0);  // ending on the digit: it is used up
        r.room.frames(1);
        EXPECT_EQ(r.digit(2)->digit, want);
        EXPECT_EQ(r.digit(2)->image_index, 1 + want);
        EXPECT_EQ(r.shots(), 0) << "the shot that stepped it is gone";
    }
    // Several shots through one digit in one step advance it once, and one of those on it is used up.
    for (int i = 0; i < 3; ++i) r.shot_across(*r.digit(1), i == 0 ? 0 : 20);
    r.room.frames(1);
    EXPECT_EQ(r.digit(1)->digit, 2);
    EXPECT_EQ(r.shots(), 2);
    EXPECT_EQ(r.digits(), "211") << "the others stay";
    // A shot that passes above a digit does nothing; one through a hidden digit neither.
    r.shot_across(*r.digit(3), 20, 12);
    r.room.frames(1);
    EXPECT_EQ(r.digit(3)->digit, 1);
    r.digit(3)->visible = false;
    r.shot_across(*r.digit(3));
    r.room.frames(1);
    EXPECT_EQ(r.digit(3)->digit, 1);
}

TEST(ForestBossCode, TheRightCodeOpensTheSafeAndAWrongOneKeepsTheDigits) {
    const struct {
        const char* code;
        const char* dialled;
        bool opens;
    } kCases[] = {{"123", "123", true}, {"312", "312", true}, {"312", "313", false}, {"111", "111", true},
                  {"222", "111", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.code) + " dialled " + c.dialled);
        SafeRoom r;
        r.safe()->code = c.code;
        r.dial(c.dialled);
        const double bx = r.button()->x, by = r.button()->y;
        const int flying = r.shots();  // the shots that dialled fly on past the digits
        r.shot_across(*r.button(), 0);
        r.room.frames(1);
        EXPECT_EQ(r.safe()->open, c.opens ? 1 : 0);
        EXPECT_EQ(r.shots(), flying) << "the shot on the button is used up either way";
        if (c.opens) {
            EXPECT_EQ(r.safe()->alarm[zw::forestbosssafe::kLockAlarm], 360) << "360 frames from the press";
            EXPECT_TRUE(r.pilot()->visible);
            EXPECT_FALSE(r.button()->visible);
            for (int p = 1; p <= 3; ++p) EXPECT_FALSE(r.digit(p)->visible);
            bool big = false;
            for (rt::Instance* x : zw::instances_named(r.e(), "hpexplosion"))
                big = big || (x->image_xscale == 3 && x->xstart == bx && x->ystart == by);
            EXPECT_TRUE(big) << "a big explosion at the button";
        } else {
            EXPECT_EQ(r.button()->image_index, 1) << "pressed for its step";
            EXPECT_EQ(r.digits(), c.dialled) << "a wrong code leaves the digits";
            EXPECT_FALSE(r.pilot()->visible);
        }
    }
}

TEST(ForestBossCode, TheRelockSetsTheDigitsToOneOneOneAndShowsThem) {
    SafeRoom r;
    r.safe()->code = "323";
    r.dial("323");
    r.shot_across(*r.button(), 0);
    r.room.frames(1);
    ASSERT_EQ(r.safe()->open, 1);
    // Hidden digits cannot be shot.
    r.shot_across(*r.digit(1));
    r.room.frames(1);
    EXPECT_EQ(r.digits(), "323");
    r.room.frames(360);
    EXPECT_EQ(r.safe()->open, 0);
    EXPECT_EQ(r.digits(), "111");
    EXPECT_TRUE(r.button()->visible);
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(r.digit(p)->visible);
    EXPECT_FALSE(r.pilot()->visible);
}

TEST(ForestBossCode, AButtonShotInTheFrameANewCodeIsDrawnMeetsTheNewCode) {
    // The lead tank's code clock runs in the alarms, before the button's step. Two runs of one
    // seed: the first learns the code drawn at frame 600, the second dials it (or the old one)
    // and presses the button in that frame.
    struct Outcome {
        std::string code;
        double open;
    };
    auto run = [](const std::string& dial) {
        EnemyRoom room("forestboss");
        room.cat(100, 300);
        rt::Engine& e = room.e();
        e.create<zw::bosstank1>(200, 16);  // the safe, digits and button in the still view
        room.frames(599);  // the fight is on; the first code comes in the next frame
        if (!dial.empty()) {
            const auto d = zw::forest_digits(e);
            for (std::size_t p = 0; p < 3; ++p) d[p]->digit = dial[p] - '0';
            rt::Instance* b = zw::first_for<zw::forestdonebutton>(e);
            auto* s = e.create<zw::parentamo>(b->x, b->y);
            s->sprite_index = zw::sprite_id(e, "playerbullet");
            s->xprevious = b->x - 20;
            s->yprevious = b->y;
        }
        room.frames(1);
        const auto* safe = zw::first_typed<zw::forestbosssafe>(e);
        return Outcome{safe->code, safe->open};
    };
    const Outcome learnt = run("");
    ASSERT_EQ(learnt.open, 0);
    const Outcome with_new = run(learnt.code);
    EXPECT_EQ(with_new.code, learnt.code);
    EXPECT_EQ(with_new.open, 1) << "the new code " << learnt.code << " opens it";
    if (learnt.code != "123") {
        const Outcome with_old = run("123");
        EXPECT_EQ(with_old.open, 0) << "the code of before no longer does";
    }
}

// The saw cannon with its safe, beside a still lead tank, as the tank's code clock starts it.
struct CannonRoom : SafeRoom {
    CannonRoom() {
        cannon_id = e().create<zw::bosscannon1>(200, 110)->id();
        room.frames(1);
    }
    zw::bosscannon1* cannon() { return e().get<zw::bosscannon1>(cannon_id); }
    // One tick of the telling: what it marked and whether a saw left.
    struct Tick {
        int telling, told, saws;
    };
    std::vector<Tick> tell(double first = 5) {
        cannon()->start_telling({10, first});
        std::vector<Tick> ticks;
        for (int f = 0; f < 400 && ticks.size() < 40; ++f) {
            const double due = cannon()->alarm[zw::bosscannon1::kTell];
            room.frames(1);
            if (due != 1) continue;
            Tick t{0, 0, new_saws()};
            for (int p = 1; p <= 3; ++p) {
                if (cannon()->mark(p) == zw::bosscannon1::kTelling) t.telling = p;
                if (cannon()->mark(p) == zw::bosscannon1::kTold) ++t.told;
            }
            ticks.push_back(t);
            if (cannon()->alarm[zw::bosscannon1::kTell] <= 0) break;
        }
        return ticks;
    }
    // The saws made since the last look (they leave the view soon after).
    int new_saws() {
        int n = 0;
        for (rt::Instance* i : zw::instances_for<zw::kronklesaw>(e()))
            if (seen.insert(i->id()).second) ++n;
        return n;
    }
    int cannon_id = 0;
    std::set<int> seen;
};

TEST(ForestBossCode, TheSawCannonTellsEachPlaceByItsSawsWithASilentTickAfter) {
    CannonRoom r;
    r.safe()->code = "312";
    const auto ticks = r.tell();
    // Each place in turn: its digit's saws while it is marked, one silent tick, then the next
    // place's start marks it told; one tick after the last silent one the cycle ends.
    std::vector<int> order;
    std::vector<int> saws(4, 0), silent(4, 0);
    for (const auto& t : ticks) {
        if (t.telling != 0 && (order.empty() || order.back() != t.telling)) order.push_back(t.telling);
        if (t.telling != 0) (t.saws == 1 ? saws : silent)[static_cast<std::size_t>(t.telling)] += 1;
        EXPECT_LE(t.saws, 1);
    }
    ASSERT_EQ(order.size(), 3u);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(saws[static_cast<std::size_t>(p)], std::string("312")[static_cast<std::size_t>(p - 1)] - '0') << p;
        EXPECT_EQ(silent[static_cast<std::size_t>(p)], 1) << p;
    }
    EXPECT_EQ(ticks.size(), 3u + 1 + 2 + 3 + 1);  // 6 saws, 3 silent ticks, the closing tick
    EXPECT_EQ(ticks.back().saws, 0);
    EXPECT_EQ(r.cannon()->alarm[zw::bosscannon1::kTell], -1) << "it waits for the next code";
    EXPECT_EQ(r.cannon()->shooting, 0);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(r.cannon()->mark(p), 0);
    // While a place is told the next ones' marks show it told.
    EXPECT_EQ(ticks[ticks.size() - 2].told, 2);
}

TEST(ForestBossCode, ACycleWhoseFirstTickFindsTheSafeOpenIsNeverTold) {
    for (int open_at : {0, 3}) {
        SCOPED_TRACE(open_at);
        CannonRoom r;
        r.safe()->code = "222";
        r.cannon()->start_telling({10, 5});
        int saws = 0;
        for (int f = 0; f < 4 + 10 * open_at; ++f) {
            r.room.frames(1);
            saws += r.new_saws();
        }
        EXPECT_EQ(saws, open_at == 0 ? 0 : 2) << "the first tick is due in the next frame";
        r.safe()->open_up(0, 0);
        r.new_saws();
        r.room.frames(400);
        EXPECT_EQ(r.new_saws(), 0) << "no saw after the safe opened";
        EXPECT_EQ(r.cannon()->shooting, 0);
        EXPECT_EQ(r.cannon()->alarm[zw::bosscannon1::kTell], -1) << "not told again until the next code";
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(r.cannon()->mark(p), 0);
    }
}

TEST(ForestBossCode, SawsGrowSpinFlyThroughBlocksAndHurtBothCats) {
    EnemyRoom room("forestboss", 2, 3, 3);
    rt::Engine& e = room.e();
    const int c1 = room.cat(150, 100)->id();
    const int c2 = room.cat2(150, 100)->id();
    room.play.floor(120, 0, 400);
    auto* saw = e.create<zw::kronklesaw>(150, 100);
    EXPECT_DOUBLE_EQ(saw->image_xscale, 0.1);
    const int id = saw->id();
    room.frames(1);
    ASSERT_NE(dynamic_cast<zw::catbody*>(e.find(c1)), nullptr);
    ASSERT_NE(dynamic_cast<zw::catbody*>(e.find(c2)), nullptr);
    EXPECT_NE(dynamic_cast<zw::catbody*>(e.find(c1))->recov, 0);
    EXPECT_NE(dynamic_cast<zw::catbody*>(e.find(c2))->recov, 0) << "each cat is tested every frame";
    saw = e.get<zw::kronklesaw>(id);
    ASSERT_NE(saw, nullptr);
    EXPECT_DOUBLE_EQ(saw->image_xscale, 0.125);
    EXPECT_DOUBLE_EQ(saw->image_angle, 20);
    saw->motion_set(270, 10);
    room.frames(3);
    ASSERT_NE(e.get<zw::kronklesaw>(id), nullptr) << "through the floor";
    EXPECT_GT(e.get<zw::kronklesaw>(id)->y, 120);
    room.frames(30);
    EXPECT_EQ(e.get<zw::kronklesaw>(id), nullptr) << "gone once out of the view";
}

}  // namespace
