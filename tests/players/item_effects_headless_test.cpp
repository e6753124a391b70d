// The first forest level played from the command line with one item given by --set in each run: the
// cat dashes, runs, jumps or fires at zombies made beside it by --spawn, and the state dumps show
// each item's objects with their damage and owner, and what they do to the zombies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_headless.hpp"

namespace {

using namespace zw_test::items;

// A row passes or fails on its own: a failed ASSERT in a check leaves that lambda, and play_all
// goes on to the next row. Checks may ask for frames 405 to 460 and no others, because
// Played::at() indexes the dumps without a range check.
TEST(ItemEffectsHeadless, EachItemsObjectsCarryTheirDamageAndOwnerAndActAsTheDumpsShow) {
    // A row holds the name, item flags, pad input, spawns, screenshot frame and check. Names must
    // differ, since all rows run at once in one process and the name is what keeps their temporary
    // folders and pictures apart.
    const std::vector<Scenario> kScenarios = {
        {"fireice", "--set fireicei=1", axis(418, kLeftH, 1) + press(420, kRun, 440), "--spawn 415:zombi:@voltpug+60:@voltpug",
         422,
         [](const Played& r) {
             // first() gives 0 when no dump shows the kind, so the assertion on it must come
             // before any indexing by that frame.
             const int made = r.first("fireshield");
             ASSERT_EQ(made, 420) << "the dash makes it as the run button goes down";
             const json s = r.of(made, "fireshield")[0];
             EXPECT_EQ(s["dam"], 10);
             EXPECT_EQ(s["plyr"], "voltpugarm");
             EXPECT_EQ(s["cat"], r.of(made, "voltpug")[0]["id"]);
             EXPECT_EQ(s["x"], r.of(made, "voltpug")[0]["x"]) << "on its cat";
             EXPECT_LT(hp(r.of(423, "zombi")[0]), 55) << "it burns the zombie it dashes into";
             EXPECT_TRUE(r.of(430, "fireshield").empty()) << "the dash slowed: fire-ice takes it at once";
         }},
        {"poptart", "--set poptarti=1", axis(400, kLeftH, 1) + press(400, kRun, 470), "", 430,
         [](const Played& r) {
             const std::vector<json> segments = r.of(430, "poptartrainbow");
             ASSERT_GE(segments.size(), 3u);
             // Counts the pairs where one segment's link is another's id. Ids are unique, so a
             // segment adds at most one: three segments in a chain give 2, and a second loose
             // segment would give 1.
             int linked = 0;
             for (const json& s : segments) {
                 EXPECT_EQ(s["dam"], 5);
                 EXPECT_EQ(s["plyr"], "voltpugarm");
                 for (const json& t : segments) linked += s["link"] == t["id"];
             }
             EXPECT_EQ(linked, static_cast<int>(segments.size()) - 1) << "a chain: all but the first linked";
         }},
        {"counter", "--set counteri=1", axis(400, kRightH, 1) + axis(400, kRightV, 0.3) + press(442, kShoot, 444),
         "--spawn 405:zombi:@voltpug+50:@voltpug-4", 448,
         [](const Played& r) {
             const int made = r.first("counter");
             ASSERT_GT(made, 437) << "made by the shot at the zombie that hurt the cat";
             const json first = r.of(made, "counter")[0];
             EXPECT_EQ(first["plyr"], "voltpug");
             std::vector<double> widths;
             // The width grows by 0.5 a frame, reaches 2.5 in the fifth frame and holds it for two
             // more. Halves are exact in a double, so the whole list can be compared with ==. The
             // check reads up to made + 7, which must not pass frame 460.
             for (int f = made; f < made + 7; ++f) {
                 const std::vector<json> c = r.of(f, "counter");
                 ASSERT_EQ(c.size(), 1u) << f;
                 EXPECT_EQ(c[0]["id"], first["id"]) << "one instance all along";
                 widths.push_back(c[0]["width"].get<double>());
             }
             EXPECT_EQ(widths, (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 2.5, 2.5}));
             EXPECT_EQ(r.of(made + 3, "zombi")[0]["stunned"], 1);
             EXPECT_TRUE(r.of(made + 7, "counter").empty());
             // The explosion stands in the very frame in which the counter is gone, and at the x
             // where the counter was first seen.
             const std::vector<json> blast = r.of(made + 7, "enexplosion");
             ASSERT_EQ(blast.size(), 1u);
             EXPECT_EQ(blast[0]["x"], first["x"]);
         }},
        {"syringe", "--set rustysyringei=1", axis(400, kRightH, 1) + press(420, kShoot, 422),
         "--spawn 410:zombi:@voltpug+60:@voltpug-4", 0,
         [](const Played& r) {
             const int made = r.first("bloodamo");
             ASSERT_GT(made, 0);
             const std::vector<json> drops = r.of(made, "bloodamo");
             EXPECT_GE(drops.size(), 15u);
             // Taken in the frame the blood appears. Its id must be the source of each drop, and
             // its hp is the mark that the hp ten frames later is held against.
             const json zombie = r.of(made, "zombi")[0];
             for (const json& d : drops) {
                 EXPECT_EQ(d["dam"], 12.5) << "half the pistol's 25";
                 EXPECT_EQ(d["plyr"], "voltpugarm");
                 EXPECT_EQ(d["source"], zombie["id"]);
             }
             EXPECT_EQ(hp(r.of(made + 10, "zombi")[0]), hp(zombie)) << "its own blood spares it";
         }},
        {"antiemetic", "--set antiantiemetici=1", axis(400, kRightH, 1) + press(420, kShoot, 422),
         "--spawn 410:zombi:@voltpug+60:@voltpug-4", 0,
         [](const Played& r) {
             const int made = r.first("pukeamo");
             ASSERT_GT(made, 0);
             const json v = r.of(made, "pukeamo")[0];
             EXPECT_EQ(v["dam"], 25);
             EXPECT_EQ(v["plyr"], "voltpugarm");
             EXPECT_EQ(r.of(made, "pukeamo").size(), 1u) << "one glob for the pistol's one bullet";
         }},
        {"match", "--set matchi=1", press(420, kJump, 423), "", 0,
         [](const Played& r) {
             ASSERT_EQ(r.first("matchfire"), 420) << "made as the jump starts";
             const json f = r.of(420, "matchfire")[0];
             EXPECT_EQ(f["dam"], 3);
             EXPECT_EQ(f["plyr"], "voltpug");
             EXPECT_EQ(f["x"], r.of(420, "voltpug")[0]["x"]);
             // The button was let go at 423, so a fire made anew in each held frame would show as
             // more than one here.
             EXPECT_EQ(r.of(450, "matchfire").size(), 1u) << "one jump, one fire, still burning";
         }},
        {"pill", "--set pilli=1", "", "--spawn 410:zombi:@voltpug+60:@voltpug-4 --spawn 412:pillpuke:@zombi:@zombi-30", 0,
         [](const Played& r) {
             ASSERT_EQ(r.of(412, "pillpuke").size(), 1u);
             // The glob itself does no damage, so the hp lost below is the explosion's.
             EXPECT_EQ(r.of(412, "pillpuke")[0]["dam"], 0);
             const int blast = r.first("grenadeexplosion");
             ASSERT_GT(blast, 412) << "it burst on the zombie";
             EXPECT_TRUE(r.of(blast, "pillpuke").empty());
             // Frame blast - 1 is the last one before the explosion and blast + 1 has had two
             // frames of it: 2 * 10 = 20.
             EXPECT_EQ(hp(r.of(blast + 1, "zombi")[0]), hp(r.of(blast - 1, "zombi")[0]) - 20) << "10 a frame";
         }},
    };
    // Each kind named in a check has to be in this list. One left out would be missing from the
    // dumps, and a check that expects none of it would pass without testing anything.
    play_all(kScenarios, "voltpug,zombi,fireshield,poptartrainbow,counter,enexplosion,bloodamo,pillpuke,pukeamo,matchfire,grenadeexplosion");
}

}  // namespace
