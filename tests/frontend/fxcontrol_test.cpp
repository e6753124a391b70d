// The title's backdrop and intro: the wind's walk, the hero's pacing, the logo's timeline with and
// without a skip, the smoke that waits for the cover to go, and the launches that start a run.
#include "frontend/fxcontrol.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "frontend/explosiontitle.hpp"
#include "frontend/titlefly.hpp"
#include "frontend/titlesmoke.hpp"
#include "run/cosmetic.hpp"
#include "title_fixture.hpp"

namespace {

using zw::fxcontrol;
using zw_test::Title;

// Random numbers in the order the walk asks for them.
struct Scripted {
    std::deque<double> values;
    // Hands out the next scripted draw for a pick from 1 to n and checks that it fits, so a script
    // out of step with the walk's questions shows up at once. An empty script fails the test but
    // still has to answer: 2 is a draw on which the wind does not turn.
    double whole(int n) {
        EXPECT_FALSE(values.empty()) << "asked for a whole number from 1 to " << n;
        if (values.empty()) return 2;
        const double v = values.front();
        values.pop_front();
        EXPECT_GE(v, 1);
        EXPECT_LE(v, n);
        return v;
    }
    // The fractional draws share the queue with the whole ones, so their order counts too. Here
    // the limit itself is excluded, whereas whole() accepts n. With nothing left it answers 0,
    // which leaves a gust at its bare 0.05.
    double below(double x) {
        EXPECT_FALSE(values.empty()) << "asked for an amount below " << x;
        if (values.empty()) return 0;
        const double v = values.front();
        values.pop_front();
        EXPECT_LT(v, x);
        return v;
    }
};

TEST(TitleWind, EachStepRunsTheRisingRuleThenTheFallingOneSoATurnActsAtOnce) {
    struct Case {
        const char* what;
        double wind, windir;
        std::vector<double> draws;
        double wind_after, windir_after;
    };
    // The draws are listed in the order they are asked for: first the 1-in-5 pick, then either the
    // extra amount of a gust or the 1-in-4 pick. At a bound the turn takes no draw, so 1.02 with
    // {2, 0} spends both on the fall: 1.02 - 0.05 - 0 is 0.97.
    const Case cases[] = {
        {"rising: 4 in 5 it gusts up by 0.05 and a bit", 0.5, 1, {2, 0.02}, 0.57, 1},
        {"rising: 1 in 5, then 2 to 4 in 4, it eases by 0.05", 0.5, 1, {1, 3}, 0.45, 1},
        {"rising: 1 in 5 then 1 in 4 it turns, and falls in the same step", 0.5, 1, {1, 1, 3, 0.01}, 0.44, -1},
        {"rising at the top bound it turns without a draw, then falls", 1.02, 1, {2, 0}, 0.97, -1},
        {"falling: 4 in 5 it drops by 0.05 and a bit", 0.3, -1, {5, 0.04}, 0.21, -1},
        {"falling: 1 in 5, then 2 to 4 in 4, it picks up by 0.05", 0.3, -1, {1, 4}, 0.35, -1},
        {"falling: 1 in 5 then 1 in 4 it turns; the rising rule has had its turn", 0.3, -1, {1, 1}, 0.3, 1},
        {"falling at the bottom bound it turns without a draw", -0.01, -1, {}, -0.01, 1},
    };
    for (const Case& c : cases) {
        Scripted d{{c.draws.begin(), c.draws.end()}};
        // wind_walk changes both values in place, so it works on copies and the table stays as
        // written.
        double wind = c.wind, windir = c.windir;
        zw::wind_walk(wind, windir, d);
        // Sums such as 0.5 + 0.05 + 0.02 are not exact in binary, hence the tolerance; the
        // direction is a plain 1 or -1 and is compared exactly.
        EXPECT_NEAR(wind, c.wind_after, 1e-12) << c.what;
        EXPECT_EQ(windir, c.windir_after) << c.what;
        // Together with the check for an empty queue in Scripted, this fixes the exact number of
        // draws: one too many fails there, one too few fails here.
        EXPECT_TRUE(d.values.empty()) << c.what << ": draws left over";
    }
}

// The frame goes up at each quarter of wind strength and is held within 0 to 3: 0.74 is still 2
// and 0.75 is 3, but 1 stays at 3 instead of opening a fourth step, and a wind just below zero
// gives 0.
TEST(TitleWind, BendsTheHeroFurtherAsItBlowsHarderAndNotAtAllBelowCalm) {
    const std::pair<double, double> cases[] = {{-0.01, 0}, {0, 0}, {0.24, 0}, {0.25, 1}, {0.5, 2},
                                               {0.74, 2}, {0.75, 3}, {1, 3}, {1.04, 3}};
    for (auto [wind, frame] : cases) EXPECT_EQ(zw::wind_frame(wind), frame) << "wind " << wind;
}

TEST(TitleWind, StaysNearTheRangeAndDrivesTheWindSound) {
    Title t;
    t.start();
    // Both extremes start at 0, so lo only records falls below zero and hi only winds above it.
    double lo = 0, hi = 0;
    for (int i = 0; i < 3000; ++i) {
        t.frames(1);
        lo = std::min(lo, t.fx()->wind);
        hi = std::max(hi, t.fx()->wind);
    }
    // It may stray a little past either bound before it turns back.
    EXPECT_GT(lo, -0.5);
    EXPECT_LT(hi, 1.5);
    // The two limits above would also pass for a wind that never moved; this one proves that the
    // walk gets going.
    EXPECT_GT(hi, 0.7) << "the walk reaches strong winds";
    EXPECT_TRUE(t.run.playing("wind"));
}

// The intro with no skip and with skips by Space at several frames: the menu opens on the frame of
// the skip (or, unskipped, on frame 445), the logo sits moved into place with the cover gone, and
// lands exactly once, 60 frames after the menu opened.
TEST(TitleIntro, OpensTheMenuOnFrame445OrAtTheSkipAndLandsTheLogoOnceSixtyFramesLater) {
    struct Case {
        long skip;  // 0: none
        long opens;
    };
    // The rows take the skip on the very first frame, during the early logo frames, on 326 where
    // the crossfade ends and the logo starts to move, while it is moving, and on 445, where the
    // skip falls together with the menu's own opening.
    const Case cases[] = {{0, 445}, {1, 1}, {120, 120}, {326, 326}, {400, 400}, {445, 445}};
    for (const Case& c : cases) {
        SCOPED_TRACE("skip at frame " + std::to_string(c.skip));
        Title t;
        t.start();
        // Space is down for a single frame, for example down on 120 and up on 121, so the same
        // press cannot also confirm an entry of the menu it has just opened.
        if (c.skip) t.script(std::to_string(c.skip) + " key SPACE down\n" + std::to_string(c.skip + 1) + " key SPACE up\n");
        // Stops one frame short of the opening, so that the next frame alone has to bring the
        // change from "titlani" to "main".
        t.until(c.opens - 1);
        EXPECT_EQ(t.mm()->menu, "titlani");
        t.frames(1);
        EXPECT_EQ(t.mm()->menu, "main");
        const fxcontrol& fx = *t.fx();
        EXPECT_EQ(fx.titfram, fxcontrol::kLogoMoving);
        EXPECT_EQ(fx.titx, 300);
        EXPECT_EQ(fx.tity, 56);
        EXPECT_EQ(fx.titlebga, 0) << "exactly 0, not a rounding error away";
        EXPECT_EQ(fx.suba, 0);
        // The landing alarm is set in the opening frame itself and still reads its full 60 there.
        // After 59 more frames the logo is still moving, and the 60th lands it.
        EXPECT_EQ(fx.alarm[fxcontrol::kLandAlarm], 60);
        t.frames(59);
        EXPECT_EQ(t.fx()->titfram, fxcontrol::kLogoMoving);
        EXPECT_EQ(t.run.engine->count<zw::cosmstockexplosion>(), 0);
        t.frames(1);
        EXPECT_EQ(t.fx()->titfram, fxcontrol::kLogoLanded);
        // Landing lowers the logo by one pixel, from 56 to 57, while the flash is placed at 56.
        // The extra pixel also serves as a counter, as a repeated landing would have to leave 57
        // for the test to notice.
        EXPECT_EQ(t.fx()->tity, 57);
        EXPECT_EQ(t.run.engine->count<zw::cosmstockexplosion>(), 1);
        zw::cosmstockexplosion* flash = t.run.engine->first<zw::cosmstockexplosion>();
        EXPECT_EQ(flash->x, 300);
        EXPECT_EQ(flash->y, 56);
        // No second landing: the end test waited while the landing alarm ran.
        t.frames(200);
        EXPECT_EQ(t.fx()->titfram, fxcontrol::kLogoLanded);
        EXPECT_EQ(t.fx()->tity, 57);
        // Asks only that the alarm is not running, whatever value a spent alarm rests at.
        EXPECT_FALSE(t.fx()->alarm[fxcontrol::kLandAlarm] > 0);
    }
}

// The hundred crossfade steps fall on frames 227 to 326, so 325 is the ninety-ninth. Frame 326
// does double duty: it ends the crossfade and already makes the first of the forty logo steps,
// which therefore run to frame 365.
TEST(TitleIntro, CrossfadesFromFrame227ForAHundredFramesThenMovesTheLogoForty) {
    Title t;
    t.start();
    t.until(226);
    EXPECT_EQ(t.fx()->titfram, 226);
    EXPECT_EQ(t.fx()->suba, 0);
    t.frames(1);
    EXPECT_EQ(t.fx()->titfram, 227);
    EXPECT_NEAR(t.fx()->suba, 0.01, 1e-12) << "the crossfade starts on the frame 227 is reached";
    t.until(325);
    EXPECT_EQ(t.fx()->titfram, 227);
    t.frames(1);
    EXPECT_EQ(t.fx()->titfram, 228) << "after the hundredth step";
    // The logo gains one pixel a frame to the right: 181 here, 220 after 39 more frames, and 80
    // frames later the 300 at which the menu opens on frame 445. Its height covers only 31 pixels
    // in those 39 frames, so the two do not keep the same pace.
    EXPECT_EQ(t.fx()->titx, 181);
    EXPECT_EQ(t.fx()->tity, 87);
    EXPECT_DOUBLE_EQ(t.fx()->titlebga, 0.975);
    t.until(365);
    EXPECT_EQ(t.fx()->titlebga, 0) << "forty steps of 0.025";
    EXPECT_EQ(t.fx()->tity, 56);
    EXPECT_EQ(t.fx()->titx, 220);
}

TEST(TitleSmoke, RisesOnlyOnceTheCoverIsGoneAndDriftsWithTheWind) {
    Title t;
    t.start();
    // Frame 364 is the thirty-ninth cover step: 1 - 39 * 0.025 leaves 0.025, the last frame on
    // which smoke must still be held back.
    t.until(364);
    EXPECT_GT(t.fx()->titlebga, 0);
    EXPECT_EQ(t.run.engine->count<zw::titlesmoke>(), 0) << "no smoke under the intro's cover";
    t.frames(40);
    ASSERT_GT(t.run.engine->count<zw::titlesmoke>(), 0);
    zw::titlesmoke* puff = t.run.engine->all<zw::titlesmoke>().back();
    const double x0 = puff->x, y0 = puff->y, a0 = puff->image_alpha;
    // The puff is looked up again by id after the frame, because a puff may be gone by then and
    // the old pointer must not be followed.
    const int id = puff->id();
    t.frames(1);
    puff = t.run.engine->get<zw::titlesmoke>(id);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->y, y0 - 1);
    // The wind is read after the frame, so the drift is measured against the wind as that frame
    // left it; at a wind of 0.6 the puff would move 0.4 pixels.
    EXPECT_NEAR(puff->x, x0 + t.fx()->wind / 1.5, 1e-9);
    EXPECT_NEAR(puff->image_alpha, a0 - 0.01, 1e-12);
}

// The hero walks left from 190 half a pixel a frame, knocks the sign at 169, rests 30 frames,
// walks right to 191, rests, and turns back. The turn comes before the walk's step in the frame
// both fall on.
TEST(TitleSignWalk, PacesBetween169And191RestingThirtyFramesAtEachEnd) {
    struct Step {
        long frame;
        double vpx, vpdir;
    };
    // Half a pixel a frame is one whole pixel on every second frame: 21 pixels from 190 put him at
    // 169 on frame 42. The rest starts on 44, and 44 + 30 = 74 both turns him and takes his first
    // step, to 170. The right end follows the same count: 191 on 116, rest on 118, off again on
    // 148.
    const Step steps[] = {{1, 190, -1}, {2, 189, -1}, {4, 188, -1}, {42, 169, -1}, {44, 169, 0},
                          {73, 169, 0}, {74, 170, 1}, {76, 171, 1},  {116, 191, 1}, {118, 191, 0},
                          {147, 191, 0}, {148, 190, -1}, {150, 189, -1}};
    Title t;
    t.start();
    bool knocked_early = false;
    for (const Step& s : steps) {
        // Runs forward only, so the steps must stand in rising order of frames. Going frame by
        // frame lets the knock be looked for between the listed steps too.
        while (t.run.engine->frame() < s.frame) {
            t.frames(1);
            if (t.run.engine->frame() < 44 && t.run.playing("titlesignhit")) knocked_early = true;
            if (t.run.engine->frame() == 44) {
                EXPECT_TRUE(t.run.playing("titlesignhit")) << "the knock at the left end";
            }
        }
        EXPECT_EQ(t.fx()->vpx, s.vpx) << "frame " << s.frame;
        EXPECT_EQ(t.fx()->vpdir, s.vpdir) << "frame " << s.frame;
    }
    EXPECT_FALSE(knocked_early);
}

TEST(TitleSignWalk, StandsStillWhileALaunchIsUnderWay) {
    Title t;
    t.start();
    t.mm()->menu = "ani";
    // In 40 frames a pacing hero would have taken 20 steps and stood at 170.
    t.frames(40);
    EXPECT_EQ(t.fx()->vpx, 190);
}

// A campaign launch: the hero rises from alarm 1 on and the explosion comes when he reaches -90,
// or at once on O; it sets the starting lives and goes to the first level.
TEST(TitleLaunch, ExplosionsSetTheStartingLivesAndGoToTheRunsFirstRoomOnce) {
    struct Case {
        const char* what;
        int players;
        double liveii_before;
        std::vector<long> o_presses;  // frames after the rise began
        bool endless;
        double livei, liveii;
        const char* room;
    };
    // The lives given at the start are 3 for a lone player and 2 each for a pair. The second row
    // starts with player 2 still holding 2 lives from before, which a solo launch must bring down
    // to 0.
    const Case cases[] = {
        {"solo campaign, risen to the top", 1, 0, {}, false, 3, 0, "forest1"},
        {"solo campaign after a won co-op run: player 2 is out", 1, 2, {}, false, 3, 0, "forest1"},
        {"co-op campaign", 2, 0, {}, false, 2, 2, "forest1"},
        {"solo campaign, O pressed three times on the way up", 1, 0, {20, 22, 24}, false, 3, 0, "forest1"},
        {"co-op endless, O pressed during the spin", 2, 0, {10}, true, 2, 2, "box"},
        {"solo endless, O pressed twice", 1, 0, {10, 12}, true, 3, 0, "box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Title t;
        t.start(c.players);
        zw::glob().p[1].live = c.liveii_before;
        t.script("1 pad0 connect\n1 pad1 connect\n");
        t.until(460);
        ASSERT_EQ(t.mm()->menu, "main");
        t.mm()->menu = "ani";
        const long from = t.run.engine->frame();
        // Stands in for the menu's choice: with "ani" set and the alarm at 1, the launch begins on
        // the next frame. Endless goes through the spin, the campaign through the rise.
        if (c.endless) t.fx()->alarm[fxcontrol::kSpinAlarm] = 1;
        else t.fx()->alarm[fxcontrol::kRiseAlarm] = 1;
        std::string presses;
        // Each press lasts one frame and the listed presses are two apart, so there is a release
        // between them and each counts as a new one.
        for (long f : c.o_presses)
            presses += std::to_string(from + f) + " pad0 32769 down\n" + std::to_string(from + f + 1) + " pad0 32769 up\n";
        t.script(presses);
        int most = 0;
        double livei_during = -1;
        // The rise alone takes 231 frames, so 300 leaves some time for the explosion as well; the
        // limit keeps a launch that never leaves the title from looping forever.
        for (int i = 0; i < 300 && t.room() == "title"; ++i) {
            t.frames(1);
            if (t.room() != "title") break;
            const int n = t.run.engine->count<zw::explosiontitle>();
            // Kept from the first frame that has an explosion; if none ever came, the -1 would
            // remain and fail the check below.
            if (n > 0 && livei_during < 0) livei_during = zw::glob().p[0].live;
            most = std::max(most, n);
        }
        EXPECT_EQ(t.room(), c.room);
        EXPECT_EQ(livei_during, 1) << "an explosion takes the lives down to 1 while it plays";
        // Each O press makes its own explosion and they overlap, so three presses show three at
        // once. Without a press there is still the one at the top of the rise, hence at least 1.
        EXPECT_EQ(most, std::max<int>(1, static_cast<int>(c.o_presses.size())));
        EXPECT_EQ(zw::glob().p[0].live, c.livei);
        EXPECT_EQ(zw::glob().p[1].live, c.liveii);
        const auto rooms = t.rooms_entered();
        EXPECT_EQ(std::count(rooms.begin(), rooms.end(), std::string(c.room)), 1) << "one room change";
    }
}

TEST(TitleLaunch, TheCampaignExplosionComesWhenTheRisingHeroReachesMinus90) {
    Title t;
    t.start();
    t.until(460);
    t.mm()->menu = "ani";
    t.fx()->alarm[fxcontrol::kRiseAlarm] = 60;
    t.frames(60);
    EXPECT_EQ(t.fx()->ani, 1);
    EXPECT_EQ(t.fx()->vpy, 140) << "the rise begins in the frame of the alarm";
    // One pixel a frame from 140: 229 frames later he is at 140 - 229 = -89, one short of the
    // height that sets off the explosion.
    t.frames(229);
    EXPECT_EQ(t.fx()->vpy, -89);
    EXPECT_EQ(t.run.engine->count<zw::explosiontitle>(), 0);
    t.frames(1);
    EXPECT_EQ(t.fx()->vpy, -90) << "231 frames of rising";
    ASSERT_EQ(t.run.engine->count<zw::explosiontitle>(), 1);
    EXPECT_EQ(t.run.engine->first<zw::explosiontitle>()->x, 230);
    EXPECT_EQ(t.run.engine->first<zw::explosiontitle>()->y, 118);
}

TEST(TitleLooks, AfterACampaignWinTheTitleHasFliesItsOwnMusicAndNoHeroAtWork) {
    for (double beaten : {0.0, 1.0}) {
        SCOPED_TRACE(beaten == 1 ? "beaten look" : "normal look");
        Title t;
        // The flags go in through start's callback, since the flies and the loops are checked
        // straight after it, before the test runs a frame.
        t.start(1, 0, [beaten] {
            zw::glob().beatgame = beaten;
            zw::glob().beatsp = beaten;
        });
        EXPECT_EQ(t.run.engine->count<zw::titlefly>(), beaten == 1 ? 2 : 0) << "flies only in the beaten look";
        EXPECT_EQ(t.run.playing("titleflies"), beaten == 1);
        EXPECT_EQ(t.run.playing("bgtitle"), beaten == 0);
        EXPECT_EQ(t.run.playing("titleroomba"), beaten == 0);
        t.until(500);
        // At the pace of the walk test one round takes 148 frames, so on frame 500 the pacing hero
        // rests at 169, and 190 can only mean that he never set out.
        EXPECT_EQ(t.fx()->vpx == 190, beaten == 1) << "the hero paces only in the normal look";
        EXPECT_EQ(t.run.engine->count<zw::titlesmoke>() == 0, beaten == 1) << "and only he smokes";
        for (zw::titlefly* fly : t.run.engine->all<zw::titlefly>()) {
            EXPECT_LE(std::abs(fly->x - fly->xstart), 3);
            EXPECT_LE(std::abs(fly->y - fly->ystart), 3);
        }
    }
}

TEST(TitleMusic, TheTitleLoopsComeBackWhenTheyStopButTheRoombaWaitsDuringALaunch) {
    struct Case {
        const char* what;
        const char* menu;
        double beatsp;
        bool roomba, bg;
    };
    const Case cases[] = {
        {"at the menu both come back", "main", 0, true, true},
        {"during a launch only the backing loop does", "ani", 0, false, true},
        {"once the campaign was won neither does", "main", 1, false, false},
    };
    for (const Case& c : cases) {
        Title t;
        t.start();
        t.frames(5);
        t.mm()->menu = c.menu;
        // Set once the title is already running, and without beatgame, so it shows that the loops
        // follow beatsp at the moment they would be restarted.
        zw::glob().beatsp = c.beatsp;
        t.run.mixer.stop_all();
        t.frames(1);
        EXPECT_EQ(t.run.playing("titleroomba"), c.roomba) << c.what;
        EXPECT_EQ(t.run.playing("bgtitle"), c.bg) << c.what;
        EXPECT_TRUE(t.run.playing("wind")) << c.what << ": the wind always sounds again";
    }
}

}  // namespace
