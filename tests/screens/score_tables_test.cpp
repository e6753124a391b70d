/*
 * Checks the local score tables one step at a time: reading an entry's text back as a number,
 * writing names and money as an entry, and placing an entry in a table of ten. The last step is
 * the whole path, where enter_run picks one of the four tables in the globals, inserts the run and
 * returns the record text. The expected places come from the two default tables below, and the
 * closing test ties those to what fresh globals hold. Each case works on its own table or globals,
 * so none depends on another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/globals.hpp"
#include "screens/score_tables.hpp"

namespace {

using zw::ScoreEntries;
using zw::ScoreMode;

const ScoreEntries kSoloDefaults = {"AEH: $10.25", "AAA: $9.24", "AGH: $8.23", "ECH: $7.22", "UGH: $6.21",
                                    "GUC: $6.19", "CIG: $6.18", "UCC: $6.17", "IGU: $6.16", "CCI: $6.15"};
// Ranked by the sum of both halves: 15.50, 13.48, 11.46, 9.44, 7.42, 7.40, 7.38, 7.36, 7.34, 7.32.
// A pair needs 7.32 together, so 7.31 stays out.
const ScoreEntries kCoopDefaults = {"AEH/BUB: $10.25/$5.25", "AAA/BOB: $9.24/$4.24", "AGH/BUB: $8.23/$3.23",
                                    "ECH/BAB: $7.22/$2.22",  "UGH/BAA: $6.21/$1.21", "GUC/CIG: $6.20/$1.20",
                                    "UCC/IGU: $6.19/$1.19",  "CCI/GUC: $6.18/$1.18", "CIG/UCC: $6.17/$1.17",
                                    "IGU/CCI: $6.16/$1.16"};

TEST(ScoreEntries, EveryFormOfEntryReadsAsTheNumberItCarries) {
    struct Case {
        const char* entry;
        bool coop;
        double score;
    };
    // Text that parses to nan or overflows counts 0 like plain garbage. Nan compares false with
    // every number, and an infinite entry could never be passed, so either would upset the
    // ranking.
    const Case cases[] = {
        {"AEH: $10.25", false, 10.25},
        {"ABC: $50", false, 50},
        {"ABC: $0", false, 0},
        {"AEH/BUB: $10.25/$5.25", true, 15.5},  // the defaults carry dollar signs
        {"ABC/DEF: 10/6", true, 16},            // a written entry does not
        {"ABC/DEF: $10/6", true, 16},           // one of each reads alike
        {"ABC/DEF: 10", true, 10},              // no second score: it counts 0
        // Damaged or hand-edited: a part that is no number counts 0, a short text reads no further.
        {"ABC: $LOTS", false, 0},
        {"ABC: $", false, 0},
        {"ABC", false, 0},
        {"", false, 0},
        {"ABC: $7 AND MORE", false, 7},
        {"ABC: $nan", false, 0},
        {"ABC: $1e999", false, 0},
        {"ABC/DEF: X/5", true, 5},
        {"ABC/DEF: 3/Y", true, 3},
        {"ABC/DEF", true, 0},
        {"", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_DOUBLE_EQ(zw::entry_score(c.entry, c.coop), c.score);
    }
}

// Each co-op half is rounded by itself, so 10.5 and 0.49 show as 11 and 0 while their sum is
// 10.99. The text keeps no cents, so a later run is ranked against the rounded halves.
TEST(ScoreEntries, SoloEntriesKeepTheCentsAndCoopEntriesShowWholeDollarsRoundedHalfUp) {
    EXPECT_EQ(zw::solo_entry("ABC", 12.5), "ABC: $12.50");
    EXPECT_EQ(zw::solo_entry("ABC", 50), "ABC: $50");
    EXPECT_EQ(zw::solo_entry("ABC", 0), "ABC: $0");
    EXPECT_EQ(zw::coop_entry("ABC", "DEF", 10.4, 5.6), "ABC/DEF: 10/6");
    EXPECT_EQ(zw::coop_entry("ABC", "DEF", 10.5, 0.49), "ABC/DEF: 11/0");
    EXPECT_EQ(zw::coop_entry("ABC", "DEF", 0, 0), "ABC/DEF: 0/0");
}

TEST(ScoreEntries, TheRecordTextNamesThePlaceAndTheTableOnTwoLines) {
    // In the string itself the number sign after the backslash is a character to show, and the
    // bare one breaks the line.
    EXPECT_EQ(zw::record_text(1, ScoreMode::campaign, false), "NEW \\#1 LOCAL#ZWOMP-PAIGN SOLO RECORD!");
    EXPECT_EQ(zw::record_text(10, ScoreMode::campaign, true), "NEW \\#10 LOCAL#ZWOMP-PAIGN CO-OP RECORD!");
    EXPECT_EQ(zw::record_text(3, ScoreMode::endless, false), "NEW \\#3 LOCAL#ETERNA-ZWOMP SOLO RECORD!");
    EXPECT_EQ(zw::record_text(7, ScoreMode::endless, true), "NEW \\#7 LOCAL#ETERNA-ZWOMP CO-OP RECORD!");
}

TEST(ScoreInsertion, ANewScoreTakesTheFirstPlaceItReachesAndPushesTheRestDown) {
    struct Case {
        const char* name;
        ScoreEntries table;
        bool coop;
        double score;
        int place;  // 0: the table stays as it was
    };
    ScoreEntries one_damaged = kSoloDefaults;
    one_damaged[4] = "UGH: $GARBLED";  // reads 0: every score beats it
    ScoreEntries all_damaged;
    all_damaged.fill("???");
    // The search stops at the first entry the score equals or beats: 0.5 passes 10.25, 9.24, 8.23
    // and 7.22, then takes place 5 from the damaged entry although 6.19 stands right below it.
    const Case cases[] = {
        {"a tie goes above the old entry", kSoloDefaults, false, 8.23, 3},
        {"between two entries", kSoloDefaults, false, 8.5, 3},
        {"a new first place", kSoloDefaults, false, 1000, 1},
        {"equal to the last entry", kSoloDefaults, false, 6.15, 10},
        {"below entry 10", kSoloDefaults, false, 6.14, 0},
        {"a lost tutorial scores 0", kSoloDefaults, false, 0, 0},
        {"co-op by the sum", kCoopDefaults, true, 16, 1},
        {"co-op tie with a default entry's sum", kCoopDefaults, true, 9.24 + 4.24, 2},
        {"co-op below entry 10", kCoopDefaults, true, 7.31, 0},
        {"one damaged entry ranks as 0", one_damaged, false, 0.5, 5},
        {"above a damaged entry still below the good ones", one_damaged, false, 6.5, 5},
        {"ten damaged entries: first place", all_damaged, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreEntries table = c.table;
        const std::string entry = "NEW: $" + std::to_string(c.score);
        EXPECT_EQ(zw::insert_entry(table, c.score, entry, c.coop), c.place);
        if (c.place == 0) {
            EXPECT_EQ(table, c.table);
            continue;
        }
        // For place 3, n is 2: indexes 0 and 1 stay, index 2 holds the new entry, and indexes 3 to
        // 9 hold what was at 2 to 8.
        const int n = c.place - 1;
        for (int i = 0; i < n; ++i) EXPECT_EQ(table[i], c.table[i]) << "entry " << i + 1 << " stays";
        EXPECT_EQ(table[n], entry);
        // The ones below move down a place, damaged or not, and the old last entry is gone.
        for (int i = n + 1; i < zw::kTableSize; ++i) EXPECT_EQ(table[i], c.table[i - 1]) << "entry " << i + 1;
    }
}

TEST(ScoreInsertion, ARunGoesIntoItsModesTableForItsPlayerCountAndSaysWhichPlaceItTook) {
    struct Case {
        ScoreMode mode;
        int players;
        double p1, p2;
        std::string record;
        std::string entry;
    };
    // The 99 given for player 2 in the first case has to be ignored in a one-player run, or the
    // place would not be 3. In the fourth, 6 + 1.39 is 7.39, under 7.40 and over 7.38, hence place
    // 7.
    const Case cases[] = {
        {ScoreMode::campaign, 1, 8.23, 99, "NEW \\#3 LOCAL#ZWOMP-PAIGN SOLO RECORD!", "ABC: $8.23"},
        {ScoreMode::endless, 1, 1000, 0, "NEW \\#1 LOCAL#ETERNA-ZWOMP SOLO RECORD!", "ABC: $1000"},
        // 10.4 + 5.6 = 16 beats 15.5 although the shown halves are 10 and 6.
        {ScoreMode::campaign, 2, 10.4, 5.6, "NEW \\#1 LOCAL#ZWOMP-PAIGN CO-OP RECORD!", "ABC/DEF: 10/6"},
        {ScoreMode::endless, 2, 6, 1.39, "NEW \\#7 LOCAL#ETERNA-ZWOMP CO-OP RECORD!", "ABC/DEF: 6/1"},
        {ScoreMode::campaign, 1, 1, 0, "", ""},
        {ScoreMode::endless, 2, 3, 3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        zw::GameGlobals g;
        g.players = c.players;
        g.p[0].name = "ABC";
        g.p[1].name = "DEF";
        const zw::GameGlobals before = g;
        EXPECT_EQ(zw::enter_run(g, c.mode, c.p1, c.p2), c.record);
        const bool coop = c.players == 2;
        for (ScoreMode m : {ScoreMode::campaign, ScoreMode::endless})
            for (bool co : {false, true}) {
                zw::GameGlobals copy = before;
                const ScoreEntries& was = zw::score_table(copy, m, co);
                const ScoreEntries& now = zw::score_table(g, m, co);
                if (m != c.mode || co != coop || c.record.empty()) {
                    EXPECT_EQ(now, was) << "an other table is untouched";
                    continue;
                }
                // Six characters stand before the number: N, E, W, a space, a backslash and the
                // number sign. stoi reads the digits from there and stops at the next space, so a
                // two-digit place would work too.
                const int place = std::stoi(c.record.substr(6));
                EXPECT_EQ(now[place - 1], c.entry);
            }
    }
}

TEST(ScoreInsertion, TheDefaultTablesAreTheSameForBothModes) {
    const zw::GameGlobals g;
    EXPECT_EQ(g.hsc, kSoloDefaults);
    EXPECT_EQ(g.ehsc, kSoloDefaults);
    EXPECT_EQ(g.h2sc, kCoopDefaults);
    EXPECT_EQ(g.eh2sc, kCoopDefaults);
}

}  // namespace
