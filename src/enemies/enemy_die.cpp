#include "enemies/enemy_die.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "enemies/ebioparticle.hpp"
#include "enemies/enemydie.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/hazards/lava.hpp"
#include "levels/pickups/coin.hpp"
#include "levels/vortex.hpp"
#include "runtime/collision/space.hpp"
#include "levels/hazards/plava.hpp"

namespace zw {

namespace {

constexpr double kCoinLift = 10, kCoinSpread = 10;

struct Bio {
    std::string_view kind;
    double GameGlobals::*flag;
};
#define ZW_BIO(a) Bio{#a, &GameGlobals::bio##a},
constexpr Bio kBios[] = {ZW_ENEMY_BIOS(ZW_BIO)};
#undef ZW_BIO

// The kind's own bio flag (not a parent's: a kind is its own entry), null for a kind without a bio.
double* bio_flag(const rt::Instance& en) {
    for (const Bio& b : kBios)
        if (b.kind == en.kind()->name) return &(glob().*b.flag);
    return nullptr;
}

// Dying in fire, lava, spreading lava or the vortex unlocks no bio.
bool in_a_hazard(const enemyparent& en) {
    const rt::Engine& e = en.eng();
    for (const rt::Kind* k : {kind_for<forestfire>(e), kind_for<lava>(e)})
        if (k && e.space().place_meeting(en, en.x, en.y, k)) return true;
    if (in_vortex(e, en.x, en.y)) return true;  // its catch zone, not its picture
    return touches_for<plava>(en);
}

}  // namespace

double kill_coins(double coins) {
    const GameGlobals& g = glob();
    if (g.players != 2) return coins;
    const bool one_out = g.p[0].live == 0 || g.p[1].live == 0;
    // Rounded up from a hair below: 40 coins make 37 in co-op, not the 38 that the product's
    // binary rounding would give.
    return std::ceil(coins * (one_out ? 0.5 : 1.85) * 0.5 - 1e-9);
}

void enemy_die(enemyparent& en, double coins, double scale) {
    rt::Engine& e = en.eng();
    const double x = en.x, y = en.y;
    bool bio = false;
    long made = 0;
    if (e.room_name() != "howtozwomp") {
        if (double* flag = bio_flag(en); flag && *flag == 0 && !in_a_hazard(en)) {
            *flag = 1;
            create_for<ebioparticle>(e, x, y);
            bio = true;
        }
        made = burst_coins(e, x, y, std::lround(kill_coins(coins)), kCoinLift, kCoinSpread);
    }
    auto* boom = static_cast<enemydie*>(create_for<enemydie>(e, x, y));
    if (boom) {
        boom->image_xscale = scale;
        boom->image_yscale = scale;
    }
    e.trace({{"event", "kill"},
             {"kind", en.kind()->name},
             {"x", x},
             {"y", y},
             {"coins", made},
             {"bio", bio ? 1 : 0},
             {"counted", boom ? boom->counted : 0},
             {"streak", glob().murderstreak}});
    en.destroy();
}

}  // namespace zw
