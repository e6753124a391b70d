// The run set-up as drawn: the previews' layers with the hats' own rules, the marks for fewer than
// two pads, the rows' values lit only on their own row, the endless page alone, and the controls
// overlays' opacities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/mmcontrol.hpp"
#include "game/globals.hpp"
#include "runtime/gfx/renderer.hpp"
#include "title_fixture.hpp"
#include "recording_renderer.hpp"

namespace {

using zw::glob;

using zw_test::RecordingRenderer;

// The set-up open on the title with a recording renderer; `pads` pads connected.
struct DrawnSetUp {
    // The sink and renderer are attached only after the set-up has opened, so the frames spent
    // getting there are not recorded. SPACE goes down in frame 1, the same frame in which the pads
    // connect, ahead of the jump to the state.
    explicit DrawnSetUp(const char* state = "zwomppaign", int pads = 2, int players = 1) : rec(t.bank) {
        t.start(players);
        std::string script = "1 key SPACE down\n2 key SPACE up\n";
        for (int p = 0; p < pads; ++p) script += "1 pad" + std::to_string(p) + " connect\n";
        t.script(script);
        t.frames(2);
        t.mm()->go({state, 1});
        t.frames(1);
        rt::Engine& e = *t.run.engine;
        e.draw_sink = &rec;
        e.gfx = &rec;
    }
    // The engine belongs to t, which outlives rec because members are destroyed in reverse order.
    // Clearing both pointers keeps the engine from holding a destroyed recorder while it shuts
    // down.
    ~DrawnSetUp() {
        rt::Engine& e = *t.run.engine;
        e.draw_sink = nullptr;
        e.gfx = nullptr;
    }
    // The menu's draw event alone.
    void draw() {
        // Dropping the earlier calls makes the counts and absences checked afterwards refer to
        // this draw alone. No step runs, so hats, rows and opacities written by a test are drawn
        // just as they were set.
        rec.calls.clear();
        t.run.engine->perform(*t.mm(), rt::Ev::draw);
    }
    zw::mmcontrol& mm() const { return *t.mm(); }
    zw_test::Title t;
    RecordingRenderer rec;
};

TEST(RunSetupDrawn, TheLionHatGivesTheHeroTheLionBodyAndPlayerTwoOnlyTheLionHat) {
    DrawnSetUp d;
    glob().p[0].hat = 18;
    glob().p[1].hat = 18;
    d.draw();
    for (const char* s : {"zapliontail", "zaplionidle", "zaplionhead", "roadkillcatidle", "roadkillcatlionhat"})
        EXPECT_FALSE(d.rec.of(s).empty()) << s << " was not drawn";
    EXPECT_TRUE(d.rec.of("voltpugidle").empty());
    EXPECT_TRUE(d.rec.of("voltpugtail").empty());
    EXPECT_TRUE(d.rec.drew("voltpughats", 18));
    EXPECT_TRUE(d.rec.drew("roadkillcathats", 18));

    // Going back to hat 0 in the same set-up shows that body and tail are chosen at draw time,
    // with nothing of the lion lingering from the previous draw.
    glob().p[0].hat = 0;
    d.draw();
    EXPECT_FALSE(d.rec.of("voltpugidle").empty());
    EXPECT_FALSE(d.rec.of("voltpugtail").empty());
    EXPECT_TRUE(d.rec.of("zaplionhead").empty());
}

TEST(RunSetupDrawn, TheEquineHatMovesTheCigarAndItsSmoke) {
    struct Case {
        double hat;
        double cigar_x, cigar_y;
    };
    // The cigar rests at 21, 17. Hat 5 shifts it by 3 and -1 to 24, 16, while hat 4 is the
    // control: a hat that leaves it where it was.
    for (const Case& c : {Case{0, 21, 17}, Case{5, 24, 16}, Case{4, 21, 17}}) {
        SCOPED_TRACE(c.hat);
        DrawnSetUp d;
        glob().p[0].hat = c.hat;
        glob().p[1].hat = 0;
        d.draw();
        const auto cigars = d.rec.of("voltpugcigar1");
        ASSERT_EQ(cigars.size(), 2u) << "one per preview";
        EXPECT_EQ(cigars[0].x, c.cigar_x);
        EXPECT_EQ(cigars[0].y, c.cigar_y);
        EXPECT_EQ(cigars[0].frame, 3) << "the cigar of a cat at full health";
        EXPECT_EQ(d.rec.of("voltpugcigar2")[0].frame, 4);
        const auto smoke = d.rec.of("cigarsmoke");
        // Four puffs for two cigars. Their offsets are taken from the cigar, so with hat 5 the
        // first puff must lie at x 27 and the second at y 18.
        ASSERT_EQ(smoke.size(), 4u);
        EXPECT_EQ(smoke[0].x, c.cigar_x + 3);
        EXPECT_EQ(smoke[1].y, c.cigar_y + 2);
        EXPECT_DOUBLE_EQ(smoke[0].alpha, 0.6);
        EXPECT_EQ(cigars[1].x, 21) << "player 2 without a hat keeps the cigar in place";
    }
}

TEST(RunSetupDrawn, FewerThanTwoPadsMarkTheChoiceOfTwoPlayers) {
    for (int pads : {0, 1, 2}) {
        SCOPED_TRACE(pads);
        DrawnSetUp d("zwomppaign", pads);
        d.draw();
        EXPECT_EQ(d.rec.drew("zwompops", 6), pads < 2);
        EXPECT_EQ(d.rec.drew("zwompops", 15), pads < 2);
        const auto marker = d.rec.of("zwompops");
        bool on_one = false;
        // The last call with frame 9 decides. With none drawn on_one stays false, so a missing
        // marker fails just like one at x 180 or beyond.
        for (const auto& c : marker)
            if (c.frame == 9) on_one = c.x < 180;
        EXPECT_TRUE(on_one) << "the marker stays on one player";
    }
}

TEST(RunSetupDrawn, ValuesLightUpOnlyWhileTheirOwnRowIsSelected) {
    struct Case {
        double option, cs, aim;
        std::vector<double> frames;  // frames that must be drawn
        std::vector<double> not_frames;
    };
    // On row 6 frame 14 replaces 13 and scheme 1 uses 24, not 31. On row 7 frame 27 replaces 26
    // and scheme 2, now off its row, uses 32, not 25. Both lists are needed, since a value drawn
    // lit and unlit at once would pass the first.
    const Case cases[] = {
        {6, 1, 1, {14, 24, 26, 35}, {13, 31, 27, 28}},
        {7, 2, 0, {13, 32, 27, 29}, {14, 25, 26, 36}},
        {1, 0, 1, {1, 13, 30, 26, 35, 37, 11, 7}, {0, 23, 28, 38, 12, 8}},
        {4, 0, 1, {8}, {7}},
        {9, 0, 1, {12}, {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        DrawnSetUp d;
        d.mm().option = c.option;
        glob().p[0].cs = c.cs;
        glob().p[0].aimassist = c.aim;
        d.draw();
        for (double f : c.frames) EXPECT_TRUE(d.rec.drew("zwompops", f)) << "frame " << f;
        for (double f : c.not_frames) EXPECT_FALSE(d.rec.drew("zwompops", f)) << "frame " << f;
    }
}

TEST(RunSetupDrawn, TheEndlessSetUpAddsItsBackgroundAndItsPageShowsAlone) {
    DrawnSetUp endless("eternazwomp");
    endless.draw();
    EXPECT_TRUE(endless.rec.drew("zwompmenu", 0));
    EXPECT_TRUE(endless.rec.drew("zwompmenu", 1));

    DrawnSetUp campaign("zwomppaign");
    campaign.draw();
    EXPECT_TRUE(campaign.rec.drew("zwompmenu", 0));
    EXPECT_FALSE(campaign.rec.drew("zwompmenu", 1));

    DrawnSetUp page("eternawhat");
    page.draw();
    EXPECT_TRUE(page.rec.drew("eternawhatmenu", 0));
    EXPECT_TRUE(page.rec.of("zwompmenu").empty());
    EXPECT_TRUE(page.rec.of("zwompops").empty());
}

TEST(RunSetupDrawn, EachOverlayShowsAtItsDriversOpacityAndPlayerTwosAlsoInASoloGame) {
    struct Case {
        double ovoi, ovoii;
        std::vector<std::pair<double, double>> want;  // x of the overlay's origin, backing opacity
        double picture;
    };
    // An opacity of 1 is capped at 0.85 for both layers. At 0.3 the backing takes the value as it
    // is and the picture twice that, 0.6.
    const Case cases[] = {
        {0, 0, {}, 0},
        {1, 0, {{0, 0.85}}, 0.85},
        {0, 0.3, {{187, 0.3}}, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ovoi) + " " + std::to_string(c.ovoii));
        DrawnSetUp d;
        d.mm().ovoi = c.ovoi;
        d.mm().ovoii = c.ovoii;
        d.draw();
        const auto sheet = d.rec.of("zwompcontrolsov");
        // A visible overlay makes three calls from this sheet, so the count also proves that a
        // hidden one draws nothing, and the assert guards the indexing below.
        ASSERT_EQ(sheet.size(), 3 * c.want.size());
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(sheet[3 * i].frame, 2) << "the backing first";
            EXPECT_EQ(sheet[3 * i].x, c.want[i].first);
            EXPECT_DOUBLE_EQ(sheet[3 * i].alpha, c.want[i].second);
            EXPECT_DOUBLE_EQ(sheet[3 * i + 1].alpha, c.picture);
            EXPECT_DOUBLE_EQ(sheet[3 * i + 2].alpha, c.picture);
        }
    }
}

}  // namespace
