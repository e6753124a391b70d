// The HUD's lookups: ammo icons and the wheel drop, button prompts, the shared item numbering and
// the grid snap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/globals.hpp"
#include "view/hud_lookups.hpp"

namespace {

using zw::PlayerGlobals;

// The first id lands in slot 1 and unfilled slots read "nothing", so {"wasp"} gives a wasp
// followed by thirteen empty slots. Ammo counts keep their PlayerGlobals defaults, which the tests
// below rely on as "used up" unless they set a count.
PlayerGlobals with_wheel(std::vector<std::string> ids) {
    PlayerGlobals p;
    for (int s = 1; s <= 14; ++s)
        p.amo[s] = rt::Value(s <= static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(s - 1)] : "nothing");
    return p;
}

// Slots count from 1 but the returned list from 0: slot 1 is at [0] and slot 14 at [13].
std::vector<std::string> wheel(const PlayerGlobals& p) {
    std::vector<std::string> out;
    for (int s = 1; s <= 14; ++s) out.push_back(p.amo.get(s).text());
    return out;
}

TEST(HudLookups, EveryAmmoKindWithAmmoShowsItsOwnIcon) {
    struct Case {
        const char* id;
        // A pointer to member lets each row name the count that belongs to its id, so one loop can
        // fill the right field.
        double PlayerGlobals::*count;
        int frame;
    };
    const Case cases[] = {
        {"eyeball", &PlayerGlobals::eyeballs, 2},   {"grenade", &PlayerGlobals::grenades, 3},
        {"molotov", &PlayerGlobals::molotovs, 4},   {"baby", &PlayerGlobals::babies, 5},
        {"wasp", &PlayerGlobals::wasps, 6},         {"lazer", &PlayerGlobals::lazers, 7},
        {"chainsaw", &PlayerGlobals::chainsaws, 8}, {"flame", &PlayerGlobals::flames, 9},
        {"snowball", &PlayerGlobals::snowballs, 10}, {"boomerang", &PlayerGlobals::boomerangs, 11},
        {"javelin", &PlayerGlobals::javelins, 12},  {"implosion", &PlayerGlobals::implosions, 13},
    };
    for (const Case& c : cases) {
        PlayerGlobals p = with_wheel({c.id, "default"});
        p.*c.count = 3;
        EXPECT_EQ(zw::amofind(p, c.id), c.frame) << c.id;
        // The lookup may rewrite the wheel it is given, so the slot is read again to show that a
        // kind with ammo stays in place.
        EXPECT_EQ(p.amo.get(1).text(), c.id) << c.id;
    }
    const char* guns[] = {"pistol", "shotgun", "subm", "gatling", "flak", "tyriant"};
    // For "gun" the frame follows the weapon in hand, wpn[1]: the pistol gives 14, the tyriant at
    // index 5 gives 19.
    for (int i = 0; i < 6; ++i) {
        PlayerGlobals p = with_wheel({"gun"});
        p.guns = 1;
        p.wpn[1] = rt::Value(guns[i]);
        EXPECT_EQ(zw::amofind(p, "gun"), 14 + i) << guns[i];
    }
    PlayerGlobals p = with_wheel({"gun"});
    p.guns = 1;
    p.wpn[1] = rt::Value("nothing");
    // Frame 0 alone does not mean the slot was dropped: here it comes from the empty hand, while
    // the ammo count keeps "gun" on the wheel.
    EXPECT_EQ(zw::amofind(p, "gun"), 0);
    EXPECT_EQ(p.amo.get(1).text(), "gun") << "a gun with ammo is kept whatever is in hand";
}

TEST(HudLookups, AUsedUpKindLeavesTheWheelAndDefaultOrNothingNeverDo) {
    PlayerGlobals p = with_wheel({"wasp", "default"});
    EXPECT_EQ(zw::amofind(p, "wasp"), 0);
    // Slot 2 has moved up into slot 1, and the end of the wheel is filled with "nothing", so it
    // keeps 14 slots.
    EXPECT_EQ(wheel(p)[0], "default");
    EXPECT_EQ(wheel(p)[1], "nothing");
    EXPECT_EQ(wheel(p)[13], "nothing");

    PlayerGlobals g = with_wheel({"gun", "default"});
    g.guns = 0;
    // With ammo a flak in hand would give an icon; the empty count decides first.
    g.wpn[1] = rt::Value("flak");
    EXPECT_EQ(zw::amofind(g, "gun"), 0);
    EXPECT_EQ(wheel(g)[0], "default");

    for (const char* id : {"default", "nothing", "bogus"}) {
        // The wasp in slot 2 has no ammo either, yet it must survive: a lookup judges just the id
        // it is asked about.
        PlayerGlobals q = with_wheel({"nothing", "wasp", "default"});
        const auto before = wheel(q);
        EXPECT_EQ(zw::amofind(q, id), std::string(id) == "default" ? 1 : 0) << id;
        EXPECT_EQ(wheel(q), before) << id;
    }
}

TEST(HudLookups, TheDroppedSlotIsTheOneHoldingTheUsedUpKindNotAlwaysTheLoadedOne) {
    // The wheel turned on the frame of the last grenade: grenades now sit in slot 14, a loaded
    // wasp with ammo in slot 1.
    PlayerGlobals p = with_wheel({"wasp", "default", "lazer"});
    // Slot 14 is set by hand because with_wheel fills from slot 1 without gaps.
    p.amo[14] = rt::Value("grenade");
    p.wasps = 5;
    p.lazers = 2;
    EXPECT_EQ(zw::amofind(p, "grenade"), 0);
    const auto w = wheel(p);
    EXPECT_EQ(w[0], "wasp");
    EXPECT_EQ(w[1], "default");
    EXPECT_EQ(w[2], "lazer");
    EXPECT_EQ(w[13], "nothing");
    // In the middle: the slots after it move up.
    PlayerGlobals m = with_wheel({"wasp", "molotov", "lazer"});
    // The lazer count is left unset, and the lazer still moves up rather than going, since the
    // molotov is the kind looked up.
    m.wasps = 1;
    EXPECT_EQ(zw::amofind(m, "molotov"), 0);
    EXPECT_EQ(wheel(m)[0], "wasp");
    EXPECT_EQ(wheel(m)[1], "lazer");
    EXPECT_EQ(wheel(m)[2], "nothing");
}

TEST(HudLookups, PlayerOneAndTwoLookUpTheirOwnWheels) {
    // The globals outlive a test, so they are reset before both wheels are set.
    zw::glob() = zw::GameGlobals();
    zw::glob().p[0] = with_wheel({"wasp"});
    zw::glob().p[1] = with_wheel({"wasp"});
    zw::glob().p[1].wasps = 2;
    // amofindii reads p[1], which has two wasps, and amofindi reads p[0], which has none.
    // Identical wheels show that a drop on one side leaves the other alone.
    EXPECT_EQ(zw::amofindii("wasp"), 6);
    EXPECT_EQ(zw::amofindi("wasp"), 0);
    EXPECT_EQ(zw::glob().p[0].amo.get(1).text(), "nothing");
    EXPECT_EQ(zw::glob().p[1].amo.get(1).text(), "wasp");
}

TEST(HudLookups, ButtonCodesGiveTheirPromptsAndAnythingElseTheBlank) {
    const int table[][2] = {{32779, 3}, {32780, 4}, {32775, 5}, {32776, 6}, {32773, 7}, {32774, 8}, {32769, 9},
                            {32771, 10}, {32772, 11}, {32770, 12}, {32782, 13}, {32783, 14}, {32781, 15}, {32784, 16},
                            {-1, 17}, {32778, 17}, {32777, 17}, {32785, 17}, {0, 17}};
    // Frame 17 is the catch-all, and an unbound action (-1) gets it too. Callers that want no
    // prompt for -1 must test for it themselves.
    for (const auto& [code, frame] : table) EXPECT_EQ(zw::getbuttonprompt(code), frame) << code;
}

TEST(HudLookups, TheItemNumberingIsTheSharedFixedOrder) {
    const char* order[] = {
        "shotgun", "subm", "gatling", "flak", "tyriant", "wasp", "grenade", "molotov", "lazer", "eyeball",
        "chainsaw", "baby", "bread", "helmet", "anchor", "pot", "pill", "poptart", "binoculars", "cocaine",
        "firehat", "fireflower", "fireice", "firefire", "flame", "boomerang", "snowball", "javelin", "implosion",
        "gun", "counter", "rustysyringe", "lighter", "mdma", "chillpill", "antiantiemetic", "clocknecklace",
        "transfusion", "battery", "coil", "pkamp", "magnet", "coupon", "shield", "muscledrink", "kittensatellite",
        "whistle", "chewedwire", "helpinghand", "fork", "orbitalmrl", "flashlight", "boot", "match"};
    // Ties the list to the loop bound below. An item's place in the list is its number, so an
    // insertion in the middle renumbers all that follow.
    static_assert(std::size(order) == 54);
    for (int i = 0; i < 54; ++i) EXPECT_EQ(zw::find_item_subimage(order[i]), i) << order[i];
    // Ids outside the list give -1, and the match is case-sensitive: "match" is 53 but "Match" is
    // unknown.
    for (const char* id : {"pistol", "default", "nothing", "", "Match"}) EXPECT_EQ(zw::find_item_subimage(id), -1) << id;
}

TEST(HudLookups, GridLimitSnapsToTheNearestMultiple) {
    const double table[][3] = {{700, 368, 736}, {100, 176, 176}, {0, 176, 0}, {87, 176, 0}, {88, 176, 176},
                               {-100, 176, -176}, {1103, 368, 1104}};
    // A tie goes up: 88 is exactly half of 176 and gives 176, where rounding half to even would
    // give 0. For 1103 and 368 the quotient is just under 3, so the result is 3 * 368 = 1104.
    for (const auto& c : table) EXPECT_EQ(zw::grid_limit(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

}  // namespace
