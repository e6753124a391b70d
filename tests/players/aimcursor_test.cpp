// Aiming through the cursor: precision aim steered by the right stick, lock-on choosing the
// nearest target and holding it, switching to the target held longest ago, the targets the boss
// pilots may not be, the health readout over a locked enemy, and what happens when a target, the
// arm or the pad goes away.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "aim_fixture.hpp"
#include "players/catbody.hpp"
#include "run/gamecontrol_parking.hpp"
#include "runtime/core/mathx.hpp"
#include "startup/fonts.hpp"

namespace {

using zw_test::AimRoom;

// Each step is checked against all three, so a step that expects one sound also proves the other
// two silent.
const char* const kAimSounds[] = {"aimprecision", "aimlockon", "aimswitch"};

// One room goes through the whole table, a frame to a step, so each row starts from the state the
// row before left. A row put in or taken out changes what the later ones should expect.
TEST(AimStates, EachKeyMovesBetweenPlainPrecisionAndLockOn) {
    struct Step {
        const char* what;
        bool lockon, swtarget;
        bool cursor;
        double gprecision;
        bool target;
        const char* sound;  // the one aim sound of the frame, if any
    };
    const Step steps[] = {
        {"nothing held: plain aim", false, false, false, 0, false, nullptr},
        {"switch pressed: precision aim", false, true, true, 1, false, "aimprecision"},
        {"switch held: precision stays", false, true, true, 1, false, nullptr},
        {"switch released", false, false, true, 1, false, nullptr},
        {"switch pressed again: plain aim, the cursor gone at once", false, true, false, 0, false, nullptr},
        {"switch released", false, false, false, 0, false, nullptr},
        {"switch pressed: precision aim again", false, true, true, 1, false, "aimprecision"},
        {"switch released", false, false, true, 1, false, nullptr},
        // The precision cursor steps after the arm, on a key not yet "on": it lets go and goes.
        {"lock-on pressed: precision ends", true, false, false, 0, false, nullptr},
        {"lock-on held: a cursor made on the nearest target", true, false, true, 0, true, "aimlockon"},
        {"lock-on held: the cursor holds it", true, false, true, 0, true, nullptr},
        {"switch pressed while held: a switch, not precision", true, true, true, 0, true, "aimswitch"},
        {"switch released", true, false, true, 0, true, nullptr},
        {"lock-on released: the cursor goes in the release frame", false, false, false, 0, false, nullptr},
        {"off: plain aim, precision stays off", false, false, false, 0, false, nullptr},
        {"lock-on pressed from plain aim: the cursor made at once", true, false, true, 0, true, "aimlockon"},
        {"lock-on held", true, false, true, 0, true, nullptr},
        {"lock-on released", false, false, false, 0, false, nullptr},
    };
    AimRoom r;
    const double ax = r.arm()->x, ay = r.arm()->y;
    // Two targets are needed: beside a lone one the switch press would do nothing and play no
    // sound. The one 60 px away is locked first, the one 90 px away is what the switch goes to.
    r.target("zombi", ax + 60, ay - 20);
    r.target("zombi", ax - 90, ay - 20);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        r.lockon.down = s.lockon;
        r.swtarget.down = s.swtarget;
        // Rows that expect silence follow directly on rows with a sound, so what is heard has to
        // be this one frame's.
        r.quiet_frame();
        const zw::aimcursor* c = r.cursor();
        EXPECT_EQ(c != nullptr, s.cursor);
        EXPECT_EQ(r.arm()->gprecision, s.gprecision);
        if (c) {
            EXPECT_EQ(!c->target.none(), s.target);
        }
        // The null check comes first because a std::string cannot be made from a null pointer.
        for (const char* sound : kAimSounds) EXPECT_EQ(r.heard(sound), s.sound && std::string(s.sound) == sound) << sound;
    }
}

// The key is held with an empty room twice, once from plain aim and once from precision aim, as
// the two states have different things to lose: the first must gain no cursor, the second must
// keep its own.
TEST(AimStates, AHeldLockOnKeyWithoutTargetsChangesNothing) {
    AimRoom r;
    r.lockon.down = true;
    r.frames(3);
    EXPECT_EQ(r.cursor(), nullptr) << "plain aim stays plain";
    r.lockon.down = false;
    r.frame();
    r.tap(r.swtarget);
    r.lockon.down = true;
    r.aim_x = 1;
    r.frames(3);
    ASSERT_NE(r.cursor(), nullptr) << "precision keeps its cursor";
    EXPECT_EQ(r.arm()->gprecision, 1);
    // The tap's frame only makes the cursor. Each of the three frames after it adds 8, the first
    // included, which gives 204.
    EXPECT_EQ(r.cursor()->ix, 180 + 3 * 8) << "still steered by the stick";
}

TEST(AimStates, TheLockLookShowsOnceTheCursorHoldsAndItsTargetIsMarked) {
    AimRoom r;
    const double ax = r.arm()->x, ay = r.arm()->y;
    const int z = r.target("zombi", ax + 60, ay - 30)->id();
    r.lockon.down = true;
    r.frame();  // pressed: made at the arm, not yet stepped
    ASSERT_NE(r.cursor(), nullptr);
    EXPECT_EQ(r.locked(), z);
    EXPECT_EQ(r.cursor()->x, ax);
    EXPECT_EQ(r.cursor()->image_index, 0) << "precision look until it holds";
    EXPECT_EQ(r.lockontime(z), 0);
    r.frame();  // on: on the target's sprite box, the mark set and counted down in the end step
    EXPECT_EQ(r.cursor()->x, ax + 60);
    EXPECT_EQ(r.cursor()->y, ay - 30);
    EXPECT_EQ(r.cursor()->image_index, 2);
    EXPECT_EQ(r.lockontime(z), 719);
    r.frames(10);
    EXPECT_EQ(r.lockontime(z), 719) << "held at 720 every frame";
    r.lockon.down = false;
    r.frames(11);
    // No hold renews the mark in the release frame, so that frame already counts: 719 - 11 = 708.
    EXPECT_EQ(r.lockontime(z), 708) << "then it runs down, from the release frame on";
}

// ---- precision movement

TEST(PrecisionAim, TheStickMovesTheCursorEightPixelsAFrameAtFullDeflection) {
    struct Case {
        const char* what;
        double sx, sy;
        int frames;
        double ix, iy;
    };
    // Each end value is the start at 180, 88 plus frames times 8 times the deflection. Part right
    // gives 5 * 8 * 0.6 = 24, so 204; up and left gives 4 * 8 = 32 off both, so 148 and 56.
    const Case cases[] = {
        {"centred", 0, 0, 5, 180, 88},
        {"full right", 1, 0, 5, 220, 88},
        {"part right", 0.6, 0, 5, 204, 88},
        {"full up and left", -1, -1, 4, 148, 56},
        {"part down", 0, 0.5, 6, 180, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimRoom r;
        // A corner away from 0, 0 tells the cursor's offset in the view, ix and iy, from its place
        // in the room, x and y.
        r.engine->view = {true, 100, 40, 360, 176};
        r.tap(r.swtarget);
        r.frame();  // the cursor's first step puts it at its start
        EXPECT_EQ(r.cursor()->x, 100 + 180.0) << "from the view's corner, wherever the arm is";
        EXPECT_EQ(r.cursor()->y, 40 + 88.0);
        r.aim_x = c.sx;
        r.aim_y = c.sy;
        r.frames(c.frames);
        // A deflection such as 0.6 has no exact binary form, so the sums are compared with a
        // tolerance.
        EXPECT_NEAR(r.cursor()->ix, c.ix, 1e-9);
        EXPECT_NEAR(r.cursor()->iy, c.iy, 1e-9);
        EXPECT_NEAR(r.cursor()->x, 100 + c.ix, 1e-9);
        EXPECT_NEAR(r.cursor()->y, 40 + c.iy, 1e-9);
    }
}

TEST(PrecisionAim, TheCursorStopsAtTheViewsEdgesAtMostOneStepBeyond) {
    struct Case {
        const char* what;
        double sx, sy;
        double rt::View::*axis;  // the view's coordinate the edge is taken from
        double edge_offset;      // the edge from that coordinate
        bool x;
    };
    // Two rows end between steps and one lands on the edge. Right needs 180 px, so 23 steps of 8
    // make 184, 4 beyond. Bottom needs 88, exactly 11 steps, 0 beyond. Top at 0.7 moves 5.6 a
    // frame, so 16 steps make 89.6, 1.6 beyond.
    const Case cases[] = {
        {"right", 1, 0, &rt::View::x, 360, true},
        {"left", -1, 0, &rt::View::x, 0, true},
        {"bottom", 0, 1, &rt::View::y, 176, false},
        {"top", 0, -0.7, &rt::View::y, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimRoom r;
        r.engine->view = {true, 100, 40, 360, 176};
        r.tap(r.swtarget);
        r.aim_x = c.sx;
        r.aim_y = c.sy;
        // Far more than the 23 steps the longest way takes, so the cursor has been pushed against
        // the edge for many frames when it is measured.
        r.frames(80);
        const zw::aimcursor* cur = r.cursor();
        const double at = c.x ? cur->x : cur->y;
        // The member pointer picks the view's x or y, so one formula serves all four edges.
        const double edge = r.engine->view.*c.axis + c.edge_offset;
        const double step = 8 * std::abs(c.x ? c.sx : c.sy);
        // Outward is the positive direction at the right and bottom edges, whose offset is above
        // 0, and the negative one at the left and top.
        const double beyond = c.edge_offset > 0 ? at - edge : edge - at;
        EXPECT_GE(beyond, 0) << "it reaches the edge";
        EXPECT_LT(beyond, step) << "and passes it by less than a step";
        r.frames(5);
        EXPECT_EQ(c.x ? r.cursor()->x : r.cursor()->y, at) << "then moves no further out";
    }
}

TEST(PrecisionAim, TheCursorRidesWithTheCameraAndANewOneStartsAgainFromItsCorner) {
    AimRoom r;
    r.engine->view = {true, 100, 40, 360, 176};
    r.tap(r.swtarget);
    r.aim_x = 1;
    r.frames(4);
    r.aim_x = 0;
    r.frame();
    // Read after a frame with the stick centred, so that only the view moves between this value
    // and the next check.
    const double ix = r.cursor()->ix;
    r.engine->view.x += 50;
    r.engine->view.y -= 20;
    r.frame();
    EXPECT_EQ(r.cursor()->ix, ix);
    // The view's corner went from 100, 40 to 150, 20 and the offset stayed, so the cursor moved in
    // the room by just as much as the camera.
    EXPECT_EQ(r.cursor()->x, 150 + ix);
    EXPECT_EQ(r.cursor()->y, 20 + 88.0);

    r.tap(r.swtarget);  // off
    EXPECT_EQ(r.cursor(), nullptr);
    // tap() lets the button up without running a frame. Without this one the next tap would find
    // the key still held, and there would be no new press.
    r.frame();
    r.tap(r.swtarget);  // on again
    r.frame();
    // The old cursor had been steered away from 180, so this shows that its offset is not carried
    // over.
    EXPECT_EQ(r.cursor()->ix, 180);
    EXPECT_EQ(r.cursor()->x, 150 + 180.0);
}

TEST(PrecisionAim, AnUnpluggedPadFreezesTheCursorAndTheAim) {
    AimRoom r;
    r.tap(r.swtarget);
    r.aim_x = 1;
    r.aim_y = -1;
    r.frames(3);
    const double x = r.cursor()->x, y = r.cursor()->y, angle = r.arm()->image_angle;
    // The stick is still deflected when the pad goes, so a cursor that kept reading it would move
    // on during the ten frames.
    zw::glob().p[0].cont = -1;
    r.engine->view.x += 30;  // the camera moving does not carry a frozen cursor
    r.frames(10);
    ASSERT_NE(r.cursor(), nullptr) << "precision stays on";
    EXPECT_EQ(r.cursor()->x, x);
    EXPECT_EQ(r.cursor()->y, y);
    EXPECT_EQ(r.arm()->image_angle, angle);
}

TEST(PrecisionAim, TheArmAimsAtTheCursorOverTheStick) {
    AimRoom r;
    r.engine->view = {true, 500, 40, 360, 176};
    r.tap(r.swtarget);
    r.aim_x = -1;  // drives the cursor left while the stick points left
    // The way to the view's left edge takes 23 steps, so after thirty frames the cursor rests
    // there. The arm steps before the cursor, so its angle would trail a moving one; at rest the
    // two can be compared exactly.
    r.frames(30);
    const zw::aimcursor* c = r.cursor();
    const zw::catarm* a = r.arm();
    EXPECT_NEAR(a->image_angle, rt::point_direction(a->x, a->y, c->x, c->y), 1e-9);
    // The arm is mirrored when its cursor is to the left of it.
    EXPECT_EQ(a->image_yscale, c->x < a->x ? -1 : 1);
    EXPECT_NE(a->image_angle, 180) << "not the stick's direction";
}

// ---- lock-on

TEST(LockOn, TheTargetWhoseBoxIsNearestTheArmIsLockedAndKeptWhenAnotherComesNearer) {
    AimRoom r;
    const double ax = r.arm()->x, ay = r.arm()->y;
    const int far = r.target("zombi", ax + 100, ay)->id();
    const int middle = r.target("zombi", ax - 60, ay)->id();  // box 48 px away, origin 60
    zw::lockonparent* big = r.target("astrogator", ax + 75, ay);  // box 39 px away, origin 75
    big->image_xscale = big->image_yscale = 3;
    // The scale was set by hand on an instance already placed, so the collision space has to be
    // told of the larger box. Its reach of 36 px towards the arm is three times about 12;
    // unscaled, the box would be about 63 px away and the middle target, at 48, would win.
    r.engine->space().refresh(*big);
    const int near = big->id();
    r.lockon.down = true;
    r.frames(2);
    EXPECT_EQ(r.locked(), near) << "by the box, not the origin";
    // Both rivals now stand within 5 px of the arm, so a search run again each frame would drop
    // the held target.
    r.engine->find(far)->x = ax + 4;
    r.engine->find(middle)->x = ax - 5;
    r.frames(5);
    EXPECT_EQ(r.locked(), near) << "held, though others came nearer";
}

TEST(LockOn, OfTwoTargetsEquallyNearTheFirstInInstanceOrderIsTaken) {
    // Both are 50 px away on opposite sides. A later target at the same distance must not displace
    // an earlier one, or the choice would change with the search's last step.
    AimRoom r;
    const double ax = r.arm()->x, ay = r.arm()->y;
    const int first = r.target("zombi", ax + 50, ay)->id();
    r.target("zombi", ax - 50, ay);
    r.lockon.down = true;
    r.frame();
    EXPECT_EQ(r.locked(), first);
}

TEST(LockOn, TheBossPilotsAreNotChosenWithoutASpriteOrWhileInvisible) {
    struct Case {
        const char* what;
        const char* kind;
        bool no_sprite, invisible;
        bool chosen;
    };
    // Each pilot comes once barred and once allowed, so a pass cannot come from the kind being
    // refused outright. The invisible yoghurt man shows that visibility counts for the pilot kinds
    // and not for targets in general.
    const Case cases[] = {
        {"forest pilot without a sprite", "forestkronkle", true, false, false},
        {"forest pilot with its sprite", "forestkronkle", false, false, true},
        {"sewers pilot invisible", "cowboss", false, true, false},
        {"sewers pilot shown", "cowboss", false, false, true},
        {"another kind invisible", "yaehgurtman", false, true, true},
        {"a boss digit outside the enemy family", "bossdigit", false, false, true},
        {"a saw blade, when nearest", "sawblade", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimRoom r;
        const double ax = r.arm()->x, ay = r.arm()->y;
        zw::lockonparent* pilot = r.target(c.kind, ax + 10, ay - 10);
        if (c.no_sprite) pilot->sprite_index = -1;
        if (c.invisible) pilot->visible = false;
        // Taking the sprite away changes the box, so the space is refreshed before the search
        // reads it.
        r.engine->space().refresh(*pilot);
        // Far off on the other side, this zombi is locked only when the target about 10 px away is
        // refused.
        const int other = r.target("zombi", ax - 150, ay)->id();
        r.lockon.down = true;
        r.frames(2);
        EXPECT_EQ(r.locked(), c.chosen ? pilot->id() : other);
    }
}

TEST(LockOn, AHeldTargetThatBecomesIneligibleStaysHeld) {
    AimRoom r;
    const double ax = r.arm()->x, ay = r.arm()->y;
    zw::lockonparent* pilot = r.target("cowboss", ax + 10, ay - 10);
    const int id = pilot->id();
    r.target("zombi", ax - 150, ay);
    r.lockon.down = true;
    r.frames(2);
    ASSERT_EQ(r.locked(), id);
    // The same condition would have kept this pilot from being chosen above; it is asked when a
    // target is picked, not while one is held.
    pilot->visible = false;
    r.frames(3);
    EXPECT_EQ(r.locked(), id);
}

// Holds the lock and taps switch target `n` times; the target after the lock and after each tap.
std::vector<int> switches(AimRoom& r, int n) {
    r.lockon.down = true;
    // One frame to press and make the cursor, then two in which it holds, so the first target
    // carries a fresh mark before any switch.
    r.frames(3);
    std::vector<int> out{r.locked()};
    for (int i = 0; i < n; ++i) {
        r.tap(r.swtarget);
        out.push_back(r.locked());
        // These frames let the key come up, so that the next tap is a new press, and give the new
        // target a mark of its own.
        r.frames(4);
    }
    return out;
}

TEST(TargetSwitch, SwitchingVisitsEveryTargetBeforeReturningToTheFirst) {
    AimRoom r;
    const double ax = r.arm()->x, ay = r.arm()->y;
    const int a = r.target("zombi", ax + 30, ay)->id();
    const int far = r.target("zombi", ax + 200, ay - 40)->id();   // made first of the two, farther from A
    const int near = r.target("zombi", ax + 120, ay - 10)->id();  // nearer A: the first switch's
    const std::vector<int> seen = switches(r, 3);
    // After the lock the other two have no mark, so the nearer goes first, 90 px from A against
    // 170. The far one is then the last without a mark. With all three marked, A was let go
    // longest ago and comes round again.
    EXPECT_EQ(seen, (std::vector<int>{a, near, far, a}));
}

TEST(TargetSwitch, TheSwitchGoesToTheTargetHeldLongestAgoThenToTheNearestTheCursor) {
    struct Case {
        const char* what;
        double b_mark, c_mark;  // lockontime of B and C as the switch is pressed
        double b_dx, c_dx;      // their distance to the right of the locked target A
        bool to_b;
    };
    // The rows set age against distance. With marks of 500 and 200 the switch goes to C, 160 px
    // away, though B is only 40 px off: the lower mark was held longer ago. Distance counts when
    // the marks are equal, and instance order when the distances are too.
    const Case cases[] = {
        {"never held before held", 0, 300, 160, 40, true},
        {"held longest ago", 500, 200, 40, 160, false},
        {"equally old: nearer the cursor", 100, 100, 160, 40, false},
        {"never held, nearer the cursor", 0, 0, 40, 160, true},
        {"equally old and equally near: first in instance order", 0, 0, 80, 80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimRoom r;
        const double ax = r.arm()->x, ay = r.arm()->y;
        const int a = r.target("zombi", ax + 20, ay)->id();
        // In the row with equal distances B is put 30 px above A's height and C 30 px below, which
        // keeps them equally far from A without standing in the same place.
        zw::lockonparent* b = r.target("zombi", ax + 20 + c.b_dx, ay - (c.b_dx == c.c_dx ? 30 : 0));
        zw::lockonparent* cc = r.target("zombi", ax + 20 + c.c_dx, ay + (c.b_dx == c.c_dx ? 30 : 0));
        const int bid = b->id(), cid = cc->id();
        r.lockon.down = true;
        r.frames(3);
        ASSERT_EQ(r.locked(), a);
        b->lockontime = c.b_mark + 1;  // the end step takes one off before the next frame's switch
        cc->lockontime = c.c_mark + 1;
        r.frame();
        // The frame before this has taken the extra one off each mark, so the switch sees the
        // table's numbers.
        r.tap(r.swtarget);
        EXPECT_EQ(r.locked(), c.to_b ? bid : cid);
    }
}

TEST(TargetSwitch, ASawBladeIsLockedAsNearestButNeverSwitchedTo) {
    AimRoom r;
    const double ax = r.arm()->x, ay = r.arm()->y;
    const int saw = r.target("sawblade", ax + 20, ay - 10)->id();
    r.target("zombi", ax + 120, ay);
    r.target("zombi", ax - 120, ay);
    // Five switches are enough to tempt it back: after two, both zombis have been held more
    // recently than the saw blade, so by age alone it would be next.
    const std::vector<int> seen = switches(r, 5);
    EXPECT_EQ(seen[0], saw);
    // The count starts at 1 because entry 0 is the first lock, where the saw blade is expected.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], saw) << "switch " << i;
}

TEST(TargetSwitch, WithNoOtherTargetToTakeTheLockStays) {
    struct Case {
        const char* what;
        const char* other;  // a second target, or none
        bool sound;
    };
    // The sound follows from there being another target at all, not from one that can be taken, so
    // the last two rows hear it although the lock does not move.
    const Case cases[] = {
        {"a lone target: no switch at all", nullptr, false},
        {"beside a saw blade: the switch sound still plays", "sawblade", true},
        {"beside a hidden sewers pilot", "cowboss", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimRoom r;
        const double ax = r.arm()->x, ay = r.arm()->y;
        const int only = r.target("zombi", ax + 30, ay)->id();
        // Both kinds are hidden, but that matters for the pilot alone; a saw blade is passed over
        // by a switch whether shown or not.
        if (c.other) r.target(c.other, ax + 150, ay)->visible = false;
        r.lockon.down = true;
        r.frames(3);
        r.swtarget.down = true;
        r.quiet_frame();
        EXPECT_EQ(r.locked(), only);
        EXPECT_EQ(r.heard("aimswitch"), c.sound);
    }
}

// ---- lost targets, arm gone

TEST(LockOn, ALostTargetIsReplacedByTheNearestOrTheCursorGoes) {
    AimRoom r;
    const double ax = r.arm()->x, ay = r.arm()->y;
    const int first = r.target("zombi", ax + 30, ay)->id();
    const int second = r.target("zombi", ax + 150, ay)->id();
    r.lockon.down = true;
    r.frames(3);
    ASSERT_EQ(r.locked(), first);
    // The lock key stays down through the whole test, so each change below comes from the targets
    // and not from a press.
    r.engine->destroy(*r.engine->find(first));
    r.quiet_frame();
    EXPECT_EQ(r.locked(), second) << "the arm takes the nearest left";
    EXPECT_FALSE(r.heard("aimlockon")) << "the same cursor";

    r.engine->destroy(*r.engine->find(second));
    // The search finds nothing in the same frame, and a cursor without a target is not kept
    // waiting.
    r.frame();
    EXPECT_EQ(r.cursor(), nullptr) << "nothing left to hold: the cursor goes";
    r.frame();
    EXPECT_EQ(r.cursor(), nullptr);
    const int third = r.target("zombi", ax - 40, ay)->id();
    r.quiet_frame();
    EXPECT_EQ(r.locked(), third) << "a new target while the key is held: a new cursor";
    // The sound goes with making a cursor, which is why the change of target further up was silent
    // and this one is heard.
    EXPECT_TRUE(r.heard("aimlockon"));
}

TEST(LockOn, AParkedTargetCountsAsGone) {
    AimRoom r;
    const double ax = r.arm()->x, ay = r.arm()->y;
    zw::lockonparent* t = r.target("zombi", ax + 30, ay);
    const int id = t->id();
    r.lockon.down = true;
    r.frames(3);
    ASSERT_EQ(r.locked(), id);
    // Parking leaves the id in use, so a cursor that only asked whether its id can still be found
    // would go on holding the placeholder.
    zw::park(*r.engine, *t);
    ASSERT_NE(r.engine->find(id), nullptr) << "found by id as its placeholder";
    r.frame();
    EXPECT_EQ(r.cursor(), nullptr);
}

TEST(LockOn, TheCursorGoesWithItsArm) {
    AimRoom r;
    r.target("zombi", r.arm()->x + 30, r.arm()->y);
    r.lockon.down = true;
    r.frames(3);
    ASSERT_NE(r.cursor(), nullptr);
    // The body is destroyed, not the arm, so this also covers the arm following its body within
    // one frame.
    r.engine->destroy(*r.body());
    r.frame();
    EXPECT_EQ(r.cursor(), nullptr);
    EXPECT_EQ(r.arm(), nullptr);
}

TEST(LockOn, TheSecondPlayersCursorHasItsOwnKindFramesAndKeys) {
    AimRoom r;
    zw::PlayerGlobals& p2 = zw::glob().p[1];
    p2.cont = 1;
    r.engine->create<zw::roadkillcat>(300, 193);
    const int t = r.target("zombi", 320, 150)->id();
    // The second player's key states are written straight into its globals, and the caller has to
    // give them in the order a real key passes through: pressed, on, released, off.
    auto keys = [&](const std::string& lockon, const std::string& sw) {
        p2.lockonkey = lockon;
        p2.switchtargetkey = sw;
        r.frame();
    };
    keys(zw::kKeyOff, zw::kKeyPressed);
    keys(zw::kKeyOff, zw::kKeyReleased);
    ASSERT_NE(r.cursor(1), nullptr);
    EXPECT_TRUE(r.cursor(1)->is<zw::rkaim>());
    // The second player's looks lie one after the first player's: 1 for precision where the first
    // has 0, and 3 for the lock where the first has 2.
    EXPECT_EQ(r.cursor(1)->image_index, 1);
    EXPECT_EQ(r.cursor(0), nullptr) << "player 1 keeps plain aim";
    keys(zw::kKeyOff, zw::kKeyPressed);  // precision off
    // Pressed from plain aim, this makes the cursor at once; the two frames with the key on then
    // let it reach the target and take its lock look.
    keys(zw::kKeyPressed, zw::kKeyReleased);
    keys(zw::kKeyOn, zw::kKeyOff);
    keys(zw::kKeyOn, zw::kKeyOff);
    ASSERT_NE(r.cursor(1), nullptr);
    EXPECT_EQ(r.cursor(1)->target.id(), t);
    EXPECT_EQ(r.cursor(1)->image_index, 3);
}

// ---- the readout

TEST(Readout, TheTextIsTheHealthASlashAndTheKindsMaximum) {
    struct Case {
        const char* what;
        const char* kind;
        double hp;
        double scale;
        std::optional<std::string> text;
    };
    // The maximum is the kind's own, not the health the test gave it: the astrogator's 85 times a
    // scale of 2 gives 170. Halves round away from zero, so 54.5 shows as 55 and -3.5 as -4, and
    // health below zero is shown as it is.
    const Case cases[] = {
        {"a yoghurt man at full health", "yaehgurtman", 170, 1, "170# /#  170"},
        {"an astrogator of scale 2", "astrogator", 130.4, 2, "130# /#  170"},
        {"a zombie, rounded half away", "zombi", 54.5, 1, "55# /#  55"},
        {"a saw blade", "sawblade", 12, 1, "12# /#  300"},
        {"overkilled", "zombi", -3.5, 1, "-4# /#  55"},
        {"a boss part: no maximum", "cowboss", 900, 1, std::nullopt},
        {"a kind of the table whose direct parent is a body kind", "hector", 200, 1, std::nullopt},
        {"a target outside the enemy family", "bossdigit", 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimRoom r;
        zw::lockonparent* t = r.target(c.kind, 100, 100);
        // The digit is no enemyparent, so the cast gives null and it gets no health; its row
        // leaves hp at 0 for that reason.
        if (auto* en = dynamic_cast<zw::enemyparent*>(t)) en->hp = c.hp;
        t->image_xscale = c.scale;
        // The readout is asked for directly, with no cursor or lock, so the rows test the text
        // alone.
        EXPECT_EQ(zw::aimcursor::readout(*r.engine, *t), c.text);
    }
}

// A renderer that keeps every text drawn, with its look.
class TextRecorder : public rt::Renderer {
public:
    struct Text {
        std::string text;
        double x, y, xscale, yscale, angle;
        rt::Colour colour;
        double alpha;
    };
    struct Sprite {
        std::string name;
        double frame, x, y, angle;
    };
    explicit TextRecorder(const rt::SpriteBank& bank) : rt::Renderer(bank, 360, 176), bank_(bank) {}
    void draw_text_general(double x, double y, std::string_view text, double sep, double width, double xs,
                           double ys, double angle, rt::Colour c1, rt::Colour c2, rt::Colour c3, rt::Colour c4,
                           double alpha) override {
        // Of the four corner colours the first is kept. The call is then passed on, so the real
        // drawing code runs as well.
        texts.push_back({std::string(text), x, y, xs, ys, angle, c1, alpha});
        rt::Renderer::draw_text_general(x, y, text, sep, width, xs, ys, angle, c1, c2, c3, c4, alpha);
    }
    void draw_sprite_ext(int sprite, double subimg, double x, double y, double xs, double ys, double angle,
                         rt::Colour colour, double alpha) override {
        const rt::SpriteInfo* info = bank_.info(sprite);
        // A sprite the bank does not know is recorded as "?" instead of reading through a null
        // pointer.
        sprites.push_back({info ? info->name : "?", subimg, x, y, angle});
        rt::Renderer::draw_sprite_ext(sprite, subimg, x, y, xs, ys, angle, colour, alpha);
    }
    std::vector<Text> texts;
    std::vector<Sprite> sprites;

private:
    // Held by reference, so the bank has to outlive the recorder.
    const rt::SpriteBank& bank_;
};

struct DrawnAim {
    // The room is built first, and only then is its engine given the sprites, the recorder and the
    // fonts. The bank goes in before the fonts are built.
    DrawnAim() : recorder(zw_test::stage_sprites()) {
        rt::Engine& e = *r.engine;
        e.bank = &zw_test::stage_sprites();
        e.gfx = &recorder;
        e.draw_sink = &recorder;
        zw::build_fonts(e);
    }
    // The recorder is declared after the room and so is destroyed before it. The engine's pointers
    // are cleared here so that it does not outlive what they point to.
    ~DrawnAim() {
        rt::Engine& e = *r.engine;
        e.bank = nullptr;
        e.gfx = nullptr;
        e.draw_sink = nullptr;
    }
    void draw() {
        recorder.texts.clear();
        recorder.sprites.clear();
        // Only the cursor's draw event is performed, so the lists hold nothing drawn by the cat,
        // its targets or the room.
        if (zw::aimcursor* c = r.cursor()) r.engine->perform(*c, rt::Ev::draw);
    }
    AimRoom r;
    TextRecorder recorder;
};

TEST(Readout, ItGrowsTurnsAndFlickersInColourWithTheMurderStreak) {
    struct Case {
        double streak;
        double scale, max_turn, copy_alpha;
    };
    // By these rows the scale grows by 0.08 and the largest turn by 0.6 for each point of the
    // streak: 4 gives 1.32 and 2.4. The copy's alpha climbs faster, to 0.6 at 4, and is 1 at 10.
    const Case cases[] = {{0, 1, 0, 0}, {10, 1.8, 6, 1}, {4, 1.32, 2.4, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        DrawnAim d;
        const double ax = d.r.arm()->x, ay = d.r.arm()->y;
        zw::lockonparent* t = d.r.target("yaehgurtman", ax + 40, ay - 30);
        d.r.lockon.down = true;
        d.r.frames(3);
        // Set after the last frame, so no step runs between this and the draw.
        zw::glob().murderstreak = c.streak;
        d.draw();
        const zw::aimcursor* cur = d.r.cursor();
        ASSERT_EQ(d.recorder.sprites.size(), 1u);
        EXPECT_EQ(d.recorder.sprites[0].name, "vpaim");
        EXPECT_EQ(d.recorder.sprites[0].frame, 2);
        EXPECT_EQ(d.recorder.sprites[0].angle, cur->spin);
        ASSERT_EQ(d.recorder.texts.size(), 2u) << "the white text and its coloured copy";
        const TextRecorder::Text& white = d.recorder.texts[0];
        const TextRecorder::Text& copy = d.recorder.texts[1];
        EXPECT_EQ(white.text, "170# /#  170");
        EXPECT_EQ(copy.text, white.text);
        // Centred 8 px above the top of the cursor's own 16 x 16 box, which stands on the target.
        EXPECT_EQ(cur->x, t->x);
        EXPECT_EQ(white.x, cur->x);
        EXPECT_EQ(white.y, cur->y - 8 - 8);
        EXPECT_EQ(copy.x, white.x);
        EXPECT_EQ(copy.y, white.y);
        // The turn varies from draw to draw, so it is held to a range; with a streak of 0 the
        // range closes to exactly 0.
        for (const TextRecorder::Text* x : {&white, &copy}) {
            EXPECT_DOUBLE_EQ(x->xscale, c.scale);
            EXPECT_DOUBLE_EQ(x->yscale, c.scale);
            EXPECT_GE(x->angle, 0);
            EXPECT_LE(x->angle, c.max_turn);
        }
        EXPECT_EQ(white.colour, rt::kWhite);
        EXPECT_EQ(white.alpha, 1);
        EXPECT_DOUBLE_EQ(copy.alpha, c.copy_alpha);
    }
}

TEST(Readout, ItShowsOnlyWhileTheKeyIsOnAndForAReadableTarget) {
    DrawnAim d;
    const double ax = d.r.arm()->x, ay = d.r.arm()->y;
    // Hector is an enemy and can be locked, but its direct parent is bossbody, so the cursor is
    // drawn and the text left out.
    d.r.target("hector", ax + 40, ay - 30);
    d.r.lockon.down = true;
    d.r.frames(3);
    d.draw();
    EXPECT_EQ(d.recorder.sprites.size(), 1u) << "the cursor itself";
    EXPECT_TRUE(d.recorder.texts.empty()) << "a boss part shows no readout";

    DrawnAim e;
    // The first room's arm position is used again here, which relies on every AimRoom starting its
    // cat in the same place.
    e.r.target("zombi", ax + 40, ay - 30);
    e.r.lockon.down = true;
    e.r.frame();
    e.draw();
    // In this frame the key reads as pressed and not yet as on, though the cursor exists and
    // already has its target.
    EXPECT_TRUE(e.recorder.texts.empty()) << "the press frame";
    e.r.frame();
    e.draw();
    EXPECT_EQ(e.recorder.texts.size(), 2u) << "held";
}

}  // namespace
