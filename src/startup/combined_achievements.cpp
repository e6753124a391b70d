// The achievements whose condition is a set of other flags or a state of the endless mode, checked
// on the controller's timer rather than where anything happens.
#include <iterator>
#include <string>

#include "startup/savecontroller.hpp"

namespace zw {

namespace {

constexpr double kCheckFrames = 360, kBoxCheckFrames = 90;

// The item bios in their save order, three zone tiers of 18.
#define ZW_SLOT(a, key) &GameGlobals::bio##a,
constexpr double GameGlobals::*kItemBioFlags[] = {ZW_ITEM_BIOS(ZW_SLOT)};
#undef ZW_SLOT
// The enemy bios by zone: forest 7, sewers 8, hell 7.
#define ZW_SLOT(a) &GameGlobals::bio##a,
constexpr double GameGlobals::*kEnemyBioFlags[] = {ZW_ENEMY_BIOS(ZW_SLOT)};
#undef ZW_SLOT
static_assert(std::size(kItemBioFlags) == 54 && std::size(kEnemyBioFlags) == 22);

double sum(const GameGlobals& g, double GameGlobals::* const* first, int count) {
    double s = 0;
    for (int i = 0; i < count; ++i) s += g.*first[i];
    return s;
}

// Every cell that holds a room has been seen, and no cell without one counts as seen.
bool whole_map_seen(const BoxMapGrids& grids) {
    for (int i = 0; i < BoxMapGrids::kRows; ++i)
        for (int j = 0; j < BoxMapGrids::kColumns; ++j) {
            const bool room = grids.map_at(i, j) != 0;
            const double seen = grids.mapbeen_at(i, j);
            if (room ? seen != 1 : seen != 0) return false;
        }
    return true;
}

bool wing_full(const ShopStock& shop, int first_slot) {
    for (int player = 1; player <= 2; ++player) {
        bool full = true;
        for (int slot = first_slot; slot < first_slot + 3; ++slot)
            if (shop.stock_at(player, slot) == rt::Value("nothing")) full = false;
        if (full) return true;
    }
    return false;
}

}  // namespace

void savecontroller::check_combined_achievements() {
    rt::Engine& e = eng();
    const GameGlobals& g = glob();
    alarm[kCombinedAlarm] = kCheckFrames;

    bool all = true;
    for (int hat = 1; hat <= 17; ++hat) all = all && hat_flag(hat) == 1;
    if (all) award_hat(e, 18);

    for (int tier = 0; tier < 3; ++tier)
        if (sum(g, kItemBioFlags + 18 * tier, 18) == 18) award_hat(e, 25 + tier);

    constexpr int kEnemyTierStart[] = {0, 7, 15}, kEnemyTierSize[] = {7, 8, 7};
    for (int tier = 0; tier < 3; ++tier)
        if (sum(g, kEnemyBioFlags + kEnemyTierStart[tier], kEnemyTierSize[tier]) == kEnemyTierSize[tier])
            award_hat(e, 22 + tier);

    const std::string& room = e.room_name();
    if (room != "box" && room != "boxshop") return;
    alarm[kCombinedAlarm] = kBoxCheckFrames;
    if (g.levelsurvd >= 4) award_hat(e, 19);
    if (g.levelsurvd >= 8) award_hat(e, 20);
    if (g.levelsurvd >= 12) award_hat(e, 21);

    if (room == "box") {
        if (g.levelsurvd > 10 && hat_flag(29) == 0)
            if (const BoxMapGrids* grids = find_implementer<BoxMapGrids>(e); grids && whole_map_seen(*grids))
                award_hat(e, 29);
    } else if (const ShopStock* shop = find_implementer<ShopStock>(e)) {
        if (wing_full(*shop, 1)) award_hat(e, 28);
        if (wing_full(*shop, 4)) award_hat(e, 30);
    }
}

}  // namespace zw
