// What the pause shows: the flickering picture in its owner's colours, the paper (in the final
// boss room weighted by the mind's health as it stood when the game paused), the number texts, the
// saved notice's fade, and the picture on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "drawn_game_fixture.hpp"
#include "game/calibration_screen.hpp"
#include "game/drawing.hpp"
#include "game/final_mind.hpp"
#include "kind_fixture.hpp"
#include "pause_fixture.hpp"
#include "runtime/core/engine_fixture.hpp"
#include "runtime/input/input.hpp"
#include "startup/fonts.hpp"

namespace {

using zw_test::PauseRoom;

TEST(PausePicture, EachFrameTheOwnersColoursTenToFourteenTitlesAndAtMostOneEerieLine) {
    struct Case {
        const char* tag;
        const char* title;
        bool green, red;  // corner colours seen over the frames
    };
    // The three tags cover one owner, the other, and both together. The title differs only for the
    // second, so a pause owned by both shows the same title as the first.
    const Case cases[] = {
        {"vp", "PAEHWSED", true, false},
        {"rk", "PLAEHYER 2 PAEHWSED", false, true},
        {"both", "PAEHWSED", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        rt::Random rnd(5);
        // Gathered over all the frames: a single picture need not show each colour, font or number
        // of copies, but 3000 of them should.
        bool green = false, red = false, mixed = false;
        int eerie_frames = 0;
        std::set<int> fonts, copies;
        for (int frame = 0; frame < 3000; ++frame) {
            const zw::PausePicture p = zw::roll_pause_picture(rnd, c.tag);
            // The number of corners in this one picture that carry green and red. Both above zero
            // in the same picture is what counts as mixed, which colours taking turns from frame
            // to frame would not satisfy.
            int g = 0, r = 0;
            for (rt::Colour k : p.corners) {
                EXPECT_TRUE(rt::colour_red(k) == 0 || rt::colour_green(k) == 0) << "one channel a corner";
                EXPECT_EQ(rt::colour_blue(k), 0);
                g += rt::colour_green(k) > 0;
                r += rt::colour_red(k) > 0;
            }
            green = green || g > 0;
            red = red || r > 0;
            mixed = mixed || (g > 0 && r > 0);
            fonts.insert(p.font);
            int titles = 0, lines = 0;
            for (const zw::PauseText& t : p.texts) {
                if (t.text == c.title) {
                    // Any text that is not the owner's title has to be one of the known eerie
                    // lines, so a stray text fails here.
                    ++titles;
                } else {
                    ++lines;
                    EXPECT_NE(std::find(zw::kEerieLines.begin(), zw::kEerieLines.end(), t.text), zw::kEerieLines.end());
                }
                // The ranges are half open: positions stay inside the 720 x 352 picture, scales
                // below 1.5 and angles below a full turn.
                EXPECT_TRUE(t.x >= 0 && t.x < 720 && t.y >= 0 && t.y < 352);
                EXPECT_TRUE(t.xscale >= 1 && t.xscale < 1.5 && t.yscale >= 1 && t.yscale < 1.5);
                EXPECT_TRUE(t.angle >= 0 && t.angle < 360);
            }
            copies.insert(titles);
            EXPECT_LE(lines, 1);
            // The index is negative when no line was rolled, and it must agree with the texts
            // actually listed.
            EXPECT_EQ(lines == 1, p.eerie >= 0);
            eerie_frames += lines;
        }
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(mixed, c.green && c.red) << "under both, corners mix within a frame";
        EXPECT_EQ(fonts, (std::set<int>{0, 1, 2}));
        EXPECT_EQ(copies, (std::set<int>{10, 11, 12, 13, 14}));
        // 1 - (31/32)^12 of the frames or so: a line now and then, never every frame.
        EXPECT_GT(eerie_frames, 600);
        EXPECT_LT(eerie_frames, 1500);
    }
}

TEST(PausePaper, TheSecondLookAfterAWinAndInTheFinalBossRoomThePairWeightedByTheMind) {
    struct Case {
        const char* name;
        double beat;
        const char* room;
        zw::MindReading mind;
        // Compared as a list, so the order of the sheets is checked along with their number.
        std::vector<std::pair<double, double>> sheets;  // frame, opacity
    };
    const zw::MindReading none, full{true, 1, false}, dead{true, 0, true}, half{true, 0.5, false};
    // In the final room the two looks share an opacity of 0.125 by the mind's health: at half
    // health each gets 0.0625. A sheet whose share is 0 is still listed. The sheet for a win comes
    // before the pair and does not depend on the mind.
    const Case cases[] = {
        {"plain paper", 0, "forest1", none, {{0, 0.25}}},
        {"after a win", 1, "forest1", none, {{1, 0.25}}},
        {"final room, no mind", 0, "finalboss", none, {}},
        {"final room, mind at full health", 0, "finalboss", full, {{0, 0.125}, {1, 0}}},
        {"final room, mind at no health", 0, "finalboss", dead, {{0, 0}, {1, 0.125}}},
        {"final room, half", 0, "finalboss", half, {{0, 0.0625}, {1, 0.0625}}},
        {"final room after a win", 1, "finalboss", full, {{1, 0.25}, {0, 0.125}, {1, 0}}},
        {"a mind elsewhere counts for nothing", 0, "forest1", half, {{0, 0.25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zw::GameGlobals g;
        g.beatmp = c.beat;
        std::vector<std::pair<double, double>> got;
        for (const zw::PaperSheet& s : zw::pause_paper(g, c.room, c.mind)) got.emplace_back(s.frame, s.alpha);
        // Plain equality is enough here because these opacities are sums of powers of two and so
        // exact in binary.
        EXPECT_EQ(got, c.sheets);
    }
}

// The final boss's mind as the pause reads it.
class t_mind : public rt::Instance, public zw::FinalMind {
public:
    double hp = 100000, hpstart = 100000;
    double mind_hp() const override { return hp; }
    double mind_hpstart() const override { return hpstart; }
    void on_draw() override {}
};
// Registered under the mind's name but without the FinalMind interface, so there is no health to
// ask it for.
class t_plain : public rt::Instance {
    void on_draw() override {}
};

TEST(PauseMind, TheMindsHealthShareIsHeldWithinZeroAndOneAndTakenWhenTheGamePauses) {
    struct Case {
        double hp, hpstart;
        bool visible;
        double ratio;
    };
    // A quarter of the health gives 0.25, while -3000 is held at 0 and 120000 at 1. A starting
    // health of 0 reads as unhurt, so no division by zero reaches the result.
    const Case cases[] = {
        {100000, 100000, false, 1}, {25000, 100000, true, 0.25}, {0, 100000, false, 0},
        {-3000, 100000, true, 0},   {120000, 100000, false, 1},  {500, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + " of " + std::to_string(c.hpstart));
        // The globals are shared by the whole process, so each case begins from fresh ones.
        zw::glob() = zw::GameGlobals{};
        rt::KindRegistry reg{rt::KindRegistry::global()};
        zw_test::add_kind<t_mind>(reg, "guymind");
        rt::Engine e(rt_test::rooms({rt_test::room("finalboss")}), reg);
        e.start();
        // The cast holds because this registry's guymind was added as a t_mind just above.
        auto* m = static_cast<t_mind*>(e.create(reg.find("guymind"), 0, 0));
        m->hp = c.hp;
        m->hpstart = c.hpstart;
        m->visible = c.visible;
        // The pause takes its reading as it is created, so the mind must exist with its health and
        // visibility set before this line.
        const int id = e.create(reg.find("pause"), 0, 0)->id();
        // Half health would read as 0.5, a share that none of the cases expects, so a reading
        // taken late would show.
        m->hp = c.hpstart / 2;  // the mind asleep does not change what the pause shows
        const auto* p = e.get<zw::pause>(id);
        EXPECT_TRUE(p->mind.present);
        EXPECT_DOUBLE_EQ(p->mind.ratio, c.ratio);
        EXPECT_EQ(p->mind.exposed, c.visible);
    }
    zw::glob() = zw::GameGlobals{};
    rt::KindRegistry reg{rt::KindRegistry::global()};
    zw_test::add_kind<t_plain>(reg, "guymind");
    rt::Engine e(rt_test::rooms({rt_test::room("finalboss")}), reg);
    e.start();
    e.create(reg.find("guymind"), 0, 0);
    // Asked directly, without a pause: the mind is found by its kind even though it tells no
    // health.
    const zw::MindReading r = zw::mind_reading(e);
    EXPECT_TRUE(r.present);
    EXPECT_EQ(r.ratio, 1) << "a mind that tells no health reads as unhurt";
}

TEST(PauseNumbers, VolumesAndScalesReadAsPercentagesWithTwoDecimalsWhenNotWhole) {
    struct Case {
        std::string text, expect;
    };
    // A scale is shown as 90 percent plus the setting: 0.3 gives 120% and -0.3 gives 60%. Several
    // inputs are sums or products that binary fractions cannot hold exactly, such as 40 x 0.025,
    // and whole results must still print without decimals.
    const Case cases[] = {
        {zw::percent_text(1), "100%"},      {zw::percent_text(0), "0%"},
        {zw::percent_text(0.725), "72.50%"}, {zw::percent_text(0.5 + 0.025 * 3), "57.50%"},
        {zw::percent_text(40 * 0.025), "100%"},
        {zw::scale_text(0), "90%"},         {zw::scale_text(-0.3), "60%"},
        {zw::scale_text(0.3), "120%"},       {zw::scale_text(0.01), "91%"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expect);
}

TEST(PauseNotice, TheSavedNoticeShowsFullyFor200FramesAndIsGone100FramesLater) {
    PauseRoom room(1);
    zw::pause* p = room.open_armed("vp");
    // Goes straight to the audio menu's third entry, where the confirm key saves and so starts the
    // notice.
    p->menu = "audio";
    p->option = 3;
    room.tap("key SPACE");
    int full = 1, gone = 1;  // the save's own frame counted the notice down once
    // The small margin absorbs the rounding of a countdown in fractions, and the cap of 1000 ends
    // the loop if the notice never fades.
    while (room.pause()->saved > 1 + 1e-9 && full < 1000) {
        room.frames(1);
        ++full;
        // Counted along with the full frames, so the total at the end is measured from the save:
        // 200 shown fully plus 100 of fading.
        ++gone;
    }
    while (room.pause()->saved > 1e-9 && gone < 1000) {
        room.frames(1);
        ++gone;
    }
    EXPECT_EQ(full, 200);
    EXPECT_EQ(gone, 300);
    // Ten more frames would take the value below 0 if the countdown did not stop there.
    room.frames(10);
    EXPECT_EQ(room.pause()->saved, 0) << "it rests at 0";
}

// The pause drawn on a 720 x 352 screen in a live forest with player 1's pad plugged in.
struct DrawnPause {
    // The input is attached before the room goes live, and the pad's arrival is posted before the
    // one frame that lets the hook take it in. The hook keeps a pointer to this object, so a
    // DrawnPause must stay where it was built.
    DrawnPause() {
        d.game.engine->input = &input;
        d.game.engine->frame_start_hooks.push_back([this](long f) { input.begin_frame(f); });
        d.live("forest1");
        zw::build_fonts(*d.game.engine);
        input.post_live({0, rt::InputKind::pad_connect, 0});
        d.game.run(1);
    }
    // The mean of each channel over the middle of the band where the picture lies.
    std::array<double, 3> band_mean() const {
        const rt::Image& img = d.renderer.screen();
        std::array<double, 3> sum{};
        int n = 0;
        for (int y = img.height / 3; y < img.height * 2 / 3; ++y)
            for (int x = img.width * 3 / 4; x < img.width * 9 / 10; ++x) {
                // Screen colours are stored multiplied by their alpha, and this turns them back
                // into plain colours before they are averaged.
                const rt::Colour c = rt::unpremultiply(img.at(x, y));
                sum[0] += rt::colour_red(c);
                sum[1] += rt::colour_green(c);
                sum[2] += rt::colour_blue(c);
                ++n;
            }
        for (double& s : sum) s /= n;
        return sum;
    }
    // Declared before the game so that it is destroyed after it: the engine holds a pointer to
    // this input.
    rt::Input input{2};
    zw_test::DrawnGame d;
};

TEST(PauseDrawn, ThePictureTakesTheOwnersColourAndIsMadeAgainWhenLost) {
    for (const char* tag : {"vp", "rk"}) {
        SCOPED_TRACE(tag);
        DrawnPause dp;
        // The owner is set before the first frame runs, so the picture is made in the right
        // colours from the start.
        dp.d.game.engine->create<zw::pause>(0, 0)->pl = tag;
        dp.d.game.run(3);
        auto m = dp.band_mean();
        // The added 10 keeps a black band from passing, since three times nothing is still
        // nothing.
        if (std::string(tag) == "vp") EXPECT_GT(m[1], 3 * m[0] + 10) << "green";
        else EXPECT_GT(m[0], 3 * m[1] + 10) << "red";
        // Drops the contents of every surface, so the picture can only come back if the next draw
        // notices the loss and makes it again.
        dp.d.renderer.lose_all_surfaces();
        dp.d.game.run(1);
        m = dp.band_mean();
        EXPECT_GT(m[0] + m[1], 20) << "the picture is made again";
    }
}

// Whether any pixel of the area shows a colour other than a grey.
bool has_colour(const rt::Image& img, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const rt::Colour c = rt::unpremultiply(img.at(x, y));
            // A grey has three equal channels, so one unequal pair is enough to call the pixel
            // coloured.
            if (rt::colour_red(c) != rt::colour_green(c) || rt::colour_green(c) != rt::colour_blue(c)) return true;
        }
    return false;
}
// The brightest channel of any pixel of the area.
int brightest(const rt::Image& img, int x0, int y0, int x1, int y1) {
    int most = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const rt::Colour c = rt::unpremultiply(img.at(x, y));
            most = std::max({most, rt::colour_red(c), rt::colour_green(c), rt::colour_blue(c)});
        }
    return most;
}
// Counts the pixels that are exactly white. The mask drops the alpha byte, and each comparison
// adds 0 or 1.
int white_pixels(const rt::Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += (rt::unpremultiply(img.at(x, y)) & 0xFFFFFF) == 0xFFFFFF;
    return n;
}

TEST(PauseOverlay, APadNotConnectedTurnsTheOverlayIntoASilhouetteWithTheReconnectCall) {
    DrawnPause dp;
    rt::Renderer& r = dp.d.renderer;
    // Player 1's overlay stands at (61, 88) of the doubled layer; its call to reconnect is centred
    // 47 below that.
    const int x0 = 61, y0 = 88, x1 = 61 + 180, y1 = 88 + 100;
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        // Pad 0 is the one plugged in by DrawnPause; -1 means that the player has no pad.
        zw::glob().p[0].cont = connected ? 0 : -1;
        const int s = r.surface_create(720, 352);
        ASSERT_TRUE(r.surface_set_target(s));
        // Mid grey serves both checks: it does not count as a colour, and it lies between white,
        // which brightens it, and a black silhouette, which can only darken it to 128 or less.
        r.clear(rt::rgb(128, 128, 128), 1);
        zw::draw_pause_overlay(*dp.d.game.engine, r, 0);
        // Drawing goes back to the usual target before the surface is read.
        r.surface_reset_target();
        const rt::Image& img = *r.surface_image(s);
        EXPECT_EQ(has_colour(img, x0, y0, x1, y1), connected) << "the pad picture in its colours, or black";
        // The strip from 39 to 56 below the overlay's top holds the line centred at 47, and 10 are
        // left off at either side.
        const int reconnect = white_pixels(img, x0 + 10, y0 + 39, x1 - 10, y0 + 56);
        if (connected) {
            EXPECT_EQ(reconnect, 0);
            EXPECT_GT(brightest(img, x0, y0, x1, y0 + 39), 200) << "white labels";
        } else {
            EXPECT_GT(reconnect, 20) << "the call to reconnect, in white";
            // Measured above and below the strip but not in it, because the call itself is white.
            EXPECT_LE(brightest(img, x0, y0, x1, y0 + 39), 128) << "labels and picture only darken";
            EXPECT_LE(brightest(img, x0, y0 + 56, x1, y1), 128);
        }
        EXPECT_FALSE(r.flashing()) << "the flat colour is off again";
        // Freed last, since the image read above belongs to this surface.
        r.surface_free(s);
    }
}

}  // namespace
