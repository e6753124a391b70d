/*
 * A spike trap is driven through its states to see when it hurts a cat, when it comes to rest and
 * when it is removed for want of a block. Its activated field runs from 0, idle, through 1, coming
 * out, 2, spikes out, and 3, going back, to 0 again. Some tests let a cat's touch start the cycle;
 * others set the state, sprite and animation by hand to begin in the middle of it. After frames
 * have run, instances are looked up by id.
 */
#include "levels/hazards/spiketrap.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "../../enemies/pass_room_fixture.hpp"
#include "levels/terrain/block.hpp"

namespace {

// The box room with its camera, emptied: the traps' contact and return to idle run only there.
class TrapRoom : public zw_test::PassRoom {
public:
    TrapRoom() : PassRoom("box") {}
    // A trap turned to `angle`, fixed to a block on the face the turn names.
    zw::spiketrap* trap(double angle, bool with_block = true) {
        auto* t = static_cast<zw::spiketrap*>(make("spiketrap", 200, 200));
        t->image_angle = angle;
        // Turning the trap changes its collision box, so the space is refreshed before the box is
        // read to place the block.
        e().space().refresh(*t);
        if (with_block) {
            const rt::Box b = e().space().box(*t);
            // Offsets from the trap's box to its block by quarter turn: below at 0, to the right
            // at 90, above at 180 and to the left at 270. The angle must be one of these four, as
            // it is divided by 90 to index the table; 90 gives entry 1, 16 px to the right.
            static constexpr double kHolder[4][2] = {{0, 16}, {16, 0}, {0, -16}, {-16, 0}};
            const int f = static_cast<int>(angle / 90);
            blk = make("block", b.left + kHolder[f][0], b.top + kHolder[f][1])->id();
        }
        return t;
    }
    // Player 1's cat over the middle of the trap.
    zw::catbody* cat_on(const zw::spiketrap& t) {
        // The middle is taken from the box and not from the origin, so it is right for every turn.
        const rt::Box b = e().space().box(t);
        return cat(0, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    zw::spiketrap* get(int id) { return e().get<zw::spiketrap>(id); }
    // Id of the block that holds the trap, or 0 when none was made; the mount test uses it to take
    // the block away.
    int blk = 0;
};

TEST(SpikeTrap, ACatThatStepsOnAndOffSetsOffTheWholeCycleWhicheverFaceItIsOn) {
    for (double angle : {0.0, 90.0, 180.0, 270.0}) {
        SCOPED_TRACE(angle);
        TrapRoom room;
        zw::spiketrap* t = room.trap(angle);
        const int id = t->id();
        zw::catbody* cat = room.cat_on(*t);
        const int cid = cat->id();
        room.run(1);
        EXPECT_NE(room.get(id)->image_speed, 0) << "the warning has begun";
        room.e().find(cid)->x += 400;  // the cat walks off
        // The warning plays while activated is still 0, so the list opens with 0 although the
        // animation is already moving.
        std::vector<double> states{room.get(id)->activated};
        for (int f = 0; f < 140 && room.get(id); ++f) {
            room.run(1);
            // Only changes are recorded, so a state appears once however many frames it lasts.
            if (room.get(id)->activated != states.back()) states.push_back(room.get(id)->activated);
        }
        EXPECT_EQ(states, (std::vector<double>{0, 1, 2, 3, 0}));
        ASSERT_NE(room.get(id), nullptr);
        EXPECT_EQ(room.get(id)->image_speed, 0) << "idle again, waiting for the next cat";
    }
}

// A trap with its spikes out, and a cat in it moving one way or another.
TEST(SpikeTrap, OutSpikesHurtOnlyACatMovingIntoThem) {
    const struct {
        double angle;
        // Sideways movement comes from two sources, and either is enough: at 90, an hspeed of 3 or
        // a walkspd of 2 hurts by itself.
        double hspeed, vspeed, walkspd;
        bool hurt;
    } kCases[] = {
        {0, 0, 0, 0, false},  {0, 0, 3, 0, true},   {0, 0, -3, 0, false},   // floor: landing hurts
        {90, 3, 0, 0, true},  {90, 0, 0, 2, true},  {90, -3, 0, -2, false},  // left face: walking right
        {180, 0, -3, 0, true}, {180, 0, 3, 0, false},                        // ceiling: jumping up
        {270, -3, 0, 0, true}, {270, 0, 0, -2, true}, {270, 3, 0, 2, false},  // right face: walking left
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(testing::Message() << k.angle << " h " << k.hspeed << " v " << k.vspeed << " w " << k.walkspd);
        TrapRoom room;
        zw::spiketrap* t = room.trap(k.angle);
        // State, sprite and a halted animation are set together, so the frame begins with the
        // spikes fully out and no cycle before it.
        t->activated = 2;
        t->sprite_index = zw::sprite_id(room.e(), "spiketrapactivated");
        t->image_speed = 0;
        zw::catbody* cat = room.cat_on(*t);
        cat->set_hspeed(k.hspeed);
        cat->set_vspeed(k.vspeed);
        cat->walkspd = k.walkspd;
        const int cid = cat->id();
        room.run(1);
        auto* c = dynamic_cast<zw::catbody*>(room.e().find(cid));
        ASSERT_NE(c, nullptr);
        // Any health below 2 counts as hurt; how much is lost is left open.
        EXPECT_EQ(c->hp < 2, k.hurt);
    }
}

TEST(SpikeTrap, ComingOutSpikesHurtEvenAStillCatAndAnIdleTrapDoesNot) {
    for (double state : {0.0, 1.0}) {
        SCOPED_TRACE(state);
        TrapRoom room;
        zw::spiketrap* t = room.trap(0);
        t->activated = state;
        if (state == 1) t->sprite_index = zw::sprite_id(room.e(), "spiketrapactivate");
        zw::catbody* cat = room.cat_on(*t);
        const int cid = cat->id();
        // The cat has been given no speed. Spikes that are already out would spare it, but those
        // coming out do not.
        room.run(1);
        EXPECT_EQ(dynamic_cast<zw::catbody*>(room.e().find(cid))->hp < 2, state == 1);
    }
}

TEST(SpikeTrap, GoingBackNeverBringsTheSpikesOutAgain) {
    TrapRoom room;
    zw::spiketrap* t = room.trap(0);
    const int id = t->id();
    t->activated = 3;
    t->sprite_index = zw::sprite_id(room.e(), "spiketrapactivate");
    // The index would go from 0.2 to -0.3 in one step, so the animation ends on its way backwards.
    t->image_index = 0.2;
    t->image_speed = -0.5;  // runs past its first frame: the animation ends
    // The event is raised by hand while the trap is going back, and must leave it in state 3.
    t->on_animation_end();
    EXPECT_EQ(room.get(id)->activated, 3);
    t->image_index = 0;
    room.run(1);
    EXPECT_EQ(room.get(id)->activated, 0);
    EXPECT_EQ(room.get(id)->sprite_index, zw::sprite_id(room.e(), "spiketrap"));
}

TEST(SpikeTrap, TheMountCheckRemovesATrapWithoutItsBlockOnlyWithinItsFirst150Frames) {
    const struct {
        const char* what;
        bool block;
        int removed_at;  // frame at which the block goes, -1 never
        bool stays;
    } kCases[] = {{"held", true, -1, true},
                  {"never held", false, -1, false},
                  {"block gone early", true, 100, false},
                  {"block gone late", true, 160, true}};
    for (double angle : {0.0, 90.0, 180.0, 270.0})
        for (const auto& k : kCases) {
            SCOPED_TRACE(testing::Message() << angle << " " << k.what);
            TrapRoom room;
            const int id = room.trap(angle, k.block)->id();
            // Frames count from 1, so -1 never matches, and the block goes just before frame 100
            // or 160 is run, on either side of the 150 frame limit.
            for (int f = 1; f <= 200; ++f) {
                if (f == k.removed_at)
                    if (rt::Instance* b = room.e().find(room.blk)) room.e().destroy(*b);
                room.run(1);
            }
            EXPECT_EQ(room.e().exists(id), k.stays);
        }
}

TEST(SpikeTrap, ATrapInsideABlockGoesAtTheMountCheck) {
    TrapRoom room;
    const int id = room.trap(0)->id();
    // The trap still has its own block from trap(0). This second one covers the trap itself, so
    // being held does not save it.
    room.make("block", 200, 200);
    room.run(151);
    EXPECT_FALSE(room.e().exists(id));
}

}  // namespace
