/*
 * Puts the shared game globals back to where a run begins, by plain assignments that need no
 * engine. reset_run calls clear_run_records, which also works on its own, then sets the lives and
 * finishes with the per-player helpers.
 */
#include "screens/run_reset.hpp"

#include "game/globals.hpp"

namespace zw {

namespace {

constexpr int kWeaponSlots = 6;
// Play uses ammo slots 1 to 8; the six behind them are never filled and stay as they are.
constexpr int kAmmoSlotsInPlay = 8;

void clear_items(PlayerGlobals& p) {
#define ZW_CLEAR(a) p.a = 0;
    ZW_ITEM_FLAGS(ZW_CLEAR)
#undef ZW_CLEAR
}

void clear_kit(PlayerGlobals& p) {
#define ZW_CLEAR(a) p.a = 0;
    ZW_AMMO_COUNTS(ZW_CLEAR)
#undef ZW_CLEAR
    p.wpn[1] = rt::Value("pistol");
    for (int i = 2; i <= kWeaponSlots; ++i) p.wpn[i] = rt::Value("nothing");
    p.amo[1] = rt::Value("default");
    for (int i = 2; i <= kAmmoSlotsInPlay; ++i) p.amo[i] = rt::Value("nothing");
    p.money = 0;
}

}  // namespace

void clear_run_records(GameGlobals& g) {
    g.killedback = 0;
    g.boughtforest = 0;
    g.boughtsewers = 0;
    g.boughthell = 0;
    g.revives = 0;
}

void reset_run(GameGlobals& g, RunReset how) {
    const bool coop = g.players == 2;
    clear_run_records(g);
    g.levelsurvd = 0;
    if (how == RunReset::retry) {
        g.p[0].live = coop ? 2 : 3;
        g.p[1].live = coop ? 2 : 0;
    } else {
        g.p[0].live = 1;
        g.p[1].live = 0;
    }
    clear_items(g.p[0]);
    if (coop) clear_items(g.p[1]);
    // Unlike the items, the kit is reset whatever the player count, so a solo reset also leaves
    // player 2 with a pistol and default ammo.
    for (PlayerGlobals& p : g.p) clear_kit(p);
}

}  // namespace zw
