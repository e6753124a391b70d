#pragma once
// The tips the game-over screen scrolls along its bottom edge: three lists of sixteen (general,
// ZWOMP-PAIGN, ETERNA-ZWOMP), and the garbled texts that replace them after a run lost in the last
// three rooms of the campaign, where the game itself is coming apart.
#include <array>
#include <string>
#include <string_view>

#include "screens/score_tables.hpp"

namespace rt {
class Random;
}

namespace zw {

inline constexpr int kTipsPerList = 16;
using TipList = std::array<std::string_view, kTipsPerList>;

const TipList& general_tips();
const TipList& campaign_tips();
const TipList& endless_tips();

// The garbled texts, by the room the run was lost in: "city1", "cityboss", "finalboss"; "" for
// any other room.
std::string garbled_tip(std::string_view lost_room);

// One general tip and one of the mode's are drawn, each from its sixteen, and one of the two is
// taken; a run lost in one of the garbled rooms shows that room's text instead. The three draws
// are made whatever the room, so the random source moves on alike.
std::string choose_tip(rt::Random& random, ScoreMode mode, std::string_view lost_room);

}  // namespace zw
