/*
 * Sewage and box water are laid piece by piece in an emptied room, and the particles they throw
 * are counted by type. Surfaces splash under a falling cat, bodies give off specks, columns throw
 * foam and spray at their ends, drain openings show a hint and swirls break into droplets. Some
 * tests call on_step, on_end_step or on_alarm directly to see what one event does; others run
 * whole frames so that timers and later checks take part. Where the frame rate decides, fps_real
 * is set by hand on either side of the limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../enemies/pass_room_fixture.hpp"
#include "levels/liquids/boxparticles.hpp"
#include "levels/liquids/sewage.hpp"
#include "levels/liquids/sewagefall.hpp"
#include "levels/liquids/sewagesucked.hpp"
#include "levels/liquids/sewagetop.hpp"
#include "levels/liquids/sewerhole.hpp"
#include "levels/liquids/waterparticle.hpp"
#include "run/particles.hpp"

namespace {

// A live sewer room with its camera and run controller, emptied: liquids are laid by hand in the
// middle of the first view.
class SewerRoom : public zw_test::PassRoom {
public:
    explicit SewerRoom(const char* room = "sewers1") : PassRoom(room) {}
    template <class T>
    T* make_as(double x, double y) {
        // Null if what was created is not a T, which the tests would meet at their first use of
        // the pointer.
        return dynamic_cast<T*>(zw::create_for<T>(e(), x, y));
    }
    template <class T>
    int count() {
        return static_cast<int>(zw::instances_for<T>(e()).size());
    }
    // Player 1's cat held in the surface piece at the vertical speed given, without gravity.
    zw::catbody* crossing(zw::sewagetop& top, double vspeed, int player = 0) {
        zw::catbody* c = cat(player, top.x + 8, top.y + 4);
        c->set_vspeed(vspeed);
        return c;
    }
};

TEST(LiquidSurface, ACatCrossingItThrowsOneDropletForEachPixelOfItsFallAndTheyRiseAFrameLater) {
    for (double v : {0.0, 6.0, 3.5}) {
        SCOPED_TRACE(v);
        SewerRoom room;
        auto* top = room.make_as<zw::sewagetop>(160, 96);
        zw::catbody* cat = room.crossing(*top, v);
        // The event is called directly, since a whole frame would also run the droplets' own
        // timers before they could be looked at.
        top->on_end_step();
        // The cast cuts towards zero: a speed of 3.5 throws 3 droplets and 6 throws 6.
        const int thrown = v == 0 ? 0 : static_cast<int>(v);
        ASSERT_EQ(room.count<zw::waterparticle>(), thrown) << "the fraction of the speed is cut off";
        for (rt::Instance* d : zw::instances_for<zw::waterparticle>(room.e())) {
            EXPECT_EQ(d->x, cat->x);
            // The droplets start 6 px above the piece's origin at y 96.
            EXPECT_EQ(d->y, 90);
            EXPECT_EQ(d->vspeed(), 0) << "still until its cat's speed is read";
        }
        if (v != 6) continue;
        // A droplet takes its speed from the cat when its alarm fires and not when it is thrown,
        // so the cat's speed is set again first. At 6 the droplets must rise with between half and
        // all of it, from -3 to -6, as up is negative.
        cat->set_vspeed(6);
        for (rt::Instance* d : zw::instances_for<zw::waterparticle>(room.e())) {
            d->on_alarm(zw::waterparticle::kRiseAlarm);  // a frame after it was thrown
            EXPECT_LE(d->vspeed(), -3);
            EXPECT_GE(d->vspeed(), -6);
        }
    }
}

TEST(LiquidSurface, ADropletWhoseCatHasDiedVanishesAFrameLater) {
    SewerRoom room;
    auto* top = room.make_as<zw::sewagetop>(160, 96);
    zw::catbody* cat = room.crossing(*top, 6);
    top->on_end_step();
    // Without this check, a count of 0 at the end could also mean that no droplet was ever thrown.
    ASSERT_EQ(room.count<zw::waterparticle>(), 6);
    cat->destroy();
    room.run(1);
    EXPECT_EQ(room.count<zw::waterparticle>(), 0);
}

TEST(LiquidSurface, SplashesOnlyAboveThirtyFiveFramesASecondAndInBoxWaterBySecondCatsBodyAtItsOrigin) {
    // The cat falls at 4 in each row, so the result is a full splash of 4 or nothing. The offset
    // of 14 stops the splash only for player 2 in box water; player 1 there, and player 2 in
    // sewage, splash at the same offset.
    const struct {
        const char* what;
        bool box;
        int player;
        double fps, dx;  // the cat's offset from the piece's origin
        int droplets;
    } kCases[] = {
        {"sewage at 36", false, 0, 36, 8, 4},
        {"sewage at 35", false, 0, 35, 8, 0},
        {"player 2 in sewage, origin outside its body", false, 1, 60, 14, 4},
        {"box water, player 1, origin outside its body", true, 0, 60, 14, 4},
        {"box water, player 2, origin inside its body", true, 1, 60, 2, 4},
        {"box water, player 2, origin outside its body", true, 1, 60, 14, 0},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        SewerRoom room;
        room.e().fps_real = k.fps;
        zw::sewagetop* top = k.box ? room.make_as<zw::watertop>(160, 96) : room.make_as<zw::sewagetop>(160, 96);
        zw::catbody* c = room.cat(k.player, 160 + k.dx, 100);
        c->set_vspeed(4);
        room.e().space().refresh(*c);
        top->on_end_step();
        EXPECT_EQ(k.box ? room.count<zw::boxwaterparticle>() : room.count<zw::waterparticle>(), k.droplets);
    }
}

TEST(LiquidSurface, IsHalfAsBrightInTheSecondSewerLevelButBoxWaterNeverIs) {
    const struct {
        const char* room;
        bool box;
        double alpha;
    } kCases[] = {{"sewers1", false, 0.45}, {"sewers2", false, 0.225}, {"sewersboss", false, 0.45}, {"sewers2", true, 0.45}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(testing::Message() << k.room << (k.box ? " box" : ""));
        SewerRoom room(k.room);
        rt::Instance* top = k.box ? room.make_as<zw::watertop>(160, 96) : room.make_as<zw::sewagetop>(160, 96);
        // No frame is run, so the brightness must be right as soon as the piece is made: 0.45 / 2
        // = 0.225 in sewers2.
        EXPECT_DOUBLE_EQ(top->image_alpha, k.alpha);
    }
}

// Three tall bodies across the view, one already full of specks but two: their timers run
// together, so two more are made and the third body makes none.
TEST(LiquidBody, SpecksStopAtTheCapWhateverTheNumberOfBodies) {
    for (bool box : {false, true}) {
        SCOPED_TRACE(box ? "box water" : "sewage");
        SewerRoom room(box ? "box" : "sewers1");
        for (int n = 0; n < 3; ++n) {
            rt::Instance* b = box ? static_cast<rt::Instance*>(room.make_as<zw::water>(16 + 112 * n, 0))
                                  : room.make_as<zw::sewage>(16 + 112 * n, 0);
            ASSERT_NE(b, nullptr);
            b->image_xscale = 6;
            b->image_yscale = 11;
            // Stretching the body changes its box, so the collision space has to be told before
            // frames run.
            room.e().space().refresh(*b);
        }
        rt::Kind* speck = box ? zw::kind_for<zw::boxwaterfloatparticle>(room.e()) : zw::kind_for<zw::waterfloatparticle>(room.e());
        // An alarm of 1000 cannot fire within the 20 frames below, so these specks stay and leave
        // exactly two places under the cap.
        for (int n = 0; n < zw::sewage::kSpeckCap - 2; ++n)
            room.e().create(speck, 20 + n, 170)->alarm[0] = 1000;
        int most = 0;
        for (int f = 0; f < 20; ++f) {
            room.run(1);
            most = std::max(most, static_cast<int>(room.e().instances_of(speck).size()));
        }
        // The peak must equal the cap: less would mean that the two free places went unused, more
        // that a body did not count the specks of the others.
        EXPECT_EQ(most, zw::sewage::kSpeckCap);
    }
}

TEST(LiquidBody, MakesNoSpecksAtThirtyFramesASecond) {
    for (double fps : {31.0, 30.0}) {
        SCOPED_TRACE(fps);
        SewerRoom room;
        room.e().fps_real = fps;
        room.make_as<zw::sewage>(160, 96);
        // Eleven frames are enough for a first speck at 31 frames a second; at 30, the limit
        // itself, none may come.
        room.run(11);
        EXPECT_EQ(room.count<zw::waterfloatparticle>() > 0, fps > 30);
    }
}

TEST(LiquidColumn, FindsItsEndsAgainOnceWholeAndThrowsFoamAtTheTopAndSprayAtTheFoot) {
    SewerRoom room;
    auto* single = room.make_as<zw::sewagefall>(80, 96);
    // The upper piece is made before the lower one, so at first it takes itself for the foot of
    // its column; the two frames run below let it look again.
    auto* upper = room.make_as<zw::sewagefall>(200, 96);
    auto* lower = room.make_as<zw::sewagefall>(200, 112);
    EXPECT_EQ(upper->bottom, 1) << "the piece below it was not there yet";
    room.run(2);
    EXPECT_EQ(single->top, 1);
    EXPECT_EQ(single->bottom, 1);
    EXPECT_EQ(upper->top, 1);
    EXPECT_EQ(upper->bottom, 0);
    EXPECT_EQ(lower->top, 0);
    EXPECT_EQ(lower->bottom, 1);
    // One frame's throw, counted by where each particle was made.
    const struct {
        zw::sewagefall* piece;
        int foam, spray;
    } kCases[] = {{single, 3, 6}, {upper, 3, 0}, {lower, 0, 6}};
    // A single piece is both top and foot and throws both kinds, while in the column of two the
    // upper throws only foam and the lower only spray.
    for (const auto& k : kCases) {
        // Destroyed particles may still be listed until the engine clears them away, so the counts
        // below skip those no longer alive.
        for (rt::Instance* p : zw::instances_for<zw::foamparticle>(room.e())) p->destroy();
        for (rt::Instance* p : zw::instances_for<zw::baseparticle>(room.e())) p->destroy();
        k.piece->on_step();
        int foam = 0, spray = 0;
        for (rt::Instance* p : zw::instances_for<zw::foamparticle>(room.e())) {
            if (!p->alive()) continue;
            ++foam;
            EXPECT_EQ(p->y, k.piece->y - 1);
            EXPECT_GT(p->x, k.piece->x);
            EXPECT_LE(p->x, k.piece->x + 13);
        }
        for (rt::Instance* p : zw::instances_for<zw::baseparticle>(room.e())) {
            if (!p->alive()) continue;
            ++spray;
            // Pieces stack 16 px apart, so spray at 14 px down starts just above the foot of the
            // piece.
            EXPECT_EQ(p->y, k.piece->y + 14);
        }
        EXPECT_EQ(foam, k.foam);
        EXPECT_EQ(spray, k.spray);
    }
}

TEST(LiquidColumn, ThrowsNothingBelowThirtyFramesASecondAndBoxColumnsThrowBoxParticles) {
    // Here 30 still throws and 29 does not, unlike the specks of a body, which need more than 30.
    const struct {
        bool box;
        double fps;
        int foam, spray;
    } kCases[] = {{false, 30, 3, 6}, {false, 29, 0, 0}, {true, 30, 3, 6}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(testing::Message() << (k.box ? "box " : "sewage ") << k.fps);
        SewerRoom room;
        room.e().fps_real = k.fps;
        zw::sewagefall* p = k.box ? room.make_as<zw::waterfall>(80, 96) : room.make_as<zw::sewagefall>(80, 96);
        // A piece made alone is top and foot from the start, so both throws come without running a
        // frame first.
        p->on_step();
        EXPECT_EQ(k.box ? room.count<zw::boxfoamparticle>() : room.count<zw::foamparticle>(), k.foam);
        EXPECT_EQ(k.box ? room.count<zw::boxbaseparticle>() : room.count<zw::baseparticle>(), k.spray);
    }
}

TEST(DrainOpening, OnlyTheFirstNearestTheCornerWhenMadeShowsTheHint) {
    SewerRoom room;
    // The choice is made once, as an opening is created, and is not taken back: this one keeps its
    // 1 although the third, at (40, 40), is nearer, so two can show the hint together.
    auto* a = room.make_as<zw::sewerhole>(200, 100);
    auto* b = room.make_as<zw::sewerhole>(300, 100);  // further from the corner
    auto* c = room.make_as<zw::sewerhole>(40, 40);    // nearer, but made later
    EXPECT_EQ(a->first, 1) << "the first made always shows it";
    EXPECT_EQ(b->first, 0);
    EXPECT_EQ(c->first, 1) << "nearest of those that exist as it is made";
    // A new room starts with no openings, so the order can be turned round: the nearer is made
    // first and the further gets 0.
    SewerRoom other;
    auto* near = other.make_as<zw::sewerhole>(40, 40);
    auto* far = other.make_as<zw::sewerhole>(200, 100);
    EXPECT_EQ(near->first, 1);
    EXPECT_EQ(far->first, 0);
    // The arrow bobs down half a pixel a frame to 5 and jumps back.
    std::vector<double> bob;
    for (int f = 0; f < 12; ++f) {
        other.run(1);
        bob.push_back(near->yy);
    }
    // Ten steps of 0.5 reach 5; the eleventh frame gives 0 in place of 5.5, and the twelfth starts
    // again at 0.5.
    EXPECT_EQ(bob, (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 0, 0.5}));
    EXPECT_EQ(far->yy, 0);
}

TEST(Swirl, BreaksIntoDropletsAsItIsMadeAndThrobsAsItTurns) {
    for (bool box : {false, true}) {
        SCOPED_TRACE(box ? "box" : "sewage");
        SewerRoom room;
        rt::Instance* s = box ? room.make_as<zw::watersucked>(160, 80) : room.make_as<zw::sewagesucked>(160, 80);
        // The droplets are listed before any frame runs, so their positions are those they were
        // made with, inside the 32 px square that starts at the swirl's origin.
        const auto drops = box ? zw::instances_for<zw::boxwatersuckedparticle>(room.e())
                               : zw::instances_for<zw::watersuckedparticle>(room.e());
        // The number varies from one swirl to the next, so only its range is checked.
        EXPECT_GE(drops.size(), 10u);
        EXPECT_LE(drops.size(), 17u);
        for (rt::Instance* d : drops) {
            EXPECT_GE(d->x, 160);
            EXPECT_LT(d->x, 192);
            EXPECT_GE(d->y, 80);
            EXPECT_LT(d->y, 112);
        }
        EXPECT_EQ(s->image_xscale, 2);
        const int id = s->id();
        room.run(1);
        s = room.e().find(id);
        ASSERT_NE(s, nullptr);
        EXPECT_DOUBLE_EQ(s->image_angle, 20);
        // The throb gives a scale from 1.6 to just below 2.2, and the check after these holds both
        // axes to the same value, so the swirl grows and shrinks without being stretched.
        EXPECT_GE(s->image_xscale, 1.6);
        EXPECT_LT(s->image_xscale, 2.2);
        EXPECT_EQ(s->image_xscale, s->image_yscale);
    }
}

}  // namespace
