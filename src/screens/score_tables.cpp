#include "screens/score_tables.hpp"

#include <cmath>
#include <string>

#include "game/globals.hpp"
#include "runtime/core/text.hpp"

namespace zw {

namespace {

// 1-based, as the entries are laid out: "ABC: $" and "ABC/DEF: " come before the numbers.
constexpr int kSoloScoreAt = 7;
constexpr int kCoopScoreAt = 10;

std::string without_dollars(std::string_view s) { return rt::string_replace_all(s, "$", ""); }

}  // namespace

double entry_score(std::string_view entry, bool coop) {
    const int length = rt::string_length(entry);
    if (!coop) return rt::to_real(rt::string_copy(entry, kSoloScoreAt, length));
    const std::string scores = rt::string_copy(entry, kCoopScoreAt, length);
    // Without a second "/" the whole rest is the first score and the second counts 0.
    const int slash = rt::string_pos("/", scores);
    const std::string first = slash > 0 ? rt::string_copy(scores, 1, slash - 1) : scores;
    const std::string second = slash > 0 ? rt::string_copy(scores, slash + 1, length) : "";
    return rt::to_real(without_dollars(first)) + rt::to_real(without_dollars(second));
}

std::string solo_entry(std::string_view name, double score) {
    return std::string(name) + ": $" + rt::number_text(score);
}

// Halves go up (10.5 to 11): the co-op texts are the only place the scores are rounded, and a
// player reads 10.5 as eleven rather than as the even ten of banker's rounding.
double coop_rounded(double score) { return std::floor(score + 0.5); }

std::string coop_entry(std::string_view name1, std::string_view name2, double score1, double score2) {
    return std::string(name1) + "/" + std::string(name2) + ": " + rt::number_text(coop_rounded(score1)) + "/" +
           rt::number_text(coop_rounded(score2));
}

std::string record_text(int place, ScoreMode mode, bool coop) {
    const char* table = mode == ScoreMode::campaign ? (coop ? "ZWOMP-PAIGN CO-OP" : "ZWOMP-PAIGN SOLO")
                                                    : (coop ? "ETERNA-ZWOMP CO-OP" : "ETERNA-ZWOMP SOLO");
    return "NEW \\#" + std::to_string(place) + " LOCAL#" + table + " RECORD!";
}

int insert_entry(ScoreEntries& table, double score, const std::string& entry, bool coop) {
    // Every score is read before anything moves.
    std::array<double, kTableSize> scores{};
    for (int i = 0; i < kTableSize; ++i) scores[i] = entry_score(table[i], coop);
    for (int n = 0; n < kTableSize; ++n) {
        if (!(scores[n] <= score)) continue;
        for (int i = kTableSize - 1; i > n; --i) table[i] = std::move(table[i - 1]);
        table[n] = entry;
        return n + 1;
    }
    return 0;
}

ScoreEntries& score_table(GameGlobals& g, ScoreMode mode, bool coop) {
    if (mode == ScoreMode::campaign) return coop ? g.h2sc : g.hsc;
    return coop ? g.eh2sc : g.ehsc;
}

std::string enter_run(GameGlobals& g, ScoreMode mode, double p1score, double p2score) {
    const bool coop = g.players == 2;
    const std::string& n1 = g.p[0].name;
    const std::string& n2 = g.p[1].name;
    const double score = coop ? p1score + p2score : p1score;
    const std::string entry = coop ? coop_entry(n1, n2, p1score, p2score) : solo_entry(n1, p1score);
    const int place = insert_entry(score_table(g, mode, coop), score, entry, coop);
    return place > 0 ? record_text(place, mode, coop) : "";
}

}  // namespace zw
