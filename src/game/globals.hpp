#pragma once
// The game's globals: everything that outlives a room. Game code reads and writes them as typed
// fields through glob(); each field is also registered in the engine's globals under its external
// name (the per-player ones with their suffix: `livei`/`liveii`, `money`/`money2`), so that a
// restart, the save file, the state dump and tests reach every global by that name.
//
// The lists below keep the order in which the defaults are given at start-up (and, for the saved
// ones, the order of the save file), so they are written once and looped over everywhere.
#include <array>
#include <string>
#include <string_view>

#include "runtime/core/value.hpp"

namespace rt {
class Engine;
}

namespace zw {

// The 30 achievement flags, one per hat.
#define ZW_ACHIEVEMENTS(X)                                                                         \
    X(defeatforestboss) X(defeatsewersboss) X(defeathellboss) X(beatsp) X(beatmp)                   \
    X(beatwobuyforest) X(beatwobuysewers) X(beatwobuyhell) X(killfiftyenbhback) X(moonwalkforonemin) \
    X(revivefivetimesinagame) X(allachievements) X(lessthandollar) X(msthirty) X(mssixty)           \
    X(menusixhours) X(beatmpnogo) X(gottagofast) X(ezten) X(eztwenty) X(ezthirty) X(allfitembios)   \
    X(allsitembios) X(allhitembios) X(allfenemybios) X(allsenemybios) X(allhenemybios) X(leftwing)  \
    X(rightwing) X(eztenmap)

// The 22 enemy kinds with a bio, by zone (forest 7, sewers 8, hell 7); the flag is `bio` + name.
#define ZW_ENEMY_BIOS(X)                                                                            \
    X(zombi) X(squidonfire) X(slime) X(toaster) X(toast) X(machinegunwithlegs) X(gunsquid)           \
    X(crtwithlegs) X(astrogator) X(binbo) X(turtle) X(frog) X(shrimp) X(pukeclaw) X(puppy)           \
    X(potatoe) X(cannon) X(flyingfrog) X(ship) X(rudolph) X(yaehgurtman) X(hector)

// The 54 items in item-bio order, three zone tiers of 18: (identifier, save key). The flag is
// `bio` + identifier; two items are stored under a shorter key.
#define ZW_ITEM_BIOS(X)                                                                             \
    X(subm, subm) X(wasp, wasp) X(boomerang, boomerang) X(cocaine, cocaine)                         \
    X(binoculars, binoculars) X(helmet, helmet) X(antiantiemetic, antiantiemetic) X(fork, fork)     \
    X(firefire, firefire) X(shotgun, shotgun) X(flame, flame) X(grenade, grenade)                   \
    X(magnet, magnet) X(lighter, lighter) X(chillpill, chillpill) X(counter, counter)               \
    X(flashlight, flashlight) X(match, match)                                                       \
    X(flak, flak) X(snowball, snowball) X(lazer, lazer) X(anchor, anchor)                           \
    X(clocknecklace, clocknecklace) X(coupon, coupon) X(kittensatellite, kittensatellite)           \
    X(pill, pill) X(fireflower, fireflower) X(gatling, gatling) X(molotov, molotov)                 \
    X(eyeball, eyeball) X(shield, shield) X(rustysyringe, rustysyringe)                             \
    X(transfusion, transfusion) X(boot, boot) X(battery, battery) X(fireice, fireice)               \
    X(implosion, implosion) X(baby, baby) X(javelin, javelin) X(pot, pot) X(bread, bread)           \
    X(pkamp, amp) X(orbitalmrl, mrl) X(poptart, poptart) X(whistle, whistle)                        \
    X(tyriant, tyriant) X(gun, gun) X(chainsaw, chainsaw) X(muscledrink, muscledrink)               \
    X(mdma, mdma) X(coil, coil) X(chewedwire, chewedwire) X(helpinghand, helpinghand)               \
    X(firehat, firehat)

// The 36 power-ups a player can own; the flag is the identifier + `i` (player 1) or `ii`.
#define ZW_ITEM_FLAGS(X)                                                                            \
    X(anchor) X(helmet) X(bread) X(pot) X(pill) X(poptart) X(binoculars) X(cocaine) X(fireflower)    \
    X(firehat) X(fireice) X(firefire) X(counter) X(rustysyringe) X(lighter) X(mdma) X(chillpill)     \
    X(antiantiemetic) X(clocknecklace) X(transfusion) X(battery) X(coil) X(pkamp) X(magnet)         \
    X(coupon) X(shield) X(muscledrink) X(kittensatellite) X(whistle) X(chewedwire) X(helpinghand)   \
    X(fork) X(orbitalmrl) X(flashlight) X(boot) X(match)

// The 13 counted ammo kinds; player 2's carry the suffix `2`.
#define ZW_AMMO_COUNTS(X)                                                                           \
    X(babies) X(wasps) X(grenades) X(molotovs) X(lazers) X(eyeballs) X(chainsaws) X(flames)          \
    X(implosions) X(snowballs) X(boomerangs) X(guns) X(javelins)

// One pad layout: the nine actions bound to button codes (-1 unbound).
#define ZW_LAYOUT_ACTIONS(X)                                                                        \
    X(run) X(jump) X(shoot) X(lockon) X(switchtarget) X(amoslcu) X(amoslcd) X(wpnslcl) X(wpnslcr)

// The nine action key states a player's pad is read into every frame.
#define ZW_KEY_STATES(X)                                                                            \
    X(runkey) X(jumpkey) X(shootkey) X(slcwpnrkey) X(slcamodkey) X(slcwpnlkey) X(slcamoukey)         \
    X(lockonkey) X(switchtargetkey)

// The four states an action key moves through, as the key-state globals hold them.
inline const std::string kKeyPressed = "pressed";
inline const std::string kKeyOn = "on";
inline const std::string kKeyReleased = "released";
inline const std::string kKeyOff = "off";

// The nine gameplay bindings in use during play.
#define ZW_GAME_BINDINGS(X)                                                                         \
    X(gshoot) X(grun) X(gjump) X(gslcwpnr) X(gslcamod) X(gslcwpnl) X(gslcamou) X(glockon)            \
    X(gswitchtarget)

// Every global's default, reset group and external name are stated once, in the declaration list
// in globals.cpp; the records below only give the fields. A record made with `GameGlobals{}` (or a
// lone `PlayerGlobals{}`, which is player 1's) holds the start-up defaults of that list, so a
// fixture that resets the globals that way starts where the game starts.
struct Layout {
#define ZW_FIELD(a) double a;
    ZW_LAYOUT_ACTIONS(ZW_FIELD)
#undef ZW_FIELD
};

// Builds a record with its fields unset, for the declaration list to fill.
struct UnsetGlobals {};

// One player's globals; the fields drop the player suffix of their external names.
struct PlayerGlobals {
    // Player 1's start-up defaults, or those of player `player` (0 or 1).
    PlayerGlobals() : PlayerGlobals(0) {}
    explicit PlayerGlobals(int player);
    explicit PlayerGlobals(UnsetGlobals) {}

    double hat;             // hati / hatii: 0 none, 1 to 30
    double aimassist;       // aimassisti / aimassistii
    std::string name;       // p1name / p2name: three capitals
    double cs;              // csi / csii: 0 fixed layout, 1 layout A, 2 layout B
    double gpxl, gpyl, gpxr, gpyr;  // sticks as of this frame
    double live;            // livei / liveii: 0 = out or absent
#define ZW_FIELD(a) double a;
    ZW_ITEM_FLAGS(ZW_FIELD)   // anchori / anchorii ...
    ZW_AMMO_COUNTS(ZW_FIELD)  // babies / babies2 ...
    ZW_GAME_BINDINGS(ZW_FIELD)
#undef ZW_FIELD
    double cont;            // p1cont / p2cont: pad slot, -1 none
#define ZW_FIELD(a) std::string a;
    ZW_KEY_STATES(ZW_FIELD)
#undef ZW_FIELD
    rt::Array<rt::Value> wpn;  // 1-based, 6 weapon identifiers; slot 1 in hand
    rt::Array<rt::Value> amo;  // 1-based, 14 ammo identifiers; slot 1 loaded
    double money;
    double done;            // p1done / p2done
};

struct GameGlobals {
    // The start-up defaults of every global.
    GameGlobals();
    explicit GameGlobals(UnsetGlobals) : p{PlayerGlobals(UnsetGlobals{}), PlayerGlobals(UnsetGlobals{})} {}

    // 1: connectivity
    double internet;
    // 2: local score tables; index 0 holds entry 1 (`hsc1`), the best
    std::array<std::string, 10> hsc, h2sc, ehsc, eh2sc;
    // 3: achievement flags
#define ZW_FIELD(a) double a;
    ZW_ACHIEVEMENTS(ZW_FIELD)
#undef ZW_FIELD
    // 4: bio flags, shared by both players
#define ZW_FIELD(a) double bio##a;
#define ZW_FIELD2(a, key) double bio##a;
    ZW_ENEMY_BIOS(ZW_FIELD)
    ZW_ITEM_BIOS(ZW_FIELD2)
#undef ZW_FIELD
#undef ZW_FIELD2
    // 6: settings (the per-player ones are in p)
    double screenx, screeny, screenxs, screenys;
    double mastervol, musicvol;
    double firsttime, postscores, acmode;
    // 7: control layouts: d the fixed default, a and b edited in the front end
    Layout d, a, b;
    // 9: run counters
    double killedback, boughtforest, boughtsewers, boughthell, revives;
    // 10: bitmap fonts (font ids, -1 before they are built)
    double font1, font2, shopfont, amofont;
    // 11
    double levelsurvd;
    // 14
    double players;
    // 15: the movement states nothing writes after start-up
    std::string movlkey, movrkey, movukey, movdkey;
    // 18: gravity
    double gravdir, grav;
    // 19
    double murderstreak;
    // Set first by their owners, not at start-up.
    double beatgame;
    std::string world;
    double nofont, smallfont;
    std::string murstri, murstrii, murstriii, timlimi, timlimii, timlimiii;
    double hiscor, scor;

    // Per-player state, interleaved with the groups above in the registration order.
    std::array<PlayerGlobals, 2> p;
};

// The one globals record of the game.
GameGlobals& glob();

// How many of the two players hold a power-up (`&PlayerGlobals::binoculars`): 0, 1 or 2. A player
// who does not play holds nothing, so both records are counted.
inline int players_holding(double PlayerGlobals::*item) {
    const GameGlobals& g = glob();
    return (g.p[0].*item == 1 ? 1 : 0) + (g.p[1].*item == 1 ? 1 : 0);
}

// Registers every global in engine.globals, in the order of its group, and sets each to its
// start-up default. Called once per engine, before the first room.
void register_globals(rt::Engine& engine);

// The start-up defaults are given in two runs around the load of the save file: the saved groups
// (2 to 8) before it, the run state (9 to 19) after it, so that a save file can never hand back
// lives, items, weapons, ammo or money. Group 1 is the probe's own.
enum class GlobalGroups { connectivity, saved, run_state, set_elsewhere };
void reset_globals(GlobalGroups which);

// The suffix of player i's (0 or 1) copy of a per-player global: "i"/"ii" or ""/"2".
// Gives a player's nine gameplay bindings the buttons of a layout, as a run's start does.
inline void use_layout(PlayerGlobals& p, const Layout& l) {
    p.grun = l.run;
    p.gjump = l.jump;
    p.gshoot = l.shoot;
    p.glockon = l.lockon;
    p.gswitchtarget = l.switchtarget;
    p.gslcamou = l.amoslcu;
    p.gslcamod = l.amoslcd;
    p.gslcwpnl = l.wpnslcl;
    p.gslcwpnr = l.wpnslcr;
}

inline const char* roman_suffix(int player) { return player == 0 ? "i" : "ii"; }
inline const char* number_suffix(int player) { return player == 0 ? "" : "2"; }

// The count global of a bought ammo kind in a player's record (`wasps` for "wasp", `babies` for
// "baby", ...); null for "default", which never runs out, and for anything that is not an ammo kind.
double* ammo_count(PlayerGlobals& p, std::string_view ammo);
// A player's flag of a power-up (`&PlayerGlobals::bread` for "bread", saved as `breadi`/`breadii`);
// null for anything that is not a power-up.
double PlayerGlobals::*item_flag(std::string_view item);
// The shared bio flag of one of the 54 items (`&GameGlobals::biogrenade` for "grenade"); null for
// anything else.
double GameGlobals::*item_bio(std::string_view item);

}  // namespace zw
