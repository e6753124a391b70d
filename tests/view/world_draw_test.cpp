// The camera's world draw pass on small fixture rooms of the game's own kinds: the order of its
// layers, the enemy damage it applies once per hit under the red flash, the kinds it draws drawn
// only by it, and the cats composed in their own pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world_room_fixture.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catarm.hpp"
#include "players/catbody.hpp"
#include "run/cosmetic.hpp"
#include "runtime/gfx/frame_drawing.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/gfx/renderer.hpp"

namespace {

using world_test::RecordingRenderer;
using world_test::WorldRoom;
using world_test::shoot;

// Each kind is looked up by its own sprite name in the recorded calls, so the test reads the layer
// order from the indices of those calls and not from pixels.
TEST(WorldDraw, LayersComeInTheirFixedOrderEnemiesArmsCatsGlowLiquids) {
    WorldRoom w("box");
    zw::glob().players = 2;
    // Made in the opposite order to the layers, so instance order cannot explain the result.
    w.room.make("waterbubble", 100, 100);
    // The spark and the fire are both made here but land in different layers: the fire's glow has
    // to come before the spark, although the spark is the older instance.
    w.room.make("sparkpart", 110, 100);
    w.room.make("forestfire", 120, 100);
    w.room.cat(1, 200, 100);
    w.room.cat(0, 150, 100);
    w.enemy("zombi", 60, 100);
    w.draw();
    // The fire appears here as fire2, the sprite of its glow, because the pass draws no forestfire
    // sprite. Each arm stands before its own cat's body, and player 1's pair before player 2's,
    // though player 2's cat was made first.
    const std::vector<std::string> order = {"zombi",          "voltpugarm",  "voltpugidle", "roadkillcatarm",
                                            "roadkillcatidle", "fire2",      "sparkpart",   "waterbubble"};
    // Starting at -1 lets the first sprite sit at index 0 and still count as later than the one
    // before it.
    int last = -1;
    for (const std::string& s : order) {
        const int at = w.renderer.first(s);
        // A missing sprite gives -1. Stopping here reports it as not drawn rather than as too
        // early, and keeps the casts to size_t below from turning -1 into a huge index.
        ASSERT_GE(at, 0) << s << " was not drawn";
        EXPECT_GT(at, last) << s << " came too early";
        last = at;
    }
    // The glow layer is additive; the box water is drawn normally again.
    EXPECT_EQ(w.renderer.calls[static_cast<std::size_t>(w.renderer.first("fire2"))].blend, rt::BlendMode::add);
    EXPECT_EQ(w.renderer.calls[static_cast<std::size_t>(w.renderer.first("waterbubble"))].blend,
              rt::BlendMode::normal);
}

// Drawing and damage share one condition, so each case checks both: with 100 health and a hit of
// 30, a painted zombi ends at 70 and an unpainted one stays at 100.
TEST(WorldDraw, EachGroupOfEnemiesIsDrawnOnlyInItsRooms) {
    struct Case {
        const char* room;
        bool forest;
    };
    // The case forest1shop shows that a name beginning like a forest room's is not enough to bring
    // in the forest enemies.
    for (const Case c : {Case{"forest1", true}, Case{"box", true}, Case{"howtozwomp", true}, Case{"forest1shop", false},
                         Case{"sewers1", false}, Case{"test", false}}) {
        WorldRoom w(c.room);
        zw::enemyparent* z = w.enemy("zombi", 60, 100);
        z->hp = 100;
        shoot(*z, 30);
        w.draw();
        EXPECT_EQ(w.renderer.count("zombi") == 1, c.forest) << c.room;
        // Hits on an enemy whose layer is not painted are never taken from its health.
        EXPECT_EQ(z->hp, c.forest ? 70 : 100) << c.room;
    }
}

// The room is one where a live level would draw the zombi and take the hit, so the live flag alone
// accounts for the empty call list and the untouched health.
TEST(WorldDraw, NothingIsDrawnOrHurtBeforeTheLevelIsLive) {
    WorldRoom w("forest1", false);
    zw::enemyparent* z = w.enemy("zombi", 60, 100);
    z->hp = 100;
    shoot(*z, 30);
    w.room.cat(0, 150, 100);
    w.draw();
    EXPECT_TRUE(w.renderer.calls.empty());
    EXPECT_EQ(z->hp, 100);
}

// The damage is applied in the camera's draw event, so health must fall in a headless run too,
// where the fixture leaves the engine without bank, sink or drawing. Moving the subtraction behind
// a check for a renderer would make the two kinds of run diverge.
TEST(WorldDraw, TwoHitsInOneFrameLowerHealthOnceByTheirSumUnderARedFlash) {
    for (const bool drawn : {true, false}) {
        WorldRoom w("forest1", true, drawn);
        zw::enemyparent* z = w.enemy("zombi", 60, 100);
        z->hp = 100;
        shoot(*z, 25);
        shoot(*z, 25);
        w.draw();  // the draw of the frame in which the hits were dealt
        // The two hits add up in dam before the draw: 25 + 25 = 50, and 100 - 50 leaves 50.
        EXPECT_EQ(z->hp, 50) << (drawn ? "drawn" : "headless");
        if (drawn) {
            ASSERT_EQ(w.renderer.count("zombi"), 1);
            EXPECT_TRUE(w.renderer.calls[static_cast<std::size_t>(w.renderer.first("zombi"))].flash);
            // The flash is state held by the renderer, so one left on would colour whatever is
            // drawn next.
            EXPECT_FALSE(w.renderer.flashing()) << "the flash is cleared after the enemy";
        }
        // The next frames: the hit alarm clears the hit before anything is drawn.
        w.room.run(3);
        // Health has to stay at 50 over the three frames; taking the same 50 a second time would
        // bring it to 0.
        EXPECT_EQ(z->hp, 50) << (drawn ? "drawn" : "headless");
        EXPECT_EQ(z->hurt, 0);
        if (drawn) {
            w.draw();
            EXPECT_FALSE(w.renderer.calls[static_cast<std::size_t>(w.renderer.first("zombi"))].flash);
        }
    }
}

// The pass does not clamp health or remove the enemy: 20 - 50 is kept as -30, so code that looks
// for a dead enemy must accept negative values and not test for exactly zero.
TEST(WorldDraw, HealthLoweredToZeroStaysSoAndTheEnemyIsStillDrawn) {
    WorldRoom w("forest1");
    zw::enemyparent* z = w.enemy("zombi", 60, 100);
    z->hp = 20;
    shoot(*z, 50);
    w.draw();
    EXPECT_EQ(z->hp, -30);
    EXPECT_EQ(w.renderer.count("zombi"), 1);
}

TEST(WorldDraw, TheHitFlashPaintsFlatRedButKeepsEveryPixelsOpacity) {
    WorldRoom w("forest1");
    zw::enemyparent* z = w.enemy("slime", 60.5, 100.5);
    z->hp = 100;
    // Half opacity gives the flash partly transparent pixels to work on, which shows that it
    // replaces the colour and leaves the alpha alone.
    z->image_alpha = 0.5;
    const rt::Image calm = w.draw();
    // No frame runs between the two pictures, so the slime keeps its place and they can be
    // compared pixel by pixel.
    shoot(*z, 10);
    const rt::Image hit = w.draw();
    int painted = 0;
    for (int y = 0; y < calm.height; ++y)
        for (int x = 0; x < calm.width; ++x) {
            const rt::Pixel a = calm.at(x, y), b = hit.at(x, y);
            ASSERT_EQ(rt::pixel_alpha(a), rt::pixel_alpha(b)) << x << "," << y;
            // A fully transparent pixel has no colour to recover, so it is left out of the red
            // check.
            if (rt::pixel_alpha(b) == 0) continue;
            ++painted;
            // Pixels are stored multiplied by their alpha, so a half-opaque red has to be divided
            // back before it equals full red.
            EXPECT_EQ(rt::unpremultiply(b), 0xFF0000u) << x << "," << y;
        }
    // Without a minimum of painted pixels, an empty picture would pass the loop above.
    EXPECT_GT(painted, 20);
}

// The stun's white comes and goes at random from draw to draw, so the first part accepts a range
// of 6 to 39 flashes in 60 draws. A hit takes precedence and makes the flash steady.
TEST(WorldDraw, AStunnedEnemyShowsWhiteSometimesButRedWhenHit) {
    WorldRoom w("forest1");
    zw::enemyparent* z = w.enemy("zombi", 60, 100);
    z->stunned = 1;
    int white = 0;
    for (int i = 0; i < 60; ++i) {
        w.draw();
        white += w.renderer.calls[static_cast<std::size_t>(w.renderer.first("zombi"))].flash;
    }
    EXPECT_GT(white, 5);
    EXPECT_LT(white, 40);
    z->hp = 100;
    shoot(*z, 1);
    // These draws run no frames, so the hit alarm does not count down and the enemy remains hurt
    // through all 20.
    for (int i = 0; i < 20; ++i) {
        const rt::Image img = w.draw();
        ASSERT_TRUE(w.renderer.calls[static_cast<std::size_t>(w.renderer.first("zombi"))].flash);
        bool any_white = false;
        // The recorded flag tells that a flash was on but not its colour, so the painted pixels
        // themselves are searched for white.
        for (rt::Pixel p : img.pixels) any_white |= rt::pixel_alpha(p) > 0 && rt::unpremultiply(p) == 0xFFFFFFu;
        EXPECT_FALSE(any_white) << "a hit replaces the stun's white";
    }
}

// This runs a complete frame instead of the camera's event alone. A kind that also drew itself in
// its own draw event would be counted twice here.
TEST(WorldDraw, KindsTheWorldPassDrawsAreDrawnOnceInAWholeFrame) {
    WorldRoom w("forest1");
    zw::glob().players = 2;
    zw::enemyparent* z = w.enemy("zombi", 60, 100);
    z->hp = 100;
    w.room.cat(0, 150, 60);
    w.room.cat(1, 200, 60);
    w.room.make("forestfire", 120, 100);
    w.room.make("sparkpart", 110, 100);
    // The fixture's draw() empties the list itself, but run_frame() does not go through it, so the
    // list is cleared by hand.
    w.renderer.calls.clear();
    w.e().run_frame();
    for (const char* s : {"zombi", "voltpugarm", "roadkillcatarm", "sparkpart"}) EXPECT_EQ(w.renderer.count(s), 1) << s;
    // The cat's step runs before the drawing and may change its picture, so any one of the three
    // poses is accepted as long as they add up to a single body.
    EXPECT_EQ(w.renderer.count("voltpugidle") + w.renderer.count("voltpugjumpland") + w.renderer.count("voltpugwalk"), 1);
    EXPECT_EQ(w.renderer.count("forestfire"), 0) << "the fire shows only its glow";
}

TEST(CatDrawing, TheCigarShowsHealthWithItsSmoke) {
    struct Case {
        double hp;
        double frame1, frame2;
        int puffs;
    };
    // The two halves of the cigar stand for the two points of health. At 2 both are lit and two
    // puffs rise, at 1 the second half drops to frame 0 with one puff left, and at 0 both are out.
    for (const Case c : {Case{2, 3, 4, 2}, Case{1, 3, 0, 1}, Case{0, 0, 0, 0}}) {
        WorldRoom w("forest1");
        zw::catbody* cat = w.room.cat(0, 150, 100);
        cat->hp = c.hp;
        w.draw();
        const auto& calls = w.renderer.calls;
        const int g1 = w.renderer.first("voltpugcigar1"), g2 = w.renderer.first("voltpugcigar2");
        ASSERT_GE(g1, 0);
        ASSERT_GE(g2, 0);
        EXPECT_EQ(calls[static_cast<std::size_t>(g1)].frame, c.frame1) << c.hp;
        EXPECT_EQ(calls[static_cast<std::size_t>(g2)].frame, c.frame2) << c.hp;
        // This x is measured inside the cat's own 32-pixel picture, not in the room, where the cat
        // stands at 150. With the origin at 16, the cigar sits 5 pixels right of the centre.
        EXPECT_EQ(calls[static_cast<std::size_t>(g1)].x, 21);
        EXPECT_EQ(w.renderer.count("cigarsmoke"), c.puffs) << c.hp;
    }
}

TEST(CatDrawing, HatsTheirOverlaysAndTheLionsSprites) {
    WorldRoom w("forest1");
    zw::glob().players = 2;
    zw::glob().p[0].hat = 18;
    zw::glob().p[1].hat = 5;
    zw::catbody* one = w.room.cat(0, 150, 100);
    w.room.cat(1, 200, 100);
    w.draw();
    const auto& calls = w.renderer.calls;
    // Player 1 wears the lion: its idle picture is swapped and stays swapped in the body.
    EXPECT_EQ(w.renderer.count("voltpugidle"), 0);
    EXPECT_EQ(w.renderer.count("zaplionidle"), 1);
    // The swap is written to the body's sprite_index, so code that compares it with the plain idle
    // sprite after a draw will not find a match.
    EXPECT_EQ(one->sprite_index, zw::sprite_id(w.e(), "zaplionidle"));
    const int h1 = w.renderer.first("voltpughats"), h2 = w.renderer.first("roadkillcathats");
    ASSERT_GE(h1, 0);
    ASSERT_GE(h2, 0);
    // The hat number is used directly as the frame of each cat's hat sheet, so the sheets' frame
    // order must match the numbering.
    EXPECT_EQ(calls[static_cast<std::size_t>(h1)].frame, 18);
    EXPECT_EQ(calls[static_cast<std::size_t>(h2)].frame, 5);
    // Player 2's equine hat moves its cigar 3 px right and 1 px up; player 2 has no tail.
    int cigars = 0;
    for (const auto& c : calls)
        if (c.sprite == "voltpugcigar1") {
            // Both cats use the same cigar sprite, so they are told apart by order: player 1 is
            // composed first and the second call belongs to player 2. Its 24 is the plain 21 plus
            // 3.
            ++cigars;
            if (cigars == 2) {
                EXPECT_EQ(c.x, 24);
                EXPECT_EQ(c.y, 16);
            }
        }
    EXPECT_EQ(cigars, 2);
    EXPECT_EQ(w.renderer.count("voltpugtail"), 0) << "the lion's tail replaces the plain one";
}

// The blink follows the room's clock, not the recovery counter: the cat is hidden when the clock
// divides by five. Clock values 0 to 9 hide it at 0 and 5, which leaves 8 draws.
TEST(CatDrawing, ARecoveringCatIsRedWithItsLocatorAndBlinksOutOneFrameInFive) {
    WorldRoom w("forest1");
    zw::catbody* cat = w.room.cat(0, 150.5, 100.5);
    cat->recov = 30;
    int shown = 0, red = 0;
    for (int i = 0; i < 10; ++i) {
        w.room.gc->image_index = i;  // the room's clock
        const rt::Image img = w.draw();
        const bool drawn = w.renderer.count("voltpugidle") == 1;
        shown += drawn;
        EXPECT_EQ(drawn, i % 5 != 0) << i;
        EXPECT_EQ(w.renderer.count("locs"), drawn ? 1 : 0) << i;
        if (!drawn) continue;
        // The locator keeps its own colours, so the red flash has to cover the composing of the
        // cat and be off when the locator is drawn.
        EXPECT_FALSE(w.renderer.calls[static_cast<std::size_t>(w.renderer.first("locs"))].flash);
        EXPECT_TRUE(w.renderer.calls[static_cast<std::size_t>(w.renderer.first("voltpugidle"))].flash);
        // The view stands at the room's corner, so room and picture coordinates agree, and (150,
        // 98) falls on the middle of the cat's picture.
        red += rt::unpremultiply(img.at(150, 98)) == 0xFF0000u;
    }
    EXPECT_EQ(shown, 8);
    EXPECT_EQ(red, 8) << "the composed cat lands on the screen in red";
}

TEST(CatDrawing, ACatThroughTheGoalIsNotDrawnButItsArmIs) {
    WorldRoom w("forest1");
    zw::catbody* cat = w.room.cat(0, 150, 100);
    cat->active = 0;
    // Recovery would normally bring out the locator, so its absence shows that an inactive cat is
    // skipped before recovery is looked at.
    cat->recov = 10;
    w.draw();
    EXPECT_EQ(w.renderer.count("voltpugidle"), 0);
    EXPECT_EQ(w.renderer.count("locs"), 0);
    EXPECT_EQ(w.renderer.count("voltpugarm"), 1);
}

// Surfaces can vanish at any time, so the pass must check that the cat's picture exists and
// compose it again before showing it. The pixel check rules out a surface that was recreated but
// left empty.
TEST(CatDrawing, ALostPictureIsMadeAgainAndFilledInTheSameFrame) {
    WorldRoom w("forest1");
    zw::catbody* cat = w.room.cat(0, 150.5, 100.5);
    w.renderer.lose_all_surfaces();
    const rt::Image img = w.draw();
    EXPECT_TRUE(w.renderer.surface_exists(static_cast<int>(cat->zwomp)));
    EXPECT_GT(rt::pixel_alpha(img.at(150, 98)), 0u);
}

TEST(CatDrawing, AtALowFrameRateTheLastPictureIsShownAgain) {
    WorldRoom w("forest1");
    w.room.cat(0, 150.5, 100.5);
    // This first draw, at the fixture's 60 frames a second, fills the cat's picture; the slow draw
    // below has nothing else to show.
    w.draw();
    w.e().fps_real = 20;
    const rt::Image img = w.draw();
    // The list holds the second draw's calls alone, so zero means that the body was not composed
    // again.
    EXPECT_EQ(w.renderer.count("voltpugidle"), 0) << "not composed again";
    EXPECT_GT(rt::pixel_alpha(img.at(150, 98)), 0u) << "but still shown";
}

TEST(CatDrawing, TheWidenedViewKeepsBothLocatorsOnScreen) {
    WorldRoom w("forest1");
    zw::glob().players = 2;
    w.room.cat(0, 150, 100);
    w.room.cat(1, 200, 100);
    w.draw();
    EXPECT_EQ(w.renderer.count("locs"), 0);
    // The view grows to one and a half times its normal 360 by 176. Neither cat is recovering, so
    // the wider view is what brings out the locators.
    w.e().view.w = 540;
    w.e().view.h = 264;
    w.draw();
    EXPECT_EQ(w.renderer.count("locs"), 2);
}

}  // namespace

namespace {

TEST(CatDrawing, ScreenshotOfBothCatsInCoopWithDifferentHats) {
    WorldRoom w("forest1");
    zw::glob().players = 2;
    zw::glob().p[0].hat = 3;
    zw::glob().p[1].hat = 12;
    w.room.cat(0, 150.5, 100.5);
    zw::catbody* two = w.room.cat(1, 210.5, 100.5);
    two->xs = -1;  // facing its partner
    const rt::Image img = w.draw();
    // The picture is written to the test's temporary folder to be looked at; it is not compared
    // with a stored one.
    EXPECT_TRUE(rt::write_png(img, ::testing::TempDir() + "world_draw_coop_hats.png"));
    // Each cat shows in its own place, and the two pictures differ (other cat, other hat).
    const rt::Image a = img.crop(134, 82, 32, 32), b = img.crop(194, 82, 32, 32);
    // Each crop is the 32-pixel square a cat's picture covers: it starts at x 134 for the cat at
    // 150.5 and 60 further right for the one at 210.5, so equal indices are equal places in both
    // pictures.
    int painted_a = 0, painted_b = 0, differ = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        painted_a += rt::pixel_alpha(a.pixels[i]) > 0;
        painted_b += rt::pixel_alpha(b.pixels[i]) > 0;
        differ += a.pixels[i] != b.pixels[i];
    }
    EXPECT_GT(painted_a, 100);
    EXPECT_GT(painted_b, 100);
    EXPECT_GT(differ, 50);
}

}  // namespace

namespace {

TEST(CatDrawing, AFastCatLeavesTrailsOfItsOwnPictureExceptInTheFinalBossRoomOrAtLowFrameRates) {
    struct Case {
        const char* room;
        double fps;
        bool trail;
    };
    // The first two cases pin the frame rate limit, with 40 still leaving a trail and 39 not. The
    // last has frames to spare, so there the room alone prevents it.
    for (const Case c : {Case{"forest1", 40, true}, Case{"forest1", 39, false}, Case{"finalboss", 60, false}}) {
        WorldRoom w(c.room);
        w.e().fps_real = c.fps;
        zw::catbody* cat = w.room.cat(0, 150.5, 100.5);
        cat->walkspd = 4.5;
        w.draw();
        const auto trails = w.e().all<zw::motiontrailparticle>();
        // The check stops the test on a wrong count, because trails[0] is read next.
        ASSERT_EQ(trails.size(), c.trail ? 1u : 0u) << c.room << " " << c.fps;
        if (!c.trail) continue;
        const zw::motiontrailparticle* t = trails[0];
        EXPECT_TRUE(t->owns_image);
        // The picture's number is copied now, since the trail may be gone after the 25 frames and
        // must not be read then.
        const int pic = static_cast<int>(t->trail_image);
        const rt::SpriteInfo* info = w.e().bank->info(pic);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->width, 32);
        EXPECT_EQ(info->xorig, 16);
        // The snapshot is the cat's picture: its centre is painted.
        const auto* frames = w.e().bank->frames(pic);
        ASSERT_TRUE(frames && !frames->empty());
        EXPECT_GT(rt::pixel_alpha(frames->front().at(16, 16)), 0u);
        // The cat is stopped before frames run, so the old trail fades without the cat's speed
        // adding new ones.
        cat->walkspd = 0;
        w.room.run(25);
        // Each trail adds a picture to the sprite bank at run time, so one that ended without
        // freeing it would make the bank grow for as long as a cat runs.
        EXPECT_EQ(w.e().bank->info(pic), nullptr) << "the faded trail freed its picture";
    }
}

}  // namespace

namespace {

TEST(WorldDraw, SewerLiquidsInSewerRoomsAndBoxWaterOnlyInTheBox) {
    struct Case {
        const char* room;
        int bubbles, box_bubbles;
    };
    for (const Case c : {Case{"sewers1", 2, 0}, Case{"sewersboss", 2, 0}, Case{"box", 0, 1}, Case{"forest1", 0, 0}}) {
        WorldRoom w(c.room);
        w.room.make("bubble", 100, 100);
        w.room.make("waterbubble", 120, 100);  // box water's bubble is a bubble too
        w.room.make("baseparticle", 140, 100);
        w.draw();
        // In a sewer room the two drawn bubbles are one of each sprite: 2 - 1 = 1 plain bubble
        // here and 0 + 1 = 1 water bubble below. In the box the plain count is 0 and the water
        // bubble comes from the box's own layer.
        EXPECT_EQ(w.renderer.count("bubble"), c.bubbles - (c.bubbles ? 1 : 0)) << c.room;
        EXPECT_EQ(w.renderer.count("waterbubble"), c.box_bubbles + (c.bubbles ? 1 : 0)) << c.room;
        const int spray = w.renderer.first("baseparticle");
        EXPECT_EQ(spray >= 0, c.bubbles > 0) << c.room;
        if (spray >= 0) {
            EXPECT_EQ(w.renderer.calls[static_cast<std::size_t>(spray)].blend, rt::BlendMode::opaque)
                << "spray is written without alpha blending";
        }
        // The liquids change the blend mode on the shared renderer, so the pass has to put it back
        // to normal before it ends, also in rooms that draw no liquid.
        EXPECT_EQ(w.renderer.blend(), rt::BlendMode::normal);
    }
}

TEST(WorldDraw, AForestFireGlowsWithOneToFourScatteredCopiesBeforeItself) {
    WorldRoom w("forest1");
    w.room.make("forestfire", 120, 100);
    for (int i = 0; i < 30; ++i) {
        w.draw();
        // The count includes the fire itself, so one to four copies give 2 to 5 calls. The number
        // varies by draw, hence the 30 repeats.
        const int n = w.renderer.count("fire2");
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 5);
        // The fire is the only thing made in this room, so every recorded call belongs to its glow
        // and must be additive.
        for (const auto& c : w.renderer.calls) EXPECT_EQ(c.blend, rt::BlendMode::add);
    }
}

}  // namespace

namespace {

// How often the arm itself (its last drawing of the frame) is drawn flat white over many draws.
double white_share(bool helping_hand, double charge, int* calls_per_draw) {
    WorldRoom w("forest1");
    zw::glob().p[0].helpinghand = helping_hand ? 1 : 0;
    w.room.cat(0, 150, 100);
    zw::catarm* arm = zw::cat_arm(w.e(), 0);
    EXPECT_NE(arm, nullptr);
    // A function that returns a value cannot use ASSERT_NE, so the failure is recorded above and
    // the null arm is left here by hand.
    if (!arm) return 0;
    arm->charge = charge;
    int white = 0;
    // With 400 draws, a true share of one half strays by about 0.025, so the limits of 0.4 and 0.6
    // in the test lie four such steps away and a chance failure is rare.
    const int draws = 400;
    for (int i = 0; i < draws; ++i) {
        w.draw();
        std::vector<RecordingRenderer::Call> arms;
        for (const auto& c : w.renderer.calls)
            if (c.sprite == "voltpugarm") arms.push_back(c);
        *calls_per_draw = static_cast<int>(arms.size());
        // With the helping hand there are two arm calls in a draw, and the last is the arm itself,
        // so the copy's flash does not enter the share.
        white += !arms.empty() && arms.back().flash;
        EXPECT_EQ(w.renderer.count("charge"), charge > 1 ? 1 : 0) << "the glow while charged";
    }
    return static_cast<double>(white) / draws;
}

}  // namespace

TEST(ArmDrawing, AFullArmFlashesWhiteHalfTheTimeAndThreeFramesInFourWithTheHelpingHand) {
    int calls = 0;
    const double plain = white_share(false, 4, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(plain, 0.4);
    EXPECT_LT(plain, 0.6);
    // The expected share is 0.75: half the draws turn white at the copy and stay so, and half of
    // the rest turn white at the arm, 0.5 + 0.5 × 0.5.
    const double hand = white_share(true, 4, &calls);
    EXPECT_EQ(calls, 2) << "the helping hand's copy first, then the arm";
    EXPECT_GT(hand, 0.65) << "a white flash set for the copy stays for the arm";
    EXPECT_LT(hand, 0.85);
    // An exact comparison with 0 works because no white draw at all gives 0 / 400. The value 3.9
    // lies just under the full charge of 4 and still shows the charge glow.
    EXPECT_EQ(white_share(true, 3.9, &calls), 0) << "below full charge no flash";
    // A charge of exactly 1 is the other edge: the glow needs more than 1, so the helper expects
    // none here.
    EXPECT_EQ(white_share(false, 1, &calls), 0);
}
