// The weapon arm on a cat standing on a floor: its rate of fire, the ammo a pull spends, the
// helping hand, the orbit sign of "pkamp", the battery, the wheel turns, and aiming with the stick.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "arm_fixture.hpp"
#include "players/catbody.hpp"
#include "players/weapons.hpp"
#include "run/cosmetic.hpp"

namespace {

using zw_test::ArmRoom;

// Counts from first in equal steps and keeps last only if a step lands on it: every(2, 30, 61)
// gives 2 and 32. The step must be above 0, or the loop never ends.
std::vector<int> every(int first, int step, int last) {
    std::vector<int> out;
    for (int f = first; f <= last; f += step) out.push_back(f);
    return out;
}

std::vector<std::string> texts(const rt::Array<rt::Value>& a, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(a.get(i).text());
    return out;
}

// Each weapon gets a fresh room, so no timer carries over. Frame 1 only registers the press, the
// first shot comes on frame 2 and the next ones follow at the weapon's rate: the pistol fires on
// 2, 10, 18 and so on to 58, the flak on 2 and 32.
TEST(ArmFiring, ShootHeldFiresAtEachWeaponsRateFromTheSecondFrame) {
    struct Case {
        const char* weapon;
        int rate;
        int frame;
    };
    const Case cases[] = {{"pistol", 8, 1}, {"shotgun", 15, 2}, {"subm", 2, 3},
                          {"gatling", 4, 4}, {"flak", 30, 5}, {"tyriant", 10, 6}};
    for (const Case& c : cases) {
        ArmRoom r;
        zw::glob().p[0].wpn[1] = rt::Value(c.weapon);
        r.shoot.down = true;
        EXPECT_EQ(r.shot_frames(61), every(2, c.rate, 61)) << c.weapon << ": the press frame fires nothing";
        EXPECT_EQ(r.arm()->image_index, c.frame) << c.weapon;
    }
}

// shot_frames numbers its frames anew on each call, so the expected 2 and 4 count from the start
// of their own call. The shot sets rof to 8 and four frames with the button up bring it to 4. Four
// more with the button down bring it to 0, and the shot comes on the fourth.
TEST(ArmFiring, APressOfOneFrameNeverFiresAndTheTimerRunsDownWhileTheButtonIsUp) {
    ArmRoom r;
    r.shoot.down = true;
    EXPECT_TRUE(r.shot_frames(1).empty()) << "pressed";
    r.shoot.down = false;
    EXPECT_TRUE(r.shot_frames(3).empty()) << "released, then off";

    r.shoot.down = true;
    EXPECT_EQ(r.shot_frames(2), std::vector<int>{2});  // fired, rof 8
    r.shoot.down = false;
    EXPECT_TRUE(r.shot_frames(4).empty());  // rof 4
    EXPECT_EQ(r.arm()->rof, 4) << "the timer kept running down while the button was up";
    r.shoot.down = true;
    EXPECT_EQ(r.shot_frames(6), std::vector<int>{4}) << "pressed again: the old timer, not a new one";
}

// A shot takes one unit, sets rof to 8, which is the pistol's rate, and puts the charge back to 1.
// An empty kind leaves rof at 0 and the charge keeps growing. The battery is switched on because
// without it the charge would stand still and could not tell the two apart.
TEST(ArmFiring, EachPullSpendsOneUnitOfABoughtKindAndAnEmptyKindFiresNothing) {
    struct Case {
        const char* what;
        const char* ammo;
        double count;
        bool fires;
        double left;
    };
    const Case cases[] = {
        {"default never runs out", "default", 0, true, 0},
        {"wasps", "wasp", 3, true, 2},
        {"the last unit fires", "grenade", 1, true, 0},
        {"an emptied kind", "lazer", 0, false, 0},
        {"one implosion", "implosion", 1, true, 0},
        {"guns", "gun", 50, true, 49},
    };
    for (const Case& c : cases) {
        ArmRoom r;
        zw::PlayerGlobals& p = zw::glob().p[0];
        p.battery = 1;
        p.amo[1] = rt::Value(c.ammo);
        // When this is null there is no count to set up or to check, so the row's count and left
        // are skipped.
        double* count = zw::ammo_count(p, c.ammo);
        if (count) *count = c.count;
        r.shoot.down = true;
        r.frame();  // pressed
        const double charge = r.arm()->charge;
        r.hush();
        EXPECT_EQ(r.shot_frames(1).size(), c.fires ? 1u : 0u) << c.what;
        if (count) {
            EXPECT_EQ(*count, c.left) << c.what;
        }
        if (c.fires) {
            EXPECT_EQ(r.arm()->rof, 8) << c.what;
            EXPECT_EQ(r.arm()->charge, 1) << c.what;
            continue;
        }
        EXPECT_EQ(r.arm()->rof, 0) << c.what;
        EXPECT_DOUBLE_EQ(r.arm()->charge, charge + 0.025) << c.what << ": the charge goes on building";
        r.hush();
        // A muzzle lets its bullet go one frame after it appears, so one more frame is run to
        // prove that none is on its way.
        r.frame();
        EXPECT_FALSE(r.heard("pistol")) << c.what;
        EXPECT_TRUE(r.bullets().empty()) << c.what;
    }
}

// The weapon name has to stop the pull before the ammo is touched: after 20 frames with the button
// held, the 5 wasps are still 5 and rof has not started.
TEST(ArmFiring, AWeaponThatIsNoneOfTheSixFiresNothingAndSpendsNothing) {
    for (const char* weapon : {"nothing", "", "railgun"}) {
        ArmRoom r;
        zw::PlayerGlobals& p = zw::glob().p[0];
        p.wpn[1] = rt::Value(weapon);
        p.amo[1] = rt::Value("wasp");
        p.wasps = 5;
        r.shoot.down = true;
        EXPECT_TRUE(r.shot_frames(20).empty()) << weapon;
        EXPECT_EQ(p.wasps, 5) << weapon;
        EXPECT_EQ(r.arm()->rof, 0) << weapon;
        EXPECT_EQ(r.arm()->image_index, 0) << weapon;
    }
}

// Frame 1 is the press and frame 2 makes both muzzles, the ordinary one first. They share the shot
// sign and the charge, but the second points the other way: 90 + 180 = 270. Ammo is counted per
// pull and not per muzzle, so 10 wasps become 9.
TEST(ArmFiring, TheHelpingHandAddsAMuzzleTurnedBackAndSpendsOneUnit) {
    ArmRoom r;
    zw::PlayerGlobals& p = zw::glob().p[0];
    p.helpinghand = 1;
    p.pkamp = 1;
    p.amo[1] = rt::Value("wasp");
    p.wasps = 10;
    r.aim_y = -1;  // aims straight up
    r.shoot.down = true;
    r.frames(2);
    const auto m = r.muzzles();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0]->hh, 0);
    EXPECT_EQ(m[1]->hh, 1);
    EXPECT_DOUBLE_EQ(m[0]->image_angle, 90);
    EXPECT_DOUBLE_EQ(m[1]->image_angle, 270) << "in the end step it follows the arm turned half round";
    EXPECT_EQ(m[0]->shot, m[1]->shot);
    EXPECT_EQ(m[0]->charge, m[1]->charge);
    EXPECT_EQ(p.wasps, 9) << "one unit a pull";
    r.frame();
    EXPECT_EQ(r.bullets().size(), 2u) << "each muzzle fires its own pistol bullet";
}

// The sign stands at -1 before the first shot. With pkamp it is turned over before the muzzle is
// made, so the first shot carries 1 and the next -1; without it each shot keeps -1. A pull with
// two muzzles flips it once, not once per muzzle.
TEST(ArmFiring, PkampFlipsTheOrbitSignBeforeEveryShot) {
    struct Case {
        bool pkamp;
        std::vector<double> signs;
    };
    for (const Case& c : {Case{true, {1, -1, 1, -1}}, Case{false, {-1, -1, -1, -1}}}) {
        ArmRoom r;
        zw::glob().p[0].pkamp = c.pkamp ? 1 : 0;
        zw::glob().p[0].helpinghand = 1;
        r.shoot.down = true;
        r.frame();
        std::vector<double> signs;
        // One frame here and seven at the end make 8, the pistol's rate, so the shot falls on the
        // first frame of each round: frames 2, 10, 18 and 26.
        for (int shot = 0; shot < 4; ++shot) {
            r.frame();
            const auto m = r.muzzles();
            ASSERT_GE(m.size(), 2u);
            // Muzzles of earlier shots may still be alive, so the pair is taken from the end of
            // the list, where the newest two stand with the helping hand last.
            const zw::catshootfx* ordinary = m[m.size() - 2];
            const zw::catshootfx* hand = m[m.size() - 1];
            EXPECT_EQ(ordinary->shot, hand->shot) << "both muzzles of one pull";
            signs.push_back(ordinary->shot);
            r.frames(7);
        }
        EXPECT_EQ(signs, c.signs) << (c.pkamp ? "with pkamp" : "without");
    }
}

// The charge starts at 1 and gains 0.025 a frame, so the missing 3 takes 3 / 0.025 = 120 frames;
// after 119 it is 3.975. Running on to 130 shows that the chime doesn't repeat and the charge
// holds at 4. The pull hands the full charge to the muzzle, the muzzle to its bullets, and the arm
// begins again from 1.
TEST(ArmBattery, ChargeBuildsToFourIn120FramesChimesOnceAndIsHandedToTheShot) {
    ArmRoom r;
    zw::glob().p[0].battery = 1;
    std::vector<int> chimes;
    for (int f = 1; f <= 130; ++f) {
        r.quiet_frame();
        if (r.heard("coinget")) chimes.push_back(f);
        if (f == 119) {
            EXPECT_LT(r.arm()->charge, 4);
        }
    }
    EXPECT_EQ(chimes, std::vector<int>{120});
    EXPECT_EQ(r.arm()->charge, 4) << "exactly its cap";
    r.frame();
    EXPECT_FALSE(r.heard("wpnslc")) << "no hum at full charge";

    r.shoot.down = true;
    r.frames(2);
    ASSERT_EQ(r.muzzles().size(), 1u);
    EXPECT_EQ(r.muzzles()[0]->charge, 4);
    EXPECT_DOUBLE_EQ(r.arm()->charge, 1) << "back to 1 after the shot";
    r.frame();
    for (const zw::playerbullet* b : r.bullets()) EXPECT_EQ(b->charge, 4);
}

TEST(ArmBattery, TheHumPlaysWhileChargingAndSparksFlyWithoutTheBatteryNothing) {
    ArmRoom r;
    r.hush();
    r.frames(5);
    EXPECT_EQ(r.arm()->charge, 1);
    EXPECT_FALSE(r.heard("wpnslc"));
    EXPECT_EQ(r.count("minichargeparticle"), 0);
    r.shoot.down = true;
    r.frames(2);
    EXPECT_EQ(r.muzzles().at(0)->charge, 1) << "without the battery every shot carries 1";

    zw::glob().p[0].battery = 1;
    r.shoot.down = false;
    // Forty frames raise the charge by at most 1, from 1 to 2, well under the cap of 4, so the hum
    // is still due.
    r.frames(40);
    EXPECT_TRUE(r.heard("wpnslc"));
    EXPECT_GT(r.count("minichargeparticle"), 0);
    EXPECT_LE(r.count("minichargeparticle"), zw::kArmSparkCap);
}

// A turn right or down moves slot 1 to the end of the run and shifts the others one slot forward;
// left or up does the reverse. The run ends at the last slot that isn't "nothing", so a gap inside
// it travels along: pistol, nothing, subm becomes nothing, subm, pistol.
TEST(ArmWheels, TurnsRotateTheFilledRunOnlyAndSlotOneAloneDoesNothing) {
    struct Case {
        const char* what;
        bool weapon;  // else the ammo wheel
        bool right;   // weapon right or ammo down; else weapon left or ammo up
        std::vector<std::string> before, after;
    };
    const std::string n = "nothing";
    const Case cases[] = {
        {"weapon right", true, true, {"pistol", "shotgun", "flak", n, n, n}, {"shotgun", "flak", "pistol", n, n, n}},
        {"weapon left", true, false, {"pistol", "shotgun", "flak", n, n, n}, {"flak", "pistol", "shotgun", n, n, n}},
        {"weapon right, a gap in the run", true, true, {"pistol", n, "subm", n, n, n}, {n, "subm", "pistol", n, n, n}},
        {"slot 1 alone", true, true, {"pistol", n, n, n, n, n}, {"pistol", n, n, n, n, n}},
        {"slot 1 alone, left", true, false, {"pistol", n, n, n, n, n}, {"pistol", n, n, n, n, n}},
        {"ammo down", false, true, {"default", "wasp", "baby", n, n, n, n, n, n, n, n, n, n, n},
         {"wasp", "baby", "default", n, n, n, n, n, n, n, n, n, n, n}},
        {"ammo up", false, false, {"default", "wasp", "baby", n, n, n, n, n, n, n, n, n, n, n},
         {"baby", "default", "wasp", n, n, n, n, n, n, n, n, n, n, n}},
        {"ammo up, full wheel", false, false,
         {"default", "wasp", "baby", "lazer", "chainsaw", "grenade", "molotov", "eyeball", "flame", "snowball",
          "boomerang", "javelin", "implosion", "gun"},
         {"gun", "default", "wasp", "baby", "lazer", "chainsaw", "grenade", "molotov", "eyeball", "flame",
          "snowball", "boomerang", "javelin", "implosion"}},
        {"ammo down, slot 1 alone", false, true, {"default", n, n, n, n, n, n, n, n, n, n, n, n, n},
         {"default", n, n, n, n, n, n, n, n, n, n, n, n, n}},
    };
    for (const Case& c : cases) {
        ArmRoom r;
        zw::PlayerGlobals& p = zw::glob().p[0];
        rt::Array<rt::Value>& wheel = c.weapon ? p.wpn : p.amo;
        for (std::size_t i = 0; i < c.before.size(); ++i) wheel[static_cast<int>(i) + 1] = rt::Value(c.before[i]);
        (c.weapon ? (c.right ? r.wpnr : r.wpnl) : (c.right ? r.amod : r.amou)).down = true;
        r.quiet_frame();
        EXPECT_EQ(texts(wheel, static_cast<int>(c.before.size())), c.after) << c.what;
        const bool turned = c.before != c.after || c.before[1] != n;
        EXPECT_EQ(r.heard(c.weapon ? "wpnslc" : "amoslc"), turned) << c.what;
        r.quiet_frame();  // held: "on" turns nothing more
        EXPECT_EQ(texts(wheel, static_cast<int>(c.before.size())), c.after) << c.what << ", held";
        EXPECT_FALSE(r.heard(c.weapon ? "wpnslc" : "amoslc")) << c.what << ", held";
    }
}

// A turn writes new start positions for three icons of its own player's wheel and leaves the
// others alone. Slot 2 of both wheels is filled first, because slot 1 alone would not turn.
TEST(ArmWheels, ATurnStartsTheHudIconsWhereTheyCameFromForEachPlayer) {
    struct Case {
        const char* what;
        int player;
        char key;  // r, l (weapon), d, u (ammo)
        std::vector<std::pair<double zw::WheelSlots::*, double>> set;
    };
    using W = zw::WheelSlots;
    // Player 2's rows keep player 1's x values and mirror y at 352: 96 becomes 352 - 96 = 256, 54
    // becomes 298, and -14 becomes 366.
    const Case cases[] = {
        {"weapon right", 0, 'r', {{&W::xwvi, 14}, {&W::ywvi, 96}, {&W::xwi, 54}, {&W::ywi, 90}, {&W::xwii, 68}, {&W::ywii, 84}}},
        {"weapon left", 0, 'l', {{&W::xwi, -14}, {&W::ywi, 96}, {&W::xwii, 14}, {&W::ywii, 96}, {&W::xwiii, 54}, {&W::ywiii, 90}}},
        {"ammo down", 0, 'd', {{&W::xaxiv, 96}, {&W::yaxiv, 14}, {&W::xai, 90}, {&W::yai, 54}, {&W::xaii, 84}, {&W::yaii, 68}}},
        {"ammo up", 0, 'u', {{&W::xai, 96}, {&W::yai, -14}, {&W::xaii, 96}, {&W::yaii, 14}, {&W::xaiii, 90}, {&W::yaiii, 54}}},
        {"player 2 weapon right", 1, 'r', {{&W::xwvi, 14}, {&W::ywvi, 256}, {&W::xwi, 54}, {&W::ywi, 262}, {&W::xwii, 68}, {&W::ywii, 268}}},
        {"player 2 weapon left", 1, 'l', {{&W::xwi, -14}, {&W::ywi, 256}, {&W::xwii, 14}, {&W::ywii, 256}, {&W::xwiii, 54}, {&W::ywiii, 262}}},
        {"player 2 ammo down", 1, 'd', {{&W::xaxiv, 96}, {&W::yaxiv, 338}, {&W::xai, 90}, {&W::yai, 298}, {&W::xaii, 84}, {&W::yaii, 284}}},
        {"player 2 ammo up", 1, 'u', {{&W::xai, 96}, {&W::yai, 366}, {&W::xaii, 96}, {&W::yaii, 338}, {&W::xaiii, 90}, {&W::yaiii, 298}}},
    };
    for (const Case& c : cases) {
        ArmRoom r;
        zw::PlayerGlobals& p = zw::glob().p[static_cast<std::size_t>(c.player)];
        p.wpn[2] = rt::Value("shotgun");
        p.amo[2] = rt::Value("wasp");
        p.cont = 1;
        if (c.player == 1) r.engine->create<zw::roadkillcat>(650, 193);
        r.frame();
        ASSERT_NE(r.arm(c.player), nullptr) << c.what;
        zw::WheelSlots before = r.camera()->slots[static_cast<std::size_t>(c.player)];
        std::string* key = c.key == 'r' ? &p.slcwpnrkey : c.key == 'l' ? &p.slcwpnlkey : c.key == 'd' ? &p.slcamodkey : &p.slcamoukey;
        // Player 2's keys are not written by the fixture: set the press for one step.
        if (c.player == 1) {
            *key = zw::kKeyPressed;
            r.engine->perform(*r.arm(1), rt::Ev::step);
        } else {
            (c.key == 'r' ? r.wpnr : c.key == 'l' ? r.wpnl : c.key == 'd' ? r.amod : r.amou).down = true;
            r.frame();
        }
        const zw::WheelSlots& after = r.camera()->slots[static_cast<std::size_t>(c.player)];
        // Each expected value is checked, then written into the old copy. After the loop that copy
        // should equal the new slots in full, so the byte comparison catches a move of a field the
        // row doesn't list. It compares bits, so 0 and -0 would count as different.
        for (const auto& [field, v] : c.set) {
            EXPECT_EQ(after.*field, v) << c.what;
            before.*field = v;
        }
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << c.what << ": nothing else moved";
        EXPECT_EQ(r.camera()->slots[static_cast<std::size_t>(1 - c.player)].xwvi,
                  zw::kWheelHome[static_cast<std::size_t>(1 - c.player)].xwvi)
            << c.what << ": the other player's wheel stays";
    }
}

// The right turn runs first and the left one undoes it: pistol, shotgun, flak goes to shotgun,
// flak, pistol and back. The icon positions don't cancel like that. Both turns write the icons of
// slots 1 and 2, so the later one replaces 54 and 68 with -14 and 14.
TEST(ArmWheels, RightAndLeftInOneFrameLeaveTheWheelAsItWasWithTheLeftPositionsWinning) {
    ArmRoom r;
    zw::PlayerGlobals& p = zw::glob().p[0];
    p.wpn[2] = rt::Value("shotgun");
    p.wpn[3] = rt::Value("flak");
    r.wpnr.down = r.wpnl.down = true;
    r.quiet_frame();
    EXPECT_EQ(texts(p.wpn, 3), (std::vector<std::string>{"pistol", "shotgun", "flak"}));
    EXPECT_TRUE(r.heard("wpnslc"));
    const zw::WheelSlots& s = r.camera()->slots[0];
    EXPECT_EQ(s.xwvi, 14) << "only the right turn sets slot 6";
    EXPECT_EQ(s.ywvi, 96);
    EXPECT_EQ(s.xwi, -14) << "the left turn's value wins";
    EXPECT_EQ(s.ywi, 96);
    EXPECT_EQ(s.xwii, 14);
    EXPECT_EQ(s.ywii, 96);
    EXPECT_EQ(s.xwiii, 54);
    EXPECT_EQ(s.ywiii, 90);
}

// In one step the shot comes before the wheel turn, and the picture is chosen after it. The shot
// on frame 2 therefore sets rof to the flak's 30 and not the subm's 2, although the subm stands in
// slot 1 when the frame ends.
TEST(ArmWheels, AShotOnTheFrameOfATurnTakesTheRateOfTheWeaponItHadInHand) {
    ArmRoom r;
    zw::PlayerGlobals& p = zw::glob().p[0];
    p.wpn[1] = rt::Value("flak");
    p.wpn[2] = rt::Value("subm");
    r.shoot.down = true;
    r.frame();
    r.wpnr.down = true;
    r.frame();
    EXPECT_EQ(r.arm()->rof, 30) << "the flak's rate";
    EXPECT_EQ(p.wpn.get(1).text(), "subm");
    EXPECT_EQ(r.arm()->image_index, 3) << "the frame shows the subm now";
}

// Screen y grows downwards, so a stick at (0, -1) aims at 90 and (0.6, 0.6) at 315. The mirror
// follows the sign of the stick's x and stays as it was when that is 0, which is why the order of
// the rows matters.
TEST(ArmAiming, TheRightStickAimsAndMirrorsAndACentredStickKeepsTheAim) {
    struct Case {
        const char* what;
        double sx, sy;
        double angle, mirror;
    };
    // Each case starts from the aim of the one before it.
    const Case cases[] = {
        {"left", -1, 0, 180, -1},
        {"up keeps the mirror", 0, -1, 90, -1},
        {"centred keeps everything", 0, 0, 90, -1},
        {"down right", 0.6, 0.6, 315, 1},
        {"down", 0, 1, 270, 1},
    };
    ArmRoom r;
    for (const Case& c : cases) {
        r.aim_x = c.sx;
        r.aim_y = c.sy;
        r.frame();
        EXPECT_NEAR(r.arm()->image_angle, c.angle, 1e-9) << c.what;
        EXPECT_EQ(r.arm()->image_yscale, c.mirror) << c.what;
    }
    zw::glob().p[0].cont = -1;  // the pad is gone: the aim freezes
    r.aim_x = 1;
    r.aim_y = 0;
    r.frame();
    EXPECT_NEAR(r.arm()->image_angle, 270, 1e-9);
    EXPECT_EQ(r.arm()->image_yscale, 1);
}

TEST(ArmAiming, StickAimingSetsAnOddFacingBackToRight) {
    ArmRoom r;
    r.body()->xs = 0.5;
    r.frame();
    EXPECT_EQ(r.body()->xs, 1);
    r.body()->xs = -1;
    r.frame();
    EXPECT_EQ(r.body()->xs, -1) << "a true facing is kept";
}

// In the table the offset runs along the surface: at angle 0 it is twice xs sideways, at angle 90
// twice xs upwards, so an xs of -1 there gives dy 2, which is down. Rows that differ only in ys
// share one offset.
TEST(ArmAiming, TheArmStandsTwoPixelsFromTheBodyOnEverySurface) {
    struct Case {
        double angle, xs, ys;
        double dx, dy;
    };
    const Case cases[] = {
        {0, 1, 1, 2, 0},    {0, -1, 1, -2, 0},  {0, 1, -1, 2, 0},
        {90, 1, 1, 0, -2},  {90, -1, 1, 0, 2},  {90, 1, -1, 0, -2}, {90, -1, -1, 0, 2},
    };
    for (const Case& c : cases) {
        ArmRoom r;
        zw::catbody* b = r.body();
        b->angle = c.angle;
        b->xs = c.xs;
        b->ys = c.ys;
        // The arm's own step alone: the body's movement would walk it off.
        r.engine->perform(*r.arm(), rt::Ev::step);
        EXPECT_NEAR(r.arm()->x - b->x, c.dx, 1e-9) << c.angle << " " << c.xs << " " << c.ys;
        EXPECT_NEAR(r.arm()->y - b->y, c.dy, 1e-9) << c.angle << " " << c.xs << " " << c.ys;
    }
}

// The body is destroyed after the frame that makes the muzzle and before the one in which it would
// fire. In that next frame the arm finds no body and goes, and the muzzle must go too before it
// lets a bullet out.
TEST(ArmLife, AnArmWithoutItsBodyRemovesItselfAndItsMuzzlesGo) {
    ArmRoom r;
    r.shoot.down = true;
    r.frames(2);
    ASSERT_EQ(r.muzzles().size(), 1u);
    r.body()->destroy();
    r.frame();
    EXPECT_EQ(r.arm(), nullptr);
    EXPECT_TRUE(r.muzzles().empty());
    EXPECT_TRUE(r.bullets().empty()) << "the muzzle went before its pattern";
}

}  // namespace
