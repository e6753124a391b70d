// The players' projectiles in the camera's world draw pass: the lighter's bonus by distance from
// where a shot was made, for its owner's shots only; the streak of a fast bullet on the side its
// heading points to; the look of each projectile kind in its order; and the flickering glow of the
// lazer and the flame. The kinds still to be built have stand-ins; every shot is drawn with the
// bullet's sprite, so the draw calls tell shots from anything else.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../kind_fixture.hpp"
#include "world_room_fixture.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/parentamo.hpp"
#include "run/gamecontrol.hpp"

namespace {

using world_test::RecordingRenderer;

// A companion of the projectile family that the lighter leaves alone.
class t_companion : public zw::parentamo {
public:
    // The class is in the projectile family, so the lighter's pass does meet it; this answer is
    // what makes the pass skip it.
    bool takes_lighter() const override { return false; }
    void on_draw() override {}
};
// The kind has to be known by name, as the skipping test below makes it from the string
// "t_companion".
RT_KIND(t_companion, zw::parentamo);

// A projectile kind still to be built: it keeps what it is given and does nothing.
class t_projectile : public rt::Instance {
public:
    // Empty on purpose: whatever is drawn for such a shot must then come from the camera's pass
    // and not from the shot itself.
    void on_draw() override {}
};

// Holds its own copy of the global registry, so the kinds added for these tests do not reach other
// tests in the program.
struct StandIns {
    // `reg` is ready here although it is declared further down: members are initialised before the
    // constructor's body runs.
    StandIns() {
        for (const char* k : {"snowballamo", "minisnowballamo", "javelinamo", "implosionamo", "gunamobullet", "gunamo",
                              "boomerangamo", "pukeamo", "flameamo"})
            zw_test::add_kind<t_projectile>(reg, k);
    }
    rt::KindRegistry reg{rt::KindRegistry::global()};
};

// Different from the frame 0 that shots are given, so a frame taken from the clock can be told
// from a shot's own.
constexpr double kClock = 7;

// The forest level's camera pass, the room's clock at 7.
struct LayerRoom : StandIns, world_test::WorldRoom {
    // StandIns must stay the first base: bases are built in the order of the class's base list,
    // and WorldRoom is handed `reg`, which has to exist by then. The default of 60 frames a second
    // is above the limits that switch off flames and streaks.
    explicit LayerRoom(double fps = 60) : StandIns(), WorldRoom("forest1", true, true, reg) {
        e().fps_real = fps;
        room.gc->image_index = kClock;
    }
    // A shot of the kind made at (x, y), seen, at scale 1, drawn with the bullet's sprite.
    rt::Instance* shot(const char* kind, double x, double y) {
        rt::Instance* s = room.make(kind, x, y);
        EXPECT_NE(s, nullptr) << kind;
        // EXPECT_NE notes the failure but goes on, and ASSERT_NE cannot be used in a function that
        // returns a value, so null is handed to the caller here.
        if (!s) return nullptr;
        s->visible = true;
        // Starts at rest: most afterimages and the streak depend on speed, so a test that wants
        // them sets a speed itself.
        s->set_speed(0);
        s->image_xscale = s->image_yscale = 1;
        s->image_angle = 0;
        s->image_index = 0;
        s->image_alpha = 1;
        // Sharing one sprite lets shots() find the draws of any kind by a single name, while
        // flames and streaks stay out of its list.
        s->sprite_index = zw::sprite_id(e(), "playerbullet");
        return s;
    }
    // A member of the projectile family, as `shot` makes it.
    zw::parentamo* member(const char* kind, double x, double y) {
        // The cast gives null for a kind outside the family, such as those built on t_projectile,
        // and also when shot() returned null.
        auto* s = dynamic_cast<zw::parentamo*>(shot(kind, x, y));
        EXPECT_NE(s, nullptr) << kind << " is of the projectile family";
        return s;
    }
    // Any projectile's drawing is drawn only while a member of the family exists: a bullet before
    // its set-up, which is not drawn.
    void unseen_bullet() { shot("playerbullet", 300, 150)->visible = false; }
    // Afterimages and halos use the shot's sprite as well, so one instance can account for several
    // calls here.
    std::vector<RecordingRenderer::Call> shots() const { return renderer.of("playerbullet"); }
};

TEST(LighterBonus, AHoldersShotsHitHarderNearTheirStartAndAsMadeFartherOut) {
    struct Case {
        const char* name;
        double p1, p2;      // who holds the lighter
        const char* owner;  // the shot's `plyr`
        double distance;    // from where it was made
        double fps;
        double dam;         // after the pass: the shot's `dam` is 30 before it, its `ordam` 25
        bool flames;
    };
    // Three bands by distance: up to 48 the damage is `ordam` + 15 = 40, between 48 and 64 it goes
    // back to `ordam`, and from 64 on it is not touched. Starting with `dam` 30 and `ordam` 25
    // keeps the three outcomes apart as 40, 25 and 30. The flames have a condition of their own,
    // more than 25 frames a second.
    const Case kCases[] = {
        {"within 48 px", 1, 0, "voltpugarm", 30, 60, 40, true},
        {"at 48 px exactly", 1, 0, "voltpugarm", 48, 60, 40, true},
        {"between 48 and 64 px: back to its own", 1, 0, "voltpugarm", 50, 60, 25, false},
        {"from 64 px on: kept as it is", 1, 0, "voltpugarm", 64, 60, 30, false},
        {"a body's shot is its player's too", 1, 0, "voltpug", 30, 60, 40, true},
        {"the other player's shot keeps its damage", 1, 0, "roadkillcatarm", 30, 60, 30, false},
        {"player 2's own", 0, 1, "roadkillcat", 30, 60, 40, true},
        {"no owner, no bonus", 1, 1, "", 30, 60, 30, false},
        {"nobody holds it", 0, 0, "voltpugarm", 30, 60, 30, false},
        {"at 25 frames a second the flames go, the bonus stays", 1, 0, "voltpugarm", 30, 25, 40, false},
        {"at 26 they burn", 1, 0, "voltpugarm", 30, 26, 40, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh room for each case, so neither the damage nor the recorded calls carry over.
        LayerRoom w(c.fps);
        zw::glob().p[0].lighter = c.p1;
        zw::glob().p[1].lighter = c.p2;
        zw::parentamo* b = w.member("playerbullet", 100, 100);
        ASSERT_NE(b, nullptr);
        // The owner is a name: "voltpug" and "voltpugarm" belong to player 1, "roadkillcat" and
        // "roadkillcatarm" to player 2. An empty name matches neither, even when both hold the
        // lighter.
        b->plyr = c.owner;
        b->ordam = 25;
        b->dam = 30;
        // The move is done first and its result is copied into xprevious, so the shot stands away
        // from its start without any travel in this frame.
        b->xprevious = b->x += c.distance;
        w.draw();
        EXPECT_NEAR(b->dam, c.dam, 1e-9);
        const auto flames = w.renderer.of("fireshield");
        if (!c.flames) {
            EXPECT_TRUE(flames.empty());
            continue;
        }
        // One steady flame comes last, with one to four flickering ones before it. The assertion
        // stops the test here because back() below needs a flame to exist.
        ASSERT_GE(flames.size(), 2u);
        EXPECT_LE(flames.size(), 5u);
        for (const auto& f : flames) {
            EXPECT_EQ(f.blend, rt::BlendMode::add);
            EXPECT_EQ(f.frame, kClock) << "on the room's clock";
            EXPECT_EQ(f.xs, 0.5);
            EXPECT_EQ(f.ys, 0.5);
        }
        // Leaves out the last flame, which has fixed values; writing k + 1 < size() avoids
        // subtracting from an unsigned size.
        for (std::size_t k = 0; k + 1 < flames.size(); ++k) {
            EXPECT_LE(std::abs(flames[k].x - b->xprevious), 2) << "flickering about its last place";
            EXPECT_GE(flames[k].alpha, 0.2);
            EXPECT_LT(flames[k].alpha, 0.45);
        }
        // The closing flame has no scatter: it lies exactly on the shot at half opacity.
        EXPECT_EQ(flames.back().x, b->x);
        EXPECT_EQ(flames.back().alpha, 0.5);
        // This also shows that the additive blend of the flames has been put back before the
        // bullet is drawn.
        EXPECT_EQ(w.renderer.calls.back().blend, rt::BlendMode::normal) << "the bullet itself after the flames";
    }
}

TEST(LighterBonus, SkippedKindsKeepTheirDamageAndTheShotsAfterThemStillGetTheirs) {
    // t_companion is passed over through takes_lighter, the other two although they are ordinary
    // kinds of the family.
    for (const char* skipped : {"t_companion", "lazeramo", "molotovfire"}) {
        SCOPED_TRACE(skipped);
        LayerRoom w;
        zw::glob().p[0].lighter = 1;
        // Made before the bullet, so a pass that stopped at a skipped kind instead of going on to
        // the next would leave the bullet at 25.
        zw::parentamo* c = w.member(skipped, 100, 100);
        ASSERT_NE(c, nullptr);
        c->plyr = "voltpug";
        c->dam = c->ordam = 10;
        // Back on its start and owned by the holder, the shot meets each condition for the bonus,
        // which leaves its kind as the one reason for staying at 10.
        c->x = c->xstart;
        c->y = c->ystart;
        zw::parentamo* b = w.member("playerbullet", 200, 100);
        b->plyr = "voltpugarm";
        b->dam = b->ordam = 25;
        w.draw();
        EXPECT_EQ(c->dam, 10);
        // The skipped shot is at 100, so a flame near 200 can belong to the bullet alone.
        for (const auto& f : w.renderer.of("fireshield")) EXPECT_NEAR(f.x, 200, 2) << "flames on the bullet only";
        EXPECT_NEAR(b->dam, 40, 1e-9);
    }
}

TEST(LighterBonus, AShotThatLeapsPastTheBandKeepsItsRaisedDamageAndABoomerangGetsItBack) {
    LayerRoom w;
    zw::glob().p[0].lighter = 1;
    zw::parentamo* b = w.member("playerbullet", 100, 100);
    b->plyr = "voltpugarm";
    b->dam = b->ordam = 25;
    // The order matters, as each step begins with the damage left by the one before. At 10 it
    // rises to 40; 70 and 200 lie past the band and leave it. At 56, inside the band, it falls to
    // 25, and 100 then leaves that too. Coming back to 20 raises it to 40 again, from `ordam` and
    // not on top of the last value.
    const struct {
        double distance, dam;
    } kFlight[] = {{10, 40}, {70, 40}, {200, 40}, {56, 25}, {100, 25}, {20, 40}};
    for (const auto& f : kFlight) {
        SCOPED_TRACE(f.distance);
        // Placed from xstart, with y left alone, so the distance is exactly the number in the
        // table.
        b->x = b->xstart + f.distance;
        w.draw();
        EXPECT_NEAR(b->dam, f.dam, 1e-9);
    }
}

// A fast bullet is stretched from where it was to where it is, its sprite's size out on the side
// its heading points to; straight up it gets both neighbouring sides.
TEST(ProjectileLayer, AFastBulletIsStreakedOnTheSideItsHeadingPointsTo) {
    // (px, py) is the previous position and (cx, cy) the current one. An empty `sides` means that
    // no streak is expected.
    struct Case {
        const char* kind;
        double dir, fps, speed;
        double px, py, cx, cy;
        std::vector<std::pair<int, int>> sides;  // where the streak lies from the path, per axis
    };
    // The last rows find the limits: a playerbullet needs more than 30 frames a second and a speed
    // of at least 5, a gunamobullet more than 40 frames a second. The rows with 30, 40 and 4.9
    // fall just short.
    const Case kCases[] = {
        {"playerbullet", 45, 60, 10, 60, 140, 110, 90, {{1, 1}}},
        {"playerbullet", 135, 60, 10, 110, 140, 60, 90, {{1, -1}}},
        {"playerbullet", 225, 60, 10, 110, 90, 60, 140, {{-1, -1}}},
        {"playerbullet", 315, 60, 10, 60, 90, 110, 140, {{-1, 1}}},
        {"playerbullet", 90, 60, 10, 100, 140, 100, 90, {{1, 1}, {1, -1}}},
        {"playerbullet", 45, 31, 5, 60, 140, 110, 90, {{1, 1}}},
        {"playerbullet", 45, 30, 10, 60, 140, 110, 90, {}},
        {"playerbullet", 45, 60, 4.9, 60, 140, 110, 90, {}},
        {"gunamobullet", 45, 41, 10, 60, 140, 110, 90, {{1, 1}}},
        {"gunamobullet", 45, 40, 10, 60, 140, 110, 90, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.dir << " degrees, " << c.fps
                                        << " frames a second, speed " << c.speed);
        LayerRoom w(c.fps);
        // The gunamobullet made here is not of the family, so without this bullet its layer would
        // not be drawn.
        w.unseen_bullet();
        // member() would report a failure for the gunamobullet, which is a plain t_projectile in
        // this room.
        rt::Instance* b = c.kind == std::string("playerbullet") ? w.member(c.kind, c.cx, c.cy) : w.shot(c.kind, c.cx, c.cy);
        ASSERT_NE(b, nullptr);
        b->xprevious = c.px;
        b->yprevious = c.py;
        b->set_direction(c.dir);
        b->set_speed(c.speed);
        const rt::Image img = w.draw();
        // Looks at the top byte of the pixel, its alpha; any value above 0 counts as drawn.
        auto lit = [&](double x, double y) { return (img.at(static_cast<int>(x), static_cast<int>(y)) >> 24) > 0; };
        // The middle of the path is probed because the bullet itself is drawn at the far end. In
        // the first row it is (85, 115), so the streak must cover (89, 117) and leave (81, 113)
        // empty.
        const double mx = (c.px + c.cx) / 2, my = (c.py + c.cy) / 2;
        // The bullet's sprite is 8 x 4: half of it out from the middle of the path lies in the streak.
        for (const auto& [sx, sy] : c.sides) EXPECT_TRUE(lit(mx + 4 * sx, my + 2 * sy)) << sx << ", " << sy;
        if (c.sides.empty()) {
            EXPECT_FALSE(lit(mx + 4, my + 2)) << "no streak";
        } else {
            const auto [sx, sy] = c.sides.front();
            // With one side the point diagonally opposite is probed. Straight up, both vertical
            // sides are filled, so the probe moves left alone, to (96, 115) beside a middle of
            // (100, 115).
            EXPECT_FALSE(lit(mx - 4 * sx, my - (c.sides.size() == 1 ? 2 * sy : 0))) << "nothing on the other side";
        }
        // The streak is not recorded as a draw of the sprite, so a single call remains with or
        // without it.
        ASSERT_EQ(w.shots().size(), 1u) << "then the bullet itself, plain";
        EXPECT_EQ(w.shots()[0].x, c.cx);
    }
}

TEST(ProjectileLayer, EachProjectileKindShowsItsOwnAfterimageOrFrames) {
    // `previous` places the draw at the shot's last position instead of its current one. An xscale
    // of -1 stands for a random squash, which is checked as a range.
    struct Draw {
        double frame;  // -1: the instance's own
        bool previous;
        double angle, xscale, alpha;
    };
    // `draws` lists the expected calls in order, afterimage before the shot; an empty list means
    // nothing is drawn. `green` asks for a flash colour on each of them.
    struct Case {
        const char* kind;
        double speed;
        bool visible;
        std::vector<Draw> draws;
        bool green;
    };
    // Each shot at (200, 100), previous (190, 100), turned 20, scale 2, opacity 1; C is 7.
    const Case kCases[] = {
        {"molotovamo", 6, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"molotovamo", 5, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"molotovamo", 4.9, true, {{-1, false, 20, 2, 1}}, false},
        {"molotovamo", 6, false, {}, false},
        {"grenadeamo", 6, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"waspamo", 6, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"eyeballamo", 4, true, {{-1, false, 20, 2, 1}}, false},
        {"chainsawamo", 0, true, {{-1, true, -10, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"babyamo", 6, true, {{-1, true, 20, 1, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"babyamo", 4, true, {{-1, false, 20, 2, 1}}, false},
        {"snowballamo", 6, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"minisnowballamo", 6, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"javelinamo", 6, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"gunamo", 6, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"boomerangamo", 3, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, false},
        {"boomerangamo", 2.9, true, {{-1, false, 20, 2, 1}}, false},
        {"implosionamo", 0, false, {{0, false, 70, -1, 1}, {1, false, -70, -1, 1}}, false},
        {"implosionamo", 9, true, {{0, false, 70, -1, 1}, {1, false, -70, -1, 1}}, false},
        {"pukeamo", 6, true, {{-1, true, 20, 2, 0.35}, {-1, false, 20, 2, 1}}, true},
        {"pukeamo", 1, true, {{-1, false, 20, 2, 1}}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at speed " << c.speed << (c.visible ? "" : ", unseen"));
        LayerRoom w;
        rt::Instance* s = w.shot(c.kind, 200, 100);
        ASSERT_NE(s, nullptr);
        // Ten pixels apart, so x alone tells an afterimage (190) from the shot (200).
        s->xprevious = 190;
        s->yprevious = 100;
        s->set_direction(0);
        s->set_speed(c.speed);
        s->image_angle = 20;
        // Not 1, so that the baby's afterimage, drawn at scale 1, can be told from those that take
        // over the shot's scale of 2.
        s->image_xscale = s->image_yscale = 2;
        s->visible = c.visible;
        // Several of these kinds are not of the family, so a member has to be present for the
        // layer to be drawn. Being unseen, it adds no call to the count below.
        w.unseen_bullet();
        w.draw();
        const auto got = w.shots();
        // Has to stop the test on a mismatch, as the loop uses the same index for both lists.
        ASSERT_EQ(got.size(), c.draws.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            SCOPED_TRACE(k);
            const Draw& d = c.draws[k];
            // The implosion's two draws name their frames, 0 and 1; the other rows use -1 and the
            // frame is not compared.
            if (d.frame >= 0) {
                EXPECT_EQ(got[k].frame, d.frame);
            }
            EXPECT_EQ(got[k].x, d.previous ? 190 : 200);
            EXPECT_NEAR(got[k].angle, d.angle, 1e-9);
            if (d.xscale >= 0) {
                EXPECT_EQ(got[k].xs, d.xscale);
            } else {  // the implosion's own random squash
                // Wider and flatter at once: x is stretched by up to a fifth while y shrinks by up
                // to a fifth, and the shot's own scale of 2 is not used.
                EXPECT_GE(got[k].xs, 1);
                EXPECT_LT(got[k].xs, 1.2);
                EXPECT_GE(got[k].ys, 0.8);
                EXPECT_LT(got[k].ys, 1);
            }
            EXPECT_NEAR(got[k].alpha, d.alpha, 1e-9);
            EXPECT_EQ(got[k].flash, c.green);
            if (c.green) {
                const rt::Colour f = got[k].flash_colour;
                // Unpacks red, green and blue from the high byte down. The shade itself is left
                // open; green just may not be the smaller one.
                const int red = (f >> 16) & 255, green = (f >> 8) & 255, blue = f & 255;
                EXPECT_GE(green, red) << "a shade of green";
                EXPECT_GE(green, blue);
            }
        }
    }
}

TEST(ProjectileLayer, KindsComeInTheirFixedOrderAfterThePlainBullets) {
    LayerRoom w;
    const std::vector<std::string> order = {"playerbullet", "molotovamo", "chainsawamo", "babyamo",
                                            "implosionamo", "gunamobullet", "boomerangamo", "pukeamo"};
    // Made in the opposite order, so instance order cannot explain the result; told apart by place.
    w.unseen_bullet();
    // The test k-- > 0 compares before it subtracts, so the body runs from 7 down to 0 and the
    // unsigned k does not wrap inside it. Each kind's x tells its place in the order: playerbullet
    // at 20, pukeamo at 20 + 30 * 7 = 230.
    for (std::size_t k = order.size(); k-- > 0;) w.shot(order[k].c_str(), 20 + 30 * static_cast<double>(k), 100);
    w.draw();
    const auto got = w.shots();
    // At least, not exactly, eight calls: the implosion alone draws twice. For the same reason the
    // check below allows equal x values.
    ASSERT_GE(got.size(), order.size());
    double last = -1;
    for (const auto& call : got) {
        EXPECT_GE(call.x, last) << "kinds out of order";
        last = call.x;
    }
    // Compares all recorded calls with those that use the bullet's sprite, so a stray flame or
    // other sprite would break the match.
    EXPECT_EQ(w.renderer.calls.size(), got.size()) << "nothing else is drawn";
}

TEST(GlowLayer, LazerAndFlameShotsFlickerInTheirOpacityAndGlowBehind) {
    for (const char* kind : {"lazeramo", "flameamo"}) {
        SCOPED_TRACE(kind);
        LayerRoom w;
        // The flameamo here is not of the family and needs a member beside it; the lazeramo is one
        // already.
        w.unseen_bullet();
        rt::Instance* s = w.shot(kind, 200, 100);
        s->xprevious = 190;
        s->yprevious = 100;
        // Must be above 0, so that the halo's frame, one before it, is 1 and differs from both the
        // shot's own frame and 0.
        s->image_index = 2;
        s->set_direction(0);
        s->set_speed(6);
        // The opacity and the halo are random, so many draws are checked against the ranges.
        // Repeating them on the same shot also shows that the opacity is chosen anew each time and
        // does not drift.
        for (int round = 0; round < 20; ++round) {
            w.draw();
            const bool lazer = std::string(kind) == "lazeramo";
            // The lazer flickers from 0.5 up to 0.7 and the flame from 0.7 up to 0.9.
            const double low = lazer ? 0.5 : 0.7;
            EXPECT_GE(s->image_alpha, low);
            EXPECT_LT(s->image_alpha, low + 0.2);
            const auto got = w.shots();
            // The opening draw, at least one halo and the closing plain draw.
            ASSERT_GE(got.size(), 3u);
            for (const auto& c : got) EXPECT_EQ(c.blend, rt::BlendMode::add);
            EXPECT_EQ(got.front().x, lazer ? 200 : 190) << (lazer ? "drawn plain first" : "its afterimage first");
            EXPECT_NEAR(got.back().alpha, s->image_alpha, 1e-9) << "and plain last, at the new opacity";
            EXPECT_EQ(got.back().x, 200);
            int halo = 0;
            // Skips the first and the last call, which were checked above; what lies between is
            // the halo, enlarged and placed at the previous position.
            for (std::size_t k = 1; k + 1 < got.size(); ++k) {
                EXPECT_EQ(got[k].x, 190);
                EXPECT_EQ(got[k].frame, 1) << "the frame before its own";
                EXPECT_GE(got[k].xs, 1.2);
                EXPECT_LT(got[k].xs, 1.5);
                EXPECT_GE(got[k].ys, 1.2);
                EXPECT_LT(got[k].ys, 1.5);
                EXPECT_GE(got[k].alpha, 0.3);
                EXPECT_LT(got[k].alpha, 0.55);
                ++halo;
            }
            EXPECT_GE(halo, 1);
            EXPECT_LE(halo, 4);
        }
    }
}

TEST(GlowLayer, AnUnseenLazerStillFlickersButIsNotDrawn) {
    // No extra bullet is needed here, since the lazeramo is itself of the family and counts
    // although it is unseen.
    LayerRoom w;
    rt::Instance* s = w.shot("lazeramo", 200, 100);
    s->visible = false;
    w.draw();
    EXPECT_TRUE(w.shots().empty());
    // shot() set the opacity to 1, so a value in this range must have been written by the draw
    // pass, before or apart from its test for visibility.
    EXPECT_GE(s->image_alpha, 0.5);
    EXPECT_LT(s->image_alpha, 0.7);
}

}  // namespace
