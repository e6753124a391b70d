// A cat's death: where its capsule is aimed, the life it spends or the end of the run it starts,
// the room starting over after a death behind the vortex, and the streak copies it is drawn with.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "death_fixture.hpp"
#include "levels/vortex.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/gfx/renderer.hpp"

namespace {

using zw::glob;
using zw_test::DeathRoom;

// Without a partner the platform stands 3/4 down the view and the capsule starts 176 px above it:
// 50 + 132 - 176 = 6 solo, 264 - 176 = 88 widened. With a partner the height comes from its body,
// 200 - 176 = 24 or 120 - 176 = -56, while its x is used just in the widened view.
TEST(CatDeath, TheCapsuleIsAimedAtTheViewsCentreOrThePartner) {
    struct Case {
        const char* what;
        int players, dying;
        double vx, vy, vw, vh;
        bool partner;
        double px, py;              // the partner's body
        double capsule_x, capsule_y;
    };
    const Case cases[] = {
        {"solo, normal view: the view's centre, 44 px above its top", 1, 0, 100, 50, 360, 176, false, 0, 0, 280, 6},
        {"co-op, widened view: 176 px above the partner", 2, 0, 0, 0, 720, 352, true, 500, 200, 500, 24},
        {"co-op, widened view, no partner: where it died, 3/4 down the view", 2, 0, 0, 0, 720, 352, false, 0, 0,
         300, 88},
        {"co-op, normal view: the view's centre at the partner's height", 2, 0, 100, 50, 360, 176, true, 250, 120,
         280, -56},
        {"player 2, widened view: above player 1", 2, 1, 0, 0, 720, 352, true, 500, 200, 500, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeathRoom room("forest1", c.players, 3, 3);
        room.view(c.vx, c.vy, c.vw, c.vh);
        // Placed before the kill, because the capsule is looked up straight after it with no frame
        // run in between. 1 - dying is the other player's index, so one table serves both deaths.
        if (c.partner) room.cat(1 - c.dying, c.px, c.py);
        room.kill(c.dying, 300, 150);
        const rt::Instance* capsule = room.capsule(c.dying);
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->x, c.capsule_x);
        EXPECT_EQ(capsule->y, c.capsule_y);
        const rt::Instance* platform = room.platform(c.dying);
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(platform->x, c.capsule_x - 8);
        EXPECT_EQ(platform->y, c.capsule_y + 176);
        EXPECT_EQ(room.e().sprites->info(platform->sprite_index)->name, c.dying == 0 ? "recovplat" : "roadkillplat");
    }
}

TEST(CatDeath, TheTutorialAimsAtAStationAtOrLeftOfTheDeathOrAnExtraLife) {
    struct Case {
        const char* what;
        // The distance is a figure of its own and need not agree with x: {300, 20} lies 150 px to
        // the side of the death point.
        std::vector<zw::RespawnStation> stations;  // x, distance, extra life
        double expected;
    };
    const double death_x = 150;
    const Case cases[] = {
        {"the nearest, at or left of the death", {{300, 20, false}, {100, 10, false}}, 100},
        {"the nearest lies right: the next one left", {{200, 10, false}, {400, 30, false}, {50, 100, false}}, 50},
        {"an extra-life station on the way counts wherever it lies",
         {{200, 10, false}, {400, 50, true}, {50, 100, false}},
         400},
        {"the nearest's own extra life does not count", {{200, 10, true}, {50, 20, false}}, 50},
        {"none qualifies: the nearest, so the capsule still lands on one", {{200, 10, false}, {300, 20, false}}, 200},
        {"one right at the death point", {{150, 40, false}, {200, 10, false}}, 150},
    };
    // The expected values follow from weighing the stations from the nearest outwards. With the
    // death at 150, {200, 10} fails for lying right, then {400, 50} wins by its extra life before
    // {50, 100} is reached. The nearest can pass by its position alone, and a station at exactly
    // the death point counts as left of it.
    for (const Case& c : cases) EXPECT_EQ(zw::tutorial_respawn_x(c.stations, death_x), c.expected) << c.what;
}

TEST(CatDeath, InTheTutorialTheCapsuleHasNoPlatformAndLetsTheCatOutOnAStation) {
    DeathRoom room("howtozwomp", 1, 3, 0);
    // The stations must be in the room before the kill, as the capsule takes its x at once. This
    // one is 20 px from the death at 320, the other 200 px.
    rt::Instance* near_right = zw::create_named(room.e(), "tutparent", 340, 150);
    rt::Instance* left = zw::create_named(room.e(), "tutparent", 120, 150);
    ASSERT_NE(near_right, nullptr);
    ASSERT_NE(left, nullptr);
    room.kill(0, 320, 150);
    const zw::catrespawn* capsule = room.capsule_of(0);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->x, 120) << "the nearest lies right of the death point";
    EXPECT_EQ(room.platform(0), nullptr) << "its platform went at once";
    EXPECT_EQ(room.count("recovplat"), 0);
    // Only the id is kept from here on: the capsule is destroyed while the frames run, and its
    // pointer must not be read afterwards.
    const int id = capsule->id();
    room.until_gone(id, 60);
    ASSERT_FALSE(room.e().exists(id));
    ASSERT_EQ(room.count("voltpug"), 1);
    const auto* body = static_cast<const zw::catbody*>(room.first("voltpug"));
    EXPECT_EQ(body->x, 120);
    EXPECT_EQ(body->recov, 0) << "no recovery after a station landing";
    EXPECT_EQ(room.count("cosmstockexplosion"), 1);
}

// What is left after the life is spent decides the outcome, together with the partner's count. A
// count of 0 stays at 0 instead of going to -1, and such a death does not start the game-over
// timer.
TEST(CatDeath, ADeathSpendsALifeAndMakesACapsuleOrEndsTheRun) {
    struct Case {
        const char* what;
        int players;
        double live1, live2;
        double live1_after;
        bool capsule;
        bool run_ends;
    };
    const Case cases[] = {
        {"lives left: one spent, a capsule", 1, 3, 0, 2, true, false},
        {"solo, last life: the run ends, no capsule", 1, 1, 0, 0, false, true},
        {"co-op, last life, the partner has lives: no capsule, no game over", 2, 1, 2, 0, false, false},
        {"co-op, last life, the partner has none: the run ends", 2, 1, 0, 0, false, true},
        {"no lives: nothing spent, nothing made", 2, 0, 2, 0, false, false},
        {"solo, no lives: nothing", 1, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeathRoom room("forest1", c.players, c.live1, c.live2);
        // A streak other than 0 going in, so that the check below proves the death clears it.
        glob().murderstreak = 12;
        const int death = room.kill(0, 300, 150);
        EXPECT_EQ(glob().murderstreak, 0);
        EXPECT_EQ(glob().p[0].live, c.live1_after);
        EXPECT_EQ(glob().p[1].live, c.live2) << "the partner's lives stay";
        EXPECT_EQ(room.capsule(0) != nullptr, c.capsule);
        EXPECT_EQ(room.count("recovplat"), c.capsule ? 1 : 0);
        // The timer reads -1 while no game over is under way; 90 is its full count, as no frame
        // has run yet.
        EXPECT_EQ(room.game_over_timer(), c.run_ends ? 90 : -1);
        const auto* d = room.e().find(death);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->speed(), 0);
        EXPECT_EQ(d->gravity, 0);
        EXPECT_EQ(d->image_xscale, 2);
        EXPECT_EQ(d->image_index, 0);
        const std::string sprite = room.e().sprites->info(d->sprite_index)->name;
        // Either explosion picture may come up, so the test accepts both.
        EXPECT_TRUE(sprite == "stockexplosion1" || sprite == "stockexplosion2") << sprite;
        if (c.run_ends) {
            // Kept for last, since the frames move the scene on and d may no longer be valid after
            // them.
            room.frames(90);
            EXPECT_EQ(room.e().room_name(), "gameover");
        }
    }
}

// With the vortex at x 400, a death at 300 is behind it, 420 is inside it and 600 is past it. In
// hell1 the measure runs upwards: from y 200, a death at 100 is 100 px above and counts, while one
// at 150 is just 50 px above and does not.
TEST(CatDeath, BehindTheVortexWithNoPartnerLeftTheRoomStartsOverOrInTheBoxTheRunEnds) {
    struct Case {
        const char* what;
        const char* room;
        int players;
        double live1, live2;
        bool partner;
        double death_x, death_y, vortex_x, vortex_y;
        bool restarts, run_ends;
    };
    const Case cases[] = {
        {"forest1, left of the vortex: starts over", "forest1", 1, 3, 0, false, 300, 150, 400, 0, true, false},
        {"forest1, right of it and outside it: nothing", "forest1", 1, 3, 0, false, 600, 150, 400, 0, false, false},
        {"forest1, inside it: starts over", "forest1", 1, 3, 0, false, 420, 100, 400, 0, true, false},
        {"forest1, co-op, the partner's body is there: nothing", "forest1", 2, 3, 3, true, 300, 150, 400, 0, false,
         false},
        {"forest1, co-op, the partner has lives but no body: starts over", "forest1", 2, 3, 3, false, 300, 150, 400,
         0, true, false},
        {"forest1, solo, last life: no restart, the run ends", "forest1", 1, 1, 0, false, 300, 150, 400, 0, false,
         true},
        {"hell1, more than 88 px above its front: starts over", "hell1", 1, 3, 0, false, 300, 100, 0, 200, true,
         false},
        {"hell1, nearer its front: nothing", "hell1", 1, 3, 0, false, 300, 150, 0, 200, false, false},
        {"box: the run ends with lives left", "box", 1, 3, 0, false, 300, 100, 0, 200, false, true},
        {"cityboss, inside its vortex at the left: starts over", "cityboss", 1, 3, 0, false, 30, 100, 0, 0, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeathRoom room(c.room, c.players, c.live1, c.live2);
        if (c.partner) room.cat(1, 700, 150);
        room.make<zw::vortex>(c.vortex_x, c.vortex_y);
        const double levels = glob().levelsurvd;
        // The game control is made anew when the room starts over, so a changed id is the sign of
        // a restart; the room's name is the same either way.
        const int gc = room.run.gc()->id();
        const int death = room.kill(0, c.death_x, c.death_y);
        // Read after the kill, so 3 has already become 2 and the later check shows that a restart
        // takes no second life.
        const double lives = glob().p[0].live;
        const int took = room.until_gone(death);
        EXPECT_GE(took, 2) << "the animation plays out first";
        EXPECT_EQ(room.e().room_name(), c.room);
        EXPECT_EQ(room.run.gc()->id() != gc, c.restarts);
        EXPECT_EQ(glob().levelsurvd, levels) << "the level is counted once";
        if (c.run_ends) {
            // The timer is still counting at this point, which is why the room checked above has
            // not yet given way to gameover.
            EXPECT_GT(room.game_over_timer(), 0);
            EXPECT_EQ(glob().p[0].live, 0);
            EXPECT_EQ(glob().p[1].live, 0);
        } else {
            EXPECT_EQ(glob().p[0].live, lives) << "only the death's own life is spent";
        }
    }
}

// Counts the pictures drawn of each sprite.
class CountingRenderer : public rt::Renderer {
public:
    explicit CountingRenderer(const rt::SpriteBank& bank) : rt::Renderer(bank, 360, 176) {}
    void draw_sprite_ext(int sprite, double subimg, double x, double y, double xs, double ys, double angle,
                         rt::Colour colour, double alpha) override {
        ++drawn[sprite];
        // The mode is sampled during the call, because the drawing code is free to set another one
        // as soon as it returns.
        blends.insert(blend());
        rt::Renderer::draw_sprite_ext(sprite, subimg, x, y, xs, ys, angle, colour, alpha);
    }
    std::map<int, int> drawn;
    std::set<rt::BlendMode> blends;
};

// At 60 fps the count is the picture itself, one copy for each kill and at times one more: a
// streak of 5 gives 6 or 7. At 10 fps the same streak gives 2, so the number of copies depends on
// the frame rate as well.
TEST(CatDeath, ItIsDrawnAdditivelyWithACopyForEachKillOfTheStreakGoingOn) {
    struct Case {
        double streak, fps;
        int fewest, most;  // pictures, itself included
    };
    const Case cases[] = {{0, 60, 1, 2}, {5, 60, 6, 7}, {5, 10, 2, 2}, {20, 60, 21, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "streak " << c.streak << " at " << c.fps << " fps");
        DeathRoom room("forest1", 1, 0, 0);
        CountingRenderer r(zw_test::stage_sprites());
        room.e().gfx = &r;
        room.e().fps_real = c.fps;
        const int death = room.kill(0, 300, 150);
        // Set after the kill, which resets the streak to 0.
        glob().murderstreak = c.streak;  // the partner goes on killing
        rt::Instance* d = room.e().find(death);
        std::set<int> counts;
        for (int i = 0; i < 40; ++i) {
            r.drawn.clear();
            // The draw event is performed directly instead of by running frames, so the death does
            // not move on between draws. Forty draws give the extra copy the chance to be both
            // present and missing.
            room.e().perform(*d, rt::Ev::draw);
            counts.insert(r.drawn[d->sprite_index]);
        }
        // The set is ordered, so its two ends are the smallest and the largest count. Both are
        // compared for equality: a streak of 5 at 60 fps must show 6 as well as 7.
        EXPECT_EQ(*counts.begin(), c.fewest);
        EXPECT_EQ(*counts.rbegin(), c.most);
        // The modes are not cleared between draws, so a single picture in another mode would fail
        // this.
        EXPECT_EQ(r.blends, std::set<rt::BlendMode>{rt::BlendMode::add});
        // r is declared after room and so destroyed first; the engine must let go of it here.
        room.e().gfx = nullptr;
    }
}

}  // namespace
