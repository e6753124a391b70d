// The syringe's blood drops, the match's fire and the poptart's rainbow: drops that spare the enemy
// they came from, fires that cling to the nearest wall and burn out, and rainbow segments linked
// into a band that burns what it touches unless it lies on a cat.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ammo_fixture.hpp"
#include "enemies/bloodpart.hpp"
#include "enemies/damageparticle.hpp"
#include "enemies/enemyparent.hpp"
#include "game/globals.hpp"
#include "levels/terrain/block.hpp"
#include "players/bloodamo.hpp"
#include "players/catbody.hpp"
#include "players/enemyshot.hpp"
#include "players/matchfire.hpp"
#include "players/playerbullet.hpp"
#include "players/poptartrainbow.hpp"

namespace {

using zw_test::AmmoRoom;

constexpr double kStand = 193;  // the fixture cat's y on its floor, whose top is at y 200

TEST(BloodDrop, DropsSpareTheEnemyTheyCameFromAndHurtTheNextForHalfTheShot) {
    AmmoRoom r;
    zw::glob().p[0].rustysyringe = 1;
    const int a = r.enemy("zombi", 400, kStand)->id();
    const int b = r.enemy("zombi", 440, kStand)->id();
    // A shot flying left into the first zombie throws its blood back to the right, at the second.
    zw::playerbullet* shot = r.shot<zw::playerbullet>(400, kStand - 4, 12, 180, 30, 300);
    zw::enemyshot(*shot, r.enemy_by_id(a), -1);
    // The shot is taken away once it has bled, so any damage the second zombie takes comes from
    // the drops alone.
    shot->destroy();
    const std::vector<zw::bloodamo*> drops = r.engine->all<zw::bloodamo>();
    ASSERT_GE(drops.size(), 15u);
    for (const zw::bloodamo* d : drops) {
        // The drops appear around x 400, where the first zombie stands; the second is 40 px
        // further off.
        EXPECT_EQ(d->source, a) << "the enemy nearest to where it appeared";
        EXPECT_EQ(d->dam, 15) << "half the shot";
        EXPECT_EQ(d->ordam, 25) << "the lighter's base stays its own";
        EXPECT_EQ(d->plyr, "voltpugarm");
        EXPECT_EQ(d->rng, 300);
    }
    bool hit = false;
    // Stops at the first frame in which a drop reaches the second zombie, since dam is cleared
    // from frame to frame and a later look could miss it.
    for (int f = 0; f < 30 && !hit; ++f) {
        r.frame();
        const zw::enemyparent* first = r.enemy_by_id(a);
        const zw::enemyparent* next = r.enemy_by_id(b);
        ASSERT_NE(next, nullptr);
        if (next->dam > 0) {
            hit = true;
            // Several drops may land in one frame, so the sum is checked as a multiple: two give
            // 30, three give 45.
            EXPECT_EQ(std::fmod(next->dam, 15), 0) << next->dam << ": 15 for each drop that hit";
        }
        // Checked in every frame, because a hit on the source would be cleared again by the next
        // one. The 30 from the shot itself is already gone after the first frame.
        EXPECT_EQ(first->dam, 0) << "frame " << f << ": never its own source";
    }
    EXPECT_TRUE(hit);
}

// A drop takes its source from the nearest enemy when it is created. With none to find it destroys
// itself within create, so no frame is needed before the check.
TEST(BloodDrop, ADropMadeWhereNoEnemyExistsIsGoneAtOnce) {
    AmmoRoom r;
    auto* d = r.engine->create<zw::bloodamo>(400, 100);
    EXPECT_FALSE(d->alive());
}

TEST(BloodDrop, ItFallsWhileFreeBelowSpinsAndShrinksWithBothScalesAlike) {
    AmmoRoom r;
    // A drop needs some enemy in the room to exist at all; this one stands 800 px away so that it
    // plays no other part.
    r.enemy("zombi", 1200, kStand);
    auto* d = r.engine->create<zw::bloodamo>(400, 60);
    const int id = d->id();
    // Starting from a known scale of 1 lets the loop bound each frame's loss against the scale
    // before it.
    d->image_xscale = 1;
    double xs = 1;
    int frames = 0;
    while (!r.gone(id) && frames < 120) {
        r.frame();
        ++frames;
        if (r.gone(id)) break;
        d = r.engine->get<zw::bloodamo>(id);
        EXPECT_EQ(d->image_yscale, d->image_xscale) << "the y scale follows the x scale";
        // Each frame takes between 0.01 and 0.11 off the scale; the 1e-12 only absorbs rounding.
        EXPECT_LE(d->image_xscale, xs - 0.01 + 1e-12);
        EXPECT_GT(d->image_xscale, xs - 0.11 - 1e-12);
        EXPECT_EQ(d->image_angle, 5.0 * frames);
        // The floor's top is at 200, so above 180 there is nothing under the drop and it must be
        // falling.
        if (d->y < 180) {
            EXPECT_EQ(d->gravity, zw::glob().grav) << "free below";
        }
        xs = d->image_xscale;
    }
    // Even at the slowest loss, 0.01 a frame, a scale of 1 is used up in 100 frames. The loop runs
    // on to 120 so that a longer life fails here instead of being cut off.
    EXPECT_LE(frames, 100) << "shrunk away, or gone on the floor";
}

zw::matchfire* fire_at(AmmoRoom& r, double x, double y) {
    return dynamic_cast<zw::matchfire*>(zw::create_for<zw::matchfire>(*r.engine, x, y));
}

TEST(MatchFire, AfterThreeHiddenFramesItClingsUpThenLeftThenRight) {
    struct Case {
        const char* what;
        bool above, left, right;  // blocks 8 px from the fire
        double angle;
        double dx, dy;  // the direction it moved in, to touch
    };
    // The rows with two blocks fix the priority: the block above wins, and the fire does not move
    // sideways as well.
    const Case kCases[] = {
        {"a block above", true, false, false, 180, 0, -1},
        {"a block to the left", false, true, false, -90, -1, 0},
        {"a block to the right", false, false, true, 90, 1, 0},
        {"above and left: above first", true, true, false, 180, 0, -1},
        {"above and right: above first", true, false, true, 180, 0, -1},
        {"nothing near: it stays as it is", false, false, false, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        if (c.above) r.block(292, 128);  // covers y 142, 8 px above
        if (c.left) r.block(278, 142);   // covers x 292
        if (c.right) r.block(308, 142);  // covers x 308
        zw::matchfire* f = fire_at(r, 300, 150);
        const int id = f->id();
        EXPECT_FALSE(f->visible);
        // Two frames pass with nothing changed; the third shows the fire, turns it and moves it
        // against the block.
        r.frames(2);
        f = r.engine->get<zw::matchfire>(id);
        EXPECT_FALSE(f->visible) << "hidden for its first frames";
        EXPECT_EQ(f->image_angle, 0);
        r.frame();
        f = r.engine->get<zw::matchfire>(id);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->visible);
        EXPECT_EQ(f->image_angle, c.angle);
        const rt::Kind* blocks = rt::kind_of<zw::block>();
        EXPECT_FALSE(r.engine->space().place_meeting(*f, f->x, f->y, blocks)) << "it stops before the block";
        // With nothing near there is no direction to probe, so this row only checks that the fire
        // stayed where it was made.
        if (c.dx == 0 && c.dy == 0) {
            EXPECT_EQ(f->x, 300);
            EXPECT_EQ(f->y, 150);
            continue;
        }
        // Free where it stands but meeting the block one pixel further on: together the two checks
        // mean it lies flush against it.
        EXPECT_TRUE(r.engine->space().place_meeting(*f, f->x + c.dx, f->y + c.dy, blocks)) << "touching it";
        // A fire that moved up must keep its x of 300, and one that moved sideways its y of 150.
        EXPECT_EQ(c.dx == 0 ? f->x : f->y, c.dx == 0 ? 300 : 150) << "only along the one axis";
    }
}

TEST(MatchFire, ItBurnsNinetyFramesThenShrinksAwayTheLongerWithEachPairOfBinoculars) {
    const struct {
        // Both players' binoculars count, though only one cat is in the room. The shrink rounds up
        // to whole frames: 0.65 / 0.05 = 13, 0.8125 / 0.05 = 16.25 gives 17, and 1.015625 / 0.05 =
        // 20.3 gives 21.
        int holders;
        int life;  // 89 whole frames, then the shrink from 0.65 x 1.25 per holder at 0.05 a frame
    } kCases[] = {{0, 89 + 13}, {1, 89 + 17}, {2, 89 + 21}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.holders);
        AmmoRoom r;
        zw::glob().p[0].binoculars = c.holders >= 1 ? 1 : 0;
        zw::glob().p[1].binoculars = c.holders >= 2 ? 1 : 0;
        zw::matchfire* f = fire_at(r, 300, 150);
        EXPECT_DOUBLE_EQ(f->image_xscale, 0.65 * std::pow(1.25, c.holders));
        EXPECT_EQ(r.life(f->id(), 200), c.life);
    }
}

TEST(MatchFire, EveryJumpLeavesOneThatTheBodyOwnsAndItBurnsInEveryFrameOfContact) {
    AmmoRoom r;
    zw::glob().p[0].match = 1;
    // Held for a single frame, the button reads as pressed once and as released in the next, which
    // makes exactly one jump.
    r.jump.down = true;
    r.frame();
    r.jump.down = false;
    const std::vector<zw::matchfire*> fires = r.engine->all<zw::matchfire>();
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0]->plyr, "voltpug");
    EXPECT_EQ(fires[0]->dam, 3);
    EXPECT_EQ(fires[0]->rng, 64);
    EXPECT_EQ(fires[0]->x, r.body()->x);
    const int zid = r.enemy("zombi", fires[0]->x, kStand)->id();
    int hits = 0;
    // Ten frames lie well inside the fire's burning time. Since dam is cleared between frames,
    // reading exactly 3 each time means one hit a frame.
    for (int f = 0; f < 10; ++f) {
        r.frame();
        if (r.enemy_by_id(zid)->dam == 3) ++hits;
    }
    EXPECT_EQ(hits, 10);
    EXPECT_EQ(r.enemy_by_id(zid)->stunned, 0);
    EXPECT_EQ(r.engine->count<zw::matchfire>(), 1) << "one jump, one fire";
}

TEST(RainbowTrail, ARunningCatLaysSegmentsEachLinkedToTheOneBeforeIt) {
    AmmoRoom r;
    zw::glob().p[0].poptart = 1;
    r.run.down = true;
    r.stick = 1;
    std::vector<int> laid;
    for (int f = 0; f < 30; ++f) {
        r.frame();
        // An id above the last one noted is a new segment. This relies on ids growing with each
        // creation and on older segments being listed first.
        for (const zw::poptartrainbow* s : r.engine->all<zw::poptartrainbow>())
            if (laid.empty() || s->id() > laid.back()) laid.push_back(s->id());
    }
    ASSERT_GE(laid.size(), 3u);
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const auto* s = r.engine->get<zw::poptartrainbow>(laid[i]);
        // Thirty frames are fewer than the 34 a segment lasts, so even the first one laid is still
        // there.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->plyr, "voltpugarm") << "the cat's arm";
        EXPECT_EQ(s->dam, 5);
        EXPECT_EQ(s->image_xscale, 2);
        if (i == 0) {
            EXPECT_TRUE(s->link.none()) << "none before the first";
        } else if (i + 1 < laid.size()) {
            // The newest segment is left out here because it takes its link a frame after it is
            // laid; it is checked after the loop.
            EXPECT_EQ(s->link, laid[i - 1]);
        }
    }
    const auto* newest = r.engine->get<zw::poptartrainbow>(laid.back());
    EXPECT_TRUE(newest->link.none() || newest->link == laid[laid.size() - 2]) << "taken one frame after";
}

TEST(RainbowTrail, ASegmentTremblesThinsOutAndIsGoneAfterThirtyFourFrames) {
    AmmoRoom r;
    auto* s = r.engine->create<zw::poptartrainbow>(300, 100);
    const int id = s->id();
    int frames = 0;
    // The cap of 50 ends the loop if the segment never goes, and the count below then fails
    // instead of the test hanging.
    while (!r.gone(id) && frames < 50) {
        r.frame();
        ++frames;
        if (r.gone(id)) break;
        s = r.engine->get<zw::poptartrainbow>(id);
        EXPECT_GE(s->y, 99);
        EXPECT_LT(s->y, 101);
    }
    EXPECT_EQ(frames, 34);
}

TEST(RainbowTrail, LaidAtSpeedItIsTwiceAsLongAndOnAWallItStandsUp) {
    const struct {
        const char* what;
        double hspeed;
        double angle;
        double xscale, image_angle;
    } kCases[] = {
        {"walking", 0, 0, 2, 0},
        {"walking while thrown at 6", 6, 0, 4, 0},
        {"on a wall", 0, 90, 2, 90},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        zw::glob().p[0].poptart = 1;
        // Written straight into the globals because frame() would overwrite it from the run
        // button, which is not held.
        zw::glob().p[0].runkey = zw::kKeyOn;
        zw::voltpug* cat = r.body();
        cat->walkspd = 2;
        cat->angle = c.angle;
        cat->set_hspeed(c.hspeed);
        // Only the end step is performed, so the walking speed, angle and hspeed set above reach
        // the trail code as they are, and exactly one segment is laid.
        r.engine->perform(*cat, rt::Ev::end_step);
        const std::vector<zw::poptartrainbow*> s = r.engine->all<zw::poptartrainbow>();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0]->image_xscale, c.xscale);
        EXPECT_EQ(s[0]->image_angle, c.image_angle);
    }
}

TEST(RainbowTrail, ASegmentBurnsWhatItTouchesEveryFrameWithOrdinaryBloodButNotWhileItLiesOnACat) {
    AmmoRoom r;
    zw::glob().p[0].rustysyringe = 1;  // its blood is never the syringe's
    zw::voltpug* cat = r.body();
    auto* s = r.engine->create<zw::poptartrainbow>(300, kStand);
    // Made without a cat laying it, so its owner has to be named by hand.
    s->plyr = "voltpugarm";
    const int id = s->id();
    const int zid = r.enemy("zombi", 316, kStand)->id();
    cat->x = 310;  // the cat stands on the segment
    r.frame();
    EXPECT_EQ(r.enemy_by_id(zid)->dam, 0) << "nothing while it lies on a cat";
    // Moving the cat 390 px away is the only change, so the burning that starts now can be put
    // down to its leaving.
    r.body()->x = 700;
    int hits = 0;
    for (int f = 0; f < 5; ++f) {
        // Counted before each frame so that exactly one new number is expected. The earlier ones
        // must still be on show for the sum to hold.
        const std::size_t numbers = r.engine->all<zw::damageparticle>().size();
        r.frame();
        ASSERT_FALSE(r.gone(id));
        if (r.enemy_by_id(zid)->dam == 5) ++hits;
        EXPECT_EQ(r.engine->all<zw::damageparticle>().size(), numbers + 1) << "a number every hit";
    }
    EXPECT_EQ(hits, 5);
    EXPECT_EQ(r.enemy_by_id(zid)->stunned, 0);
    // The syringe is held, yet the zombie sheds only ordinary blood: no drop that could hurt
    // another enemy comes from a rainbow's burn.
    EXPECT_EQ(r.engine->count<zw::bloodamo>(), 0);
    EXPECT_GT(r.engine->count<zw::bloodpart>(), 0);
    // Each number shows its own hit of 5, not a running total.
    for (const zw::damageparticle* n : r.engine->all<zw::damageparticle>()) EXPECT_EQ(n->dam, 5);
}

}  // namespace
