/*
 * A water mine is followed from its warning blink to the end of its explosion, along with the
 * anchor that lets it out on a chain. Once a cat, a shot or a cigar sets it off, the mine hides
 * itself, sets explode to 1 and makes nine blasts: one in the centre at once, four diagonal ones
 * in frame 10 and four straight ones in frame 20. BlastLog looks after each frame and keeps what
 * it finds for comparison at the end. Drawing is checked by lending the engine a recording
 * renderer for one draw.
 */
#include "levels/hazards/watermine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../../enemies/pass_room_fixture.hpp"
#include "../../recording_renderer.hpp"
#include "../level_fixture.hpp"
#include "enemies/enexplosion.hpp"
#include "game/globals.hpp"
#include "levels/hazards/plyrexplosion.hpp"
#include "levels/hazards/waterminebase.hpp"
#include "levels/terrain/block.hpp"
#include "players/cigar.hpp"

namespace {

// In the middle of the first view: a dropped cigar is gone once it leaves the view.
constexpr double kX = 180, kY = 100;

// A live room with its camera and run controller, emptied; mines are placed by hand, away from the
// cats unless a case puts one on them.
class MineRoom : public zw_test::PassRoom {
public:
    MineRoom() : PassRoom("sewers1") {
        // The binoculars are global state that outlives the room, and they change the size of the
        // blasts. They are cleared on entry and again in the destructor, so that no test passes
        // them on to the next.
        zw::glob().p[0].binoculars = 0;
        zw::glob().p[1].binoculars = 0;
    }
    ~MineRoom() {
        zw::glob().p[0].binoculars = 0;
        zw::glob().p[1].binoculars = 0;
    }
    zw::watermine* mine(double x, double y) { return static_cast<zw::watermine*>(e().create<zw::watermine>(x, y)); }
    zw::watermine* get(int id) { return e().get<zw::watermine>(id); }
    // Null both when the id is gone and when it belongs to something other than a cat.
    zw::catbody* body(int id) { return dynamic_cast<zw::catbody*>(e().find(id)); }
};

// Every explosion of one kind seen so far, by id, with where it was made and its size then.
struct Blast {
    double x, y, scale;
    int frame;
};
struct BlastLog {
    std::set<int> seen;
    std::vector<Blast> blasts;
    // The insert succeeds only for an id not met before, so a blast that lasts many frames is
    // logged once, with the place and size it had when first seen. It has to be called after each
    // frame, or the frame number would come out too late.
    void look(rt::Engine& e, const rt::Kind* kind, int frame) {
        for (rt::Instance* i : e.instances_of(kind))
            if (seen.insert(i->id()).second) blasts.push_back({i->x, i->y, i->image_xscale, frame});
    }
};

enum class Trigger { cat, shot, cigar, cat_and_cigar };

const char* name(Trigger t) {
    switch (t) {
        case Trigger::cat: return "a cat";
        case Trigger::shot: return "a shot";
        case Trigger::cigar: return "a cigar";
        default: return "a cat and a cigar";
    }
}

TEST(WaterMine, GoesOffInNineBlastsOverTwentyFramesOfTheKindItsTriggerChose) {
    // When a cat and a cigar touch the mine in the same frame the cat decides: the blasts are of
    // the same kind as for a cat alone.
    const struct {
        Trigger trigger;
        const char* kind;
    } kCases[] = {{Trigger::cat, "plyrexplosion"},
                  {Trigger::shot, "enexplosion"},
                  {Trigger::cigar, "enexplosion"},
                  {Trigger::cat_and_cigar, "plyrexplosion"}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(name(k.trigger));
        MineRoom room;
        zw::watermine* m = room.mine(kX, kY);
        const int id = m->id();
        // Taking the health to 0 stands for the shot, without any bullet in the room.
        if (k.trigger == Trigger::shot) m->hp = 0;
        if (k.trigger == Trigger::cigar || k.trigger == Trigger::cat_and_cigar) {
            rt::Instance* c = room.e().create<zw::cigar>(kX, kY);
            // Without gravity the cigar does not fall away from the mine before the contact is
            // noticed.
            c->gravity = 0;
        }
        if (k.trigger == Trigger::cat || k.trigger == Trigger::cat_and_cigar) room.cat(0, kX, kY);
        // The kind that must not appear is logged too, so a single blast of it in any of the 25
        // frames fails the case.
        const rt::Kind* other = zw::kind_named(room.e(), std::string(k.kind) == "enexplosion" ? "plyrexplosion" : "enexplosion");
        BlastLog log, wrong;
        for (int f = 0; f < 25; ++f) {
            room.run(1);
            log.look(room.e(), zw::kind_named(room.e(), k.kind), f);
            wrong.look(room.e(), other, f);
            if (f == 0) {
                // The mine outlives its first blast: it stays, unseen, until the two later rings
                // have been made.
                ASSERT_NE(room.get(id), nullptr);
                EXPECT_EQ(room.get(id)->explode, 1);
                EXPECT_FALSE(room.get(id)->visible);
            }
        }
        EXPECT_EQ(room.get(id), nullptr) << "gone once the chain is over";
        EXPECT_TRUE(wrong.blasts.empty());
        ASSERT_EQ(log.blasts.size(), 9u);
        EXPECT_EQ(log.blasts[0].frame, 0);
        EXPECT_EQ(log.blasts[0].x, kX);
        EXPECT_EQ(log.blasts[0].y, kY);
        std::set<std::pair<double, double>> diagonal, straight;
        // Blasts 1 to 4 form the ring of frame 10 and 5 to 8 that of frame 20. Sets compare the
        // offsets whatever the order within a ring, and since four blasts must fill four places, a
        // repeated one would show.
        for (std::size_t n = 1; n < 9; ++n) {
            const Blast& b = log.blasts[n];
            (n < 5 ? diagonal : straight).insert({b.x - kX, b.y - kY});
            EXPECT_EQ(b.frame, n < 5 ? 10 : 20) << n;
        }
        EXPECT_EQ(diagonal, (std::set<std::pair<double, double>>{{16, 16}, {-16, -16}, {16, -16}, {-16, 16}}));
        EXPECT_EQ(straight, (std::set<std::pair<double, double>>{{16, 0}, {-16, 0}, {0, 16}, {0, -16}}));
    }
}

TEST(WaterMine, TheCentreBlastIsTwiceThePlainSizeWhateverTheBinocularsAndTheOthersGrowWithThem) {
    const struct {
        bool cat;
        int holders;
        // Each holder multiplies the size, by 1.25 in a chain set off by a cat and by 1.5 in one
        // set off by a shot: two holders give 1.25 * 1.25 = 1.5625 and 1.5 * 1.5 = 2.25.
        double neighbour;
    } kCases[] = {{true, 0, 1},       {true, 1, 1.25},  {true, 2, 1.5625},
                  {false, 0, 1},      {false, 1, 1.5},  {false, 2, 2.25}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(testing::Message() << (k.cat ? "cat" : "shot") << " holders " << k.holders);
        MineRoom room;
        for (int p = 0; p < k.holders; ++p) zw::glob().p[static_cast<std::size_t>(p)].binoculars = 1;
        zw::watermine* m = room.mine(kX, kY);
        if (k.cat) room.cat(0, kX, kY);
        else m->hp = 0;
        const rt::Kind* kind = k.cat ? zw::kind_for<zw::plyrexplosion>(room.e()) : zw::kind_for<zw::enexplosion>(room.e());
        BlastLog log;
        // Frames 0 to 20 are just enough to take in the last ring, which comes in frame 20.
        for (int f = 0; f < 21; ++f) {
            room.run(1);
            log.look(room.e(), kind, f);
        }
        ASSERT_EQ(log.blasts.size(), 9u);
        EXPECT_DOUBLE_EQ(log.blasts[0].scale, 2);
        for (std::size_t n = 1; n < 9; ++n) EXPECT_DOUBLE_EQ(log.blasts[n].scale, k.neighbour) << n;
    }
}

// The chain of a shot mine hurts enemies only: a cat walking into the invisible mine, or into its
// blasts, is not hurt; the chain a cat set off hurts it.
TEST(WaterMine, AChainSetOffByAShotCannotHurtACatThatWalksIntoIt) {
    for (bool shot : {true, false}) {
        SCOPED_TRACE(shot ? "shot" : "touched");
        MineRoom room;
        zw::watermine* m = room.mine(kX, kY);
        const int id = m->id();
        // In the shot case the cat starts 100 px to the left, so that the shot and not the cat
        // sets off the mine; in the other case it stands on the mine from the start.
        zw::catbody* cat = room.cat(0, shot ? kX - 100 : kX, kY);
        const int cid = cat->id();
        if (shot) {
            m->hp = 0;
            room.run(1);
            ASSERT_EQ(room.get(id)->explode, 1);
        }
        for (int f = 0; f < 21; ++f) {
            zw::catbody* c = room.body(cid);
            ASSERT_NE(c, nullptr);
            c->x = kX;
            c->y = kY;
            c->set_speed(0);
            // The position was written by hand, so the collision space is brought up to date
            // before the frame works out its contacts.
            room.e().space().refresh(*c);
            room.run(1);
        }
        ASSERT_NE(room.body(cid), nullptr);
        EXPECT_EQ(room.body(cid)->hp < 2, !shot);
    }
}

TEST(WaterMine, AnEnemyHurtingChainSetsOffTheMineBesideIt) {
    MineRoom room;
    zw::watermine* a = room.mine(kX, kY);
    const int second = room.mine(kX + 16, kY)->id();
    a->hp = 0;
    room.run(1);
    ASSERT_NE(room.get(second), nullptr);
    EXPECT_EQ(room.get(second)->explode, 0) << "not at once: 10 hp a frame";
    // The first chain wears the second mine down over several frames. The loop stops in the frame
    // it goes off, while it still exists to be read, and gives up after 20.
    for (int f = 0; f < 20 && room.get(second) && room.get(second)->explode == 0; ++f) room.run(1);
    ASSERT_NE(room.get(second), nullptr);
    EXPECT_EQ(room.get(second)->explode, 1);
    // The kind is passed along: a mine set off by an enexplosion chain makes enexplosion blasts of
    // its own.
    EXPECT_EQ(room.get(second)->splode, zw::kind_for<zw::enexplosion>(room.e()));
}

// The mine's own drawing on a frame of the room clock that blinks: red (the flash) or plain.
bool blinks(MineRoom& room, zw::watermine& m, double clock) {
    zw_test::RecordingRenderer r(zw_test::stage_sprites(), 360, 176);
    // The renderer lives only as long as this call, so the engine's pointer to it is cleared
    // before returning; a later frame would otherwise draw through a dead object.
    room.e().gfx = &r;
    // The mine reads the run controller's image_index as its clock, so writing it picks the beat
    // without running a frame.
    room.gc->image_index = clock;
    r.begin_view(room.e().view, -1);
    m.on_draw();
    r.end_view();
    room.e().gfx = nullptr;
    const auto calls = r.of("watermine");
    return !calls.empty() && calls.front().flash;
}

TEST(WaterMine, WarnsOfAMovingCatOrANearerCigarWithinReachOnEveryFifthFrame) {
    // Clock values 10 and 15 are on the beat and 11 is not, so the row at 11 differs from the
    // walking cat's row in the clock alone.
    const struct {
        const char* what;
        double cat_dx, walkspd, hspeed;
        bool cigar;  // a moving cigar 10 px from the mine
        double clock;
        bool warns;
    } kCases[] = {
        {"a still cat beside it", 10, 0, 0, false, 10, false},
        {"a walking cat beside it", 10, 2, 0, false, 10, true},
        {"a jumping cat beside it", 10, 0, 3, false, 10, true},
        {"a walking cat beside it between the beats", 10, 2, 0, false, 11, false},
        {"a walking cat out of reach", 40, 2, 0, false, 10, false},
        {"a still cat and a moving cigar nearer", 25, 0, 0, true, 10, true},
        {"a moving cat and a moving cigar nearer", 25, 2, 0, true, 15, true},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        MineRoom room;
        zw::watermine* m = room.mine(kX, kY);
        // Cat and cigar are placed at the same height, so their sideways offsets decide which is
        // nearer: 10 for the cigar against 25 for the cat.
        zw::catbody* cat = room.cat(0, kX + k.cat_dx, kY + 10);
        cat->walkspd = k.walkspd;
        cat->set_hspeed(k.hspeed);
        if (k.cigar) {
            rt::Instance* c = room.e().create<zw::cigar>(kX + 10, kY + 10);
            c->set_hspeed(1);
        }
        EXPECT_EQ(blinks(room, *m, k.clock), k.warns);
    }
}

TEST(WaterMine, AStillCigarNearerThanAWalkingCatSilencesTheWarning) {
    MineRoom room;
    zw::watermine* m = room.mine(kX, kY);
    zw::catbody* cat = room.cat(0, kX + 20, kY + 10);
    cat->walkspd = 2;
    // At 5 px to the side against the cat's 20, the cigar is the nearer, and it has been given no
    // speed. Clock 10 is a beat, so only the choice of what to watch keeps the mine plain.
    room.e().create<zw::cigar>(kX + 5, kY + 10);
    EXPECT_FALSE(blinks(room, *m, 10)) << "the nearer cigar is watched, and it lies still";
}

TEST(WaterMineAnchor, LetsOutItsMineAFrameLaterAboveOrBelowItAndKeepsTheChainOnceItIsGone) {
    for (double ys : {1.0, -1.0}) {
        SCOPED_TRACE(ys);
        constexpr double kBaseY = 200;  // its mine stays inside the room either way
        MineRoom room;
        auto* base = static_cast<zw::waterminebase*>(room.e().create<zw::waterminebase>(600, kBaseY));
        base->image_yscale = ys;
        const int id = base->id();
        EXPECT_TRUE(base->mine.none());
        room.run(1);
        base = room.e().get<zw::waterminebase>(id);
        ASSERT_NE(base, nullptr);
        auto* m = base->mine.get(room.e());
        ASSERT_NE(m, nullptr);
        // Multiplying by ys makes the distance positive both ways: with ys at -1, a mine at y 248
        // gives (200 - 248) * -1 = 48.
        const double d = (kBaseY - m->y) * ys;
        EXPECT_TRUE(d == 96 || d == 48 || d == 64 || d == 80) << d;
        EXPECT_EQ(m->x, 600);
        EXPECT_EQ(base->miny, m->y);
        // The length differs from run to run, so the number of links is worked out from the one
        // that came up, a part link counting as a whole one.
        const int links = static_cast<int>(std::ceil(d / zw::waterminebase::kLink));

        zw_test::RecordingRenderer r(zw_test::stage_sprites(), 360, 176);
        auto chain = [&] {
            // Earlier calls are dropped first, so each use returns only the links of its own
            // drawing.
            r.calls.clear();
            room.e().gfx = &r;
            r.begin_view(room.e().view, -1);
            room.e().get<zw::waterminebase>(id)->on_draw();
            r.end_view();
            room.e().gfx = nullptr;
            return r.of("waterminechain");
        };
        // Any frame but 0 would do: it tells links that follow the mine from those drawn in frame
        // 0 once it is gone.
        m->image_index = 3;
        auto drawn = chain();
        ASSERT_EQ(static_cast<int>(drawn.size()), links);
        for (const auto& c : drawn) {
            EXPECT_EQ(c.frame, 3) << "in the mine's frame";
            // The bound of -1 lets a link sit on the anchor itself, at distance 0.
            EXPECT_GT((kBaseY - c.y) * ys, -1) << "between anchor and mine";
            EXPECT_LT((kBaseY - c.y) * ys, d);
        }
        // A higher place in the list of calls means drawn later, and so on top.
        EXPECT_GT(r.first("waterminebase"), r.first("waterminechain")) << "the anchor over its chain";
        m->destroy();
        room.run(1);
        drawn = chain();
        ASSERT_EQ(static_cast<int>(drawn.size()), links) << "the chain stays";
        for (const auto& c : drawn) EXPECT_EQ(c.frame, 0);
    }
}

TEST(WaterMineAnchor, AnAnchorMadeInsideABlockMakesNoMine) {
    MineRoom room;
    // The block covers x 592 to 608 and y 288 to 304, which takes in the anchor's origin at (600,
    // 300).
    room.e().create<zw::block>(592, 288);
    room.e().create<zw::waterminebase>(600, 300);
    // One frame is what an anchor needs to let out its mine, so two would show one if it were
    // coming.
    room.run(2);
    EXPECT_TRUE(zw::instances_for<zw::waterminebase>(room.e()).empty());
    EXPECT_TRUE(zw::instances_for<zw::watermine>(room.e()).empty());
}

}  // namespace
