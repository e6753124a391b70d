/*
 * Drives the breakable things of a level (barrels, explosive boxes, chests, balloons) and the
 * coins and rising texts that go with them, mostly in a live forest room. A typical test makes an
 * instance, keeps its id, sets fields such as hp to bring an event about, runs frames and looks
 * the instance up again, since it may be gone by then. Explosions are gathered frame by frame and
 * then picked out by frame and position. Balloon rolls need no room: they read a scripted source
 * of random numbers. The globals are shared, so tests that open bios put a fresh record back at
 * their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../enemies/pass_room_fixture.hpp"
#include "levels/cells/room_cells.hpp"
#include "levels/destructibles/balloon.hpp"
#include "levels/destructibles/chest.hpp"
#include "levels/destructibles/exbox.hpp"
#include "levels/destructibles/redbarrel.hpp"
#include "levels/hazards/hpexplosion.hpp"
#include "levels/pickups/coin.hpp"
#include "levels/pickups/stringpart.hpp"
#include "levels/terrain/block.hpp"
#include "players/grenadeexplosion.hpp"
#include "players/parentamo.hpp"
#include "run/boxintro.hpp"
#include "run/money.hpp"
#include "runtime/core/text.hpp"

namespace {

// A live forest room with its camera and run controller, emptied, with a floor whose top is at
// y 160 from x 0 to 1440, inside the view at the room's top-left corner.
class Room : public zw_test::PassRoom {
public:
    // y grows downwards, so a barrel resting on the floor is at kFloor - 18 = 142 and a box at
    // kFloor - 8 = 152.
    static constexpr double kFloor = 160;
    Room() : PassRoom("forest1") {
        for (double x = 0; x < 1440; x += 16) zw::place_block(e(), x, kFloor);
    }
    int count(const char* kind) { return static_cast<int>(zw::instances_named(e(), kind).size()); }
    template <class T>
    T* typed(int id) {
        // Null both for an instance that is gone and for one of another type. Tests look things up
        // again through this after each run instead of keeping a pointer, which a removal during
        // the frame would leave dangling.
        return dynamic_cast<T*>(e().find(id));
    }
};

// An explosion seen for the first time: where, when, which kind and at what size.
struct Blast {
    int frame;
    double x, y;
    // True for a grenadeexplosion, false for an hpexplosion; no other kind is watched.
    bool grenade;
    double scale;
};

// Runs `frames` frames and writes down every explosion made, by the frame it was first seen in
// (counted from 1, the frame after the call). `hold` runs before each frame.
std::vector<Blast> watch_blasts(Room& room, int frames, const std::function<void()>& hold = {}) {
    // Ids already written down. An explosion that is still there in later frames is listed only
    // once, and one that was in the room before the call is listed under frame 1.
    std::set<int> seen;
    std::vector<Blast> out;
    for (int f = 1; f <= frames; ++f) {
        if (hold) hold();
        room.run(1);
        // The list is ordered by frame, and within a frame the hpexplosions come before the
        // grenadeexplosions. The position and scale are those at the end of the frame, so an
        // explosion made and removed within one frame would not be seen.
        for (const char* kind : {"hpexplosion", "grenadeexplosion"})
            for (rt::Instance* i : zw::instances_named(room.e(), kind))
                if (seen.insert(i->id()).second)
                    out.push_back({f, i->x, i->y, std::string(kind) == "grenadeexplosion", i->image_xscale});
    }
    return out;
}

// Keeps the order of `all` and returns an empty list for a frame without a new explosion, so a
// wrong timing shows up as a wrong size in the caller.
std::vector<Blast> at_frame(const std::vector<Blast>& all, int frame) {
    std::vector<Blast> out;
    for (const Blast& b : all)
        if (b.frame == frame) out.push_back(b);
    return out;
}

// Compares with a small tolerance because the positions may come out of floating-point sums; the
// order of the blasts does not matter.
bool has_point(const std::vector<Blast>& blasts, double x, double y) {
    for (const Blast& b : blasts)
        if (std::fabs(b.x - x) < 1e-9 && std::fabs(b.y - y) < 1e-9) return true;
    return false;
}

// ---------------------------------------------------------------- barrels

TEST(RedBarrel, GoesOffOnceInADoubleBlastAndThreeRingsFiveFramesApartThenIsGone) {
    Room room;
    auto* barrel = dynamic_cast<zw::redbarrel*>(room.enemy("redbarrel", 400, Room::kFloor - 18, 45));
    ASSERT_NE(barrel, nullptr);
    const int id = barrel->id();
    room.run(2);
    ASSERT_EQ(room.typed<zw::redbarrel>(id)->y, Room::kFloor - 18) << "it rests on the floor";
    // The hp is taken away only once the barrel is known to rest at y 142, so the centre of its
    // blasts is known too: 142 + 9 = 151, which is kFloor - 9.
    room.typed<zw::redbarrel>(id)->hp = 0;
    // The last ring comes 15 frames after the first blast, so a window of 17 frames also demands
    // that the first blast comes in frame 1 or 2. It ends soon enough to show that the barrel goes
    // right after its last ring.
    const std::vector<Blast> blasts = watch_blasts(room, 17);
    ASSERT_FALSE(blasts.empty());
    const int first = blasts.front().frame;
    const std::vector<Blast> big = at_frame(blasts, first);
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].x, 407);
    EXPECT_EQ(big[0].y, Room::kFloor - 18 + 9);
    EXPECT_EQ(big[0].scale, 2) << "exactly twice the normal size";
    EXPECT_FALSE(big[0].grenade);
    const double cx = 407, cy = Room::kFloor - 9;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const std::vector<Blast> ring = at_frame(blasts, first + 5 * n);
        ASSERT_EQ(ring.size(), 4u);
        // The rings lie 18, 36 and 54 px from the centre, with one explosion above, right, below
        // and left of it.
        const double d = 18.0 * n;
        EXPECT_TRUE(has_point(ring, cx, cy - d));
        EXPECT_TRUE(has_point(ring, cx + d, cy));
        EXPECT_TRUE(has_point(ring, cx, cy + d));
        EXPECT_TRUE(has_point(ring, cx - d, cy));
        for (const Blast& b : ring) EXPECT_FALSE(b.grenade);
    }
    // One big blast and three rings of four make 1 + 3 * 4 = 13; a second detonation or a stray
    // explosion in a frame not looked at above would raise the total.
    EXPECT_EQ(blasts.size(), 13u) << "13 explosions in all, the barrel going off only once";
    EXPECT_EQ(room.count("redbarrel"), 0) << "removed after the last ring";
}

TEST(RedBarrel, GoneOffItIsInvisibleAndNotSolidAndBarrelsSetEachOtherOff) {
    Room room;
    const int a = room.enemy("redbarrel", 400, Room::kFloor - 18, 45)->id();
    const int b = room.enemy("redbarrel", 440, Room::kFloor - 18, 45)->id();
    // This one is 300 px from the first barrel and 260 px from the second, so it also shows that
    // the chain does not carry on from the neighbour.
    const int far = room.enemy("redbarrel", 700, Room::kFloor - 18, 45)->id();
    room.run(1);
    room.typed<zw::redbarrel>(a)->hp = 0;
    room.run(1);
    // The barrel must outlive its own detonation, because it still has its rings to make. Until
    // then it stays in the room with `explode` set, neither drawn nor in the way.
    auto* first = room.typed<zw::redbarrel>(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->explode, 1);
    EXPECT_FALSE(first->visible);
    EXPECT_FALSE(first->solid);
    // Long enough for the first barrel to finish its rings, set off the neighbour and let that one
    // run through its own 15 frames of rings.
    room.run(40);
    EXPECT_EQ(room.typed<zw::redbarrel>(a), nullptr);
    EXPECT_EQ(room.typed<zw::redbarrel>(b), nullptr) << "the neighbour 40 px away went off too";
    ASSERT_NE(room.typed<zw::redbarrel>(far), nullptr) << "one 300 px away did not";
    EXPECT_EQ(room.typed<zw::redbarrel>(far)->explode, 0);
}

TEST(RedBarrel, FallsOnlyWithNothingSolidUnderItAndTakesItsHitsInItsDrawing) {
    Room room;
    auto* barrel = dynamic_cast<zw::redbarrel*>(room.enemy("redbarrel", 400, 100, 45));
    const int id = barrel->id();
    room.run(1);
    EXPECT_GT(room.typed<zw::redbarrel>(id)->vspeed(), 0) << "falling in the air";
    room.run(60);
    auto* b = room.typed<zw::redbarrel>(id);
    // A range, since the fall may end a fraction of a pixel above the exact resting height: y must
    // be above 141 and at most 142. The place_free check then proves that one pixel further down
    // is blocked.
    EXPECT_GT(b->y, Room::kFloor - 19) << "landed in contact with the floor";
    EXPECT_LE(b->y, Room::kFloor - 18);
    EXPECT_FALSE(room.e().space().place_free(*b, b->x, b->y + 1));
    EXPECT_EQ(b->vspeed(), 0);
    EXPECT_EQ(b->gravity, 0);
    // A hit is handed over in two fields, the damage and the flag that there is one. The whole
    // frame has to run for it to be taken, and 45 - 20 leaves 25.
    b->dam = 20;
    b->hurt = 1;
    room.run(1);
    EXPECT_EQ(room.typed<zw::redbarrel>(id)->hp, 25);
}

// ---------------------------------------------------------------- explosive boxes

TEST(ExplosiveBox, RingsRunAlongItsAxisAndEveryWayWithTheGrenadeBlastAtAnOddAngle) {
    const struct {
        double angle;
        // Offsets for n = 1, in the order ring_points returns them, since the points are compared
        // by index. The row for 45 degrees is the four right-angle rows one after the other.
        std::vector<std::pair<double, double>> ring1;  // offsets of the first ring
        bool grenade;
    } kCases[] = {
        {0, {{16, 0}, {-16, 0}}, false},
        {90, {{0, -16}, {0, 16}}, false},
        {180, {{-16, -16}, {16, 16}}, false},
        {270, {{-16, 16}, {16, -16}}, false},
        {45, {{16, 0}, {-16, 0}, {0, -16}, {0, 16}, {-16, -16}, {16, 16}, {-16, 16}, {16, -16}}, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.angle);
        // Ring n lies n times as far out: at 90 degrees around (100, 50) the third ring is at
        // (100, 2) and (100, 98). The grenade flag is the same for all three rings.
        for (int n = 1; n <= 3; ++n) {
            const zw::exbox::Ring r = zw::exbox::ring_points(100, 50, c.angle, n);
            EXPECT_EQ(r.grenade, c.grenade);
            ASSERT_EQ(r.points.size(), c.ring1.size());
            for (std::size_t k = 0; k < r.points.size(); ++k) {
                EXPECT_EQ(r.points[k].first, 100 + c.ring1[k].first * n);
                EXPECT_EQ(r.points[k].second, 50 + c.ring1[k].second * n);
            }
        }
    }
}

TEST(ExplosiveBox, BlowsUpWithTheBoxTimingAtItsRestingAngle) {
    const struct {
        double angle;
        // Two explosions a ring at a right angle and eight at any other, as in the ring table of
        // the test above.
        std::size_t per_ring;
        bool grenade;
    } kCases[] = {{0, 2, false}, {90, 2, false}, {180, 2, false}, {270, 2, false}, {30, 8, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.angle);
        Room room;
        // A box at a right angle rests on the floor; one at an odd angle is held still in the air
        // at that angle (tilted on the floor it would settle, and meet the blocks on the way).
        const bool odd = std::fmod(c.angle, 90) != 0;
        // A resting box stands 8 px above the floor's top, at y 152. The odd one is put at y 100,
        // clear of the floor.
        const double y = odd ? 100 : Room::kFloor - 8;
        auto* box = dynamic_cast<zw::exbox*>(room.enemy("exbox", 400, y, 45));
        ASSERT_NE(box, nullptr);
        box->image_angle = c.angle;
        const int id = box->id();
        room.run(1);
        room.typed<zw::exbox>(id)->hp = 0;
        // The box is put back before each frame, since gravity and tumbling would otherwise shift
        // the rings away from the points expected below. It is looked up anew each time because it
        // disappears after its last ring, and then there is nothing left to hold.
        const std::vector<Blast> blasts = watch_blasts(room, 30, [&] {
            if (auto* b = room.typed<zw::exbox>(id); b && odd) {
                b->x = 400;
                b->y = y;
                b->set_speed(0);
                b->image_angle = c.angle;
            }
        });
        ASSERT_FALSE(blasts.empty());
        const int first = blasts.front().frame;
        const std::vector<Blast> big = at_frame(blasts, first);
        ASSERT_EQ(big.size(), 1u);
        // The big blast is centred 7 px right of and 9 px below the box's position, while the
        // rings below are measured from the position itself.
        EXPECT_EQ(big[0].x, 407);
        EXPECT_EQ(big[0].y, y + 9);
        EXPECT_EQ(big[0].scale, 2);
        // Unlike the barrel's even steps of 5 frames, the box waits 5 frames for the first ring
        // and then 10 for each of the others. A last ring at first + 25 fits in the 30 frames only
        // if the first blast comes by frame 5.
        const int ring_frames[] = {first + 5, first + 15, first + 25};
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            const std::vector<Blast> ring = at_frame(blasts, ring_frames[n - 1]);
            ASSERT_EQ(ring.size(), c.per_ring);
            const zw::exbox::Ring want = zw::exbox::ring_points(400, y, c.angle, n);
            for (const auto& [px, py] : want.points) EXPECT_TRUE(has_point(ring, px, py)) << px << "," << py;
            for (const Blast& b : ring) EXPECT_EQ(b.grenade, c.grenade) << b.x << "," << b.y;
        }
        // 7 explosions for a box at a right angle and 25 for one at an odd angle.
        EXPECT_EQ(blasts.size(), 1 + 3 * c.per_ring);
        EXPECT_EQ(room.count("exbox"), 0);
    }
}

TEST(ExplosiveBox, ARestingBoxSettlesExactlyOnARightAngle) {
    const struct {
        double from, to;
    } kCases[] = {{0, 0}, {3, 0}, {40, 0}, {89, 90}, {93, 90}, {140, 90}, {181, 180}, {268, 270}, {300, 270},
                  {357, 0}, {359.9, 0}, {-30, 270}, {400, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.from);
        double a = c.from;
        int frames = 0;
        // The comparison is exact on purpose: an angle that only came close to a right angle would
        // keep the loop going to its limit of 100 frames. A start that is already square skips the
        // loop.
        for (; frames < 100 && !(a == 0 || a == 90 || a == 180 || a == 270); ++frames) {
            const double next = zw::exbox::settled(a, 0.6);
            // Each step must stay at 0 or more and below 360, so a box turning up past 359 has to
            // arrive at 0 and not at 360.
            ASSERT_GE(next, 0);
            ASSERT_LT(next, 360);
            a = next;
        }
        EXPECT_EQ(a, c.to);
        EXPECT_LT(frames, 100);
        EXPECT_EQ(zw::exbox::settled(a, 0.6), a) << "and stays there";
    }
}

TEST(ExplosiveBox, FrictionBringsItToRestWithoutCreeping) {
    // The starts of 0.2 and 0.3 are smaller than the 0.45 passed to rub, so taking that whole
    // amount off would carry them past zero. Negative starts check the same for motion to the
    // left.
    for (double start : {3.0, 0.3, 0.2, -0.2, -0.3, -3.0}) {
        SCOPED_TRACE(start);
        double v = start;
        for (int f = 0; f < 20; ++f) {
            const double next = zw::exbox::rub(v, 0.45);
            EXPECT_LE(std::fabs(next), std::fabs(v));
            // The product is negative only if the speed has changed sign; zero is allowed, as that
            // is where it must end.
            EXPECT_GE(next * start, 0) << "never turned the other way";
            v = next;
        }
        EXPECT_EQ(v, 0);
    }
    // In the room: a tilted box slid along the floor comes to rest square and stays put.
    Room room;
    auto* box = dynamic_cast<zw::exbox*>(room.enemy("exbox", 400, Room::kFloor - 8, 45));
    box->image_angle = 50;
    box->set_hspeed(4);
    const int id = box->id();
    room.run(60);
    auto* b = room.typed<zw::exbox>(id);
    EXPECT_EQ(b->hspeed(), 0);
    EXPECT_EQ(b->image_angle, 0);
    const double x = b->x;
    // A second minute-long look is not needed: 60 more frames are enough for a leftover speed or a
    // repeated nudge from the floor to show up in x, which must be exactly the same.
    room.run(60);
    EXPECT_EQ(room.typed<zw::exbox>(id)->x, x);
}

TEST(ExplosiveBox, FallsAndTumblesAtThreeQuartersOfTheGravityAndIsPushedAndKnocked) {
    Room room;
    auto* box = dynamic_cast<zw::exbox*>(room.enemy("exbox", 400, 100, 45));
    const int id = box->id();
    room.run(1);
    // Checked after a single frame, while the box is still in the air; once it lies on the floor
    // its gravity is 0, as seen below.
    EXPECT_DOUBLE_EQ(room.typed<zw::exbox>(id)->gravity, 0.75 * 0.6);
    room.run(2);
    EXPECT_NE(room.typed<zw::exbox>(id)->image_angle, 0) << "tumbling while it falls";
    room.run(80);
    auto* b = room.typed<zw::exbox>(id);
    EXPECT_EQ(b->gravity, 0);
    EXPECT_EQ(std::fmod(b->image_angle, 90), 0);
    // A cat's body left of it pushes it 2 px right a frame.
    const double x0 = b->x;
    // The cat's body is put 6 px left of the box so that the two overlap.
    zw::catbody* cat = room.cat(0, b->x - 6, b->y);
    const int cat_id = cat->id();
    // Only the box's own step event is run, not a whole frame, so the cat, the camera and the
    // physics of the frame cannot add to the 2 px.
    room.e().perform(*room.typed<zw::exbox>(id), rt::Ev::step);
    EXPECT_DOUBLE_EQ(room.typed<zw::exbox>(id)->x, x0 + 2);
    // Against a wall it stays where it is rather than entering the wall.
    zw::place_block(room.e(), room.typed<zw::exbox>(id)->x + 8, room.typed<zw::exbox>(id)->y - 8);
    const double x1 = room.typed<zw::exbox>(id)->x;
    room.e().perform(*room.typed<zw::exbox>(id), rt::Ev::step);
    EXPECT_EQ(room.typed<zw::exbox>(id)->x, x1);
    // The cat is taken away before the projectile is tried, so that the speed checked below comes
    // from the shot alone.
    room.e().destroy(*room.e().find(cat_id));
    // A player projectile gives it its direction and three quarters of its speed.
    auto* shot = room.e().create<zw::parentamo>(room.typed<zw::exbox>(id)->x, room.typed<zw::exbox>(id)->y);
    // Direction 180 is left, so the shot's speed of 8 is a horizontal speed of -8, and three
    // quarters of it is -6. The collision event is called directly and needs no frame in which the
    // two meet.
    shot->motion_set(180, 8);
    room.typed<zw::exbox>(id)->on_collision(*shot);
    EXPECT_DOUBLE_EQ(room.typed<zw::exbox>(id)->hspeed(), -6);
}

// ---------------------------------------------------------------- chests and coins

TEST(Chest, FallsAThirdAsFastInSewageAndAStunHoldsItStill) {
    const struct {
        const char* where;
        bool sewage, stunned;
        double gravity;
    } kCases[] = {{"in the air", false, false, 0.6}, {"in sewage", true, false, 0.2}, {"stunned", false, true, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.where);
        Room room;
        if (c.sewage) {
            rt::Instance* pool = room.make("sewage", 300, 40);
            // The pool is enlarged to ten times its size to surround the chest. As the scale is
            // set by hand, the collision space is told of it before the frame runs.
            pool->image_xscale = pool->image_yscale = 10;
            room.e().space().refresh(*pool);
        }
        auto* ch = dynamic_cast<zw::chest*>(room.enemy("chest", 400, 100, 1));
        ASSERT_NE(ch, nullptr);
        if (c.stunned) zw::enemy_stun(*ch, 30);
        // The stunned chest starts with a fall speed of 3, so that a final speed of 0 proves the
        // stun stopped it; from rest the check would prove nothing.
        ch->set_vspeed(c.stunned ? 3 : 0);
        const int id = ch->id();
        room.run(1);
        auto* after = room.typed<zw::chest>(id);
        EXPECT_DOUBLE_EQ(after->gravity, c.gravity);
        if (c.stunned) {
            EXPECT_EQ(after->speed(), 0);
            EXPECT_EQ(after->image_speed, 0);
        }
    }
}

TEST(Chest, BurstsIntoCoinsThatFallAndRaiseTheMoneyToTheCent) {
    Room room;
    zw::glob().p[0].money = 0;
    // The cat stands exactly where the chest bursts, so that coins fall within its reach.
    zw::catbody* cat = room.cat(0, 150, Room::kFloor - 8);
    const int cat_id = cat->id();
    room.gc->alarm[zw::gamecontrol::kCoins] = 1;  // the run controller's coin pass
    auto* ch = dynamic_cast<zw::chest*>(room.enemy("chest", 150, Room::kFloor - 8, 1));
    ch->hp = 0;
    room.run(1);
    EXPECT_EQ(room.count("chest"), 0);
    const int coins = room.count("coin");
    // The number of coins is random, from 150 to 250, so the rest of the test counts from what was
    // really made.
    EXPECT_GE(coins, 150);
    EXPECT_LT(coins, 251);
    ASSERT_EQ(room.killed(), std::vector<std::string>{"chest"}) << "it died as an enemy";
    // Ends when no coin is left or after 600 frames, whichever comes first; coins still lying
    // about are left out of the sum below. The cat's hp is put back to 2 before each frame to keep
    // it alive while it collects.
    for (int f = 0; f < 600 && room.count("coin") > 0; ++f) {
        if (auto* c = room.typed<zw::catbody>(cat_id)) c->hp = 2;
        room.run(1);
    }
    const int picked = coins - room.count("coin");
    EXPECT_GT(picked, 0);
    // Compared in whole cents, since adding 0.01 a few hundred times leaves a rounding error in
    // the money itself.
    EXPECT_EQ(zw::cents(zw::glob().p[0].money), picked) << "one cent a coin, exactly";
}

TEST(Coin, The2001stVanishesTheMomentItIsMade) {
    Room room;
    // No frame is run in this test, so no coin can be collected or removed in between. The count
    // therefore rises by one with each coin made, up to the limit of 2000.
    for (int n = 0; n < zw::kCoinLimit; ++n) room.e().create<zw::coin>(100 + n % 100, 50);
    EXPECT_EQ(room.count("coin"), 2000);
    rt::Instance* last = room.e().create<zw::coin>(100, 50);
    // The new coin is destroyed during its own creation, yet the pointer can still be read: a
    // destroyed instance keeps its memory until a frame has run.
    EXPECT_FALSE(last->alive());
    EXPECT_EQ(room.count("coin"), 2000);
}

// ---------------------------------------------------------------- balloons

// A scripted source: each draw below n is the next scripted fraction times n (0 once they run out),
// and the draws are counted.
struct Script {
    std::vector<double> fractions;
    std::size_t used = 0;
    zw::balloon::Draw draw() {
        // `used` goes on counting after the script has run out, so a roll that draws more often
        // than expected shows up as a number larger than the script. The function keeps a pointer
        // to this Script, which has to outlive it.
        return [this](double n) { return (used < fractions.size() ? fractions[used++] : (++used, 0.0)) * n; };
    }
};

// The items a balloon sells, all with their bios open (a test that wants one shut shuts it).
const char* const kStock[] = {"shotgun", "subm",     "gatling", "flak",     "tyriant",   "wasp",     "grenade",
                              "molotov", "lazer",    "eyeball", "chainsaw", "baby",      "flame",    "implosion",
                              "snowball", "boomerang", "gun",    "javelin"};
// Works on the shared globals, so a test that calls it has to reset them when it is done. Calling
// it again also reopens a bio that an earlier case had shut.
void open_bios(double value = 1) {
    for (const char* item : kStock) zw::glob().*zw::item_bio(item) = value;
}

// A roll at an exact luck: the level count 30, the first draw giving the tier `luck` and the second
// random(2) = 1. Then the weapon and ammo picks (below 0.5: the first of the pair), the 1-in-6
// refill draw, the pick of ammo (below 0.5) or weapon, then the refill removal and the price.
std::vector<double> at_luck(double luck, std::vector<double> rest) {
    // For luck 19 the first fraction is 18.5 / 30, which the draw below 30 turns back into 18.5.
    // Aiming half way between two whole numbers keeps a rounding error in the division from
    // reaching the next tier.
    std::vector<double> out = {(luck - 0.5) / 30, 0.5};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

TEST(BalloonRoll, TheLuckTierPicksTheWeaponAndTheAmmoOnSale) {
    const struct {
        // The rows hold both ends of each tier of ammo, so a limit that is off by one fails: 19
        // alone, then 18 to 16, 15 to 13, 12 to 11, 10 to 9, 8 to 5 and 4 to 1. The weapons change
        // only between 16 and 15 and between 9 and 8.
        double luck;
        const char* weapons[2];
        const char* ammo[2];
    } kCases[] = {
        {19, {"tyriant", "flak"}, {"chainsaw", "implosion"}}, {18, {"tyriant", "flak"}, {"gun", "baby"}},
        {16, {"tyriant", "flak"}, {"gun", "baby"}},           {15, {"gatling", "flak"}, {"snowball", "javelin"}},
        {13, {"gatling", "flak"}, {"snowball", "javelin"}},   {12, {"gatling", "flak"}, {"lazer", "molotov"}},
        {11, {"gatling", "flak"}, {"lazer", "molotov"}},      {10, {"gatling", "flak"}, {"eyeball", "grenade"}},
        {9, {"gatling", "flak"}, {"eyeball", "grenade"}},     {8, {"shotgun", "subm"}, {"flame", "boomerang"}},
        {5, {"shotgun", "subm"}, {"flame", "boomerang"}},     {4, {"shotgun", "subm"}, {"wasp", "refill"}},
        {1, {"shotgun", "subm"}, {"wasp", "refill"}},
    };
    open_bios();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.luck);
        for (int second = 0; second < 2; ++second) {
            // The same fraction serves the weapon and the ammo pick: 0.1 takes the first of both
            // pairs and 0.9 the second.
            const double p = second ? 0.9 : 0.1;
            // Ammo: weapon pick, ammo pick, no refill, ammo, kept, price.
            Script ammo{at_luck(c.luck, {p, p, 0.9, 0.1, 0.9, 0})};
            const zw::balloon::Roll a = zw::balloon::roll(ammo.draw(), 30);
            EXPECT_EQ(a.stock, c.ammo[second]);
            EXPECT_TRUE(a.kept);
            Script weapon{at_luck(c.luck, {p, p, 0.9, 0.9, 0})};
            const zw::balloon::Roll w = zw::balloon::roll(weapon.draw(), 30);
            EXPECT_EQ(w.stock, c.weapons[second]);
            EXPECT_TRUE(w.kept);
            // The two luck draws plus weapon pick, ammo pick, refill chance, choice of weapon and
            // price make 7.
            EXPECT_EQ(weapon.used, 7u) << "a weapon draws no refill removal";
        }
    }
    zw::glob() = zw::GameGlobals{};
}

TEST(BalloonRoll, RefillChancesAndBioGatesDecideWhatIsSoldOrWhetherItStays) {
    const struct {
        const char* name;
        const char* shut;  // a bio left at 0, or none
        std::vector<double> script;
        const char* stock;
        bool kept;
        // The number of draws tells the paths apart: a refill takes 8, other ammo or a weapon 7. A
        // refill removed by its own draw stops at 7 and a shut weapon at 6, both before the price.
        std::size_t draws;
    } kCases[] = {
        {"1 in 6 makes the ammo a refill", nullptr, at_luck(19, {0.1, 0.1, 0.16, 0.1, 0.9, 0}), "refill", true, 8},
        {"just past 1 in 6 it stays", nullptr, at_luck(19, {0.1, 0.1, 0.17, 0.1, 0.9, 0}), "chainsaw", true, 7},
        {"a refill goes 1 time in 7", nullptr, at_luck(19, {0.1, 0.1, 0.1, 0.1, 0.14}), "refill", false, 7},
        {"a shut weapon bio removes it", "tyriant", at_luck(19, {0.1, 0.1, 0.9, 0.9}), "tyriant", false, 6},
        {"a shut ammo bio sells a refill", "chainsaw", at_luck(19, {0.1, 0.1, 0.9, 0.1, 0.9, 0}), "refill", true, 8},
        {"the rolled weapon is open, the ammo shut", "chainsaw", at_luck(19, {0.1, 0.1, 0.9, 0.9, 0}), "tyriant", true,
         7},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        open_bios();
        if (c.shut) zw::glob().*zw::item_bio(c.shut) = 0;
        Script s{c.script};
        const zw::balloon::Roll r = zw::balloon::roll(s.draw(), 30);
        EXPECT_EQ(r.kept, c.kept);
        // What a removed balloon would have sold has no effect, so the stock of those rows is not
        // compared.
        if (c.kept) {
            EXPECT_EQ(r.stock, c.stock);
        }
        EXPECT_EQ(s.used, c.draws) << "nothing is drawn after a removal";
    }
    zw::glob() = zw::GameGlobals{};
}

TEST(BalloonRoll, ThePriceLiesBetween60And120PercentOfTheBaseToTheCent) {
    const struct {
        const char* stock;
        double base;
    } kCases[] = {{"shotgun", 25}, {"subm", 17},     {"gatling", 30},  {"flak", 30},       {"tyriant", 65},
                  {"wasp", 2.5},   {"grenade", 3},   {"molotov", 4},   {"lazer", 5},       {"refill", 4},
                  {"eyeball", 3.25}, {"chainsaw", 8}, {"baby", 4.5},   {"flame", 2},       {"implosion", 1.5},
                  {"snowball", 3.75}, {"boomerang", 2.25}, {"gun", 5.25}, {"javelin", 3.25}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stock);
        EXPECT_EQ(zw::balloon::base_price(c.stock), c.base);
    }
    open_bios();
    // The tyriant at the lowest, a middling and the highest price draw.
    for (double u : {0.0, 0.123456, 0.999999}) {
        SCOPED_TRACE(u);
        Script s{at_luck(19, {0.1, 0.1, 0.9, 0.9, u})};
        const zw::balloon::Roll r = zw::balloon::roll(s.draw(), 30);
        EXPECT_GE(r.price, 39);
        EXPECT_LE(r.price, 78);
        EXPECT_EQ(r.price, zw::whole_cents(r.price)) << "priced to the cent it shows";
        EXPECT_EQ(zw::cents(r.price), zw::cents(65 * 0.6 * (1 + u)));
    }
    zw::glob() = zw::GameGlobals{};
}

TEST(BalloonCreation, ClearsTheBlocksUnderItAndItsStringExceptInTheEntryBoxCell) {
    for (bool entry_cell : {false, true}) {
        SCOPED_TRACE(entry_cell ? "in the cell of the entry box" : "elsewhere");
        Room room;
        open_bios();
        const double x = 600, y = 80;
        // This block covers the balloon's own position and the next one the place of its string
        // below; the third, 40 px to the right, must survive in both cases.
        const int under = zw::place_block(room.e(), x - 8, y - 8)->id();
        const int below_string = zw::place_block(room.e(), x - 8, y + 12)->id();
        const int aside = zw::place_block(room.e(), x + 40, y)->id();
        // The room cell is made in both cases, so the entry box is the only difference. Both have
        // to be there before the balloon, which does its checks and its clearing while it is
        // created.
        room.e().create<zw::boxroom>(400, 0);
        if (entry_cell) room.e().create<zw::boxintro>(500, 40);
        room.make("balloon", x, y);
        EXPECT_EQ(room.e().find(under) == nullptr, !entry_cell);
        EXPECT_EQ(room.e().find(below_string) == nullptr, !entry_cell);
        EXPECT_NE(room.e().find(aside), nullptr);
        // Elsewhere the number of balloons is not checked, because the random roll may remove the
        // balloon even there.
        if (entry_cell) {
            EXPECT_EQ(room.count("balloon"), 0);
        }
        zw::glob() = zw::GameGlobals{};
    }
}

// A balloon that survived its creation, then set to sell `stock` at `price`.
zw::balloon* balloon_at(Room& room, double x, double y, const char* stock, double price) {
    open_bios();
    // Creation makes a real random roll, and a refill is sometimes removed by it even with all
    // bios open, hence the repeated tries. Stock and price are overwritten afterwards, so the roll
    // has no influence on what the test buys.
    for (int tries = 0; tries < 50; ++tries) {
        auto* b = dynamic_cast<zw::balloon*>(room.make("balloon", x, y));
        if (b && b->alive()) {
            b->stock = stock;
            b->price = price;
            return b;
        }
    }
    ADD_FAILURE() << "no balloon survived its creation";
    return nullptr;
}

// Returns the text of the first notice of the wanted sort, or "" if there is none, which is also
// how the purchase table writes "no notice".
std::string notice(Room& room, bool random_colours) {
    for (rt::Instance* i : zw::instances_named(room.e(), "stringpart"))
        if (auto* s = dynamic_cast<zw::stringpart*>(i); s && (s->sran == 1) == random_colours) return s->strin;
    return "";
}

void set_slots(rt::Array<rt::Value>& slots, std::initializer_list<const char*> items) {
    // Slots are counted from 1, and slot 1 holds what is loaded. Slots after the last item given
    // keep what they had.
    int s = 1;
    for (const char* it : items) slots[s++] = rt::Value(std::string(it));
}

TEST(BalloonPurchase, WhatEachPurchaseGivesTakesAndSays) {
    using P = zw::PlayerGlobals;
    const struct {
        const char* name;
        const char* stock;
        double money, price;
        std::function<void(P&)> before;
        std::function<void(P&)> check;
        double money_after;
        const char* got;      // the changing-colour notice, "" for none
        const char* refused;  // the red refusal, "" for none
        // Being short of cash is shown by a part of its own, notenoughpart, and not by a notice,
        // so both text columns are empty in that row.
        bool short_of_cash;
    } kCases[] = {
        {"a weapon with exactly its price", "shotgun", 15, 15, [](P&) {},
         [](P& p) { EXPECT_EQ(p.wpn.get(2).text(), "shotgun"); }, 0, "YOU GOT SHOTGUN", "", false},
        {"a cent short", "shotgun", 14.99, 15, [](P&) {},
         [](P& p) { EXPECT_EQ(p.wpn.get(2).text(), "nothing"); }, 14.99, "", "", true},
        {"a weapon already held", "shotgun", 50, 15, [](P& p) { p.wpn[4] = rt::Value("shotgun"); },
         [](P& p) { EXPECT_EQ(p.wpn.get(2).text(), "nothing"); }, 50, "", "YOU ALREADY HAVE THIS WEAPON", false},
        {"weapon slots 2 to 6 full", "shotgun", 50, 15,
         [](P& p) { set_slots(p.wpn, {"pistol", "subm", "gatling", "flak", "tyriant", "subm"}); },
         [](P& p) { EXPECT_EQ(p.wpn.get(6).text(), "subm"); }, 50, "", "", false},
        {"ammo already held", "wasp", 10, 1.5, [](P& p) { p.amo[2] = rt::Value("wasp"); p.wasps = 10; },
         [](P& p) { EXPECT_EQ(p.wasps, 60); EXPECT_EQ(p.amo.get(3).text(), "nothing"); }, 8.5, "YOU GOT 50 WASP", "",
         false},
        {"ammo new to the player", "grenade", 10, 2.25, [](P&) {},
         [](P& p) { EXPECT_EQ(p.amo.get(2).text(), "grenade"); EXPECT_EQ(p.grenades, 50); }, 7.75,
         "YOU GOT 50 GRENADE", "", false},
        {"ammo with no free slot is counted unpaid", "grenade", 10, 2.25,
         [](P& p) { set_slots(p.amo, {"default", "wasp", "baby", "lazer", "chainsaw", "molotov", "eyeball", "flame"}); },
         [](P& p) { EXPECT_EQ(p.grenades, 50); EXPECT_EQ(p.amo.get(9).text(), "nothing"); }, 10, "", "", false},
        {"a refill with the default ammo loaded", "refill", 10, 3, [](P&) {}, [](P&) {}, 10, "",
         "NO AMMO TO REFILL", false},
        {"a refill of the loaded wasps", "refill", 10, 3, [](P& p) { p.amo[1] = rt::Value("wasp"); p.wasps = 5; },
         [](P& p) { EXPECT_EQ(p.wasps, 55); }, 7, "YOU GOT 50 MORE WASP", "", false},
        {"implosion ammo comes in threes", "implosion", 10, 1.2, [](P&) {},
         [](P& p) { EXPECT_EQ(p.implosions, 3); }, 8.8, "YOU GOT 3 IMPLOSION", "", false},
        {"a refill of loaded implosions", "refill", 10, 3,
         [](P& p) { p.amo[1] = rt::Value("implosion"); p.implosions = 1; },
         [](P& p) { EXPECT_EQ(p.implosions, 4); }, 7, "YOU GOT 3 MORE IMPLOSION", "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Room room;
        P& p = zw::glob().p[0];
        room.cat(0, 150, Room::kFloor - 8);
        p.money = c.money;
        // Runs after the money is set and before the balloon exists, so each case starts from the
        // player's fresh slots plus its own changes.
        c.before(p);
        zw::balloon* b = balloon_at(room, 250, 80, c.stock, c.price);
        ASSERT_NE(b, nullptr);
        // Names the buyer directly, as if player 1's shot had been the last one seen; no
        // projectile is needed in this test.
        b->plyr = "voltpugarm";
        b->hp = 0;
        room.run(1);
        EXPECT_EQ(room.count("balloon"), 0) << "gone in every case";
        EXPECT_EQ(room.count("grenadeexplosion"), 1);
        // In cents, because a difference such as 10 - 2.25 or 10 - 1.2 need not be exact in
        // floating point.
        EXPECT_EQ(zw::cents(p.money), zw::cents(c.money_after));
        c.check(p);
        EXPECT_EQ(notice(room, true), c.got);
        EXPECT_EQ(notice(room, false), c.refused);
        EXPECT_EQ(room.count("notenoughpart"), c.short_of_cash ? 1 : 0);
        // Whether something was paid is worked out from the two sums of the case, so the minus
        // text is expected exactly when the money changes.
        const bool paid = zw::cents(c.money_after) != zw::cents(c.money);
        EXPECT_EQ(room.count("lostmoneypart"), paid ? 1 : 0);
        if (paid) {
            auto* lost = dynamic_cast<zw::lostmoneypart*>(zw::first_named(room.e(), "lostmoneypart"));
            EXPECT_EQ(lost->amount, c.price);
            EXPECT_EQ(lost->shown(), "-$" + rt::number_text_fixed(c.price, 2));
            for (rt::Instance* i : zw::instances_named(room.e(), "stringpart")) {
                EXPECT_EQ(i->x, lost->x + 10) << "right of and below the cat";
                EXPECT_EQ(i->y, lost->y + 10);
            }
        }
        zw::glob() = zw::GameGlobals{};
    }
}

TEST(BalloonPurchase, TheBuyerOwnsTheNearestProjectileOfTheLatestFrameThatHadOne) {
    const struct {
        const char* name;
        // The distance is added to the balloon's x of 250. Owners are the names of a player's arm
        // or body: voltpugarm stands for player 1, roadkillcat and roadkillcatarm for player 2.
        std::vector<std::pair<const char*, double>> shots;  // owner and distance to the right
        bool shots_gone_before;                              // removed a frame before the burst
        int buyer;                                           // -1: nobody
    } kCases[] = {
        {"player 1's bullet nearer than player 2's", {{"voltpugarm", 20}, {"roadkillcatarm", 60}}, false, 0},
        {"player 2's nearer", {{"voltpugarm", 80}, {"roadkillcatarm", 10}}, false, 1},
        {"a body's shot counts for its player", {{"roadkillcat", 30}}, false, 1},
        {"no projectile ever", {}, false, -1},
        {"the last one seen is remembered", {{"roadkillcatarm", 30}}, true, 1},
        {"a shot of nobody's", {{"", 5}}, false, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Room room;
        zw::glob().players = 2;
        room.cat(0, 150, Room::kFloor - 8);
        room.cat(1, 190, Room::kFloor - 8);
        zw::glob().p[0].money = zw::glob().p[1].money = 20;
        zw::balloon* b = balloon_at(room, 250, 80, "subm", 10);
        ASSERT_NE(b, nullptr);
        const int id = b->id();
        std::vector<int> shots;
        for (const auto& [owner, d] : c.shots) {
            auto* s = room.e().create<zw::parentamo>(250 + d, 80);
            s->plyr = owner;
            shots.push_back(s->id());
        }
        // This frame lets the balloon see the projectiles while its hp is still untouched, so the
        // last case can take them away and still expect player 2 to be remembered.
        room.run(1);
        if (c.shots_gone_before)
            for (int s : shots) room.e().destroy(*room.e().find(s));
        room.typed<zw::balloon>(id)->hp = 0;
        room.run(1);
        EXPECT_EQ(room.count("balloon"), 0);
        // The balloon bursts even when nobody can be charged; then both players keep their 20 and
        // their empty second slot.
        EXPECT_EQ(room.count("grenadeexplosion"), 1);
        for (int player = 0; player < 2; ++player) {
            SCOPED_TRACE(player);
            // The buyer pays 10 of 20, and the other player must be left with the full amount, so
            // charging both would fail too.
            EXPECT_EQ(zw::glob().p[static_cast<std::size_t>(player)].money, player == c.buyer ? 10 : 20);
            EXPECT_EQ(zw::glob().p[static_cast<std::size_t>(player)].wpn.get(2).text(),
                      player == c.buyer ? "subm" : "nothing");
        }
        zw::glob() = zw::GameGlobals{};
    }
}

TEST(RisingTexts, RiseAPixelAFrameForTwoHundredFramesOrUntilOutOfView) {
    Room room;
    auto* s = zw::show_string(room.e(), 150, 120, "HELLO", nullptr, "nope");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sran, 1) << "changing colours unless given one";
    const int id = s->id();
    const int short_of_cash = room.e().create<zw::notenoughpart>(150, 120)->id();
    const int gone_up = room.e().create<zw::lostmoneypart>(150, 120)->id();
    room.run(1);
    EXPECT_EQ(room.e().find(id)->y, 119);
    // Moved far above the view by hand, so that it has to go for that reason while its age is
    // still low.
    room.e().find(gone_up)->y = -100;
    // Setting the age saves running nearly 200 frames: the next frame brings it to 199, where the
    // text is still there, and the one after to 200, where it is gone.
    dynamic_cast<zw::risingtext*>(room.e().find(id))->age = 198;
    dynamic_cast<zw::risingtext*>(room.e().find(short_of_cash))->age = 198;
    room.run(1);
    EXPECT_EQ(room.e().find(gone_up), nullptr) << "out of the view";
    ASSERT_NE(room.e().find(id), nullptr);
    EXPECT_NE(room.e().find(short_of_cash), nullptr);
    room.run(1);
    EXPECT_EQ(room.e().find(id), nullptr) << "gone after 200 frames";
    EXPECT_EQ(room.e().find(short_of_cash), nullptr);
}

}  // namespace
