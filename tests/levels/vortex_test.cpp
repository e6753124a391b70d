// The vortex: how fast it chases in each room, what it catches and how each kind goes, the cats
// it kills, where it holds, its music fade and its roar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../kind_fixture.hpp"
#include "../recording_renderer.hpp"
#include "../run/play_room_fixture.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "levels/vortex.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "run/gamecontrol_music.hpp"
#include "runtime/audio/falloff.hpp"
#include "runtime/core/mathx.hpp"

namespace {

using zw::glob;

// The camera's controller, standing in only for its position (the box's chase reads its drops).
class t_camera : public rt::Instance {
public:
    void on_draw() override {}
};

rt::KindRegistry& vortex_kinds() {
    static rt::KindRegistry reg{rt::KindRegistry::global()};
    // A static initialiser runs once, which keeps the kind from being added again for each new
    // room.
    static const bool made = [] {
        zw_test::add_kind<t_camera>(reg, "guicontrol");
        return true;
    }();
    (void)made;
    return reg;
}

// The rooms that the cases below start in. A case that names another room needs an entry here
// first.
std::vector<rt::RoomDef> vortex_rooms() {
    using zw_test::play_room;
    return {play_room("forest1", 1440, 352), play_room("forest2", 1440, 352), play_room("sewers2", 1440, 352),
            play_room("city1", 1440, 704),   play_room("forestboss", 4800, 352), play_room("hell1", 720, 1056),
            play_room("hell2", 720, 1056),   play_room("box", 1104, 528)};
}

struct VortexRoom : zw_test::PlayRoom {
    // With live_now false the vortex does not advance, which keeps it at the exact distance a test
    // gives it while it still catches what is in its zone.
    explicit VortexRoom(const char* room, int players = 2, bool live_now = true)
        : PlayRoom(vortex_rooms(), vortex_kinds()) {
        start(room, players, 3, players == 2 ? 3 : 0);
        if (live_now) live();
        // Set after the start and the go-live, so that these numbers replace whatever view those
        // leave behind.
        view(0, 0, 360, 176);
        camera = e().create(e().kinds().find("guicontrol"), 0, 0);
    }
    void view(double x, double y, double w = 360, double h = 176) {
        rt::View& v = e().view;
        v.x = x;
        v.y = y;
        v.w = w;
        v.h = h;
    }
    zw::vortex* vortex(double x, double y) { return make<zw::vortex>(x, y); }
    // Players count from 0. The cast is unchecked and relies on the player's body kind deriving
    // from catbody.
    zw::catbody* cat(int player, double x, double y) {
        return static_cast<zw::catbody*>(e().create(zw::cat_kinds(player).body(), x, y));
    }
    rt::Instance* thing(const char* kind, double x, double y) {
        rt::Instance* i = zw::create_named(e(), kind, x, y);
        EXPECT_NE(i, nullptr) << kind;
        return i;
    }
    int count(const char* kind) const { return static_cast<int>(all(kind).size()); }
    rt::Instance* camera = nullptr;
};

// A base speed for the room is multiplied by 0.8 for each player who holds mdma, so two holders in
// sewers2 give 1.75 * 0.64 = 1.12. Without a live run and a cat there is no movement at all, and
// the box adds the camera's drop to its own 2 px.
TEST(VortexChase, ItsSpeedByRoomItemsAndTheBoxCamera) {
    struct Case {
        const char* what;
        const char* room;
        bool mdma1, mdma2;
        bool live, cat;
        double camera_drop;
        double dx, dy;  // its move in one frame
    };
    const Case cases[] = {
        {"forest1: a pixel a frame", "forest1", false, false, true, true, 0, 1, 0},
        {"forest1, player 1 holds mdma", "forest1", true, false, true, true, 0, 0.8, 0},
        {"forest2: faster", "forest2", false, false, true, true, 0, 1.75, 0},
        {"sewers2, both hold mdma", "sewers2", true, true, true, true, 0, 1.75 * 0.8 * 0.8, 0},
        {"city1, player 2 holds mdma", "city1", false, true, true, true, 0, 1.75 * 0.8, 0},
        {"forestboss: it stands", "forestboss", false, false, true, true, 0, 0, 0},
        {"hell1: down a pixel a frame", "hell1", false, false, true, true, 0, 0, 1},
        {"hell2, both hold mdma", "hell2", true, true, true, true, 0, 0, 0.64},
        {"box: two pixels a frame plus the camera's drop", "box", false, false, true, true, 100, 0, 102},
        {"box, the camera still", "box", false, false, true, true, 0, 0, 2},
        {"no cat: it waits", "forest1", false, false, true, false, 0, 0, 0},
        {"before the go-live: it waits", "forest1", false, false, false, true, 0, 0, 0},
        {"box, no cat: the camera's drop does not move it either", "box", false, false, true, false, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VortexRoom room(c.room, 2, c.live);
        // Both are written for each case, zeros included, because the globals are shared and an
        // earlier case may have left a 1.
        glob().p[0].mdma = c.mdma1 ? 1 : 0;
        glob().p[1].mdma = c.mdma2 ? 1 : 0;
        // These rooms are chased downward, so the vortex starts above the view here and to the
        // left of it elsewhere.
        const bool from_above = std::string(c.room) == "hell1" || std::string(c.room) == "hell2" ||
                                std::string(c.room) == "box";
        // The vortex well out of the view, so that nothing is caught.
        zw::vortex* v = from_above ? room.vortex(360, -300) : room.vortex(-300, 0);
        if (c.cat) room.cat(0, 200, 100);
        const double x0 = v->x, y0 = v->y;
        // The camera moves after the vortex exists, so the drop counts as movement since the
        // vortex last saw it: 100 px here plus 2 of its own make 102.
        room.camera->y += c.camera_drop;
        v->on_begin_step();
        EXPECT_NEAR(v->x - x0, c.dx, 1e-9);
        EXPECT_NEAR(v->y - y0, c.dy, 1e-9);
    }
}

TEST(VortexCatch, TheZoneEndsJustAheadOfTheLine) {
    struct Case {
        const char* what;
        const char* room;
        const char* kind;
        double ahead;  // across: right of the line; from above: below it
        bool caught;
    };
    // The pairs close in on the zone's edge from both sides: between 170 and 180 px ahead when it
    // comes across, between 11 and 13 px below when it comes from above. The roar cases further
    // down place the same front at 176 and 12.
    const Case cases[] = {
        {"a coin 170 px ahead", "forest1", "coin", 170, true},
        {"a coin 180 px ahead", "forest1", "coin", 180, false},
        {"hell2: an enemy 11 px below the line", "hell2", "zombi", 11, true},
        {"hell2: an enemy 13 px below the line", "hell2", "zombi", 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not live and without a cat, so the vortex stays put and the distances in the table are
        // those tested.
        VortexRoom room(c.room, 1, false);
        const bool across = std::string(c.room) == "forest1";
        room.view(0, 100);
        zw::vortex* v = across ? room.vortex(0, 100) : room.vortex(360, 150);
        rt::Instance* t = across ? room.thing(c.kind, v->x + c.ahead, 150) : room.thing(c.kind, 100, v->y + c.ahead);
        // Read before the step, so the test compares with the kind's own starting opacity and need
        // not assume 1.
        const double alpha = t->image_alpha;
        v->on_begin_step();
        EXPECT_EQ(t->image_alpha < alpha, c.caught);
        EXPECT_EQ(t->speed() > 0, c.caught);
        // Three signs must agree: the thing fades, it moves, and in_vortex answers the same for
        // its position.
        EXPECT_EQ(zw::in_vortex(room.e(), t->x, t->y), c.caught) << "the same zone serves every other test";
    }
}

TEST(VortexCatch, EachKindFadesIsPulledAndGoesAsItsRowSays) {
    struct Case {
        const char* kind;
        double fade;       // opacity lost a frame
        double pull;       // speed toward the pull point, 0 for none
        const char* left;  // what it leaves at the pull point, or nullptr
    };
    // A pull of 0 means the thing fades where it stands, yet it is still removed when it is close
    // to the pull point.
    const Case cases[] = {
        {"smokeparticle", 0.1, 0, nullptr},     {"waterfloatparticle", 0.05, 8, nullptr},
        {"foamparticle", 0.05, 8, nullptr},     {"baseparticle", 0.05, 8, nullptr},
        {"damageparticle", 0.05, 8, nullptr},   {"bubble", 0.05, 8, nullptr},
        {"block", 0.05, 8, nullptr},            {"forestfire", 0.01, 0, nullptr},
        {"jumpthrupf", 0.01, 8, nullptr},       {"coin", 0.01, 8, nullptr},
        {"cigar", 0.01, 8, nullptr},            {"zombi", 0.01, 8, "cosmexplosion"},
        {"redbarrel", 0.01, 8, "cosmexplosion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        VortexRoom room("forest1", 1, false);
        zw::vortex* v = room.vortex(0, 0);
        const double px = v->pull_x(), py = v->pull_y();
        // Two things of one kind share the step. The one 60 px to the right shows a single frame
        // of fading and pulling, and the one 3 px away shows the removal.
        rt::Instance* far = room.thing(c.kind, px + 60, py);
        // Forced on so that the check below proves that the pull clears it, even for a kind that
        // does not start solid.
        far->solid = true;
        const double alpha = far->image_alpha;
        const int far_id = far->id();
        // Only the id is kept, since this instance is expected to be gone after the step.
        const int near_id = room.thing(c.kind, px + 3, py)->id();
        // Counted after both are placed. The expected rise is one although there are two of the
        // kind, because only the near one reaches the pull point.
        const int before = c.left ? room.count(c.left) : 0;
        v->on_begin_step();
        ASSERT_TRUE(room.e().exists(far_id));
        EXPECT_NEAR(far->image_alpha, alpha - c.fade, 1e-9);
        EXPECT_NEAR(far->speed(), c.pull, 1e-9);
        // Without a pull the speed is 0 and a direction would say nothing, so it is tested for
        // pulled kinds only. The far thing is to the right of the point, hence 180.
        if (c.pull > 0) {
            EXPECT_NEAR(far->direction(), 180, 1e-9) << "toward the pull point";
            EXPECT_FALSE(far->solid);
        }
        EXPECT_FALSE(room.e().exists(near_id)) << "within 4 px of the pull point it goes";
        if (c.left) {
            EXPECT_EQ(room.count(c.left), before + 1);
        }
    }
}

TEST(VortexCatch, TheBossThatStandsItsGroundAndARespawnPlatformAreLeftAlone) {
    for (const char* kind : {"neckmanhead", "recovplat"}) {
        SCOPED_TRACE(kind);
        VortexRoom room("hell2", 1, false);
        zw::vortex* v = room.vortex(360, 150);
        // This is 10 px above the line, inside the zone that catches an enemy 11 px below it, so
        // only the kind can be what spares it.
        rt::Instance* t = room.thing(kind, 100, 140);
        const double alpha = t->image_alpha;
        v->on_begin_step();
        v->on_begin_step();
        EXPECT_EQ(t->image_alpha, alpha);
        EXPECT_EQ(t->speed(), 0);
    }
}

TEST(VortexCatch, ACatIsDraggedRunningAndDiesAtThePullPointWithNothingElseDraggedThatFrame) {
    VortexRoom room("forest1", 2, false);
    zw::vortex* v = room.vortex(0, 0);
    const double px = v->pull_x(), py = v->pull_y();
    zw::catbody* one = room.cat(0, px + 7, py);
    zw::catbody* two = room.cat(1, px + 50, py);
    // Both keys start off, so a key found on afterwards was turned on by the drag.
    glob().p[0].runkey = glob().p[1].runkey = zw::kKeyOff;
    // Player 1 is handled first and dies, which ends the catching for this frame; player 2, 50 px
    // off and well inside the zone, must be left untouched.
    v->on_begin_step();
    EXPECT_EQ(one->hp, -1) << "7 px from the pull point: dead";
    EXPECT_EQ(glob().p[0].runkey, zw::kKeyOn);
    EXPECT_EQ(two->hp, 2) << "player 2 is neither pulled nor tested in that frame";
    EXPECT_EQ(two->speed(), 0);
    EXPECT_EQ(glob().p[1].runkey, zw::kKeyOff);
    room.e().become(*one, zw::cat_kinds(0).die());  // as its end step does at hp below 0
    // With player 1's body no longer a living cat, this step gets as far as player 2 and pulls at
    // 30, against 8 for things.
    v->on_begin_step();
    EXPECT_EQ(glob().p[1].runkey, zw::kKeyOn) << "next frame it is";
    EXPECT_NEAR(two->speed(), 30, 1e-9);
    EXPECT_FALSE(two->solid);
}

TEST(VortexCatch, NoPullCarriesAnythingPastThePullPoint) {
    // Distances whose remainder by the pull speed lies between the reach and the pull speed less
    // the reach: a plain pull would swing round the point for ever.
    struct Case {
        const char* what;
        bool cat;
        double distance;
    };
    // A coin 13 px off moves 8 and has 5 left, so another full 8 would end 3 px beyond the point.
    // A cat 50 px off moves 30 and has 20 left, and a full 30 would end 10 px beyond. The last
    // pull therefore has to be cut short.
    const Case cases[] = {{"a coin 13 px off", false, 13},
                          {"a coin 5 px off", false, 5},
                          {"a cat 50 px off", true, 50},
                          {"a cat 15 px off", true, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VortexRoom room("forest1", 1, false);
        zw::vortex* v = room.vortex(0, 0);
        const double px = v->pull_x(), py = v->pull_y();
        // Placed straight above the pull point, so it travels down and going past the point simply
        // means a y greater than py.
        rt::Instance* t = c.cat ? room.cat(0, px, py - c.distance) : room.thing("coin", px, py - c.distance);
        const int id = t->id();
        // The limit of ten frames turns a thing that circles the point into a failed check and not
        // an endless loop.
        for (int f = 0; f < 10 && room.e().exists(id); ++f) {
            if (auto* body = zw::cat_body(room.e(), 0); c.cat && !body) break;
            v->on_begin_step();
            // Tested between the step and the motion, because a removed instance must not be
            // touched again and a dead cat needs no further move.
            if (!room.e().exists(id) || (c.cat && static_cast<zw::catbody*>(t)->hp < 0)) break;
            t->x += t->hspeed();  // the runtime's motion, alone
            t->y += t->vspeed();
            EXPECT_LE(t->y, py + 1e-9) << "never past the point";
        }
        // No end step runs in this loop, so a caught cat is still there with hp -1, whereas a coin
        // is really removed.
        if (c.cat) EXPECT_EQ(static_cast<zw::catbody*>(t)->hp, -1);
        else EXPECT_FALSE(room.e().exists(id));
    }
}

TEST(VortexHold, ItKeepsToTheViewsTopOrRightEdge) {
    struct Case {
        const char* room;
        double x, y, expect_x, expect_y;
    };
    // The view is at (100, 40) and 360 px wide. Coming across, y is set to its top, 40, and x is
    // kept; coming from above, x is set to its right edge, 460, and y is kept. The starting values
    // of the held coordinate are far off on purpose.
    const Case cases[] = {{"forest1", 50, 999, 50, 40}, {"hell1", 5, 300, 460, 300}, {"box", 5, 300, 460, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        VortexRoom room(c.room);
        room.view(100, 40);
        zw::vortex* v = room.vortex(c.x, c.y);
        v->on_end_step();
        EXPECT_EQ(v->x, c.expect_x);
        EXPECT_EQ(v->y, c.expect_y);
    }
}

TEST(VortexSound, TheMusicFadesAlongTheChaseAndStaysAudible) {
    struct Case {
        const char* room;
        double vx, vy;      // the vortex
        double gx, gy;      // the run controller
        double fade;
    };
    // The target is 0.3 plus 0.7 times the distance along the chase over 360, held between 0.3 and
    // 1. A controller 180 px ahead gives 0.65, one 360 px or more ahead gives 1, and one behind
    // the line, as at 420 against 500, stays at 0.3.
    const Case cases[] = {
        {"forest1", 100, 0, 111, 8, 0.3 + 0.7 * 11 / 360.0},  // pressing at the view's edge
        {"forest1", 100, 0, 280, 8, 0.3 + 0.7 * 0.5},
        {"forest1", 100, 0, 460, 8, 1},
        {"forest1", 100, 0, 900, 8, 1},
        {"hell1", 368, 500, 8, 420, 0.3},                       // from above its x is far off: only y counts
        {"hell1", 368, 100, 8, 280, 0.3 + 0.7 * 0.5},
        {"hell1", 368, 100, 8, 800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.gy));
        VortexRoom room(c.room, 1, false);
        zw::vortex* v = room.vortex(c.vx, c.vy);
        EXPECT_NEAR(zw::vortex_fade_target(*v, c.gx, c.gy), c.fade, 1e-9);
    }
}

TEST(VortexSound, TheRoarIsHeardFromTheCatchZonesFront) {
    struct Case {
        const char* what;
        const char* room;
        double vx, vy;
        double gain;  // at the listener, 180 and 88 px into a view at (0, 0)
    };
    // The positions are worked back from the listener at (180, 88). For 75 px short the vortex is
    // at -71, which puts its front at 105. For 50 px over in hell1 it is at 26, with its front at
    // 38. Gain is full up to 75 px and gone at 125.
    const Case cases[] = {
        {"across, pressing at the view's edge", "forest1", 0, 0, 1},
        {"across, 75 px short of the listener", "forest1", 180 - 176 - 75, 0, 1},
        {"across, 100 px short", "forest1", 180 - 176 - 100, 0, rt::falloff_gain(100, 75, 125)},
        {"across, 125 px short: silent", "forest1", 180 - 176 - 125, 0, 0},
        {"from above, 50 px over the listener", "hell1", 360, 88 - 12 - 50, 1},
        {"from above, 110 px over", "hell1", 360, 88 - 12 - 110, rt::falloff_gain(110, 75, 125)},
        {"from above, 130 px over: silent", "hell1", 360, 88 - 12 - 130, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VortexRoom room(c.room, 1, false);
        zw::vortex* v = room.vortex(c.vx, c.vy);
        // One step is run before the sound is looked at. The room is not live, so this does not
        // shift the vortex from the distance in the table.
        v->on_begin_step();
        const rt::View& view = room.e().view;
        const double d = rt::point_distance(v->roar_x(view), v->roar_y(view), view.x + 180, view.y + 88);
        // The table writes out 75 and 125, so a change to either constant shows up here as a
        // different gain.
        EXPECT_NEAR(rt::falloff_gain(d, zw::vortex::kRoarReference, zw::vortex::kRoarMaximum), c.gain, 1e-9);
        EXPECT_NE(v->emit, 0);
        EXPECT_TRUE(room.run.mixer.is_sound_playing(room.run.mixer.bank().find("vortex"))) << "looped from the start";
    }
}

}  // namespace

namespace {

// Compares the low 24 bits only. After a clear to 0, a pixel counts as drawn when one of them is
// set, whatever its top byte holds.
bool lit(const rt::Renderer& r, int px, int py) { return (r.screen().at(px, py) & 0xFFFFFFu) != 0; }

TEST(VortexPicture, DrawnOnlyNearTheViewOverTheVoidAndRemadeWhenLost) {
    struct Case {
        const char* what;
        const char* room;
        double view_x, view_y;
        double x, y;
        int pictures;          // of its sprite, painted into its surface
        int void_x, void_y;    // a pixel of the view behind the line (void and mirrored copy), -1 for none
    };
    // The first two rows are 1000 - 699 = 301 and 1000 - 701 = 299 px short of the view, either
    // side of the limit for drawing. In the last two the line is 100 px into the view, so a pixel
    // 50 px in is behind it.
    const Case cases[] = {
        {"across, 301 px short of the view: nothing", "forest1", 1000, 0, 699, 0, 0, -1, -1},
        {"across, 299 px short: drawn", "forest1", 1000, 0, 701, 0, 1, -1, -1},
        {"across, inside the view: the void behind the line", "forest1", 1000, 0, 1100, 0, 1, 50, 88},
        {"from above, inside the view: the void above the line", "hell1", 0, 500, 360, 600, 1, 180, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the room, so it is destroyed after it and outlives the engine that holds
        // its address.
        zw_test::RecordingRenderer r(zw_test::stage_sprites(), 360, 176);
        VortexRoom room(c.room, 1, false);
        room.e().gfx = &r;
        room.view(c.view_x, c.view_y);
        zw::vortex* v = room.vortex(c.x, c.y);
        for (int pass = 0; pass < 2; ++pass) {
            // The record starts empty on each pass, so the count shows that the second pass
            // painted the picture again and not that the first one did.
            r.calls.clear();
            r.clear(0);
            r.begin_view(room.e().view, -1);
            v->on_draw();
            r.end_view();
            EXPECT_EQ(r.count("vortex"), c.pictures);
            if (c.void_x >= 0) {
                EXPECT_TRUE(lit(r, c.void_x, c.void_y)) << "the view behind the line is covered";
            }
            if (c.pictures > 0) {
                // Checked before the surfaces are dropped below, and on the second pass it proves
                // that a new one was made.
                EXPECT_TRUE(r.surface_exists(v->vor));
            }
            r.lose_all_surfaces();  // the second pass draws on a surface made anew
        }
        // The vortex goes while the engine still has its renderer, and only then is the pointer
        // cleared.
        v->destroy();
        room.e().gfx = nullptr;
    }
}

}  // namespace
