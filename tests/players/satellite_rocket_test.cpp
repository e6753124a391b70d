// The kitten satellite and the orbital rocket: companions that swing round their cat. The satellite
// is hurt like a cat (and spared as a cat is), dies on its third hurt and beams the first enemy on
// its line; the rocket waits for an enemy, launches at the farthest and grows until the view loses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ammo_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/enexplosion.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "players/cigar.hpp"
#include "players/fireshield.hpp"
#include "players/kittensatellite.hpp"
#include "players/orbitalmrl.hpp"
#include "runtime/core/mathx.hpp"

namespace {

using zw_test::AmmoRoom;

constexpr double kStand = 193;  // the fixture cat's y on its floor

// An AmmoRoom that makes satellites directly, with no cat bringing them, so a test can choose
// their place and fields.
class SatelliteRoom : public AmmoRoom {
public:
    zw::kittensatellite* satellite(double x, double y, int player = 0) {
        auto* s = dynamic_cast<zw::kittensatellite*>(zw::create_for<zw::kittensatellite>(*engine, x, y));
        // The owner's kind name is filled in by hand, since no body makes this satellite and hands
        // it over.
        s->plyr = zw::cat_kinds(player).name;
        return s;
    }
};

TEST(KittenSatellite, TheBodyBringsOneThatSwingsRoundItAndGoesWithIt) {
    AmmoRoom r;
    r.body()->destroy();
    // The count is set before the new cat is made, because the satellite comes with the body's
    // creation. The fixture's own cat is removed first.
    zw::glob().p[0].kittensatellite = 1;
    auto* cat = r.engine->create<zw::voltpug>(700, kStand);
    const std::vector<zw::kittensatellite*> s = r.engine->all<zw::kittensatellite>();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->plyr, "voltpug") << "the body kind owns it";
    EXPECT_EQ(s[0]->dam, 10);
    EXPECT_EQ(s[0]->hp, 2);
    // Instances are looked up again by id after frames have run, so the test does not rest on a
    // pointer to something that may be gone.
    const int id = s[0]->id();
    s[0]->x += 100;  // far off: it heads straight back at a tenth of the distance
    r.frame();
    auto* now = r.engine->get<zw::kittensatellite>(id);
    // The step of 10.1 is a tenth of 101: from 800 the satellite heads for 699, one pixel left of
    // the cat's 700.
    EXPECT_NEAR(now->x, 800 - 10.1, 1e-9);
    // Closing a tenth of the gap each frame leaves about 0.2 of the 100 px after 60 frames, so
    // what distance remains comes from the swing.
    for (int f = 0; f < 60; ++f) r.frame();
    now = r.engine->get<zw::kittensatellite>(id);
    EXPECT_LT(rt::point_distance(now->x, now->y, r.body()->x, r.body()->y), 48) << "it swings round its cat";
    cat->destroy();
    r.frame();
    EXPECT_TRUE(r.gone(id));
}

TEST(KittenSatellite, EnemiesAndBlastsHurtItLikeACatWithTheSameExemptions) {
    struct Case {
        const char* what;
        const char* enemy;
        bool stunned;
        int shield;      // 0: none, 1: its own cat's, 2: the partner's
        bool hurt;
        bool cut_short;  // the rest of its end step, its recovery included, is skipped
    };
    const Case kCases[] = {
        {"a zombie", "zombi", false, 0, true, false},
        {"a stunned zombie", "zombi", true, 0, false, true},
        {"a stunned boss kind", "neckmanneck", true, 0, true, false},
        {"a barrel", "redbarrel", false, 0, false, true},
        {"in its own cat's fire shield", "zombi", false, 1, false, false},
        {"in the partner's fire shield", "zombi", false, 2, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SatelliteRoom r;
        // The partner case is played 60 px to the right, at a second cat made there, while the
        // satellite still belongs to the first player by the helper's default.
        const double sx = c.shield == 2 ? 760 : 700;
        if (c.shield == 2) r.engine->create<zw::roadkillcat>(760, kStand);
        if (c.shield) {
            auto* f = dynamic_cast<zw::fireshield*>(zw::create_for<zw::fireshield>(*r.engine, sx, kStand));
            f->image_xscale = f->image_yscale = 1;
        }
        zw::kittensatellite* s = r.satellite(sx, kStand);
        // With 10 to start from, a completed end step would count down to 9, so an unchanged 10
        // shows that the step was left early. The other cases start at 0, so that recovery does
        // not hold a hurt off.
        s->recov = c.cut_short ? 10 : 0;
        zw::enemyparent* en = r.enemy(c.enemy, sx, kStand);
        ASSERT_NE(en, nullptr);
        if (en->sprite_index < 0) en->sprite_index = zw::sprite_id(*r.engine, "zombi");  // the neck's mask
        if (c.stunned) {
            en->stunned = 1;
            en->alarm[zw::enemyparent::kStunAlarm] = 100;
        }
        // Cigars are counted beforehand, so that only those dropped by the hurt matter.
        const int cigars = r.engine->count<zw::cigar>();
        // Only the satellite's end step runs. The enemy neither moves nor acts, and the overlap
        // stays as it was laid out.
        r.engine->perform(*s, rt::Ev::end_step);
        EXPECT_EQ(s->hp, c.hurt ? 1 : 2);
        EXPECT_EQ(s->recov, c.hurt ? 59 : c.cut_short ? 10 : 0) << "60 after a hurt, less this frame's";
        EXPECT_EQ(r.engine->count<zw::cigar>(), cigars + (c.hurt ? 1 : 0)) << "a hurt drops a cigar as a cat's does";
    }
}

// Health starts at 2, so two hurts leave 1 and then 0, and the third takes it below zero. The
// check at the top of each pass proves it outlived the hurts before.
TEST(KittenSatellite, ItDiesInABlastOnItsThirdHurt) {
    SatelliteRoom r;
    zw::kittensatellite* s = r.satellite(700, kStand);
    const int id = s->id();
    r.enemy("zombi", 700, kStand);
    for (int hurt = 1; hurt <= 3; ++hurt) {
        SCOPED_TRACE(hurt);
        s = r.engine->get<zw::kittensatellite>(id);
        ASSERT_NE(s, nullptr);
        // A hurt leaves 59 frames of recovery, which would hold off the next pass's hurt, so it is
        // cleared by hand.
        s->recov = 0;
        r.hush();
        r.engine->perform(*s, rt::Ev::end_step);
    }
    EXPECT_TRUE(r.gone(id));
    EXPECT_TRUE(r.heard("ksdie"));
    EXPECT_EQ(r.engine->count<zw::enexplosion>(), 1);
}

TEST(KittenSatellite, ItsBeamAtTheFarthestEnemyHurtsTheFirstOnTheLineAndStopsAfterFifteenFrames) {
    SatelliteRoom r;
    zw::kittensatellite* s = r.satellite(600, 150);
    const int nearer = r.enemy("zombi", 650, 150)->id();  // on the line, before the target
    const int target = r.enemy("zombi", 760, 150)->id();
    r.hush();
    // The shot's alarm is performed directly, so the test need not wait for the timer. It picks
    // the target and starts the beam, but the damage comes only with the end step below.
    r.engine->perform(*s, rt::Ev::alarm, zw::kittensatellite::kShot);
    EXPECT_EQ(s->shooting, 1);
    EXPECT_EQ(s->target, target) << "the farthest from it";
    EXPECT_TRUE(r.heard("ksattack"));
    EXPECT_EQ(s->alarm[zw::kittensatellite::kStop], 15);
    EXPECT_GT(s->alarm[zw::kittensatellite::kShot], 0) << "its next shot is set";
    r.engine->perform(*s, rt::Ev::end_step);
    EXPECT_EQ(r.enemy_by_id(nearer)->dam, 10) << "the nearer enemy takes the beam";
    EXPECT_EQ(r.enemy_by_id(target)->dam, 0);
    r.engine->perform(*s, rt::Ev::alarm, zw::kittensatellite::kStop);
    EXPECT_EQ(s->shooting, 0);
    EXPECT_TRUE(s->target.none());
    // No frame runs between the two end steps, so the first beam's 10 still stands on the enemy
    // and must be left unchanged.
    r.engine->perform(*s, rt::Ev::end_step);
    EXPECT_EQ(r.enemy_by_id(nearer)->dam, 10) << "nothing more once stopped";
}

TEST(OrbitalRocket, ItCirclesUntilATimerFindsAnEnemyThenLaunchesAtTheFarthest) {
    AmmoRoom r;
    auto* m = dynamic_cast<zw::orbitalmrl*>(zw::create_for<zw::orbitalmrl>(*r.engine, 700, kStand));
    m->plyr = "voltpug";
    const int id = m->id();
    EXPECT_EQ(m->dam, 6);
    EXPECT_EQ(r.engine->count<zw::enexplosion>(), 1) << "a blast where it is made";
    // With no enemy in the room the launch alarm only sets itself again, which is how the rocket
    // keeps looking.
    r.engine->perform(*m, rt::Ev::alarm, zw::orbitalmrl::kLaunch);
    EXPECT_EQ(m->launched, 0) << "no enemy: it keeps circling";
    EXPECT_GT(m->alarm[zw::orbitalmrl::kLaunch], 0);
    r.frames(10);
    m = r.engine->get<zw::orbitalmrl>(id);
    ASSERT_NE(m, nullptr);
    EXPECT_LT(rt::point_distance(m->x, m->y, 700, kStand), 48);
    // One enemy is 200 px to the left and the other 500 px to the right, so choosing the farthest
    // also fixes the direction of flight checked at the end.
    r.enemy("zombi", 500, kStand);
    const int far = r.enemy("zombi", 1200, kStand)->id();
    r.engine->perform(*m, rt::Ev::alarm, zw::orbitalmrl::kLaunch);
    EXPECT_EQ(m->launched, 1);
    EXPECT_EQ(m->target, far);
    EXPECT_EQ(m->speed(), 7);
    const double xs = m->image_xscale;
    r.frame();
    m = r.engine->get<zw::orbitalmrl>(id);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->image_xscale, xs + 0.1, 1e-9) << "it grows in flight";
    EXPECT_GT(m->x, 700);
}

// A launched rocket grows by 0.1 a frame: 1.55 becomes 1.65, 1.75, 1.85, 1.95 and, on the fifth
// frame, 2.05. Starting from 1.55 keeps the sum off exactly 2, where rounding would decide the
// frame.
TEST(OrbitalRocket, OutsideTheViewALaunchedRocketGoesOnceItsScalePassesTwo) {
    struct Case {
        const char* what;
        double launched, xscale;
        int life;  // frames, 0 for still there after 20
    };
    const Case kCases[] = {
        {"launched at 1.55: gone at 2.05", 1, 1.55, 5},
        {"launched past 2 already", 1, 2.5, 1},
        {"waiting: never by the view", 0, 2.5, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        // The camera goes so that the view stays where it is put here. It covers x from 0 to 360,
        // which leaves the rocket at 700 well outside.
        r.camera()->destroy();
        r.engine->view.x = 0;
        r.engine->view.y = 0;
        r.engine->view.w = 360;
        r.engine->view.h = 176;
        auto* m = dynamic_cast<zw::orbitalmrl*>(zw::create_for<zw::orbitalmrl>(*r.engine, 700, 100));
        m->plyr = "voltpug";
        m->launched = c.launched;
        m->image_xscale = m->image_yscale = c.xscale;
        // The alarm is set beyond the 20 frames watched, so the waiting rocket cannot launch by
        // itself during the case.
        m->alarm[zw::orbitalmrl::kLaunch] = 100;
        const int life = r.life(m->id(), 20);
        // A rocket still there after the 20 frames is reported as 21, one past the limit.
        EXPECT_EQ(life, c.life ? c.life : 21);
    }
}

}  // namespace
