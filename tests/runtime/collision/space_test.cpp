#include "runtime/collision/space.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "../core/engine_fixture.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace {

class t_block : public rt::Instance {
public:
    void on_create() override { solid = true; }
};
RT_KIND(t_block, rt::Instance);

class t_subblock : public t_block {};
RT_KIND(t_subblock, t_block);

class t_body : public rt::Instance {};
RT_KIND(t_body, rt::Instance);

class t_holder : public rt::Placeholder {};
RT_KIND(t_holder, rt::Instance);

// Falls onto blocks: its collision reaction with a block stops it.
class t_faller : public rt::Instance {
public:
    double touched_at_y = -1;
    static std::vector<const char*> collision_kinds() { return {"t_block"}; }
    void on_collision(rt::Instance&) override {
        touched_at_y = y;
        set_vspeed(0);
        gravity = 0;
    }
};
RT_KIND(t_faller, rt::Instance);

class Collision : public ::testing::Test {
protected:
    Collision() : e(rt_test::rooms({rt_test::room("r")})) {
        block_spr = sprites.add("block", 16, 16);
        // The cat's box: 4 px left and 7 px right of its origin, 6 px above and below.
        cat_spr = sprites.add("catmask", 12, 13, 1, 4, 6);
        ball_spr = sprites.add("ball", 8, 8, 1, 4, 4);
        e.sprites = &sprites;
        e.space().index_family(rt::kind_of<t_block>());
        e.start();
    }
    t_block* block(double x, double y, double xs = 1) {
        auto* b = e.create<t_block>(x, y);
        b->sprite_index = block_spr;
        b->image_xscale = xs;
        e.space().refresh(*b);
        return b;
    }
    t_body* cat(double x, double y) {
        auto* c = e.create<t_body>(x, y);
        c->sprite_index = cat_spr;
        return c;
    }
    rt_test::FakeSprites sprites;
    rt::Engine e;
    int block_spr = -1, cat_spr = -1, ball_spr = -1;
};

TEST_F(Collision, CatBoxSpansFourLeftSevenRightSixUpAndDown) {
    auto* c = cat(100, 100);
    const rt::Box b = e.bbox(*c);
    EXPECT_EQ(b.left, 96);
    EXPECT_EQ(b.right, 107);
    EXPECT_EQ(b.top, 94);
    EXPECT_EQ(b.bottom, 106);
}

TEST_F(Collision, PlaceFreeAtTheEdgesOfABlock) {
    block(112, 100);  // covers x 112..127, y 100..115
    auto* c = cat(0, 0);
    struct Case { double x, y; bool free; const char* what; };
    const Case cases[] = {
        {104, 108, true, "right edge one pixel short of the block"},
        {105, 108, false, "right edge on the block's first column"},
        {132, 108, true, "left edge just past the block"},
        {131, 108, false, "left edge on the block's last column"},
        {120, 93, true, "bottom edge just above the block"},
        {120, 94, false, "bottom edge on the block's top row"},
        {120, 122, true, "top edge just below the block"},
        {120, 121, false, "top edge on the block's bottom row"},
        {105.4, 108, false, "fractions count by pixel centres"},
        {104.4, 108, true, "fractions count by pixel centres"},
    };
    for (const auto& k : cases) EXPECT_EQ(e.space().place_free(*c, k.x, k.y), k.free) << k.what;
    // A non-solid block does not block, but is still met.
    e.first<t_block>()->solid = false;
    EXPECT_TRUE(e.space().place_free(*c, 120, 108));
    EXPECT_TRUE(e.space().place_meeting(*c, 120, 108, rt::kind_of<t_block>()));
}

TEST_F(Collision, MoveUntilContactStopsJustBeforeASolid) {
    block(100, 0);
    struct Case { double start_x, maxdist, end_x; const char* what; };
    const Case cases[] = {
        {80, 20, 92, "stops with its right edge beside the block"},
        {91, 20, 92, "a 1 px gap closes"},
        {92, 20, 92, "already touching: no move"},
        {60, 5, 65, "the limit is reached first"},
        {95, 20, 95, "already overlapping: no move"},
    };
    for (const auto& k : cases) {
        auto* c = cat(k.start_x, 8);
        e.space().move_contact_solid(*c, 0, k.maxdist);
        EXPECT_EQ(c->x, k.end_x) << k.what;
        c->destroy();
    }
}

TEST_F(Collision, FallingBoxLandsFromItsPositionBeforeTheFramesMotion) {
    block(0, 100, 4);
    auto* f = e.create<t_faller>(10, 80);
    f->sprite_index = ball_spr;  // covers y - 4 .. y + 3
    f->set_vspeed(5);
    std::vector<double> ys;
    for (int k = 0; k < 6; ++k) {
        e.run_frame();
        ys.push_back(f->y);
    }
    // 85, 90, 95 free; the move to 100 meets the block: the reaction sees y 95 and stops it there.
    EXPECT_EQ(f->touched_at_y, 95);
    EXPECT_EQ(ys, (std::vector<double>{85, 90, 95, 95, 95, 95}));
}

TEST_F(Collision, RectangleQueriesTakeCornersInEitherOrder) {
    auto* b = block(32, 32);
    const rt::Kind* k = rt::kind_of<t_block>();
    const double corners[][4] = {{30, 30, 33, 33}, {33, 33, 30, 30}, {33, 30, 30, 33}, {47, 47, 60, 60}};
    for (const auto& c : corners)
        EXPECT_EQ(e.space().collision_rectangle(c[0], c[1], c[2], c[3], k, false, nullptr), b)
            << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
    EXPECT_EQ(e.space().collision_rectangle(48, 48, 60, 60, k, false, nullptr), nullptr);
    EXPECT_EQ(e.space().collision_rectangle(30, 30, 33, 33, k, false, b), nullptr) << "the caller is left out";
    EXPECT_EQ(e.space().collision_point(47.9, 32, k, true, nullptr), b);
    EXPECT_EQ(e.space().collision_point(48, 32, k, true, nullptr), nullptr);
    EXPECT_EQ(e.space().collision_line(0, 40, 100, 40, k, false, nullptr), b);
    EXPECT_EQ(e.space().collision_line(0, 20, 100, 20, k, false, nullptr), nullptr);
}

TEST_F(Collision, FirstHitIsTheOldestInstanceAndChildKindsCount) {
    auto* a = e.create<t_subblock>(10, 10);
    a->sprite_index = block_spr;
    e.space().refresh(*a);
    block(12, 10);
    EXPECT_EQ(e.space().collision_point(15, 15, rt::kind_of<t_block>(), false, nullptr), a);
    EXPECT_EQ(e.space().collision_point(15, 15, rt::kind_of<t_subblock>(), false, nullptr), a);
    EXPECT_EQ(e.space().collision_point(27, 15, rt::kind_of<t_subblock>(), false, nullptr), nullptr);
}

TEST_F(Collision, NearestGoesByOriginNotByBox) {
    // A wide block whose box is close but whose origin is far, and a small one further by box.
    block(50, 0, 10);   // origin (50, 0), box reaches x 50..209
    auto* small = block(-40, 0);  // origin (-40, 0)
    const rt::Kind* k = rt::kind_of<t_block>();
    EXPECT_EQ(e.space().nearest(0, 0, k), small);
    EXPECT_EQ(e.space().distance_to_point(*small, 0, 0), 25);
    EXPECT_EQ(e.space().distance_to_point(*e.first<t_block>(), 0, 0), 50);
    EXPECT_EQ(e.space().distance_to_point(*small, -30, 5), 0) << "inside the box";
    EXPECT_EQ(e.space().nth_nearest(0, 0, k, 2), e.first<t_block>());
    EXPECT_EQ(e.space().furthest(0, 0, k), e.first<t_block>());
    EXPECT_EQ(e.space().nearest(0, 0, k, small), e.first<t_block>());
}

TEST_F(Collision, SleepingInsideARectangleHidesAndWakingBringsBack) {
    auto* in = block(10, 10);
    auto* out = block(300, 10);
    e.set_active_region(0, 0, 100, 100, true, false);
    EXPECT_FALSE(in->active());
    EXPECT_TRUE(out->active());
    EXPECT_EQ(e.count<t_block>(), 1);
    EXPECT_EQ(e.find(in->id()), nullptr);
    EXPECT_EQ(e.space().collision_point(12, 12, nullptr, false, nullptr), nullptr);
    auto* c = cat(0, 0);
    EXPECT_TRUE(e.space().place_free(*c, 15, 15));
    e.set_active_region(0, 0, 100, 100, true, true);
    EXPECT_TRUE(in->active());
    EXPECT_EQ(e.space().collision_point(12, 12, nullptr, false, nullptr), in);
    e.deactivate_all(c);
    EXPECT_EQ(e.instance_count(), 1);
    e.activate_kind(rt::kind_of<t_block>());
    EXPECT_EQ(e.count<t_block>(), 2);
}

TEST_F(Collision, ParkedBlockIsInvisibleToBlockQueriesAndBlocksNothing) {
    auto* b = block(10, 10);
    auto* c = cat(0, 0);
    rt::Instance* ph = e.park(*b, rt::kind_of<t_holder>());
    EXPECT_EQ(e.space().collision_point(12, 12, rt::kind_of<t_block>(), false, nullptr), nullptr);
    EXPECT_TRUE(e.space().place_free(*c, 15, 15));
    EXPECT_EQ(e.space().nearest(0, 0, rt::kind_of<t_block>()), nullptr);
    rt::Instance* back = e.unpark(*ph);
    EXPECT_TRUE(back->solid);
    EXPECT_FALSE(e.space().place_free(*c, 15, 15));
}

TEST_F(Collision, MovedOrDestroyedBlocksAreSeenWhereTheyAreAfterTheNextPhase) {
    auto* b = block(0, 0);
    auto* gone = block(200, 0);
    auto* c = cat(0, 0);
    b->x = 500;  // moved behind the grid's back
    gone->destroy();
    e.run_frame();
    EXPECT_TRUE(e.space().place_free(*c, 8, 8));
    EXPECT_FALSE(e.space().place_free(*c, 508, 8));
    EXPECT_TRUE(e.space().place_free(*c, 208, 8));
    b->image_xscale = 3;  // widened in place, as merging does
    e.space().refresh(*b);
    EXPECT_FALSE(e.space().place_free(*c, 540, 8));
}

TEST_F(Collision, PlainBounceReversesAlongTheBlockedAxis) {
    block(100, 40, 1);
    block(0, 100, 20);
    auto* ball = e.create<t_body>(90, 50);
    ball->sprite_index = ball_spr;
    ball->set_hspeed(8);
    ball->set_vspeed(2);
    e.space().move_bounce_solid(*ball, false);
    EXPECT_EQ(ball->hspeed(), -8);
    EXPECT_EQ(ball->vspeed(), 2);
    ball->x = 50;
    ball->y = 92;
    ball->set_hspeed(3);
    ball->set_vspeed(6);
    e.space().move_bounce_solid(*ball, true);
    EXPECT_NEAR(ball->hspeed(), 3, 0.5) << "a precise bounce off a floor keeps the run";
    EXPECT_LT(ball->vspeed(), 0);
}

TEST_F(Collision, QueriesLeaveOutTheCallerAndGiveHitsInIdOrderChildKindsIncluded) {
    // Older instances lie further right, so neither the grid's cells nor the unindexed list meet
    // them in id order.
    const int old_body = cat(240, 104)->id();
    auto* sub = e.create<t_subblock>(150, 100);
    sub->sprite_index = block_spr;
    e.space().refresh(*sub);
    const int sub_id = sub->id();
    const int blk = block(70, 100)->id();
    const int new_body = cat(90, 104)->id();
    t_block* caller = block(64, 100, 12);  // covers x 64..255
    t_body* body_caller = cat(100, 104);  // covers x 36..227 once widened
    body_caller->image_xscale = 16;
    const rt::Kind* blocks = rt::kind_of<t_block>();
    struct Case {
        const rt::Instance* self;
        const rt::Kind* kind;
        std::vector<int> hits;
        const char* what;
    };
    const Case cases[] = {
        {caller, blocks, {sub_id, blk}, "blocks: the child kind too, the caller left out"},
        {caller, rt::kind_of<t_subblock>(), {sub_id}, "the child kind alone"},
        {caller, rt::kind_of<t_body>(), {old_body, new_body, body_caller->id()}, "bodies, outside the grid"},
        {caller, nullptr, {old_body, sub_id, blk, new_body, body_caller->id()}, "every kind, grid and the rest"},
        {body_caller, rt::kind_of<t_body>(), {new_body}, "a body asking for bodies leaves itself out"},
        {body_caller, nullptr, {sub_id, blk, new_body, caller->id()}, "every kind, the body left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> got;
        for (const rt::Instance* i : e.space().instances_place(*c.self, c.self->x, c.self->y, c.kind))
            got.push_back(i->id());
        EXPECT_EQ(got, c.hits);
        const rt::Instance* first = e.space().instance_place(*c.self, c.self->x, c.self->y, c.kind);
        EXPECT_EQ(first ? first->id() : 0, c.hits.empty() ? 0 : c.hits.front()) << "the first is the oldest";
        EXPECT_EQ(e.space().place_meeting(*c.self, c.self->x, c.self->y, c.kind), !c.hits.empty());
    }
    // Alone, the caller meets nothing, whatever the query.
    t_block* lone = block(1000, 1000);
    EXPECT_TRUE(e.space().instances_place(*lone, lone->x, lone->y, blocks).empty());
    EXPECT_FALSE(e.space().place_meeting(*lone, lone->x, lone->y, nullptr));
    EXPECT_TRUE(e.space().place_free(*lone, lone->x, lone->y)) << "a solid does not block itself";
    EXPECT_EQ(e.space().collision_point(1004, 1004, blocks, false, lone), nullptr);
    EXPECT_EQ(e.space().collision_rectangle(990, 990, 1020, 1020, nullptr, false, lone), nullptr);
    EXPECT_EQ(e.space().collision_line(990, 1004, 1020, 1004, blocks, true, lone), nullptr);
    EXPECT_EQ(e.space().collision_circle(1008, 1008, 20, nullptr, false, lone), nullptr);
    EXPECT_EQ(e.space().collision_circle(1008, 1008, 20, nullptr, false, nullptr), lone);
}

// Queries keep an unindexed instance's box between calls; any change of position, scale, turn,
// sprite or mask is seen by the next query, in the same phase, without a refresh.
TEST_F(Collision, AnInstanceIsFoundWhereItStandsNowHoweverItChangedSinceTheLastQuery) {
    t_body* c = cat(100, 100);  // box 96..107 x 94..106
    const rt::Kind* k = rt::kind_of<t_body>();
    const auto at = [&](double x, double y) { return e.space().collision_rectangle(x, y, x, y, k, true, nullptr) == c; };
    ASSERT_TRUE(at(105, 100));
    c->x = 150;
    ASSERT_TRUE(at(150, 100));
    ASSERT_FALSE(at(105, 100)) << "moved in the same phase";
    const struct {
        const char* change;
        void (*apply)(t_body&, int ball);
        double in_x, in_y, out_x, out_y;
    } kCases[] = {
        {"moved", [](t_body& b, int) { b.x += 50; }, 205, 100, 155, 100},
        {"scaled", [](t_body& b, int) { b.image_xscale = 3; }, 170, 100, 215, 100},
        {"turned", [](t_body& b, int) { b.image_angle = 90; }, 150, 93, 160, 100},
        {"another sprite", [](t_body& b, int ball) { b.sprite_index = ball; }, 150, 96, 150, 105},
        {"a mask of its own", [](t_body& b, int ball) { b.mask_index = ball; b.sprite_index = -1; }, 150, 96, 150, 105},
    };
    const auto point = [&](double x, double y) { return e.space().collision_point(x, y, k, true, nullptr) == c; };
    const auto same_box = [](const rt::Box& a, const rt::Box& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (const auto& cs : kCases) {
        SCOPED_TRACE(cs.change);
        c->x = 150;
        c->y = 100;
        c->image_xscale = 1;
        c->image_angle = 0;
        c->sprite_index = cat_spr;
        c->mask_index = -1;
        ASSERT_TRUE(at(150, 100));
        ASSERT_TRUE(point(150, 100));
        const rt::Box before = e.bbox(*c);
        cs.apply(*c, ball_spr);
        EXPECT_TRUE(at(cs.in_x, cs.in_y));
        EXPECT_FALSE(at(cs.out_x, cs.out_y));
        EXPECT_TRUE(point(cs.in_x, cs.in_y));
        EXPECT_FALSE(point(cs.out_x, cs.out_y));
        // The box as an instance never asked before has it: the one asked before must not keep
        // the box it had then.
        t_body* twin = cat(0, 0);
        twin->x = c->x;
        twin->y = c->y;
        twin->image_xscale = c->image_xscale;
        twin->image_angle = c->image_angle;
        twin->sprite_index = c->sprite_index;
        twin->mask_index = c->mask_index;
        const rt::Box now = e.bbox(*c);
        EXPECT_TRUE(same_box(now, e.bbox(*twin)))
            << now.left << "," << now.top << " " << now.right << "," << now.bottom;
        EXPECT_FALSE(same_box(now, before));
        e.destroy(*twin);
    }
}

// A box kept from an earlier ask is the one an instance never asked before gets, through any run
// of moves and of changes of scale, turn, sprite and mask, one at a time or several at once; a
// turned mask covers the pixels a fresh one covers, and its turn is that of its angle now.
TEST_F(Collision, AKeptBoxIsTheFreshOneThroughAnyRunOfMovesAndChanges) {
    t_body* c = cat(100, 100);
    std::mt19937 rnd(23);
    const double angles[] = {0, 90, 30, 30.5, 180, -45, 270, 359.9, 12, -0.0};
    const double scales[] = {1, 2, -1, 0.5, 3, -2.5};
    const int masks[] = {cat_spr, ball_spr, block_spr, -1};
    const auto pick = [&](const auto& from) { return from[rnd() % std::size(from)]; };
    const auto same_box = [](const rt::Box& a, const rt::Box& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const unsigned what = rnd() % 32;  // one bit for each thing that changes
        if (what & 1) {
            c->x += static_cast<double>(rnd() % 41) / 4 - 5;
            c->y += static_cast<double>(rnd() % 41) / 8 - 2.5;
        }
        if (what & 2) c->image_xscale = pick(scales);
        if (what & 4) c->image_yscale = pick(scales);
        if (what & 8) c->image_angle = pick(angles);
        if (what & 16) {
            if (rnd() % 2) c->sprite_index = pick(masks);
            else c->mask_index = pick(masks);
        }
        t_body* twin = e.create<t_body>(c->x, c->y);
        twin->image_xscale = c->image_xscale;
        twin->image_yscale = c->image_yscale;
        twin->image_angle = c->image_angle;
        twin->sprite_index = c->sprite_index;
        twin->mask_index = c->mask_index;
        const rt::Box kept = e.bbox(*c), fresh = e.bbox(*twin);
        ASSERT_TRUE(same_box(kept, fresh)) << kept.left << "," << kept.top << " " << kept.right << "," << kept.bottom
                                           << " against " << fresh.left << "," << fresh.top << " " << fresh.right
                                           << "," << fresh.bottom;
        ASSERT_EQ(c->image_turn().cos, rt::dcos(c->image_angle));
        ASSERT_EQ(c->image_turn().sin, rt::dsin(c->image_angle));
        for (int k = 0; k < 6; ++k) {
            const int px = static_cast<int>(fresh.left) - 2 + static_cast<int>(rnd() % 20);
            const int py = static_cast<int>(fresh.top) - 2 + static_cast<int>(rnd() % 20);
            ASSERT_EQ(e.space().covers(*c, px, py), e.space().covers(*twin, px, py)) << px << "," << py;
        }
        e.destroy(*twin);
    }
}

// A sprite made at run time can be taken out while an instance still names it: from then on the
// instance has no mask, however recently its box was asked for.
TEST_F(Collision, AnInstanceWhoseSpriteIsTakenOutHasNoBoxAndMeetsNothing) {
    const int picture = sprites.add("picture", 10, 10);
    t_body* c = cat(100, 100);
    c->sprite_index = picture;
    const rt::Kind* k = rt::kind_of<t_body>();
    ASSERT_FALSE(e.bbox(*c).empty());
    ASSERT_EQ(e.space().collision_point(104, 104, k, true, nullptr), c);
    sprites.remove(picture);
    EXPECT_TRUE(e.bbox(*c).empty());
    EXPECT_EQ(e.space().collision_point(104, 104, k, true, nullptr), nullptr);
    EXPECT_EQ(e.space().collision_rectangle(100, 100, 110, 110, k, true, nullptr), nullptr);
    EXPECT_TRUE(e.space().instances_place(*cat(100, 100), 100, 100, k).empty());
}

// Every query finds what the masks themselves say, worked out afresh from each instance as it
// stands: boxes, ellipses and pixel masks, upright and turned (a full turn among them), scaled
// and mirrored, in the grid and outside it, moved, turned and re-masked between queries, asked
// about from the asker's own place and from elsewhere. The kept boxes, the shapes made only when
// a box meets, and the upright box's short cut must all give what the masks give.
TEST(CollisionQueries, EachFindsWhatTheMasksThemselvesMeet) {
    rt::SpriteBank bank;
    ASSERT_EQ(bank.load_table_text(R"({"sprites": [
        {"name": "q_box", "frames": 1, "size": [16, 16], "origin": [8, 8]},
        {"name": "q_bar", "frames": 1, "size": [30, 6], "origin": [0, 3]},
        {"name": "q_oval", "frames": 1, "size": [20, 12], "origin": [10, 6], "mask": "ellipse"},
        {"name": "q_gem", "frames": 2, "size": [20, 20], "origin": [10, 10], "mask": "precise",
         "look": {"colour": "#ff0000", "shape": "diamond"}}]})").sprites, 4);
    const int masks[] = {bank.find("q_box"), bank.find("q_bar"), bank.find("q_oval"), bank.find("q_gem")};
    rt::Engine e(rt_test::rooms({rt_test::room("r")}));
    e.sprites = &bank;
    e.space().index_family(rt::kind_of<t_block>());
    e.start();
    std::mt19937 rnd(41);
    const auto any = [&](int n) { return static_cast<double>(rnd() % static_cast<unsigned>(n)); };
    const double angles[] = {0, 0, 0, 90, 360, 30, -0.0, 180, 45.5};
    const double scales[] = {1, 1, 2, -1, 0.5, 1.5};
    const auto pick = [&](const auto& from) { return from[rnd() % std::size(from)]; };
    const auto dress = [&](rt::Instance& i) {
        i.sprite_index = pick(masks);
        i.image_xscale = pick(scales);
        i.image_yscale = rnd() % 3 ? i.image_xscale : pick(scales);
        i.image_angle = pick(angles);
        i.image_index = any(2);
    };
    std::vector<int> ids;
    for (int k = 0; k < 90; ++k) {
        rt::Instance* i = k % 3 == 0   ? static_cast<rt::Instance*>(e.create<t_body>(any(320), any(240)))
                          : k % 5 == 0 ? static_cast<rt::Instance*>(e.create<t_subblock>(any(320), any(240)))
                                       : e.create<t_block>(any(320), any(240));
        dress(*i);
        i->solid = rnd() % 3 != 0;
        e.space().refresh(*i);
        ids.push_back(i->id());
    }
    t_body* probe = e.create<t_body>(0, 0);
    const rt::Kind* kinds[] = {rt::kind_of<t_block>(), rt::kind_of<t_subblock>(), rt::kind_of<t_body>(), nullptr};
    // What the masks say, instance by instance, in id order.
    const auto meeting = [&](const rt::Instance& self, double x, double y, const rt::Kind* kind) {
        std::vector<int> out;
        for (rt::Instance* i : e.snapshot())
            if (i != &self && (!kind || i->is(kind)) && e.space().meet_at(self, x, y, *i)) out.push_back(i->id());
        return out;
    };
    const auto at_point = [&](double x, double y, const rt::Kind* kind, bool precise) {
        const double px = std::floor(x), py = std::floor(y);
        for (rt::Instance* i : e.snapshot()) {
            if (kind && !i->is(kind)) continue;
            const rt::Box b = e.bbox(*i);
            if (b.empty() || px < b.left || px > b.right || py < b.top || py > b.bottom) continue;
            const rt::SpriteInfo* m = bank.info(i->mask_index >= 0 ? i->mask_index : i->sprite_index);
            const bool upright_box = m->mask == rt::MaskShape::rect && rt::dsin(i->image_angle) == 0 &&
                                     rt::dcos(i->image_angle) == 1;
            if (!precise || upright_box || e.space().covers(*i, static_cast<int>(px), static_cast<int>(py))) return i->id();
        }
        return 0;
    };
    const auto id_of = [](const rt::Instance* i) { return i ? i->id() : 0; };
    int met = 0, points = 0;
    for (int round = 0; round < 60; ++round) {
        // Some change between frames, some within one: the grid is told of its own, as code
        // that changes an indexed instance does.
        for (int k = 0; k < 20; ++k) {
            rt::Instance* i = e.find(ids[rnd() % ids.size()]);
            if (!i) continue;
            switch (rnd() % 7) {  // one thing at a time, or all at once
                case 0: i->x += any(21) - 10; i->y += any(21) - 10; break;
                case 1: i->image_xscale = pick(scales); break;
                case 2: i->image_yscale = pick(scales); break;
                case 3: i->image_angle = pick(angles); break;
                case 4: i->sprite_index = pick(masks); break;
                case 5: i->mask_index = rnd() % 2 ? pick(masks) : -1; break;
                default: dress(*i);
            }
            e.space().refresh(*i);
        }
        if (round % 3 == 0) e.run_frame();
        for (int q = 0; q < 40; ++q) {
            SCOPED_TRACE("round " + std::to_string(round) + ", query " + std::to_string(q));
            probe->x = any(340) - 10;
            probe->y = any(260) - 10;
            dress(*probe);
            const rt::Kind* kind = pick(kinds);
            // From its own place (the kept box) and from elsewhere (a fresh one).
            for (const bool here : {true, false}) {
                const double x = here ? probe->x : any(340) - 10, y = here ? probe->y : any(260) - 10;
                const std::vector<int> want = meeting(*probe, x, y, kind);
                std::vector<int> got;
                for (const rt::Instance* i : e.space().instances_place(*probe, x, y, kind)) got.push_back(i->id());
                ASSERT_EQ(got, want) << (here ? "here" : "elsewhere");
                ASSERT_EQ(id_of(e.space().instance_place(*probe, x, y, kind)), want.empty() ? 0 : want.front());
                bool blocked = false;
                for (rt::Instance* i : e.snapshot())
                    blocked = blocked || (i != probe && i->solid && e.space().meet_at(*probe, x, y, *i));
                ASSERT_EQ(e.space().place_free(*probe, x, y), !blocked);
                met += static_cast<int>(want.size());
            }
            for (const bool precise : {true, false}) {
                const double x = any(3200) / 10 - 10, y = any(2400) / 10 - 10;
                const int want = at_point(x, y, kind, precise);
                ASSERT_EQ(id_of(e.space().collision_point(x, y, kind, precise, nullptr)), want) << x << "," << y;
                points += want != 0;
            }
        }
    }
    EXPECT_GT(met, 400);
    EXPECT_GT(points, 300);
}

// Every query of blocks finds in the grid what a walk over the same blocks unindexed finds:
// blocks of many sizes, some across several cells, moved and refreshed between rounds, made
// solid or not, asked about single points, areas within one cell and areas across many; in and
// around the room, and with some blocks (and queries) far beyond it, a few jumping between.
TEST(CollisionGrid, FindsWhatAWalkOverTheSameInstancesFinds) {
    const struct {
        const char* where;
        double far;  // how far beyond the room every fourth block and query lies
        int least_hits;
    } kCases[] = {{"in and around the room", 0, 3000}, {"far beyond it as well", 40000, 2000}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.where);
        rt_test::FakeSprites sprites;
        const int block_spr = sprites.add("gridblock", 16, 16);
        const int probe_spr = sprites.add("gridprobe", 10, 6, 1, 5, 3);
        rt::Engine grid(rt_test::rooms({rt_test::room("r")}));
        rt::Engine walk(rt_test::rooms({rt_test::room("r")}));
        for (rt::Engine* e : {&grid, &walk}) e->sprites = &sprites;
        grid.space().index_family(rt::kind_of<t_block>());
        grid.start();
        walk.start();
        std::mt19937 rnd(17);
        std::mt19937 flips(5);  // apart from rnd, so that the queries are what they were without flips
        const auto any = [&](int n) { return static_cast<double>(rnd() % static_cast<unsigned>(n)); };
        // The same blocks in both, made in the same order, so they have the same ids.
        std::vector<int> ids;
        for (int k = 0; k < 120; ++k) {
            const double x = any(600) - 100 + (k % 4 == 0 ? c.far : 0), y = any(400) - 100 + (k % 8 == 0 ? c.far / 2 : 0),
                         xs = 1 + any(6), ys = rnd() % 4 == 0 ? 1 + any(5) : 1;
            for (rt::Engine* e : {&grid, &walk}) {
                rt::Instance* b = k % 7 == 3 ? static_cast<rt::Instance*>(e->create<t_subblock>(x, y)) : e->create<t_block>(x, y);
                b->sprite_index = block_spr;
                b->image_xscale = xs;
                b->image_yscale = ys;
                e->space().refresh(*b);
                if (e == &grid) ids.push_back(b->id());
            }
        }
        const auto ids_of = [](const std::vector<rt::Instance*>& v) {
            std::vector<int> out;
            for (const rt::Instance* i : v) out.push_back(i->id());
            return out;
        };
        const auto id_of = [](const rt::Instance* i) { return i ? i->id() : 0; };
        int hits = 0, queries = 0;
        for (int round = 0; round < 40; ++round) {
            // Move some blocks in both; the grid is told, as code that moves an indexed instance is.
            for (int k = 0; k < 10; ++k) {
                const int id = ids[rnd() % ids.size()];
                const double dx = any(200) - 100 + (k == 0 ? (round % 2 ? c.far : -c.far) : 0), dy = any(120) - 60;
                for (rt::Engine* e : {&grid, &walk})
                    if (rt::Instance* b = e->find(id)) {
                        b->x += dx;
                        b->y += dy;
                        e->space().refresh(*b);
                    }
            }
            rt::Instance* probes[2] = {grid.create<t_body>(0, 0), walk.create<t_body>(0, 0)};
            for (int q = 0; q < 200; ++q) {
                const double x = any(700) - 150 + (q % 4 == 0 ? c.far : 0), y = any(500) - 150 + (q % 8 == 0 ? c.far / 2 : 0);
                const double w = rnd() % 3 == 0 ? any(4) : any(260), h = rnd() % 3 == 0 ? any(4) : any(200);
                const rt::Kind* kind = rnd() % 4 == 0 ? rt::kind_of<t_subblock>() : rt::kind_of<t_block>();
                const bool precise = rnd() % 2 == 0;
                const double pxs = 1 + any(30), pys = 1 + any(20);
                for (rt::Instance* p : probes) {
                    p->x = x;
                    p->y = y;
                    p->sprite_index = probe_spr;
                    p->image_xscale = pxs;
                    p->image_yscale = pys;
                }
                SCOPED_TRACE("round " + std::to_string(round) + ", query " + std::to_string(q));
                const auto g = ids_of(grid.space().instances_place(*probes[0], x, y, kind));
                ASSERT_EQ(g, ids_of(walk.space().instances_place(*probes[1], x, y, kind)));
                ASSERT_EQ(id_of(grid.space().collision_point(x, y, kind, precise, nullptr)),
                          id_of(walk.space().collision_point(x, y, kind, precise, nullptr)));
                ASSERT_EQ(id_of(grid.space().collision_rectangle(x, y, x + w, y + h, kind, precise, nullptr)),
                          id_of(walk.space().collision_rectangle(x, y, x + w, y + h, kind, precise, nullptr)));
                ASSERT_EQ(grid.space().place_free(*probes[0], x, y), walk.space().place_free(*probes[1], x, y));
                hits += static_cast<int>(g.size());
                ++queries;
            }
            // Solidity changes between rounds: place-free tests see it from the next phase on.
            for (int k = 0; k < 12; ++k) {
                const int id = ids[flips() % ids.size()];
                const bool on = flips() % 3 != 0;
                for (rt::Engine* e : {&grid, &walk})
                    if (rt::Instance* b = e->find(id)) b->solid = on;
            }
            for (rt::Engine* e : {&grid, &walk}) e->run_frame();
            probes[0]->destroy();
            probes[1]->destroy();
        }
        EXPECT_GT(hits, c.least_hits);
    }
}

}  // namespace
