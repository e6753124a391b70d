// The forest's seven enemies as the behaviour pass steps them: their hops, walks, jumps, aims and
// shots, their stuns, their pay, and their timers after a stay parked out of view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../pass_room_fixture.hpp"
#include "enemies/enemy_pass.hpp"
#include "enemies/enemybullet.hpp"
#include "enemies/forest/gunsquid.hpp"
#include "enemies/forest/machinegunwithlegs.hpp"
#include "enemies/forest/pistolfx.hpp"
#include "enemies/forest/slime.hpp"
#include "enemies/forest/slimeparticle.hpp"
#include "enemies/forest/squidonfire.hpp"
#include "enemies/forest/tear.hpp"
#include "enemies/forest/toast.hpp"
#include "enemies/forest/toaster.hpp"
#include "enemies/forest/zombi.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "levels/terrain/block.hpp"
#include "run/dummy.hpp"
#include "run/gamecontrol_parking.hpp"
#include "runtime/collision/space.hpp"

namespace {

using zw_test::PassRoom;

constexpr double kFloor = 160;  // top of the test floor

// A floor of blocks from x0 to x1 with its top at kFloor.
void floor(PassRoom& r, double x0 = 0, double x1 = 1440) {
    // One block every 16 px, with x1 exclusive: floor(r, 0, 200) places its last block at 192. An
    // x0 that is a multiple of 16 keeps the floor in step with blocks placed singly.
    for (double x = x0; x < x1; x += 16) zw::place_block(r.e(), x, kFloor);
}

// The y at which a kind's mask rests on the floor.
double standing_y(PassRoom& r, rt::Instance& i) {
    // The distance from the origin down to the mask's bottom does not depend on where the instance
    // is now, so it can be measured in mid-air. With 12 px below the origin the result is 160 - 1
    // - 12 = 147, which puts the bottom at 159, just above the floor.
    const double half = r.e().bbox(i).bottom - i.y;
    return kFloor - 1 - half;
}

// The name comes from T's own kind, so the instance made is a T and the static cast holds.
template <class T>
T* make(PassRoom& r, double x, double y) {
    return static_cast<T*>(r.make(rt::kind_of<T>()->name.c_str(), x, y));
}

// The instance has to exist before its resting height can be measured, so it is made at y 100 and
// then moved. As y is written directly, the collision space is refreshed afterwards.
template <class T>
T* on_floor(PassRoom& r, double x) {
    T* t = make<T>(r, x, 100);
    t->y = standing_y(r, *t);
    r.e().space().refresh(*t);
    return t;
}

int count(PassRoom& r, const rt::Kind* k) {
    int n = 0;
    // The list can still hold destroyed instances, so only those alive add 1.
    for (rt::Instance* i : r.e().instances_of(k)) n += i->alive();
    return n;
}

// Counts the instances of a kind made since the last look, also those already gone again.
struct Made {
    // Ids are kept for the life of the counter, so an instance counts once however many frames it
    // lasts. The first call counts whatever is already there; call it once beforehand to leave
    // those out.
    std::set<int> seen;
    int fresh(PassRoom& r, const rt::Kind* k) {
        int n = 0;
        for (rt::Instance* i : r.e().instances_of(k)) n += seen.insert(i->id()).second;
        return n;
    }
};

// Returns a separate list, so callers can destroy its members while looping over it.
template <class T>
std::vector<rt::Instance*> all(PassRoom& r) {
    std::vector<rt::Instance*> out;
    for (rt::Instance* i : r.e().instances_of(rt::kind_of<T>()))
        if (i->alive()) out.push_back(i);
    return out;
}

TEST(Toast, JumpsAtACatWithin48PxOnItsFloorTowardTheCat) {
    struct Case {
        const char* name;
        double cat_dx;  // cat's x minus the toast's
        bool on_ground;
        double vspeed, vardir;
    };
    for (const Case c : {Case{"cat 40 px to the left", -40, true, -10, -1}, Case{"cat 40 px to the right", 40, true, -10, 1},
                         Case{"cat 60 px away", -60, true, 0, 0}, Case{"airborne", -40, false, 0, 0}}) {
        PassRoom r("forest1");
        floor(r);
        auto* t = on_floor<zw::toast>(r, 400);
        // The airborne case ignores the table's 0 and expects this 0.001 to be left alone; a jump
        // would overwrite it with -10.
        if (!c.on_ground) {
            t->y -= 40;
            t->set_vspeed(0.001);  // just past the top of a hop
        }
        r.e().space().refresh(*t);
        zw::catbody* cat = r.cat(0, 400 + c.cat_dx, t->y);
        // The three flags tell the pass whether player 1 is there, whether player 2 is there, and
        // whether it is in the box. Calling block() directly runs only this kind's step, without a
        // whole frame.
        zw::EnemyPass pass{r.e(), true, false, false};
        const double before = t->vardir;
        (void)cat;
        zw::toast::block(pass, *t);
        EXPECT_NEAR(t->vspeed(), c.on_ground ? c.vspeed : 0.001, 1e-9) << c.name;
        if (c.vspeed != 0) {
            EXPECT_EQ(t->vardir, c.vardir) << c.name;
        } else if (c.on_ground) {
            // With the cat 60 px away, beyond the 48 px reach, the toast must not even turn. In
            // the air only the speed is checked.
            EXPECT_EQ(t->vardir, before) << c.name;
        }
    }
}

TEST(Toast, CriesSidewaysEvery15FramesOnGroundAndStraightDownEvery5InTheAir) {
    struct Case {
        const char* name;
        bool ground;
        std::vector<long> frames;  // frames that cry a tear, the first 45
        double speed, direction;
    };
    for (const Case& c : {Case{"on ground", true, {15, 30, 45}, 8, 180}, Case{"in the air", false, {15, 20, 25, 30, 35, 40, 45}, 12, 270}}) {
        // Before the go-live the pass does not run: the toast stands where it is, its timers run,
        // and its tears fly straight and unslowed.
        PassRoom r("forest1", false);
        floor(r);
        auto* t = on_floor<zw::toast>(r, 200);
        // Facing left makes the sideways tears fly at 180, the direction the ground case expects.
        t->image_xscale = -1;
        if (!c.ground) t->y -= 60;
        r.e().space().refresh(*t);
        std::vector<long> cried;
        int seen = 0;
        for (long f = 1; f <= 45; ++f) {
            r.run();
            const auto tears = all<zw::tear>(r);
            int fresh = 0;
            // Despite its name this counts all living tears with the expected speed and direction,
            // old ones too; it must equal their total in every frame.
            for (rt::Instance* i : tears) fresh += i->speed() == c.speed && i->direction() == c.direction;
            // A cry is seen as a rise in the number of living tears, so a tear ending in the very
            // frame another begins would hide it.
            if (static_cast<int>(tears.size()) > seen) cried.push_back(f);
            seen = static_cast<int>(tears.size());
            EXPECT_EQ(fresh, static_cast<int>(tears.size())) << c.name << " frame " << f << ": unslowed, straight";
        }
        EXPECT_EQ(cried, c.frames) << c.name;
    }
}

TEST(GunSquid, ArmsFollowBothCatsEitherOrNone) {
    struct Case {
        const char* name;
        bool p1, p2;
        double arml, armr;  // after 5 frames from 180 and 0
    };
    // Player 1 up and to the right (45 degrees), player 2 down and to the left (225).
    for (const Case c : {Case{"both: left arm to player 2, right to player 1", true, true, 190, 10},
                         Case{"player 1 alone: both to player 1", true, false, 170, 10},
                         Case{"player 2 alone: both to player 2, the right arm the long way", false, true, 190, 10},
                         Case{"none: the arms stay", false, false, 180, 0}}) {
        PassRoom r("forest1");
        zw::glob().players = 2;
        auto* s = make<zw::gunsquid>(r, 300, 100);
        // Y grows downward, so 100 - 100 is above the squid. The exact angle hardly matters,
        // because no arm reaches its target within the five frames.
        if (c.p1) r.cat(0, 300 + 3 + 100, 100 - 100);
        if (c.p2) r.cat(1, 300 - 3 - 100, 100 + 100);
        zw::EnemyPass pass{r.e(), c.p1, c.p2, false};
        // Five steps of 2 degrees turn an arm by 10: from 180 toward 225 gives 190, toward 45
        // gives 170. The right arm goes from 0 up to 10 for either cat.
        for (int f = 0; f < 5; ++f) zw::gunsquid::block(pass, *s);
        EXPECT_NEAR(s->arml, c.arml, 1.5) << c.name;
        EXPECT_NEAR(s->armr, c.armr, 1.5) << c.name;
    }
}

TEST(GunSquid, AnArmTurnsByPlainNumbersAndSettlesWithinTwoDegrees) {
    struct Case {
        double arm, target, after;
    };
    // From 350 to 10 the arm goes down to 348 rather than across 0. Differences of 1 and 2 leave
    // it still, while 3 already moves it by a full 2 degrees.
    for (const Case c : {Case{350, 10, 348}, Case{10, 350, 12}, Case{100, 101, 100}, Case{100, 98, 100},
                         Case{100, 103, 102}, Case{100, 97, 98}})
        EXPECT_EQ(zw::turn_arm(c.arm, c.target), c.after) << c.arm << " toward " << c.target;
}

TEST(GunSquid, FiresForItsFirst90FramesThenPauses90ThenFires30InEvery120) {
    PassRoom r("forest1", false);
    auto* s = make<zw::gunsquid>(r, 180, 100);
    std::vector<long> shots;
    // Bullets and flashes need a counter each. A frame is entered in shots once however many
    // bullets it brings, while flashes are summed, so their equality also means no frame had more
    // flashes than one.
    Made made, flashes;
    int flashed = 0;
    for (long f = 1; f <= 330; ++f) {
        r.run();
        if (made.fresh(r, rt::kind_of<zw::enemybullet>())) shots.push_back(f);
        flashed += flashes.fresh(r, rt::kind_of<zw::pistolfx>());
    }
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.front(), 5) << "the left arm first";
    // Both ends count, so neighbouring windows such as 1 to 90 and 91 to 180 neither overlap nor
    // leave a gap.
    auto in = [&](long a, long b) {
        return std::count_if(shots.begin(), shots.end(), [&](long f) { return f >= a && f <= b; });
    };
    EXPECT_GE(in(1, 90), 7);
    EXPECT_EQ(in(91, 180), 0) << "the pause";
    EXPECT_GE(in(181, 210), 2);
    EXPECT_EQ(in(211, 300), 0);
    EXPECT_GE(in(301, 330), 2);
    EXPECT_EQ(flashed, static_cast<int>(shots.size())) << "a flash with each shot";
    // Frame 330 closes the window that began at 301, so the squid has just gone back to pausing.
    EXPECT_EQ(s->shoot, -1) << "a pause again";
}

TEST(Zombi, WalksOnlyInsideTheViewsWidthButFallsAnywhere) {
    struct Case {
        const char* name;
        double x;
        bool walks;
    };
    // The view spans 0 to 360. The case at exactly 0 pins down that the edge itself does not count
    // as inside.
    for (const Case c : {Case{"in view", 200, true}, Case{"right of the view", 600, false},
                         Case{"on the view's left edge", 0, false}}) {
        PassRoom r("forest1");
        r.e().view.x = 0;
        r.e().view.w = 360;
        // There is neither floor nor cat here, so any change of x is the zombi's own walk and any
        // change of y is its fall.
        auto* z = make<zw::zombi>(r, c.x, 40);
        r.run(5);
        EXPECT_EQ(z->x != c.x, c.walks) << c.name;
        EXPECT_GT(z->y, 40) << c.name << ": it falls";
    }
}

TEST(BurningSquid, TurnsAtWallsInTheBoxAndElsewhereJumpsAndKeepsLeft) {
    for (const bool box : {true, false}) {
        PassRoom r("forest1");
        floor(r);
        zw::place_block(r.e(), 384, kFloor - 16);
        // 400 is the right side of the wall block at 384. The squid starts close enough to it for
        // its next 4 px step left to be blocked.
        auto* s = on_floor<zw::squidonfire>(r, 400 + 12 + 2);
        s->gravity = 0;
        zw::EnemyPass pass{r.e(), false, false, box};
        zw::squidonfire::block(pass, *s);
        EXPECT_EQ(s->vspeed(), -7) << box;
        // It jumps in both cases, and only the box reverses it. The image scale has the opposite
        // sign to vardir: 1 while running left, -1 while running right.
        EXPECT_EQ(s->vardir, box ? 4 : -4) << box;
        EXPECT_EQ(s->image_xscale, box ? -1 : 1) << box;
    }
    // A left edge ahead: it runs on, then jumps off it (its mask's last 2 px still on the floor).
    PassRoom r("forest1");
    floor(r, 400, 800);
    // The floor's left edge is at 400. One step takes the squid from 394 to 390, and the jump has
    // to come in that same step.
    auto* s = on_floor<zw::squidonfire>(r, 400 - 6);
    zw::EnemyPass pass{r.e(), false, false, false};
    zw::squidonfire::block(pass, *s);
    EXPECT_EQ(s->x, 400 - 10);
    EXPECT_EQ(s->vspeed(), -7);
    EXPECT_EQ(s->vardir, -4);
}

TEST(MachineGun, SweepsFiveDegreesAFrameAndSwingsBackAfterATurn) {
    struct Case {
        const char* name;
        double aim, dir;
        bool right;
        double aim_after, dir_after;
    };
    // Facing left the aim sweeps between 90 and 180, facing right below 90. Beyond a limit, the
    // direction flips first and the step follows: 185 with 5 becomes 180 with -5.
    for (const Case c : {Case{"left, sweeping up", 120, 5, false, 125, 5},
                         Case{"left, at the top turns down", 185, 5, false, 180, -5},
                         Case{"left, at the bottom turns up", 85, -5, false, 90, 5},
                         Case{"right, sweeping down", 60, -5, true, 55, -5},
                         Case{"turned right while aiming left: swings back down", 150, 5, true, 145, -5},
                         Case{"turned left while aiming right: swings back up", 30, -5, false, 35, 5}}) {
        // sweep_aim changes both arguments in place, so it works on copies of the table's values.
        double aim = c.aim, dir = c.dir;
        zw::sweep_aim(aim, dir, c.right);
        EXPECT_EQ(aim, c.aim_after) << c.name;
        EXPECT_EQ(dir, c.dir_after) << c.name;
    }
    // Swinging back into its quarter takes 5 degrees a frame.
    double aim = 175, dir = 5;
    int frames = 0;
    while (aim > 90 && frames < 100) {
        zw::sweep_aim(aim, dir, true);
        ++frames;
    }
    // From 175 down to 90 is 85 degrees, or 17 steps of 5. The count holds only if the very first
    // step already reverses the upward direction.
    EXPECT_EQ(frames, 17);
}

TEST(MachineGun, WalksThirtyFramesThenFiresAtEachPassOfFrameOne) {
    PassRoom r("forest1");
    floor(r);
    auto* m = on_floor<zw::machinegunwithlegs>(r, 300);
    std::vector<long> shots;
    Made made;
    // Firing covers frames 30 to 89, so a ninth shot at 94 would come too late. The 30 frames of
    // walking after it end at 119, where the loop stops.
    for (long f = 1; f <= 119; ++f) {
        r.run();
        if (made.fresh(r, rt::kind_of<zw::enemybullet>())) shots.push_back(f);
    }
    // Its sprite has 8 frames: bullets 8 frames apart from the phase's start, 8 in 60 frames;
    // then 30 frames of walking.
    EXPECT_EQ(shots, (std::vector<long>{30, 38, 46, 54, 62, 70, 78, 86}));
    for (rt::Instance* b : all<zw::enemybullet>(r)) EXPECT_EQ(b->image_xscale, 0.5);
    EXPECT_EQ(m->image_speed, 0) << "walking again";
}

TEST(Slime, AStunnedSlimeHangsMidHopUntilTheStunEnds) {
    PassRoom r("forest1");
    floor(r);
    auto* s = make<zw::slime>(r, 400, 60);
    // Both speeds are set so that a slime the stun failed to hold would drift at once and fail the
    // checks below.
    s->set_hspeed(5);
    s->set_vspeed(-4);
    zw::enemy_stun(*s, 10);
    r.run();
    const double x = s->x, y = s->y;
    // With the frame already run this makes 9, still inside the stun of 10; the 4 further frames
    // go past its end.
    r.run(8);
    EXPECT_EQ(s->x, x);
    EXPECT_EQ(s->y, y);
    r.run(4);
    EXPECT_EQ(s->stunned, 0);
    EXPECT_GT(s->y, y) << "falls on once the stun ends";
}

TEST(Slime, HopsTowardTheCatAndRestsOnTheGroundBetweenHops) {
    PassRoom r("forest1");
    floor(r);
    const zw::slime* made = on_floor<zw::slime>(r, 400);
    const int id = made->id();
    r.cat(0, 600, 100);
    double top = made->y;
    const double left = made->x;
    int landings = 0;
    double vs = 0;
    // A hop takes up to some 70 frames (its timer is random): long enough for two whatever the draws.
    for (int f = 0; f < 160; ++f) {
        r.run();
        const zw::slime* s = r.e().get<zw::slime>(id);
        ASSERT_NE(s, nullptr) << f;
        top = std::min(top, s->y);
        // A landing is a frame in which a downward speed has become 0, so the speed of the frame
        // before is kept in vs.
        if (vs > 0 && s->vspeed() == 0) ++landings;
        vs = s->vspeed();
    }
    zw::slime* s = r.e().get<zw::slime>(id);
    ASSERT_NE(s, nullptr);
    EXPECT_LT(top, standing_y(r, *s) - 10) << "it hopped";
    EXPECT_GT(s->x, left + 10) << "toward the cat";
    EXPECT_GE(landings, 2);
    // A slime that picked up and lost speed in turn while resting would give about 80 landings in
    // 160 frames, far over this limit.
    EXPECT_LE(landings, 6) << "a resting slime does not land anew every other frame";
}

TEST(SlimeParticle, EndsOnABlockOrOutsideTheRoom) {
    PassRoom r("forest1");
    // The floor ends near x 200, so the particle at 100 meets a block while the one at 600 has
    // nothing below it and must end by leaving the room.
    floor(r, 0, 200);
    const int on_block = make<zw::slimeparticle>(r, 100, 140)->id();
    const int over_pit = make<zw::slimeparticle>(r, 600, 140)->id();
    r.run(120);
    EXPECT_FALSE(r.e().exists(on_block));
    EXPECT_FALSE(r.e().exists(over_pit)) << "thrown over a pit it does not fall for ever";
}

TEST(Tear, OverBothCatsHurtsPlayerOneOnly) {
    PassRoom r("forest1");
    zw::glob().players = 2;
    zw::catbody* one = r.cat(0, 300, 100);
    // Both cats stand on the same spot under the tear, so only the order of the players decides
    // which one is hurt.
    zw::catbody* two = r.cat(1, 300, 100);
    auto* t = make<zw::tear>(r, 300, 100);
    zw::EnemyPass pass{r.e(), true, true, false};
    zw::tear::block(pass, *t);
    EXPECT_GT(one->recov, 0);
    EXPECT_EQ(two->recov, 0);
    EXPECT_TRUE(t->alive()) << "not used up by the hit";
}

TEST(Toaster, LaunchesItsToastAtACatWithin80PxAndNeverFiresAgain) {
    PassRoom r("forest1");
    floor(r);
    auto* t = on_floor<zw::toaster>(r, 400);
    r.run(2);
    // The cat comes 60 px to the left at the toaster's own height, inside the 80 px reach, after
    // two frames without any cat.
    r.cat(0, 340, standing_y(r, *t));
    r.run(2);
    EXPECT_FALSE(t->loaded);
    ASSERT_EQ(count(r, rt::kind_of<zw::toast>()), 1);
    EXPECT_EQ(t->sprite_index, zw::sprite_id(r.e(), "toaster"));
    // The cat goes; the toast with it, so only the toaster could cry.
    for (rt::Instance* c : all<zw::voltpug>(r)) c->destroy();
    for (rt::Instance* b : all<zw::toast>(r)) b->destroy();
    r.run(20);
    // Tears the toast cried earlier may still be in flight; clearing them leaves only new ones for
    // the final count.
    for (rt::Instance* i : all<zw::tear>(r)) i->destroy();
    r.run(100);
    EXPECT_EQ(count(r, rt::kind_of<zw::tear>()), 0) << "empty for good";
    EXPECT_FALSE(t->loaded);
}

TEST(ForestEnemies, EachKindPaysItsCoinsSoloAndInCoop) {
    struct Case {
        const char* kind;
        double solo;
    };
    for (const Case c : {Case{"slime", 75}, Case{"gunsquid", 175}, Case{"zombi", 100}, Case{"squidonfire", 200},
                         Case{"toaster", 150}, Case{"toast", 75}, Case{"machinegunwithlegs", 115}}) {
        // Solo; co-op with both players in; co-op with player 2 out of lives.
        for (const int mode : {1, 2, 3}) {
            PassRoom r("forest1");
            zw::glob().players = mode == 1 ? 1 : 2;
            zw::glob().p[0].live = 1;
            zw::glob().p[1].live = mode == 3 ? 0 : 1;
            r.cat(0, 900, 100);
            if (mode == 2) r.cat(1, 900, 100);
            r.enemy(c.kind, 200, 100, 0);
            r.run();
            ASSERT_EQ(r.kills.size(), 1u) << c.kind;
            // Co-op pays ceil(solo * 1.85 * 0.5) with both players in and ceil(solo * 0.5 * 0.5)
            // with one out: a slime's 75 gives 70 and 19. Taking off 1e-9 keeps a whole result
            // such as squidonfire's 185 from being rounded up to 186 by floating-point error.
            const double want = mode == 1 ? c.solo : std::ceil(c.solo * (mode == 2 ? 1.85 : 0.5) * 0.5 - 1e-9);
            EXPECT_EQ(r.kills[0]["coins"].get<double>(), want) << c.kind << " mode " << mode;
        }
    }
}

TEST(ForestEnemies, ASlimeAndAMachineGunParkedAndBroughtBackHopAndFireAgain) {
    PassRoom r("forest1");
    floor(r);
    r.cat(0, 200, 100);
    auto* s = on_floor<zw::slime>(r, 100);
    auto* m = on_floor<zw::machinegunwithlegs>(r, 300);
    r.run(40);  // the gun is firing
    ASSERT_NE(m->image_speed, 0);
    // The ids are taken before parking, because afterwards each one is found by id and bring_back
    // returns the instance to go on with.
    const int sid = s->id(), mid = m->id();
    zw::park(r.e(), *s);
    zw::park(r.e(), *m);
    r.run(200);  // every timer runs out while they are parked
    rt::Instance* back_s = zw::bring_back(r.e(), *r.e().find(sid));
    rt::Instance* back_m = zw::bring_back(r.e(), *r.e().find(mid));
    ASSERT_TRUE(back_s->is<zw::slime>());
    ASSERT_TRUE(back_m->is<zw::machinegunwithlegs>());
    for (rt::Instance* b : all<zw::enemybullet>(r)) b->destroy();
    double top = back_s->y;
    std::vector<long> shots;
    Made made;
    // Records the bullets still listed, including those just destroyed, so that only shots fired
    // after the return are counted.
    made.fresh(r, rt::kind_of<zw::enemybullet>());
    for (long f = 1; f <= 120; ++f) {
        r.run();
        top = std::min(top, back_s->y);
        if (made.fresh(r, rt::kind_of<zw::enemybullet>())) shots.push_back(f);
    }
    EXPECT_LT(top, standing_y(r, *back_s) - 10) << "the slime hops again";
    ASSERT_FALSE(shots.empty()) << "the gun fires again";
    EXPECT_EQ(shots.front(), 31) << "from a fresh walking phase";
    // Shots 8 frames apart from 31 on put the eighth at 87. The 120 frames would leave room for
    // more if the firing phase did not end.
    EXPECT_EQ(shots.size(), 8u) << "and stops after its firing phase";
}

}  // namespace
