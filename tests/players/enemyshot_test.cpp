// A shot hitting an enemy: the swept test that finds a target however the shot moves, the targets
// that refuse hits, the blood thrown back and the fork bolts a hit sparks, the damage collected for
// the draw pass with its number and stun, and the counter copy that takes a shot's place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/bloodpart.hpp"
#include "enemies/damageparticle.hpp"
#include "players/catbody.hpp"
#include "players/forkbolt.hpp"
#include "runtime/core/mathx.hpp"
#include "shot_fixture.hpp"

namespace {

using zw_test::ShotRoom;
using zw_test::t_part;
using zw_test::t_shot;

// A zombie shrunk to a 2 px post: narrower than any shot's step.
zw::enemyparent* post(ShotRoom& r, double x, double y) {
    zw::enemyparent* z = r.enemy("zombi", x, y);
    // The zombie's box counts as 24 px here, so a scale of 2 / 24 leaves 2 px.
    z->image_xscale = z->image_yscale = 2.0 / 24;
    // The scale was changed by hand after creation, so the collision space has to take up the new
    // box before a sweep asks for it.
    r.engine->space().refresh(*z);
    return z;
}

// A flying bullet that has just moved `step` px along `dir` and now stands at (x, y).
zw::playerbullet* moved(ShotRoom& r, double x, double y, double dir, double step) {
    zw::playerbullet* b = r.flying(x, y);
    b->set_direction(dir);
    // No frame has run to record a previous position, so it is worked back from the present one:
    // at x 410 with direction 0 and a step of 20 it becomes 390. The sweep covers the way between
    // the two.
    b->xprevious = x - rt::lengthdir_x(step, dir);
    b->yprevious = y - rt::lengthdir_y(step, dir);
    return b;
}

TEST(SweptHit, AShotFindsANarrowTargetItPassedInAnyOfEightDirections) {
    for (int k = 0; k < 8; ++k) {
        const double dir = 45.0 * k;
        SCOPED_TRACE(dir);
        // A new room for each direction lets the damage start from 0, so 25 means exactly one hit.
        ShotRoom r;
        zw::enemyparent* z = post(r, 400, 100);
        // Past the post by 10 px after a 20 px step: neither box touches it, the path between does.
        zw::playerbullet* b = moved(r, 400 + rt::lengthdir_x(10, dir), 100 + rt::lengthdir_y(10, dir), dir, 20);
        const int id = b->id();
        // Performing just the end step runs the hit test without a frame's movement, which would
        // shift the positions set above.
        r.engine->perform(*b, rt::Ev::end_step);
        EXPECT_EQ(z->dam, 25);
        EXPECT_TRUE(r.gone(id)) << "a set-up bullet ends on its first hit";
    }
}

TEST(SweptHit, TheSweepIsTheShotsOwnBoxScaledAndTurnedAndMissesBesideIt) {
    ShotRoom r;
    zw::enemyparent* z = post(r, 400, 100);
    // All three shots test the same post, so its damage is a running total: 0 after this miss,
    // then 25, then 50.
    zw::playerbullet* beside = moved(r, 400, 110, 0, 20);  // 10 px below the post: its box is 4 px tall
    r.engine->perform(*beside, rt::Ev::end_step);
    EXPECT_EQ(z->dam, 0);
    // A step of 0 makes the previous and present positions equal, so the box in place decides
    // alone. Unscaled it would reach up 2 px, to y 103, and miss; at 2.5 times it reaches 105 - 5
    // = 100, into the post.
    zw::playerbullet* big = moved(r, 400, 105, 0, 0);  // at 2.5 times its size the box reaches up 5 px
    big->image_xscale = big->image_yscale = 2.5;
    r.engine->perform(*big, rt::Ev::end_step);
    EXPECT_EQ(z->dam, 25);
    // Lying flat the box reaches up 2 px, to y 101, and upright 4 px, to y 99. That difference is
    // what brings it into the post, so a sweep that ignored the angle would leave the damage at
    // 25.
    zw::playerbullet* turned = moved(r, 400, 103, 0, 0);  // turned upright, 8 px tall
    turned->image_angle = 90;
    r.engine->perform(*turned, rt::Ev::end_step);
    EXPECT_EQ(z->dam, 50);
}

TEST(SweptHit, BeforeItsSetUpABulletHitsWhatStandsOnItsSpawnPointAndStays) {
    ShotRoom r;
    zw::enemyparent* z = r.enemy("zombi", 400, 100);
    // A shot from r.bullet has not had its set-up yet, unlike those from r.flying. Both deal 25 on
    // a hit, but this one is not used up by it, so whether a shot ends depends on the set-up and
    // not on the hit.
    zw::playerbullet* b = r.bullet(400, 100);
    const int id = b->id();
    r.engine->perform(*b, rt::Ev::end_step);
    EXPECT_EQ(z->dam, 25);
    EXPECT_FALSE(r.gone(id));
}

TEST(SweptHit, OfTwoEnemiesInThePathTheEarlierMadeIsHitAndTwoShotsAddUp) {
    ShotRoom r;
    zw::enemyparent* first = r.enemy("zombi", 420, 100);
    zw::enemyparent* second = r.enemy("zombi", 400, 100);
    // The previous position is 430 - 40 = 390, before both enemies. The second enemy, at 400, is
    // nearer to that start, yet the first, at 420, takes both hits because it was created earlier:
    // 25 + 25 = 50.
    moved(r, 430, 100, 0, 40);
    moved(r, 430, 100, 0, 40);
    r.frame();  // both end steps, then the draw (no pass here: the damage stays collected)
    EXPECT_EQ(first->dam, 50) << "two hits in a frame add up";
    EXPECT_EQ(second->dam, 0);
    // Damage is summed but the hurt mark is not: two hits in one frame still leave it at 1.
    EXPECT_EQ(first->hurt, 1);
    EXPECT_EQ(first->alarm[zw::enemyparent::kHitAlarm], 1);
}

// Calls enemyshot directly, without a sweep, so that only the target's own guards decide. A
// refused hit must leave no trace: no damage, hurt mark, blood, number or stun.
TEST(EnemyShot, ProtectedTargetsTakeNothingAtAll) {
    struct Case {
        const char* name;
        const char* room;
        const char* target;
        bool hit;
        // Runs after the target is made and before the shot, so it can change the target itself or
        // add the other parts that a guard looks for in the room.
        void (*arrange)(ShotRoom&, t_part&);
    };
    const Case kCases[] = {
        {"an astrogator in its shell", "catroom", "astrogator", false, [](ShotRoom&, t_part& t) { t.invulnerable = 1; }},
        {"an astrogator out of it", "catroom", "astrogator", true, [](ShotRoom&, t_part&) {}},
        {"an invisible part while the frame stands", "finalboss", "guymind", false,
         [](ShotRoom& r, t_part& t) {
             // The frame has to be in the room and visible for this guard; the target alone is
             // hidden.
             r.enemy("guyboss", 0, 0);
             t.visible = false;
         }},
        {"the mind while the frame is hidden", "finalboss", "guymind", true,
         [](ShotRoom& r, t_part&) { r.enemy("guyboss", 0, 0)->visible = false; }},
        {"anything else while the frame is hidden", "finalboss", "guybossscreen", false,
         [](ShotRoom& r, t_part&) { r.enemy("guyboss", 0, 0)->visible = false; }},
        {"a weak point whose limb rests at its start", "finalboss", "guybosslimbwp", false,
         [](ShotRoom& r, t_part& t) { t.limb = r.enemy("guybosslimb", 50, 50)->id(); }},
        {"a weak point whose limb has moved", "finalboss", "guybosslimbwp", true,
         [](ShotRoom& r, t_part& t) {
             rt::Instance* limb = r.enemy("guybosslimb", 50, 50);
             // The limb was created at x 50 and now stands at 53, away from its start, which opens
             // the weak point. In the case before, it stays where it was made and the hit is
             // refused.
             limb->x += 3;
             t.limb = limb->id();
         }},
        {"the eye before both lids are open", "finalboss", "guybossmindeye", false,
         [](ShotRoom& r, t_part&) {
             // Here the weak point is already down, so the one lid that is not open must be enough
             // to refuse the hit.
             dynamic_cast<t_part*>(r.enemy("guyboss", 0, 0))->lidlsi = 10;
             r.enemy("guybosslimbwp", 0, 0)->hp = 0;
         }},
        {"the eye while a weak point stands", "finalboss", "guybossmindeye", false,
         [](ShotRoom& r, t_part&) {
             r.enemy("guyboss", 0, 0);
             r.enemy("guybosslimbwp", 0, 0);
         }},
        {"the eye once the lids are open and the weak points down", "finalboss", "guybossmindeye", true,
         [](ShotRoom& r, t_part&) {
             r.enemy("guyboss", 0, 0);
             r.enemy("guybosslimbwp", 0, 0)->hp = 0;
         }},
        {"a broken screen", "finalboss", "guybossscreen", false, [](ShotRoom&, t_part& t) { t.hp = 0; }},
        {"the same guarded parts outside the final room", "catroom", "guybossscreen", true,
         [](ShotRoom&, t_part& t) { t.hp = 0; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShotRoom r(c.room);
        auto* t = dynamic_cast<t_part*>(r.enemy(c.target, 400, 100));
        ASSERT_NE(t, nullptr);
        c.arrange(r, *t);
        zw::playerbullet* b = r.flying(400, 100);
        // Asks for a stun of 45 frames, so that an unstunned target below shows a refusal and not
        // merely a hit without stun.
        zw::enemyshot(*b, t, 45);
        EXPECT_EQ(t->dam, c.hit ? 25 : 0);
        EXPECT_EQ(t->hurt, c.hit ? 1 : 0);
        EXPECT_EQ(r.engine->all<zw::bloodpart>().empty(), !c.hit);
        // Numbers are checked for refused hits alone: the last case is hit with hp 0, and a downed
        // target shows no number even though its damage is collected.
        if (!c.hit) {
            EXPECT_TRUE(r.engine->all<zw::damageparticle>().empty());
            EXPECT_EQ(t->stunned, 0);
        }
    }
}

TEST(EnemyShot, BloodFliesBackFromLivingTargetsWhileTheGameRunsSmoothly) {
    struct Case {
        const char* name;
        const char* target;
        double fps;
        double syringe;     // player 1's "rustysyringe"
        const char* owner;  // the shot's `plyr`
        // The owner string decides between drops under the syringe: a shot of "voltpugarm" makes
        // projectiles, one of "voltpug" leaves ordinary blood.
        const char* blood;  // the kind of the drops, null for none
    };
    const Case kCases[] = {
        {"a zombie bleeds", "zombi", 60, 0, "voltpugarm", "bloodpart"},
        {"a slime drips slime", "slime", 60, 0, "voltpugarm", "slimeparticle"},
        {"with the syringe, blood projectiles", "zombi", 60, 1, "voltpugarm", "bloodamo"},
        {"a body's shot never makes blood projectiles", "zombi", 60, 1, "voltpug", "bloodpart"},
        {"a barrel does not bleed", "redbarrel", 60, 0, "voltpugarm", nullptr},
        {"below 40 frames a second nothing bleeds", "zombi", 39, 0, "voltpugarm", nullptr},
        {"at 40 it does", "zombi", 40, 0, "voltpugarm", "bloodpart"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShotRoom r;
        // The frame rate is set by hand, so the limit can be tested at its edge: 39 gives no blood
        // and 40 does.
        r.engine->fps_real = c.fps;
        zw::glob().p[0].rustysyringe = c.syringe;
        zw::enemyparent* t = r.enemy(c.target, 400, 100);
        zw::playerbullet* b = r.flying(390, 100);
        b->plyr = c.owner;
        b->set_speed(12);
        // Set to a value of its own, so that finding 300 on a blood projectile proves it was taken
        // over from the shot.
        b->rng = 300;
        zw::enemyshot(*b, t, -1);
        EXPECT_EQ(t->dam, 25) << "the hit itself is never left out";
        // Looks at all three kinds in every case, so drops of a wrong kind fail as well as missing
        // ones.
        for (const char* k : {"bloodpart", "slimeparticle", "bloodamo"}) {
            const std::vector<rt::Instance*> drops = r.all(k);
            if (!c.blood || std::string(k) != c.blood) {
                EXPECT_TRUE(drops.empty()) << k;
                continue;
            }
            ASSERT_GE(drops.size(), 15u) << k;
            EXPECT_LE(drops.size(), 20u) << k;
            for (rt::Instance* d : drops) {
                // The drops keep a heading near the shot's and fly backwards through a negative
                // speed. For a shot at 12 the range runs from -12 / 3 = -4, included, to -12 / 1.5
                // = -8, excluded.
                EXPECT_LE(d->speed(), -12.0 / 3 + 1e-9) << "thrown back at a third of the shot's speed or more";
                EXPECT_GT(d->speed(), -12.0 / 1.5 - 1e-9) << "and less than two thirds";
                // The difference is the shot's heading less the drop's. With the shot at 0, a drop
                // heading 45 gives -45, the included end, and one heading 270 gives 90, the
                // excluded end.
                const double off = rt::angle_difference(b->direction(), d->direction());
                EXPECT_GE(off, -45 - 1e-9) << "from 45 degrees one side of the shot's heading";
                EXPECT_LT(off, 90) << "to 90 the other";
                EXPECT_GE(d->image_xscale, 0.5);
                EXPECT_LT(d->image_xscale, 1);
                if (auto* shot = dynamic_cast<t_shot*>(d); shot && std::string(k) == "bloodamo") {
                    EXPECT_EQ(shot->rng, 300);
                    EXPECT_EQ(shot->plyr, "voltpugarm");
                    // Half of the 25 the shot deals; as a projectile the drop carries damage of
                    // its own.
                    EXPECT_EQ(shot->dam, 12.5);
                }
            }
        }
    }
}

// The cases fit a reach of 96 px less 16 px for each bolt alive: 96 with none, 96 - 2 * 16 = 64
// with two. With five alive no bolt comes at all, even to an enemy 10 px away.
TEST(EnemyShot, AForkHitSparksABoltToTheNearestOtherEnemyWithinAShrinkingReach) {
    struct Case {
        const char* name;
        const char* owner;
        int bolts_before;
        double other_at;  // px from the target
        const char* other;
        bool bolt;
    };
    const Case kCases[] = {
        {"an enemy within 96 px", "voltpugarm", 0, 90, "zombi", true},
        {"beyond 96 px", "voltpugarm", 0, 100, "zombi", false},
        {"two bolts alive: within 64 px", "voltpugarm", 2, 60, "zombi", true},
        {"two bolts alive: beyond 64 px", "voltpugarm", 2, 70, "zombi", false},
        {"five bolts alive: none", "voltpugarm", 5, 10, "zombi", false},
        {"the nearest is a barrel", "voltpugarm", 0, 20, "redbarrel", false},
        {"a body's shot sparks none", "voltpug", 0, 20, "zombi", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShotRoom r;
        zw::glob().p[0].fork = 1;
        // Where these bolts lie does not matter to the test, as their number alone shortens the
        // reach.
        for (int i = 0; i < c.bolts_before; ++i) zw::create_named(*r.engine, "forkbolt", 0, 0);
        zw::enemyparent* t = r.enemy("zombi", 400, 100);
        zw::enemyparent* other = r.enemy(c.other, 400 + c.other_at, 100);
        // At 200 px from the target this zombie is beyond the longest reach, so it can never take
        // the bolt in place of the nearer enemy.
        r.enemy("zombi", 400, 300);  // farther off
        zw::playerbullet* b = r.flying(390, 100);
        b->plyr = c.owner;
        zw::enemyshot(*b, t, -1);
        const std::vector<rt::Instance*> bolts = r.all("forkbolt");
        ASSERT_EQ(bolts.size(), static_cast<std::size_t>(c.bolts_before + (c.bolt ? 1 : 0)));
        if (!c.bolt) continue;
        // The new bolt was created after those made for the case, so it is taken from the end of
        // the list. It joins the enemy that was hit to its neighbour and starts at the shot.
        const auto& bolt = dynamic_cast<const zw::forkbolt&>(*bolts.back());
        EXPECT_EQ(bolt.en, t->id());
        EXPECT_EQ(bolt.en2, other->id());
        EXPECT_EQ(bolt.x, b->x);
    }
    ShotRoom r("finalboss");
    zw::glob().p[0].fork = 1;
    zw::enemyparent* t = r.enemy("zombi", 400, 100);
    // With the item held, no bolts alive and a neighbour 20 px away, this hit would spark in the
    // ordinary room, so the room alone prevents it.
    r.enemy("zombi", 420, 100);
    zw::enemyshot(*r.flying(390, 100), t, -1);
    EXPECT_TRUE(r.all("forkbolt").empty()) << "never in the final boss's room";
}

TEST(EnemyShot, TheHitShowsItsNumberWhileTheTargetLivesAndLaysItsStun) {
    ShotRoom r;
    zw::enemyparent* z = r.enemy("zombi", 400, 100);
    zw::playerbullet* b = r.flying(390, 100);
    b->set_speed(10);
    zw::enemyshot(*b, z, 45);
    std::vector<zw::damageparticle*> numbers = r.engine->all<zw::damageparticle>();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->dam, 25);
    EXPECT_EQ(numbers[0]->x, b->x);
    // The number rises, so its vertical speed is negative, between a fifth and a third of the
    // shot's: for 10 that is from -2, included, to about -3.33, excluded.
    EXPECT_LE(numbers[0]->vspeed(), -10.0 / 5 + 1e-9);
    EXPECT_GT(numbers[0]->vspeed(), -10.0 / 3 - 1e-9);
    EXPECT_EQ(z->stunned, 1);
    EXPECT_EQ(z->stunner.id(), b->id());
    EXPECT_EQ(z->alarm[zw::enemyparent::kStunAlarm], 45);
    zw::enemyshot(*b, z, 15);
    // The later stun wins even when it is shorter: 15 replaces the 45 and is neither added to it
    // nor dropped in favour of the longer one.
    EXPECT_EQ(z->alarm[zw::enemyparent::kStunAlarm], 15) << "a new stun replaces the time left";

    zw::enemyparent* down = r.enemy("zombi", 600, 100);
    down->hp = 0;
    zw::enemyshot(*b, down, -1);
    EXPECT_EQ(down->dam, 25) << "a downed target still collects damage";
    // The two numbers come from the two hits on the first zombie, so the count staying at 2 shows
    // that the downed one added none.
    EXPECT_EQ(r.engine->all<zw::damageparticle>().size(), 2u) << "but shows no number";
    // The limits for blood and numbers differ at their edge: at exactly 40 blood still flies, but
    // a number needs more than 40.
    r.engine->fps_real = 40;
    zw::enemyshot(*b, z, -1);
    EXPECT_EQ(r.engine->all<zw::damageparticle>().size(), 2u) << "none at 40 frames a second";
    zw::enemyshot(*b, nullptr, -1);  // a target gone is ignored
}

// A counter copy needs both halves for the same player: the item held, and the touched enemy
// recorded as that cat's counterwho. When both players qualify, player 1 is served and there is
// still one copy.
TEST(CounterHandOff, AShotTouchingTheCounteredEnemyBecomesOneCounterCopy) {
    struct Case {
        const char* name;
        bool p1, p2;      // who holds "counter"
        bool p1_target;   // the enemy is player 1's counterwho
        bool p2_target;
        const char* copy_owner;  // null: no copy, the shot flies on
    };
    const Case kCases[] = {
        {"both hold it and both were hurt by it: player 1's copy only", true, true, true, true, "voltpug"},
        {"player 2 alone", false, true, false, true, "roadkillcat"},
        {"the item without the target", true, false, false, false, nullptr},
        {"the target without the item", false, false, true, true, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShotRoom r;
        auto* cat2 = r.engine->create<zw::roadkillcat>(760, 193);
        zw::glob().p[0].counter = c.p1 ? 1 : 0;
        zw::glob().p[1].counter = c.p2 ? 1 : 0;
        zw::enemyparent* z = r.enemy("zombi", 400, 100);
        zw::playerbullet* b = r.flying(400, 100);
        // A shot at rest is still on the enemy when the frame reaches its end step.
        b->set_speed(0);
        const int id = b->id();
        r.body()->counterwho = c.p1_target ? zw::Ref<>::to(z) : zw::Ref<>();
        cat2->counterwho = c.p2_target ? zw::Ref<>::to(z) : zw::Ref<>();
        r.body()->recov = 10;  // player 1's target lasts while the cat recovers
        r.frame();
        const std::vector<rt::Instance*> copies = r.all("counter");
        if (!c.copy_owner) {
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(z->dam, 25) << "the shot hits as it would";
            continue;
        }
        ASSERT_EQ(copies.size(), 1u);
        // The copy carries the body's name and not the arm's, so it belongs to the cat that was
        // hurt, whoever fired the shot.
        EXPECT_EQ(dynamic_cast<const t_shot&>(*copies[0]).plyr, c.copy_owner);
        EXPECT_TRUE(r.gone(id));
        EXPECT_EQ(z->dam, 0) << "a shot given up deals no hit of its own";
    }
}

}  // namespace

namespace {

// Covers the second way of hitting, where the caller supplies damage, alarm and source itself.
// Compared with enemyshot it skips the protection of targets, bleeds down to 30 frames a second
// instead of 40, and sparks bolts past five and in the final boss's room.
TEST(DirectHit, AHitAProjectileAppliesItselfSparesNothingButBarrelsBloodAndBleedsFromItsSource) {
    struct Case {
        const char* name;
        const char* room;
        const char* target;
        double fps;
        double syringe;      // player 1's "rustysyringe"
        bool syringe_blood;  // the hit lets the syringe make blood projectiles
        int bolts_before;    // fork bolts alive already
        const char* blood;   // the kind of the drops, null for none
        double other_at;     // px from the target to the other enemy
        bool bolt;           // a fork bolt to it
    };
    const Case kCases[] = {
        {"a zombie bleeds at 30 frames a second", "catroom", "zombi", 30, 0, true, 0, "bloodpart", 60, true},
        {"below 30 it does not", "catroom", "zombi", 29, 0, true, 0, nullptr, 60, true},
        {"a barrel never bleeds", "catroom", "redbarrel", 60, 0, true, 0, nullptr, 60, true},
        // The stand-in is no member of the family, so no second member stands for a bolt.
        {"a shelled astrogator bleeds and is hit", "catroom", "astrogator", 60, 0, true, 0, "bloodpart", 60, false},
        {"the syringe makes blood projectiles", "catroom", "zombi", 60, 1, true, 0, "bloodamo", 60, true},
        {"unless the hit says ordinary blood", "catroom", "zombi", 60, 1, false, 0, "bloodpart", 60, true},
        {"five bolts alive: a sixth within 16 px", "catroom", "zombi", 60, 0, true, 5, "bloodpart", 14, true},
        {"five bolts alive: none beyond 16 px", "catroom", "zombi", 60, 0, true, 5, "bloodpart", 20, false},
        {"in the final boss's room too", "finalboss", "zombi", 60, 0, true, 0, "bloodpart", 60, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShotRoom r(c.room);
        r.engine->fps_real = c.fps;
        zw::glob().p[0].rustysyringe = c.syringe;
        zw::glob().p[0].fork = 1;
        for (int i = 0; i < c.bolts_before; ++i) zw::create_named(*r.engine, "forkbolt", 0, 0);
        zw::enemyparent* t = r.enemy(c.target, 400, 100);
        ASSERT_NE(t, nullptr);
        // This is the mark that makes enemyshot refuse the astrogator; here the full 40 must
        // arrive in spite of it.
        if (auto* part = dynamic_cast<t_part*>(t)) part->invulnerable = 1;
        r.enemy("zombi", 400 + c.other_at, 100);
        // The shot stands well away from both the target and the source, so blood or a number
        // starting at the shot would show up in the position checks.
        zw::playerbullet* b = r.flying(300, 50);
        b->rng = 300;
        b->dam = 40;
        // Blood and number start at the source, not at the shot, and fly back against its motion.
        const zw::HitSource from{400, 90, 180, 9};
        // The first two values are the damage and the hit alarm. The three flags allow blood, let
        // the syringe turn it into projectiles, and allow a fork bolt; the source gives position,
        // direction and speed.
        zw::direct_hit(*b, *t, {40, 2, true, c.syringe_blood, true, from});
        EXPECT_EQ(t->dam, 40);
        EXPECT_EQ(t->hurt, 1);
        EXPECT_EQ(t->alarm[zw::enemyparent::kHitAlarm], 2);
        EXPECT_EQ(t->stunned, 0) << "no stun";
        const std::vector<zw::damageparticle*> numbers = r.engine->all<zw::damageparticle>();
        // The number appears even in the case at 29 frames a second, whereas enemyshot shows none
        // at 40.
        ASSERT_EQ(numbers.size(), 1u) << "the number always shows";
        EXPECT_EQ(numbers[0]->x, 400);
        EXPECT_EQ(numbers[0]->y, 90);
        // Scaled by the source's speed of 9 and not by the shot's: from -9 / 5 = -1.8, included,
        // to -9 / 3 = -3, excluded.
        EXPECT_LE(numbers[0]->vspeed(), -9.0 / 5 + 1e-9);
        EXPECT_GT(numbers[0]->vspeed(), -9.0 / 3 - 1e-9);
        for (const char* k : {"bloodpart", "bloodamo"}) {
            const std::vector<rt::Instance*> drops = r.all(k);
            if (!c.blood || std::string(k) != c.blood) {
                EXPECT_TRUE(drops.empty()) << k;
                continue;
            }
            ASSERT_GE(drops.size(), 15u);
            EXPECT_LE(drops.size(), 20u);
            for (const rt::Instance* d : drops) {
                EXPECT_EQ(d->xstart, 400);
                EXPECT_EQ(d->ystart, 90);
                // Measured against the source's direction of 180, since the shot's own heading
                // plays no part here.
                const double off = rt::angle_difference(180, d->direction());
                EXPECT_GE(off, -45 - 1e-9);
                EXPECT_LT(off, 90);
                if (auto* shot = dynamic_cast<const t_shot*>(d); shot && std::string(k) == "bloodamo") {
                    EXPECT_EQ(shot->dam, 20) << "half the shot's damage";
                    EXPECT_EQ(shot->rng, 300);
                }
            }
        }
        // With five bolts alive the reach is 96 - 5 * 16 = 16 px, so the neighbour at 14 px gets a
        // sixth bolt and the one at 20 px does not.
        EXPECT_EQ(r.all("forkbolt").size(), static_cast<std::size_t>(c.bolts_before + (c.bolt ? 1 : 0)));
    }
}

TEST(DirectHit, ASourceAtRestLeavesItsNumberStillAndAHitWithoutBloodOrForkMakesNeither) {
    ShotRoom r;
    zw::glob().p[0].fork = 1;
    zw::enemyparent* t = r.enemy("zombi", 400, 100);
    r.enemy("zombi", 420, 100);
    zw::playerbullet* b = r.flying(300, 50);
    // The item is held and a neighbour stands 20 px away, so the false flags alone hold back the
    // bolt and the blood. The 5 given here counts, not the shot's own 25, and a source speed of 0
    // scales the number's rise to 0.
    zw::direct_hit(*b, *t, {5, 1, false, false, false, {400, 100, 0, 0}});
    EXPECT_EQ(t->dam, 5);
    ASSERT_EQ(r.engine->all<zw::damageparticle>().size(), 1u);
    EXPECT_EQ(r.engine->all<zw::damageparticle>()[0]->vspeed(), 0);
    EXPECT_TRUE(r.all("bloodpart").empty());
    EXPECT_TRUE(r.all("forkbolt").empty());
}

}  // namespace
