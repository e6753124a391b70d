// The first forest level played from the command line with the companions' and strikes' items given
// by --set: the satellite and the rocket round the cat, the beam while it jumps, the wire where it
// lands, the dragon after a death on lava made by --spawn, and the bolts between two zombies shot at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "item_headless.hpp"

namespace {

using namespace zw_test::items;

double distance(const json& a, const json& b) {
    return std::hypot(a["x"].get<double>() - b["x"].get<double>(), a["y"].get<double>() - b["y"].get<double>());
}

// Each scenario is a run of its own: the items to set, the keys to press, what to spawn, and a
// check that reads the played frames back by object name. Satellite, rocket and beam carry the cat
// as owner; wire, dragon and bolt carry its arm.
TEST(CompanionsHeadless, EachItemsObjectsCarryTheirOwnerAndActAsTheDumpsShow) {
    const std::vector<Scenario> kScenarios = {
        {"companions", "--set kittensatellitei=1 --set orbitalmrli=1 --set flashlighti=1", press(410, kJump, 420),
         "", 414,
         [](const Played& r) {
             // The frames take in the start, the last one before the jump, one after it and the
             // end, so the companions must stay with the cat throughout.
             for (int f : {kFirst, 409, 430, kLast}) {
                 SCOPED_TRACE(f);
                 const std::vector<json> cat = r.of(f, "voltpug");
                 // The distances below are measured from this one cat, so the check stops if there
                 // is not exactly one.
                 ASSERT_EQ(cat.size(), 1u);
                 const std::vector<json> sat = r.of(f, "kittensatellite");
                 const std::vector<json> mrl = r.of(f, "orbitalmrl");
                 ASSERT_EQ(sat.size(), 1u);
                 ASSERT_EQ(mrl.size(), 1u);
                 EXPECT_EQ(sat[0]["plyr"], "voltpug");
                 EXPECT_EQ(sat[0]["dam"], 10);
                 EXPECT_EQ(mrl[0]["plyr"], "voltpug");
                 EXPECT_EQ(mrl[0]["launched"], 0) << "no enemy to launch at";
                 EXPECT_LT(distance(sat[0], cat[0]), 48) << "round its cat";
                 EXPECT_LT(distance(mrl[0], cat[0]), 56);
             }
             EXPECT_TRUE(r.of(409, "flashlightbeam").empty()) << "none on the ground";
             const std::vector<json> beam = r.of(414, "flashlightbeam");
             ASSERT_EQ(beam.size(), 1u) << "a beam while in the air";
             EXPECT_EQ(beam[0]["plyr"], "voltpug");
             EXPECT_EQ(beam[0]["dam"], 7);
             // The beam shares the cat's x in the same frame.
             EXPECT_EQ(beam[0]["x"], r.of(414, "voltpug")[0]["x"]);
         }},
        {"wire", "--set chewedwirei=1", press(400, kJump, 410), "", 0,
         [](const Played& r) {
             const int made = r.first("chewedwire");
             // The jump key is let go at 410, so a wire found earlier would not come from the
             // landing. This also makes sure one exists before it is read below.
             ASSERT_GT(made, 410) << "where the jump lands";
             const json w = r.of(made, "chewedwire")[0];
             EXPECT_EQ(w["master"], 1);
             EXPECT_GT(w["impact"].get<double>(), 0);
             EXPECT_EQ(w["plyr"], "voltpugarm");
             EXPECT_EQ(w["dam"], 2);
             EXPECT_EQ(std::fmod(w["x"].get<double>(), 16), 0) << "on the grid";
         }},
        {"dragon", "--set whistlei=1", "", "--spawn 430:lava:@voltpug-8:@voltpug-8", 458,
         [](const Played& r) {
             const int made = r.first("butifuldargon");
             // The lava is spawned on the cat at 430; a dragon before that would have another
             // cause.
             ASSERT_GT(made, 429) << "the cat's death on the lava summons it";
             EXPECT_FALSE(r.of(made, "voltpugdie").empty());
             const json d = r.of(made, "butifuldargon")[0];
             EXPECT_EQ(d["plyr"], "voltpugarm");
             EXPECT_EQ(d["dam"], 30);
             const json later = r.of(made + 10, "butifuldargon")[0];
             // It flies 7 px a frame at 120 degrees, so ten frames take it 70 * sin 120 = about
             // 60.6 px up, and y falls because it grows downwards.
             EXPECT_NEAR(later["y"].get<double>(), d["y"].get<double>() - 10 * 7 * std::sin(120 * M_PI / 180), 1e-6);
             EXPECT_LT(later["x"].get<double>(), d["x"].get<double>()) << "up and to the left";
         }},
        {"bolt", "--set forki=1", axis(400, kRightH, 1) + press(420, kShoot, 422),
         "--spawn 410:zombi:@voltpug+60:@voltpug-4 --spawn 410:zombi:@voltpug+90:@voltpug-4", 424,
         [](const Played& r) {
             const int made = r.first("forkbolt");
             ASSERT_GT(made, 0);
             const std::vector<json> zombies = r.of(made, "zombi");
             // Both zombies must still be there, as they are told apart by their place in the
             // list: the first stands 60 px from the cat, the second 90.
             ASSERT_EQ(zombies.size(), 2u);
             const json b = r.of(made, "forkbolt")[0];
             EXPECT_EQ(b["plyr"], "voltpugarm");
             EXPECT_EQ(b["dam"], 2);
             EXPECT_EQ(b["en"], zombies[0]["id"]) << "the zombie shot";
             EXPECT_EQ(b["en2"], zombies[1]["id"]) << "and its neighbour";
             // Only the upper limit is checked, so fewer bolts pass too.
             EXPECT_LE(r.of(made + 3, "forkbolt").size(), 5u) << "the bolts' own hits fork, up to five";
             EXPECT_LT(hp(r.of(made + 3, "zombi")[0]), hp(zombies[0])) << "2 a frame along the bolt";
         }},
    };
    // Keep this list in step with the checks: it names each object they look up.
    play_all(kScenarios, "voltpug,voltpugdie,zombi,kittensatellite,orbitalmrl,flashlightbeam,chewedwire,butifuldargon,forkbolt");
}

}  // namespace
