// The baby that clings to what it hits and blows up, and the beam of still segments that each hit
// once, stop at terrain and measure their range from their owner's arm.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../kind_fixture.hpp"
#include "ammo_fixture.hpp"
#include "enemies/damageparticle.hpp"
#include "game/globals.hpp"
#include "levels/hazards/hpexplosion.hpp"
#include "players/babyamo.hpp"
#include "players/catbody.hpp"
#include "players/lazeramo.hpp"
#include "shot_fixture.hpp"

namespace {

using zw_test::AmmoRoom;

// Only the end step is performed at first, so the hit is checked with the zombie still at 300, 100
// and its dam not yet cleared. Whole frames follow, to check the ride and the fuse.
TEST(Baby, AHitLatchesOnAndThirtyFramesLaterItBlowsUpIntoADoubleSizeExplosion) {
    AmmoRoom r;
    zw::glob().grav = 0;
    zw::enemyparent* z = r.enemy("zombi", 300, 100);
    const int en = z->id();
    zw::babyamo* b = r.shot<zw::babyamo>(296, 102, 3, 0, 12);
    const int id = b->id();
    r.engine->perform(*b, rt::Ev::end_step);
    EXPECT_EQ(b->latched, 1);
    EXPECT_EQ(b->enemy.id(), en);
    EXPECT_EQ(b->image_index, zw::babyamo::kLatchedFrame);
    // The offsets are compared with where the baby ended up, not with the -4 and 2 it was fired
    // at, so the check holds even if latching shifts it.
    EXPECT_EQ(b->xdis, b->x - 300);
    EXPECT_EQ(b->ydis, b->y - 100);
    EXPECT_EQ(z->dam, 12);
    EXPECT_EQ(z->hurt, 1);
    EXPECT_EQ(z->stunned, 0) << "no stun";
    EXPECT_EQ(r.engine->all<zw::damageparticle>().size(), 1u);
    // Copied out because the baby is looked up again by id after the frame, when the old pointer
    // may no longer be valid.
    const double xdis = b->xdis, ydis = b->ydis;
    // It rides along with the enemy.
    z->x = 340;
    r.frame();
    b = r.engine->get<zw::babyamo>(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 340 + xdis);
    EXPECT_EQ(b->y, 100 + ydis);
    // An enemy's dam holds only the damage of the latest frame: the 12 has been cleared by now, so
    // a second hit in this frame would show up here.
    EXPECT_EQ(r.enemy_by_id(en)->dam, 0) << "it hits only once";
    // One frame has already run since the hit, so 29 more make the thirty of the fuse.
    EXPECT_EQ(r.life(id, 60), 29);
    const auto booms = r.engine->all<zw::hpexplosion>();
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(booms[0]->image_xscale, 2);
    EXPECT_EQ(booms[0]->image_yscale, 2);
    EXPECT_EQ(booms[0]->sprite_index, zw::sprite_id(*r.engine, "explosion2"));
}

TEST(Baby, ItsBlastHurtsACatInIt) {
    AmmoRoom r;
    zw::glob().grav = 0;
    r.enemy("zombi", 300, 100);
    zw::babyamo* b = r.shot<zw::babyamo>(300, 100, 3, 0, 5);
    r.engine->perform(*b, rt::Ev::end_step);
    // The same thirty frames as the fuse, so the blast has only just appeared when the cat is put
    // into it.
    r.frames(30);
    ASSERT_EQ(r.engine->all<zw::hpexplosion>().size(), 1u);
    auto* cat = dynamic_cast<zw::catbody*>(zw::cat_body(*r.engine, 0));
    ASSERT_NE(cat, nullptr);
    const int cid = cat->id();
    cat->hp = 2;
    const double hp = cat->hp;
    cat->x = 300;
    cat->y = 100;
    // The position was written directly, so the collision space has to be told before the frame
    // looks for overlaps.
    r.engine->space().refresh(*cat);
    r.frame();
    const zw::catbody* after = r.engine->get<zw::catbody>(cid);
    // A killed cat is no longer found by its id, so the null case counts as hurt and also keeps hp
    // from being read through null.
    EXPECT_TRUE(!after || after->hp < hp) << "hurt, or killed by it";
}

TEST(Baby, ItBlowsUpAtOnceWhenItsEnemyIsGoneAndPastItsRangeItGoesWithoutABlast) {
    AmmoRoom r;
    zw::glob().grav = 0;
    zw::enemyparent* z = r.enemy("zombi", 300, 100);
    zw::babyamo* b = r.shot<zw::babyamo>(300, 100, 3, 0, 5);
    const int id = b->id();
    r.engine->perform(*b, rt::Ev::end_step);
    z->destroy();
    r.frame();
    EXPECT_TRUE(r.gone(id));
    EXPECT_EQ(r.engine->all<zw::hpexplosion>().size(), 1u);
    // The last argument is a range of 4. Moving the shot 10 px by hand takes it past that without
    // running a frame.
    zw::babyamo* far = r.shot<zw::babyamo>(900, 60, 3, 0, 5, 4);
    far->x += 10;
    const int fid = far->id();
    r.engine->perform(*far, rt::Ev::end_step);
    EXPECT_TRUE(r.gone(fid));
    // No frame has run since the first blast was counted, so that one is still here and a second
    // would make two.
    EXPECT_EQ(r.engine->all<zw::hpexplosion>().size(), 1u) << "no second blast";
}

TEST(Baby, ItAppliesItsOwnHitToAShelledAstrogatorThatRefusesOtherShots) {
    rt::KindRegistry reg{rt::KindRegistry::global()};
    // A stand-in cannot join the game's enemy family, so the hit is handed the target directly.
    zw_test::add_kind<zw_test::t_part>(reg, "astrogator");
    AmmoRoom r(reg);
    zw::glob().grav = 0;
    auto* a = dynamic_cast<zw_test::t_part*>(zw::create_named(*r.engine, "astrogator", 300, 100));
    ASSERT_NE(a, nullptr);
    a->invulnerable = 1;
    zw::babyamo* b = r.shot<zw::babyamo>(300, 100, 3, 0, 9);
    b->hit(*a);  // as its swept test finds it
    EXPECT_EQ(a->dam, 9);
    EXPECT_EQ(b->latched, 1);
    // A second shot with the same damage: dam adds up within a frame, so a hit that got through
    // would move it off 9.
    zw::babyamo* other = r.shot<zw::babyamo>(300, 100, 3, 0, 9);
    zw::enemyshot(*other, a, -1);
    EXPECT_EQ(a->dam, 9) << "enemyshot leaves the shelled one alone";
}

TEST(Baby, BloodComesFromThirtyFramesASecondAndFreeFramesCycleZeroToThree) {
    // The two rates sit on either side of the limit: 30 still bleeds, 29 does not. Each gets a
    // fresh room so that no drops carry over.
    for (double fps : {30.0, 29.0}) {
        SCOPED_TRACE(fps);
        AmmoRoom r;
        r.engine->fps_real = fps;
        zw::glob().grav = 0;
        r.enemy("zombi", 300, 100);
        zw::babyamo* b = r.shot<zw::babyamo>(300, 100, 3, 0, 5);
        r.engine->perform(*b, rt::Ev::end_step);
        const int drops = r.count("bloodpart");
        if (fps >= 30) {
            EXPECT_GE(drops, 15);
            EXPECT_LE(drops, 20);
        } else {
            EXPECT_EQ(drops, 0);
        }
        EXPECT_EQ(r.engine->all<zw::damageparticle>().size(), 1u) << "the number always shows";
    }
    AmmoRoom r;
    zw::glob().grav = 0;
    // Fired where there is no enemy, so it stays free for all twelve frames, long enough for an
    // index that failed to wrap to pass 4.
    zw::babyamo* b = r.shot<zw::babyamo>(600, 60, 2, 0, 5);
    const int id = b->id();
    for (int n = 0; n < 12; ++n) {
        r.frame();
        b = r.engine->get<zw::babyamo>(id);
        ASSERT_NE(b, nullptr);
        EXPECT_LT(b->image_index, 4);
        EXPECT_GE(b->image_index, 0);
    }
}

TEST(Lazer, ABeamIsARowOfSegmentsThatAThinWallCutsOnlyWhereItStands) {
    AmmoRoom r;
    r.block(800, 80, 1, 8);  // a thin wall from 80 to 208
    zw::catarm* arm = r.arm();
    arm->image_angle = 0;
    r.fire("lazer", arm->x, 120);
    const auto row = r.engine->all<zw::lazeramo>();
    // The whole row exists as soon as the arm fires. Terrain takes segments away only in the frame
    // that follows.
    ASSERT_EQ(row.size(), 48u);
    EXPECT_DOUBLE_EQ(row[0]->dam, 25 * 0.75);
    r.frame();
    int before = 0, inside = 0, beyond = 0;
    // The wall covers x 800 to 816. The middle band, 796 to 820, leaves 4 px on each side for
    // segments that overlap its edges.
    for (const zw::lazeramo* s : r.engine->all<zw::lazeramo>()) {
        if (s->x < 796) ++before;
        else if (s->x < 820) ++inside;
        else ++beyond;
    }
    EXPECT_EQ(inside, 0);
    EXPECT_GT(before, 5);
    EXPECT_GT(beyond, 20) << "the beam goes on beyond the wall";
}

TEST(Lazer, SegmentsGoBeyondTheirRangeFromTheArmWhenTheArmIsGoneAndOnTheirOneHit) {
    AmmoRoom r;
    zw::catarm* arm = r.arm();
    // With a range of 100, 90 and 110 px fall on either side of the limit. The last row is only 20
    // px away, so the missing arm alone can be what removes it.
    const struct {
        const char* what;
        double dx;
        int player;
        bool stays;
    } kRows[] = {{"within range of the arm", 90, 0, true},
                 {"past the range of the arm", 110, 0, false},
                 {"player 2's arm is gone", 20, 1, false}};
    for (const auto& c : kRows) {
        SCOPED_TRACE(c.what);
        zw::lazeramo* s = r.shot<zw::lazeramo>(arm->x + c.dx, arm->y, 0, 0, 10, 100, c.player);
        const int id = s->id();
        r.engine->perform(*s, rt::Ev::end_step);
        EXPECT_EQ(!r.gone(id), c.stays);
        if (!r.gone(id)) s->destroy();
    }
    // An enemy on three segments takes a hit from each, and each segment goes.
    zw::enemyparent* z = r.enemy("zombi", 300, 120);
    // Ids are kept because each segment is destroyed by its own hit. The range of 1000 matters
    // too: the zombie is about 400 px from the arm, so a range of 100 would remove the segments
    // before they counted.
    std::vector<int> ids;
    for (double dx : {-8.0, 0.0, 8.0}) ids.push_back(r.shot<zw::lazeramo>(300 + dx, 120, 0, 0, 10, 1000)->id());
    for (int id : ids) r.engine->perform(*r.engine->get<zw::lazeramo>(id), rt::Ev::end_step);
    // Three hits of 10 add up because no frame runs between them to clear dam.
    EXPECT_EQ(z->dam, 30);
    for (int id : ids) EXPECT_TRUE(r.gone(id));
    EXPECT_EQ(z->stunned, 1);
    EXPECT_EQ(z->alarm[zw::enemyparent::kStunAlarm], 15);
}

TEST(Lazer, ASegmentLastsOneRunOfItsAnimationAtHalfSpeed) {
    AmmoRoom r;
    zw::catarm* arm = r.arm();
    // Placed above the arm with a long range and no enemy about, so that only the end of the
    // animation can remove it: 2 frames / 0.5 a frame = 4.
    const int id = r.shot<zw::lazeramo>(arm->x + 20, arm->y - 40, 0, 0, 10, 1000)->id();
    EXPECT_EQ(r.life(id, 20), 4) << "two frames at half speed";
}

}  // namespace
