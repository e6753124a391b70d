// The pill's vomit and its blast, the vomit shot thrown with every bullet, and the counter copy that
// freezes, slashes and blows up the enemy that last hurt its cat.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ammo_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/enexplosion.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "players/counter.hpp"
#include "players/eyeballamo.hpp"
#include "players/grenadeexplosion.hpp"
#include "players/pillpuke.hpp"
#include "players/pukeamo.hpp"
#include "../recording_renderer.hpp"

namespace {

using zw_test::AmmoRoom;

constexpr double kStand = 193;  // the fixture cat's y on its floor

// Each row performs the pill alarm directly on the cat instead of running frames, so the handler
// sees exactly the angle and ys set by the row.
TEST(PillVomit, TheBodyLetsItFallFromWallsAndCeilingsOnItsThirtyFrameTimer) {
    struct Case {
        const char* what;
        bool pill;
        double angle, ys;
        int others;         // pill vomit elsewhere in the room
        bool touching;      // one lies on the cat
        double dx, dy;      // where the new one is made, from the cat (xs is 1); NaN: none made
    };
    // NaN is unequal even to itself, so a row that expects no drop has to be recognised with
    // std::isnan and never by comparing dx.
    const double none = std::nan("");
    // The two rows with 11 and 12 others sit on either side of the room's limit: with 11 about a
    // twelfth is still made, with 12 nothing is.
    const Case kCases[] = {
        {"on a wall", true, 90, 1, 0, false, 1, -4},
        {"on a ceiling", true, 0, -1, 0, false, 4, 1},
        {"on the floor: none", true, 0, 1, 0, false, none, none},
        {"without the pill: none", false, 90, 1, 0, false, none, none},
        {"eleven about: one more", true, 90, 1, 11, false, 1, -4},
        {"twelve about: none", true, 90, 1, 12, false, none, none},
        {"one on the cat: none", true, 90, 1, 0, true, none, none},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        zw::glob().p[0].pill = c.pill ? 1 : 0;
        zw::voltpug* cat = r.body();
        // These lie along y 40, far above a cat standing at 193, so they count towards the limit
        // without counting as a drop that touches the cat.
        for (int i = 0; i < c.others; ++i) r.engine->create<zw::pillpuke>(100 + 20 * i, 40);
        if (c.touching) r.engine->create<zw::pillpuke>(cat->x, cat->y);
        // Counted after the set-up, so the drops placed by the row are included and only the
        // alarm's own drop can change the number.
        const int before = r.engine->count<zw::pillpuke>();
        cat->angle = c.angle;
        cat->ys = c.ys;
        r.engine->perform(*cat, rt::Ev::alarm, zw::catbody::kPill);
        EXPECT_EQ(cat->alarm[zw::catbody::kPill], 30) << "armed again in every case";
        const std::vector<zw::pillpuke*> drops = r.engine->all<zw::pillpuke>();
        if (std::isnan(c.dx)) {
            EXPECT_EQ(static_cast<int>(drops.size()), before);
            continue;
        }
        ASSERT_EQ(static_cast<int>(drops.size()), before + 1);
        // Takes the last listed drop for the new one, which relies on all() listing instances in
        // the order they were made. In the row with eleven others any other order would fail the
        // place checks.
        const zw::pillpuke* d = drops.back();
        EXPECT_EQ(d->x, cat->x + c.dx);
        EXPECT_EQ(d->y, cat->y + c.dy);
        EXPECT_EQ(d->plyr, "voltpug") << "the body kind owns it";
        EXPECT_EQ(d->dam, 0);
        EXPECT_EQ(d->image_xscale, 0.4);
    }
}

// The drop starts 73 px above the zombie and is given no speed, so gravity alone has to bring it
// down within the 40 frames allowed.
TEST(PillVomit, ADropFallsShrinkingAndBurstsIntoAGrenadeBlastOnTheFirstEnemyItMeets) {
    AmmoRoom r;
    const int zid = r.enemy("zombi", 400, kStand)->id();
    auto* d = r.engine->create<zw::pillpuke>(400, 120);
    d->plyr = "voltpug";
    const int id = d->id();
    double xs = d->image_xscale, ys = d->image_yscale;
    bool burst = false;
    for (int f = 0; f < 40 && !burst; ++f) {
        r.quiet_frame();
        // Asked before the drop is used again: once it has burst the old pointer may no longer be
        // used, so each frame checks the id first and then fetches the instance anew.
        if (r.gone(id)) {
            burst = true;
            break;
        }
        d = r.engine->get<zw::pillpuke>(id);
        EXPECT_LE(d->image_xscale, xs);
        // The small extra term only absorbs floating-point rounding when the random shrink comes
        // close to its full 0.02.
        EXPECT_GT(d->image_xscale, xs - 0.02 - 1e-12) << "by random(0.02) a frame";
        EXPECT_LE(d->image_yscale, ys);
        EXPECT_EQ(d->gravity, zw::glob().grav);
        EXPECT_EQ(d->gravity_direction, zw::glob().gravdir);
        xs = d->image_xscale;
        ys = d->image_yscale;
    }
    ASSERT_TRUE(burst);
    const std::vector<zw::grenadeexplosion*> blasts = r.engine->all<zw::grenadeexplosion>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NEAR(blasts[0]->x, 400, 1);
    EXPECT_TRUE(r.heard("pukehit"));
    EXPECT_EQ(r.enemy_by_id(zid)->dam, 0) << "the drop deals nothing itself; its blast hurts";
    // Read after the burst but before the next frame, so the difference measured below is one
    // frame of the blast and nothing the drop did.
    const double hp = r.enemy_by_id(zid)->hp;
    r.frame();
    EXPECT_EQ(r.enemy_by_id(zid)->hp, hp - 10) << "the blast takes 10 a frame";
}

TEST(PillVomit, ADropGoesOnTerrainWithoutABlast) {
    AmmoRoom r;
    auto* d = r.engine->create<zw::pillpuke>(400, 190);
    // From y 190 at 5 px a frame, the floor's top at 200 is two frames away even before gravity
    // adds speed, hence a life of at most 3 frames.
    d->set_vspeed(5);
    EXPECT_LE(r.life(d->id(), 10), 3);
    EXPECT_EQ(r.engine->count<zw::grenadeexplosion>(), 0);
}

TEST(VomitShot, EveryBulletOfAFlakShotThrowsItsOwnGlob) {
    AmmoRoom r;
    zw::glob().p[0].antiantiemetic = 1;
    zw::glob().p[0].wpn[1] = rt::Value("flak");
    r.aim_x = 1;
    r.shoot.down = true;
    r.frames(4);  // the press, the shot, the pattern, the set-up
    r.shoot.down = false;
    const std::vector<zw::pukeamo*> globs = r.engine->all<zw::pukeamo>();
    // Both six and seven are accepted for one shot. The comparison with the live bullets below is
    // what ties one glob to each bullet.
    ASSERT_TRUE(globs.size() == 6 || globs.size() == 7) << globs.size();
    EXPECT_EQ(globs.size(), r.bullets().size());
    for (const zw::pukeamo* g : globs) {
        EXPECT_EQ(g->plyr, "voltpugarm");
        EXPECT_EQ(g->orbit, -1);
        EXPECT_NEAR(g->image_xscale, 0.4, 0.02 + 1e-9) << "it starts at 0.4 and has shrunk once at most";
        EXPECT_EQ(g->walls, 0) << "terrain may not remove it yet";
    }
}

TEST(VomitShot, ItStunsTheFirstEnemyItHitsForTenFramesAndIsGone) {
    AmmoRoom r;
    const int zid = r.enemy("zombi", 430, kStand)->id();
    // The glob flies right at 10 px a frame from 30 px short of the zombie, so it must touch
    // within three frames. The last argument, 30, is the damage the zombie is later found to have
    // taken.
    zw::pukeamo* g = r.shot<zw::pukeamo>(400, kStand, 10, 0, 30);
    // Kept because the glob is destroyed by its hit, while the zombie's stunner still holds this
    // id afterwards.
    const int id = g->id();
    EXPECT_LE(r.life(id, 5), 3);
    zw::enemyparent* z = r.enemy_by_id(zid);
    EXPECT_EQ(z->dam, 30);
    EXPECT_EQ(z->stunned, 1);
    EXPECT_EQ(z->alarm[zw::enemyparent::kStunAlarm], 10);
    EXPECT_EQ(z->stunner, id);
}

TEST(VomitShot, TerrainRemovesItFromItsFifthFrameRangeAlwaysAndAnOrbitingGlobNeitherShrinksNorStops) {
    struct Case {
        const char* what;
        double x, y, speed, rng, orbit;
        int life;  // frames; 0: still there after 30
    };
    // In the second row the glob has gone 10 px after one frame and 20 after two, past its range
    // of 15, and is gone at the third. The first row stands still with a long range, so only
    // terrain can end it.
    const Case kCases[] = {
        {"inside the floor: gone once walls may take it", 400, 205, 0, 480, -1, 5},
        {"beyond its range of 15 at 10 a frame", 400, 100, 10, 15, -1, 3},
        {"circling inside the floor", 700, 205, 0, 480, 1, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        zw::pukeamo* g = r.shot<zw::pukeamo>(c.x, c.y, c.speed, 0, 25, c.rng);
        g->orbit = c.orbit;
        const int id = g->id();
        const int life = r.life(id, 30);
        if (c.life) {
            EXPECT_EQ(life, c.life);
            continue;
        }
        // life() answers one more than its limit when the instance outlasts it, so 31 here means
        // still there after 30 frames.
        EXPECT_EQ(life, 31);
        EXPECT_EQ(r.engine->get<zw::pukeamo>(id)->image_xscale, 0.4);
    }
}

// A cat hurt by a zombie it holds the counter against, and a shot that touches that zombie.
struct Countered {
    AmmoRoom r;
    // The id is kept, not the pointer, so each test looks the zombie up afresh after frames have
    // run.
    int zombie = rt::kNoone;
    // Sets up all that the hand-off needs: player 1 holds the counter, the cat's counterwho points
    // at this zombie, and the recovery of 60 frames outlasts the eight or so frames that the
    // longest test runs.
    explicit Countered(double zx = 400) {
        zw::glob().p[0].counter = 1;
        zw::enemyparent* z = r.enemy("zombi", zx, kStand);
        zombie = z->id();
        r.body()->counterwho = zw::Ref<>::to(z);
        r.body()->recov = 60;  // player 1's target lasts while the cat recovers
    }
    // The copy made by a shot touching the zombie.
    int copy() {
        // The shot has no speed and lies 6 px left of the zombie, so it touches at once and the
        // copy appears at that same place. The explosion's x is checked against this offset later.
        r.shot<zw::pukeamo>(zombie_x() - 6, kStand, 0, 0, 25);
        r.quiet_frame();
        const std::vector<zw::counter*> copies = r.engine->all<zw::counter>();
        // Anything but exactly one copy gives kNoone, so the callers' single assertion catches
        // both a missing copy and a doubled one.
        return copies.size() == 1 ? copies[0]->id() : rt::kNoone;
    }
    // Reads the zombie's present place at each call. The result of find() is used unchecked, so
    // the zombie must still exist.
    double zombie_x() const { return r.engine->find(zombie)->x; }
};

// A shot whose only touch rule is the counter hand-off does not look for what it touches while no
// touch could change anything; whenever one could, it must.
TEST(CounterCopy, AShotLooksForWhatItTouchesWheneverATouchCanDoSomething) {
    struct Case {
        const char* name;
        bool held, hurt_by_enemy, solid_enemy, own_touch_rule, looks;
    };
    const Case cases[] = {
        {"no cat holds the counter", false, true, false, false, false},
        {"the cat holds it against the enemy that hurt it", true, true, false, false, true},
        {"the cat holds it but no enemy has hurt it", true, false, false, false, false},
        {"a solid enemy pushes shots back", false, false, true, false, true},
        {"a shot with a touch rule of its own", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmmoRoom r;
        zw::glob().p[0].counter = c.held ? 1 : 0;
        zw::enemyparent* z = r.enemy("zombi", 400, kStand);
        ASSERT_NE(z, nullptr);
        // Written in every row, true or false, so no row depends on what the zombie's own set-up
        // chose.
        z->solid = c.solid_enemy;
        if (c.hurt_by_enemy) r.body()->counterwho = zw::Ref<>::to(z);
        const zw::parentamo* s = nullptr;
        // The eyeball shot stands for one with a touch rule of its own and the vomit shot for one
        // with only the hand-off. Both start 100 px from the zombie and no frame is run, so the
        // answer cannot come from an actual touch.
        if (c.own_touch_rule) s = r.shot<zw::eyeballamo>(300, kStand, 4, 0, 25);
        else s = r.shot<zw::pukeamo>(300, kStand, 4, 0, 25);
        EXPECT_EQ(s->takes_collisions(), c.looks);
    }
}

TEST(CounterCopy, ItStaysOneInstanceStunningItsEnemyWhileOnItThenLeavesOneExplosion) {
    Countered c;
    const int id = c.copy();
    ASSERT_NE(id, rt::kNoone);
    EXPECT_TRUE(c.r.heard("coinget"));
    EXPECT_EQ(c.r.engine->get<zw::counter>(id)->plyr, "voltpug");
    // copy() has already run the copy's first frame, so counting starts at 2. The frame after this
    // loop is the eighth, in which the copy goes.
    for (int f = 2; f <= 7; ++f) {
        c.r.frame();
        SCOPED_TRACE(f);
        ASSERT_FALSE(c.r.gone(id)) << "never replaced by a copy of its own";
        EXPECT_EQ(c.r.engine->count<zw::counter>(), 1);
        const zw::enemyparent* z = c.r.enemy_by_id(c.zombie);
        EXPECT_EQ(z->stunned, 1);
        EXPECT_EQ(z->alarm[zw::enemyparent::kStunAlarm], 30) << "set again in every frame on it";
        EXPECT_EQ(z->stunner, id);
    }
    c.r.frame();
    EXPECT_TRUE(c.r.gone(id)) << "7 frames after it appeared";
    const std::vector<zw::enexplosion*> blasts = c.r.engine->all<zw::enexplosion>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->x, c.zombie_x() - 6);
}

TEST(CounterCopy, ItsSlashWidensByHalfAPixelADrawUpToTwoAndAHalfOverTheEnemyDrawnWhite) {
    Countered c;
    zw_test::RecordingRenderer rec(zw_test::stage_sprites(), 1440, 352);
    const int id = c.copy();
    ASSERT_NE(id, rt::kNoone);
    c.r.engine->gfx = &rec;
    std::vector<double> widths{c.r.engine->get<zw::counter>(id)->width};
    for (int f = 0; f < 5; ++f) {
        // Emptied before each frame so that the count of white zombies below covers a single
        // frame.
        rec.calls.clear();
        c.r.frame();
        widths.push_back(c.r.engine->get<zw::counter>(id)->width);
        int white = 0;
        for (const auto& call : rec.of("zombi")) white += call.flash ? 1 : 0;
        EXPECT_EQ(white, 1) << "the zombie drawn once under the white override";
    }
    // The recorder is declared after the room and so is destroyed before it. Without this the
    // engine would be left pointing at a dead renderer.
    c.r.engine->gfx = nullptr;
    // The first value is read before any recorded frame. Four frames add 0.5 each, from 0.5 to
    // 2.5, and the fifth leaves it at 2.5, which shows the cap.
    EXPECT_EQ(widths, (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 2.5}));
}

TEST(CounterCopy, TheStunRunsOutThirtyFramesAfterTheLastFrameOnTheEnemy) {
    Countered c;
    const int id = c.copy();
    ASSERT_NE(id, rt::kNoone);
    c.r.frame();
    // The last touch set the stun alarm to 30. With the zombie moved away nothing sets it again,
    // so one more frame brings it to 29.
    c.r.enemy_by_id(c.zombie)->x += 100;  // off the copy
    c.r.frame();
    EXPECT_EQ(c.r.enemy_by_id(c.zombie)->alarm[zw::enemyparent::kStunAlarm], 29);
    EXPECT_EQ(c.r.enemy_by_id(c.zombie)->stunned, 1);
}

TEST(CounterCopy, WithItsBodyGoneItOnlyExplodes) {
    Countered c;
    const int id = c.copy();
    ASSERT_NE(id, rt::kNoone);
    c.r.body()->destroy();
    // The frame that made the copy already stunned the zombie, so the mark is wiped here. If it is
    // still 0 at the end, the copy has not stunned it since the body went.
    c.r.enemy_by_id(c.zombie)->stunned = 0;
    EXPECT_EQ(c.r.life(id, 10), 7);
    EXPECT_EQ(c.r.enemy_by_id(c.zombie)->stunned, 0);
    EXPECT_EQ(c.r.engine->count<zw::enexplosion>(), 1);
}

}  // namespace
