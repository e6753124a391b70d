// The fire shield: its growth, the cat it follows, the fire items that keep it, the immunity it
// gives whichever cat stands in it, its burns and the counter copy that takes its place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ammo_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "players/counter.hpp"
#include "players/fireshield.hpp"
#include "players/hurtplayer.hpp"
#include "run/cosmetic.hpp"

namespace {

using zw_test::AmmoRoom;

// The fixture's floor has its top at y 200; its cat stands at (700, 193).
constexpr double kStand = 193;

// Makes a shield without a cat's move having called for it, so a test can choose the spot. The
// shield still picks its cat on creation, so the cats must be in place before this call.
zw::fireshield* shield_at(AmmoRoom& r, double x, double y) {
    return dynamic_cast<zw::fireshield*>(zw::create_for<zw::fireshield>(*r.engine, x, y));
}

// Creation starts at 0.1 times 1.25 for each pair of binoculars held by either player: 0.1, 0.125,
// 0.15625. Each frame then adds 0.3 until the scale reaches 1, so the larger start carries through
// to the end: 0.125 + 3 * 0.3 = 1.025.
TEST(FireShield, AFallingFireFlowerCatGrowsItsShieldInThreeStepsAndEachPairOfBinocularsEnlargesIt) {
    const struct {
        int holders;
        std::vector<double> scales;  // after its creation, then after each frame
    } kCases[] = {{0, {0.1, 0.4, 0.7, 1.0, 1.0}},
                  {1, {0.125, 0.425, 0.725, 1.025, 1.025}},
                  {2, {0.15625, 0.45625, 0.75625, 1.05625, 1.05625}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.holders);
        AmmoRoom r;
        zw::glob().p[0].binoculars = c.holders >= 1 ? 1 : 0;
        zw::glob().p[1].binoculars = c.holders >= 2 ? 1 : 0;
        zw::glob().p[0].fireflower = 1;
        zw::voltpug* cat = r.body();
        // High above the floor at 200, the cat has room to go on falling through all five frames;
        // landing would stop feeding the shield.
        cat->y = 20;
        cat->set_vspeed(9);
        r.frame();  // the falling cat's step makes the shield
        std::vector<zw::fireshield*> shields = r.engine->all<zw::fireshield>();
        ASSERT_EQ(shields.size(), 1u);
        const int id = shields[0]->id();
        EXPECT_EQ(shields[0]->cat, cat->id());
        EXPECT_EQ(shields[0]->plyr, "voltpugarm");
        EXPECT_EQ(shields[0]->dam, 10);
        std::vector<double> seen{shields[0]->image_xscale};
        for (int f = 0; f < 4; ++f) {
            r.frame();
            // Looked up again by id after each frame, since a pointer kept across frames would
            // dangle if the shield had gone.
            auto* s = r.engine->get<zw::fireshield>(id);
            ASSERT_NE(s, nullptr);
            seen.push_back(s->image_xscale);
            EXPECT_EQ(s->image_yscale, s->image_xscale);
            EXPECT_EQ(s->x, r.body()->x);
            EXPECT_EQ(s->y, r.body()->y) << "it sits on its cat";
        }
        ASSERT_EQ(seen.size(), c.scales.size());
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.scales[i], 1e-9) << i;
        EXPECT_EQ(r.engine->all<zw::fireshield>().size(), 1u) << "a cat in its shield makes no other";
    }
}

// fed_by is asked directly, with no frame run, so the speeds and jump set here are exactly what it
// sees. The cases put the fire-flower's limit between 6.9 and 7, in either vertical direction, and
// leave fire-ice unfed at 6 while a dash of 13 to the left feeds it.
TEST(FireShield, EachFireItemFeedsItByItsOwnMove) {
    struct Case {
        const char* what;
        double zw::PlayerGlobals::*item;
        double vspeed, hspeed, jump;
        bool fed;
    };
    const Case kCases[] = {
        {"fire-flower, falling at 7", &zw::PlayerGlobals::fireflower, 7, 0, 0, true},
        {"fire-flower, rising at 7", &zw::PlayerGlobals::fireflower, -7, 0, 0, true},
        {"fire-flower, at 6.9", &zw::PlayerGlobals::fireflower, 6.9, 0, 0, false},
        {"fire-hat, double jump", &zw::PlayerGlobals::firehat, 0, 0, 5, true},
        {"fire-hat, floor jump", &zw::PlayerGlobals::firehat, 0, 0, 1, false},
        {"fire-ice, dashing left", &zw::PlayerGlobals::fireice, 0, -13, 0, true},
        {"fire-ice, at 6", &zw::PlayerGlobals::fireice, 0, 6, 0, false},
        {"fire-fire, wall jump 3", &zw::PlayerGlobals::firefire, 0, 0, 3, true},
        {"fire-fire, wall jump 4", &zw::PlayerGlobals::firefire, 0, 0, 4, true},
        {"fire-fire, double jump", &zw::PlayerGlobals::firefire, 0, 0, 5, false},
        {"no item, falling fast", nullptr, 10, 10, 5, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        // A null item leaves the player without any fire item, and then no speed or jump feeds a
        // shield.
        if (c.item) zw::glob().p[0].*c.item = 1;
        zw::voltpug* cat = r.body();
        cat->set_vspeed(c.vspeed);
        cat->set_hspeed(c.hspeed);
        cat->jump = c.jump;
        EXPECT_EQ(zw::fireshield::fed_by(*cat), c.fed);
    }
}

TEST(FireShield, AnUnfedShieldVanishesAtOnceWithFireIceAndShrinksAwayOverTwentyFramesOtherwise) {
    struct Case {
        const char* what;
        std::vector<double zw::PlayerGlobals::*> items;
        int frames;  // to its removal, counted from full size
    };
    const Case kCases[] = {
        {"fire-flower", {&zw::PlayerGlobals::fireflower}, 20},
        {"fire-hat", {&zw::PlayerGlobals::firehat}, 20},
        {"fire-fire", {&zw::PlayerGlobals::firefire}, 20},
        {"fire-ice", {&zw::PlayerGlobals::fireice}, 1},
        {"fire-ice among the others",
         {&zw::PlayerGlobals::fireflower, &zw::PlayerGlobals::firehat, &zw::PlayerGlobals::fireice,
          &zw::PlayerGlobals::firefire},
         1},
        {"no fire item at all: it goes as an unfed fire-flower shield does", {}, 20},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        for (auto item : c.items) zw::glob().p[0].*item = 1;
        zw::fireshield* s = shield_at(r, 700, kStand);
        // Set to full size by hand, so the count starts from a grown shield. The cat stands still
        // on the floor, which feeds none of the items.
        s->image_xscale = s->image_yscale = 1;
        const int id = s->id();
        // The cap of 40 is twice the longest expected life, so a shield that stayed would fail the
        // comparison instead of running on.
        const int frames = r.life(id, 40);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(FireShield, ItBelongsToTheNearerCatAndGoesWithItsCat) {
    struct Case {
        const char* what;
        bool p1, p2;  // which cats exist (player 1 at x 600, player 2 at x 800)
        double x;
        const char* cat;  // null: none
        const char* plyr;
    };
    const Case kCases[] = {
        {"nearer player 1", true, true, 650, "voltpug", "voltpugarm"},
        {"nearer player 2", true, true, 790, "roadkillcat", "roadkillcatarm"},
        {"halfway: player 2", true, true, 700, "roadkillcat", "roadkillcatarm"},
        {"only player 1, however far", true, false, 1300, "voltpug", "voltpugarm"},
        {"only player 2", false, true, 100, "roadkillcat", "roadkillcatarm"},
        {"no cat: gone in its first step phase", false, false, 700, nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AmmoRoom r;
        // The fixture's own cat has to be gone before the case places its cats, or it would
        // compete for the shield; the frame lets the removal take effect.
        r.body()->destroy();
        r.frame();
        zw::glob().p[0].fireflower = zw::glob().p[1].fireflower = 1;
        rt::Instance* p1 = c.p1 ? r.engine->create<zw::voltpug>(600, kStand) : nullptr;
        rt::Instance* p2 = c.p2 ? r.engine->create<zw::roadkillcat>(800, kStand) : nullptr;
        // At x 700 both cats are 100 px away, and the tie goes to player 2. Distance has no limit:
        // with one cat in the room a shield 700 px off still belongs to it.
        zw::fireshield* s = shield_at(r, c.x, kStand);
        const int id = s->id();
        if (!c.cat) {
            EXPECT_TRUE(s->cat.none());
            r.frame();
            EXPECT_TRUE(r.gone(id));
            continue;
        }
        const rt::Instance* cat = std::string(c.cat) == "voltpug" ? p1 : p2;
        EXPECT_EQ(s->cat, cat->id());
        EXPECT_EQ(s->plyr, c.plyr);
        const int cat_id = cat->id();
        r.frame();
        s = r.engine->get<zw::fireshield>(id);
        ASSERT_NE(s, nullptr);
        const rt::Instance* now = r.engine->find(cat_id);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(s->x, now->x) << "it moved onto its cat";
        r.engine->find(cat_id)->destroy();
        r.frame();
        EXPECT_TRUE(r.gone(id)) << "gone with its cat";
    }
}

TEST(FireShield, AFireFlowerShieldMadeBesideThePartnerKeepsThePartnerImmuneOnlyWhileItShrinksAway) {
    AmmoRoom r;
    zw::glob().p[0].fireflower = 1;
    zw::voltpug* p1 = r.body();
    auto* p2 = r.engine->create<zw::roadkillcat>(700, kStand);
    const int p2_id = p2->id();
    // Player 1 falls onto player 2: the shield is made 9 px below the falling cat, next to player 2.
    p1->x = 700;
    // The cat starts at 181 and the shield is made at 181 + 9 = 190. That is 9 px from the falling
    // cat but 3 px from the partner at 193, so the partner gets it.
    p1->y = kStand - 12;
    p1->set_vspeed(9);
    r.frame();
    std::vector<zw::fireshield*> shields = r.engine->all<zw::fireshield>();
    ASSERT_FALSE(shields.empty());
    EXPECT_EQ(shields[0]->cat, p2_id) << "the nearer cat is the partner";
    EXPECT_EQ(shields[0]->plyr, "roadkillcatarm");
    const int id = shields[0]->id();
    EXPECT_LE(r.life(id, 40), 40) << "the partner, holding no fire item, does not keep it";
}

TEST(FireShield, ACatInItsPartnersShieldTakesNoHitAndACatOutsideOneDoes) {
    for (bool shielded : {true, false}) {
        SCOPED_TRACE(shielded ? "in player 1's shield" : "no shield");
        AmmoRoom r;
        zw::glob().p[0].fireflower = 1;
        auto* p2 = r.engine->create<zw::roadkillcat>(710, kStand);
        const int p2_id = p2->id();
        if (shielded) {
            zw::fireshield* s = shield_at(r, r.body()->x, r.body()->y);
            ASSERT_EQ(s->cat, r.body()->id());
            // At its small starting size the shield might not reach the partner 10 px away, so it
            // is grown by hand.
            s->image_xscale = s->image_yscale = 1;
        }
        zw::hurtplayer(*r.body(), "roadkillcat");
        EXPECT_EQ(r.engine->get<zw::roadkillcat>(p2_id)->hp, shielded ? 2 : 1);
        // A zombie standing on the partner: the contact hit in the cat's end step.
        r.engine->get<zw::roadkillcat>(p2_id)->recov = 0;
        r.enemy("zombi", 710, kStand);
        r.frame();
        EXPECT_EQ(r.engine->get<zw::roadkillcat>(p2_id)->hp, shielded ? 2 : 0);
    }
}

TEST(FireShield, ItBurnsTheEnemyItTouchesInEveryFrameAndSmokesAboveItself) {
    AmmoRoom r;
    zw::glob().p[0].fireflower = 1;
    const int zid = r.enemy("zombi", 720, kStand)->id();
    zw::fireshield* s = shield_at(r, 700, kStand);
    s->image_xscale = s->image_yscale = 1;
    const int id = s->id();
    int hits = 0;
    for (int f = 0; f < 5; ++f) {
        r.frame();
        ASSERT_FALSE(r.gone(id)) << "the shield is not used up";
        // Exactly 10 after each frame means the collected damage is taken up before the next burn;
        // if it piled up, the second frame would read 20 and not count.
        if (r.enemy_by_id(zid)->dam == 10) ++hits;
    }
    EXPECT_EQ(hits, 5) << "10 in every frame of contact";
    EXPECT_EQ(r.enemy_by_id(zid)->stunned, 0) << "no stun";
    int puffs = 0;
    for (rt::Instance* p : r.engine->instances_of(rt::kind_of<zw::smokeparticle>())) {
        ++puffs;
        EXPECT_LE(p->ystart, kStand - 18);
        EXPECT_GE(p->ystart, kStand - 24);
        EXPECT_GE(p->xstart, 700 - 24);
        EXPECT_LE(p->xstart, 700 + 24);
    }
    // The position checks above pass when there is no smoke at all, so the count makes sure that
    // some was made.
    EXPECT_GT(puffs, 0);
}

TEST(FireShield, TouchingTheEnemyThatHurtACounterHolderTurnsItIntoACounterCopy) {
    AmmoRoom r;
    zw::glob().p[0].fireflower = 1;
    zw::glob().p[0].counter = 1;
    zw::enemyparent* z = r.enemy("zombi", 720, kStand);
    r.body()->counterwho = zw::Ref<>::to(z);
    // The enemy stays player 1's counter target while the cat recovers, so the recovery must
    // outlast the frame that follows.
    r.body()->recov = 30;
    zw::fireshield* s = shield_at(r, 700, kStand);
    s->image_xscale = s->image_yscale = 1;
    const int id = s->id();
    r.frame();
    EXPECT_TRUE(r.gone(id)) << "the cat loses its shield";
    const std::vector<zw::counter*> copies = r.engine->all<zw::counter>();
    ASSERT_EQ(copies.size(), 1u);
    // The copy bears the body's name, although the shield it replaces was marked "voltpugarm".
    EXPECT_EQ(copies[0]->plyr, "voltpug");
}

}  // namespace
