/*
 * Checks that the record behind glob() and the engine's table of named globals show the same
 * values. The tests build a game first, then write through the record's fields and read through
 * the names, or walk the whole table with visit. Defaults, registration order and the separate
 * reset groups are checked this way. The record is shared state reached without the engine, so a
 * change made through glob() is seen by each later read in the same test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/globals.hpp"
#include "game_fixture.hpp"

namespace {

using zw::glob;

// visit hands over each name with its value or its list of items; just the name is kept. The order
// of the result is the order of the visit, which the registration test below relies on.
std::vector<std::string> registered_names(const rt::Engine& e) {
    std::vector<std::string> names;
    e.globals.visit([&](const std::string& n, const rt::Value*, const std::vector<rt::Value>*) { names.push_back(n); });
    return names;
}

TEST(Globals, EveryGlobalStartsAtItsDefaultUnderItsExternalName) {
    zw_test::Game game;
    const rt::Globals& g = game.engine->globals;
    struct Case {
        const char* name;
        rt::Value value;
    };
    // Numbers and texts sit in one table because both convert to rt::Value. The two players'
    // defaults are not always alike: p1done starts at 0 but p2done at 1.
    const Case cases[] = {
        {"internet", 0},        {"hsc1", "AEH: $10.25"}, {"hsc10", "CCI: $6.15"}, {"ehsc6", "GUC: $6.19"},
        {"h2sc6", "GUC/CIG: $6.20/$1.20"}, {"eh2sc10", "IGU/CCI: $6.16/$1.16"}, {"eztenmap", 0},
        {"biohector", 0},       {"biopkamp", 0},         {"bioorbitalmrl", 0},     {"biofirehat", 0},
        {"hati", 0},            {"hatii", 0},            {"mastervol", 1},         {"musicvol", 1},
        {"aimassisti", 1},      {"aimassistii", 1},      {"firsttime", 1},         {"postscores", 1},
        {"acmode", 1},          {"p1name", "AAA"},       {"p2name", "AAA"},        {"csii", 0},
        {"drun", 32775},        {"damoslcu", -1},        {"dwpnslcr", 32779},      {"arun", 32779},
        {"awpnslcr", 32784},    {"bjump", 32773},        {"bswitchtarget", 32780}, {"gpyr2", 0},
        {"revives", 0},         {"levelsurvd", 0},       {"livei", 0},             {"liveii", 0},
        {"anchori", 0},         {"matchii", 0},          {"orbitalmrlii", 0},      {"javelins2", 0},
        {"players", 1},         {"p1cont", -1},          {"p2cont", -1},           {"movdkey", "off"},
        {"switchtargetkey2", "off"}, {"gshoot", 32774},  {"gslcwpnl2", -1},        {"gswitchtarget2", 32772},
        {"money", 0},           {"money2", 0},           {"gravdir", 270},         {"grav", 0.6},
        {"p1done", 0},          {"p2done", 1},           {"murderstreak", 0},      {"beatgame", 0},
        {"world", ""},          {"timlimiii", ""},       {"scor", 0},
    };
    for (const auto& c : cases) {
        // The assertion ends the test at a name that is not registered, so get is reached just for
        // names that exist.
        ASSERT_TRUE(g.has(c.name)) << c.name;
        EXPECT_EQ(g.get(c.name), c.value) << c.name;
    }
    for (const auto* p : {&glob().p[0], &glob().p[1]}) {
        // The whole weapon list is compared at once, so its length of six is checked along with
        // its contents.
        EXPECT_EQ(p->wpn, (rt::Array<rt::Value>{"pistol", "nothing", "nothing", "nothing", "nothing", "nothing"}));
        ASSERT_EQ(p->amo.size(), 14);
        // get counts from 1: with 14 entries, 1 is the first and 14 the last.
        EXPECT_EQ(p->amo.get(1), rt::Value("default"));
        EXPECT_EQ(p->amo.get(14), rt::Value("nothing"));
    }
}

// The suffixes follow no single pattern: p[1] appears as money2, cocaineii, liveii and p2name,
// while p[0] appears as money and cocainei. A field registered under the wrong player's name would
// show up here as a value on the wrong side.
TEST(Globals, EachPerPlayerGlobalHasBothCopiesAndTheFieldsAreTheNamedOnes) {
    zw_test::Game game;
    rt::Globals& g = game.engine->globals;
    // Writing the record shows under the suffixed name of the right player, and only there.
    glob().p[1].money = 12.5;
    glob().p[0].cocaine = 1;
    glob().p[1].live = 2;
    glob().p[1].name = "BOB";
    glob().bioorbitalmrl = 1;
    EXPECT_EQ(g.get("money2").real(), 12.5);
    EXPECT_EQ(g.get("money").real(), 0);
    EXPECT_EQ(g.get("cocainei").real(), 1);
    EXPECT_EQ(g.get("cocaineii").real(), 0);
    EXPECT_EQ(g.get("liveii").real(), 2);
    EXPECT_EQ(g.get("p2name").text(), "BOB");
    EXPECT_EQ(g.get("bioorbitalmrl").real(), 1);
    // 375 in all: groups 1 to 19 (363) and the 12 that their owners set first.
    EXPECT_EQ(g.size(), 375);
    // Walking the table must meet as many entries as size reports, so the dumps and order checks
    // that use visit cover every global.
    EXPECT_EQ(registered_names(*game.engine).size(), 375u);
}

TEST(Globals, RegistrationFollowsTheGroupsSoTheLoadSitsBetweenSavedAndRunState) {
    zw_test::Game game;
    const auto names = registered_names(*game.engine);
    // Gives a name's position in the visit. The failure is recorded here because -1 alone could
    // pass: as the left side of the comparison below it is less than any real position.
    auto at = [&](const std::string& n) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == n) return static_cast<int>(i);
        ADD_FAILURE() << n << " not registered";
        return -1;
    };
    const char* order[] = {"internet", "hsc1", "eh2sc10", "defeatforestboss", "eztenmap", "biozombi", "biohector",
                           "biosubm", "biofirehat", "hati", "hatii", "screenx", "acmode", "p1name", "p2name", "csi",
                           "drun", "awpnslcr", "bwpnslcr", "gpxl", "gpyr2", "killedback", "revives", "font1",
                           "amofont", "levelsurvd", "livei", "matchi", "liveii", "matchii", "babies", "javelins2",
                           "players", "p2cont", "movlkey", "switchtargetkey", "runkey2", "gshoot", "gswitchtarget2",
                           "wpn", "money2", "gravdir", "grav", "p1done", "p2done", "murderstreak"};
    // Each name is compared with the one before it, which fixes the order of the whole list.
    // Globals that are not listed may lie between two neighbours.
    for (std::size_t i = 1; i < std::size(order); ++i) EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i];
}

TEST(Globals, TheSavedGroupsAndTheRunStateAreDefaultedApart) {
    zw_test::Game game;
    glob().p[0].hat = 7;       // saved
    glob().screenxs = 0.1;     // saved
    glob().p[0].live = 3;      // run state
    glob().p[1].wpn[2] = "shotgun";
    glob().internet = 1;
    // The run state is reset first, while the saved values still differ from their defaults, so a
    // reset that reached too far would be seen in hat or screenxs.
    zw::reset_globals(zw::GlobalGroups::run_state);
    EXPECT_EQ(glob().p[0].hat, 7);
    EXPECT_EQ(glob().screenxs, 0.1);
    EXPECT_EQ(glob().internet, 1);
    EXPECT_EQ(glob().p[0].live, 0);
    EXPECT_EQ(glob().p[1].wpn.get(2), rt::Value("nothing"));
    zw::reset_globals(zw::GlobalGroups::saved);
    EXPECT_EQ(glob().p[0].hat, 0);
    EXPECT_EQ(glob().screenxs, 0);
    // internet belongs to neither group: it outlives both partial resets and goes back to 0 with
    // reset_all.
    EXPECT_EQ(glob().internet, 1);
    game.engine->globals.reset_all();
    EXPECT_EQ(glob().internet, 0);
}

TEST(Globals, AFreshRecordHoldsTheStartUpDefaultsOfEveryGlobal) {
    zw_test::Game game;
    game.engine->globals.reset_all();
    std::vector<std::string> at_start;
    // Writes each global as one line, name=value, so that two states can be compared as lists of
    // text. A single text is put in quotes and list items are each followed by a comma. Numbers go
    // through std::to_string with six decimals, so a smaller difference would not show.
    auto dump = [&](std::vector<std::string>& out) {
        out.clear();
        game.engine->globals.visit([&](const std::string& n, const rt::Value* v, const std::vector<rt::Value>* items) {
            std::string line = n + "=";
            if (v) line += v->is_real() ? std::to_string(v->real()) : "'" + v->text() + "'";
            if (items)
                for (const rt::Value& i : *items) line += (i.is_real() ? std::to_string(i.real()) : i.text()) + ",";
            out.push_back(line);
        });
    };
    dump(at_start);
    // Every global away from its default, then the record made afresh.
    glob().p[1].done = 0;
    glob().p[0].name = "ZZZ";
    glob().p[1].runkey = "on";
    glob().a.jump = 5;
    glob().p[0].wpn.clear();
    glob().hsc[0] = "";
    // The new record is assigned into the existing one, so the registered names go on reading the
    // same object and the second dump sees the fresh values.
    glob() = zw::GameGlobals{};
    std::vector<std::string> fresh;
    dump(fresh);
    EXPECT_EQ(fresh, at_start);
    // A lone player record is player 1's; player 2 counts as done while absent.
    const zw::PlayerGlobals one, two(1);
    // The constructor's argument is the player's index from 0, so two(1) is player 2 and starts
    // with done at 1. Without an argument the record is player 1's.
    EXPECT_EQ(one.done, 0);
    EXPECT_EQ(two.done, 1);
    EXPECT_EQ(one.name, "AAA");
    EXPECT_EQ(one.runkey, "off");
    EXPECT_EQ(one.cont, -1);
    EXPECT_EQ(one.gshoot, 32774);
    EXPECT_EQ(two.wpn.get(1), rt::Value("pistol"));
}

}  // namespace
