#pragma once
// The four local top-10 tables (ZWOMP-PAIGN and ETERNA-ZWOMP, solo and co-op) and how a run's
// score enters them. The entries are the texts the board screens show as they stand; the scores
// are read back out of those texts, so an entry of any form (the written one or the default one
// with its dollar signs) and a hand-edited one all compare by the number they carry.
#include <array>
#include <string>
#include <string_view>

namespace zw {

struct GameGlobals;

inline constexpr int kTableSize = 10;
using ScoreEntries = std::array<std::string, kTableSize>;

enum class ScoreMode { campaign, endless };

// A solo entry's score: the characters after the name and ": $" (from the 7th on). A co-op
// entry's: the two numbers after the names and ": " (from the 10th on), split at the next "/" with
// every "$" left out, added. A part that does not read as a number counts as 0; nothing is read
// past the text's end.
double entry_score(std::string_view entry, bool coop);

// The texts a run writes: "ABC: $12.50" (not rounded: whole scores without decimals, others with
// two), and "ABC/DEF: 10/6" (each score rounded to the nearest whole dollar, halves up, and no
// dollar signs).
std::string solo_entry(std::string_view name, double score);
std::string coop_entry(std::string_view name1, std::string_view name2, double score1, double score2);
// A score rounded as the co-op entries show it: to the nearest whole number, halves up.
double coop_rounded(double score);

// "NEW \#3 LOCAL#ZWOMP-PAIGN SOLO RECORD!": the place with a literal "#", the line break after
// LOCAL, the table named.
std::string record_text(int place, ScoreMode mode, bool coop);

// Puts `entry` into the table at the first place, from the best down, whose score is at or below
// `score` (a tie goes above the old entry); the places below it move one down and the last entry
// is dropped. The place 1 to 10, or 0 with the table untouched when the score is below all ten.
int insert_entry(ScoreEntries& table, double score, const std::string& entry, bool coop);

// The table of a mode and player count (2 is co-op, any other count solo).
ScoreEntries& score_table(GameGlobals& g, ScoreMode mode, bool coop);

// Enters a finished run into its table, with player 2's score in co-op (the run ranks by the sum
// of both unrounded scores). The record text for the place taken, or "" when none was.
std::string enter_run(GameGlobals& g, ScoreMode mode, double p1score, double p2score);

}  // namespace zw
